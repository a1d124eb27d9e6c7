// The window's cost of a font: the text of an open font rebuilt after a stroke, in every format
// of the Font format menu, for the ASCII glyphs and for a font of five hundred. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise; the fonts are DejaVu Sans at 12 px.

#include "font/fontformat.h"
#include "picture/cells.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/memo.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/savedchoice.h"
#include "ui/setdocument.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Tmainform& window() {
    static Tmainform* form = [] {
        toolkit::Application::instance()->createForm(mainform);
        mainform->show();
        return mainform;
    }();
    return *form;
}

// Opens the font with the characters, in the format; false when it did not open.
bool openFont(const QString& characters, font::FontFormat format) {
    Tmainform& form = window();
    toolkit::setTextQuestionHook([&](const toolkit::TextQuestion&) {
        return std::optional<QStringList>(QStringList{QStringLiteral("12"), characters});
    });
    form.actions().fontFormatChoice().setValue(format);
    form.actions().openPath(QString::fromLatin1(DejaVuSans));
    toolkit::setTextQuestionHook({});
    return form.actions().set().isFont();
}

// A stroke's release on a font: one cell flips, the text of the whole font is written again.
void fontRegeneration(benchmark::State& state) {
    const auto format = font::FontFormat(state.range(1));
    const QString characters =
        state.range(0) == 0 ? QStringLiteral("32-126") : QStringLiteral("32-126,0xA0-0x24F");
    if (!openFont(characters, format)) {
        state.SkipWithError("the font did not open");
        return;
    }
    Tmainform& form = window();
    bool black = false;
    for (auto _ : state) {
        black = !black;
        form.paintCell(0, 0, black ? picture::Black : picture::White);
        form.generateArray();
    }
    state.counters["glyphs"] = double(form.actions().set().count());
    state.counters["chars"] = double(form.out->document()->characterCount());
    state.SetLabel(std::string(font::fontFormatName(format)));
}

} // namespace

BENCHMARK(fontRegeneration)
    ->ArgsProduct({{0, 1},
                   {int(font::FontFormat::Gfx), int(font::FontFormat::Table),
                    int(font::FontFormat::U8g2)}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The Font format picked here stays with this run.
    qputenv("XDG_CONFIG_HOME", "/nonexistent");
    QLocale::setDefault(QLocale::c());
    toolkit::Application app(argc, argv);
    registerLayoutFont();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
