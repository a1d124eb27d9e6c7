#include "cli/convert.h"
#include "cli/fontcommand.h"
#include "toolkit/application.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <functional>
#include <optional>
#include <string_view>

int main(int argc, char** argv) {
    // The command line needs no display and pays for nothing the window needs.
    if (argc > 1 && std::string_view(argv[1]) == "convert")
        return cli::convert(argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "font")
        return cli::fontCommand(argc, argv);
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    if (!checkDisplay(argc, argv))
        return 1;
    installDisplayFailureHandler();
    toolkit::Application app(argc, argv);
    // QApplication has taken Qt's own options out of the arguments by now.
    const std::optional<QString> file = fileToOpen(QCoreApplication::arguments());
    if (!file)
        return 2;
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    registerLayoutFont();
    std::function<void()> openFile;
    if (!file->isEmpty())
        openFile = [&file] { mainform->actions().openPath(*file); };
    return runApplication(
        app, [&app] { app.createForm(mainform); }, openFile);
}
