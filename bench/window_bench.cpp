// The window's own costs at the largest picture: regenerating the array text into out, and a
// paint stroke with the repaint each move causes. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "picture/cells.h"
#include "picture/commands.h"
#include "toolkit/application.h"
#include "toolkit/imagecontrol.h"
#include "toolkit/memo.h"
#include "toolkit/radiogroup.h"
#include "toolkit/spinedit.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/picturehistory.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int Columns = 100;
constexpr int Rows = 96;
constexpr int Moves = 100;

// Counts the paints a widget receives and the area they cover, so that each benchmark shows the
// repaint it claims to include really ran, and how much of the widget it covered.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    long long count() const { return m_count; }
    long long area() const { return m_area; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++m_count;
            const QRect painted = static_cast<QPaintEvent*>(event)->rect();
            m_area += qsizetype(painted.width()) * painted.height();
        }
        return false;
    }

private:
    long long m_count = 0;
    long long m_area = 0;
};

bool inPattern(int column, int row) {
    return (row * 7 + column * 3) % 5 < 2;
}

void processEvents() {
    QCoreApplication::processEvents();
}

// The window as the program builds it, set to 100 x 96 cells in bin with a pattern painted in,
// shown and enlarged until the whole picture is on screen, as a user drawing at this size would
// have it; otherwise most of a stroke's repaints would be clipped away.
Tmainform& window() {
    static Tmainform* form = [] {
        toolkit::Application::instance()->createForm(mainform);
        mainform->width->setValue(Columns);
        mainform->height->setValue(Rows);
        mainform->res->setItemIndex(1);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                if (inPattern(column, row))
                    mainform->paintCell(column * picture::CellSize, row * picture::CellSize,
                                        picture::Black);
            }
        }
        mainform->generateArray();
        QWidget* top = mainform->window();
        const QRect picture = mainform->pict->geometry();
        top->resize(std::max(top->width(), picture.right() + 1 + 8),
                    std::max(top->height(), picture.bottom() + 1 + 8));
        mainform->show();
        if (!QTest::qWaitForWindowExposed(top))
            std::fputs("window_bench: the window was never exposed\n", stderr);
        processEvents();
        return mainform;
    }();
    return *form;
}

void generateArray(benchmark::State& state) {
    Tmainform& form = window();
    for (auto _ : state)
        form.generateArray();
    state.counters["chars"] = double(form.out->document()->characterCount());
}

// A regeneration whose text differs from the shown one in `pages` page lines: one cell of each
// such page flips before every call, as a stroke's release finds it. With the repaint of out
// that follows.
void generateArrayChanged(benchmark::State& state) {
    Tmainform& form = window();
    const int pages = int(state.range(0));
    PaintCounter paints(form.out->viewport());
    bool black = false;
    for (auto _ : state) {
        black = !black;
        for (int page = 0; page < pages; ++page)
            form.paintCell(5 * picture::CellSize, page * 8 * picture::CellSize,
                           black ? picture::Black : picture::White);
        form.generateArray();
        processEvents();
    }
    if (black) {
        for (int page = 0; page < pages; ++page)
            form.paintCell(5 * picture::CellSize, page * 8 * picture::CellSize, picture::White);
        form.generateArray();
    }
    processEvents();
    state.counters["out_paints"] =
        benchmark::Counter(double(paints.count()), benchmark::Counter::kAvgIterations);
}

// The same with the event processing that follows in the program: out's layout and repaint.
void generateArrayAndRepaint(benchmark::State& state) {
    Tmainform& form = window();
    PaintCounter paints(form.out->viewport());
    for (auto _ : state) {
        form.generateArray();
        processEvents();
    }
    state.counters["out_paints"] =
        benchmark::Counter(double(paints.count()), benchmark::Counter::kAvgIterations);
}

