/*
 * Goes through the window's command line from the cheapest answer to the dearest: help and
 * version, a misspelt command, the display check, and then the Qt application and its event loop.
 * A refused command line ends with status 2 and a missing display with 1.
 */
#include "ui/window.h"

#include "cli/commands.h"
#include "toolkit/application.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/startup.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

int tessarin_window_main(int argc, char** argv) {
    const CommandHelp commands{cli::commandUsageLines(), cli::commandSummaries()};
    if (const std::optional<int> status = answerWithoutWindow(argc, argv, commands))
        return *status;
    // "tessarin fonts ..." is a command misspelt, not a file to open, display or not.
    if (argc > 1) {
        if (const std::optional<std::string_view> nearest = cli::mistypedCommand(argv[1])) {
            std::fprintf(
                stderr, "tessarin: '%s' is no command and no file; did you mean '%.*s'?\n%s",
                argv[1], int(nearest->size()), nearest->data(), programUsage(commands).c_str());
            return 2;
        }
    }
    if (!checkDisplay(argc, argv))
        return 1;
    installDisplayFailureHandler();
    toolkit::Application app(argc, argv);
    // QApplication has taken Qt's own options out of the arguments by now.
    const std::optional<QByteArray> file = fileToOpen(argc, argv, commands);
    if (!file)
        return 2;
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    registerLayoutFont();
    // Stays empty without a file, and runApplication then sets no timer. The lambda refers to the
    // local file, which outlives the event loop because runApplication returns after it; mainform
    // is read when the lambda runs, once the form exists.
    std::function<void()> openFile;
    if (!file->isEmpty())
        openFile = [&file] { mainform->actions().openPath(*file); };
    return runApplication(
        app, [&app] { app.createForm(mainform); }, openFile);
}