// A stroke runs along the diagonal, one new cell per move; the press is on a cell off it.
QPoint cellCentre(const Tmainform& form, int column, int row) {
    const QPoint inPict(column * picture::CellSize + picture::CellSize / 2,
                        row * picture::CellSize + picture::CellSize / 2);
    return form.pict->mapTo(form.window(), inPict);
}

std::vector<QPoint> strokePath(const Tmainform& form) {
    std::vector<QPoint> path;
    for (int step = 0; step < Moves; ++step)
        path.push_back(cellCentre(form, step, step * (Rows - 1) / (Moves - 1)));
    return path;
}

QPoint strokeStart(const Tmainform& form) {
    return cellCentre(form, 0, Rows - 1);
}

// Whitens the cells a stroke paints, so that every move of the next stroke changes a cell.
void clearStroke(Tmainform& form) {
    for (int step = 0; step < Moves; ++step)
        form.paintCell(step * picture::CellSize,
                       step * (Rows - 1) / (Moves - 1) * picture::CellSize, picture::White);
    processEvents();
}

// One iteration is one move: the real window dispatch (QTest goes through the platform
// window), pict's handler painting the cell, then the partial repaint it posted. Press and
// release happen with the timer paused, every Moves iterations.
void strokeMove(benchmark::State& state) {
    Tmainform& form = window();
    QWindow* handle = form.window()->windowHandle();
    const std::vector<QPoint> path = strokePath(form);
    PaintCounter paints(form.pict);
    long long movePaints = 0;
    long long moveArea = 0;
    int step = Moves;
    bool pressed = false;
    for (auto _ : state) {
        if (step == Moves) {
            state.PauseTiming();
            if (pressed)
                QTest::mouseRelease(handle, Qt::LeftButton, {}, path.back());
            clearStroke(form);
            QTest::mousePress(handle, Qt::LeftButton, {}, strokeStart(form));
            pressed = true;
            step = 0;
            state.ResumeTiming();
        }
        const long long paintsBefore = paints.count();
        const long long areaBefore = paints.area();
        QTest::mouseMove(handle, path[std::size_t(step)]);
        movePaints += paints.count() - paintsBefore;
        moveArea += paints.area() - areaBefore;
        ++step;
    }
    if (pressed)
        QTest::mouseRelease(handle, Qt::LeftButton, {}, path.back());
    state.SetItemsProcessed(state.iterations());
    state.counters["pict_paints"] =
        benchmark::Counter(double(movePaints), benchmark::Counter::kAvgIterations);
    state.counters["painted_px"] =
        benchmark::Counter(double(moveArea), benchmark::Counter::kAvgIterations);
}

// The end of a stroke: the release regenerates the text, and out repaints.
void strokeRelease(benchmark::State& state) {
    Tmainform& form = window();
    QWindow* handle = form.window()->windowHandle();
    const QPoint start = strokeStart(form);
    const QPoint end = cellCentre(form, Columns - 1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, end);
        state.ResumeTiming();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    }
}

// A picture command at the largest size: the cells read, changed, written back through the spin
// boxes and the raster, one regeneration, out's repaint; the undo step recorded.
void invertCommand(benchmark::State& state) {
    Tmainform& form = window();
    for (auto _ : state) {
        form.actions().transform(picture::invert);
        processEvents();
    }
}

// Undo and redo of a whole-picture step, each with its regeneration and repaint; one iteration
// is one of them.
void undoRedo(benchmark::State& state) {
    Tmainform& form = window();
    form.actions().transform(picture::invert);
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            form.actions().history().undo();
        else
            form.actions().history().redo();
        undo = !undo;
        processEvents();
    }
    if (!undo)
        form.actions().history().redo();
}

} // namespace

BENCHMARK(generateArray)->Unit(benchmark::kMicrosecond);
BENCHMARK(generateArrayChanged)->Arg(1)->Arg(Rows / 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(generateArrayAndRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(strokeMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(strokeRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(invertCommand)->Unit(benchmark::kMicrosecond);
BENCHMARK(undoRedo)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
