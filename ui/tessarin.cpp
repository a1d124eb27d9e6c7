#include "cli/convert.h"
#include "cli/fontcommand.h"
#include "toolkit/application.h"
#include "ui/main.h"
#include "ui/startup.h"

#include <QGuiApplication>
#include <string_view>

int main(int argc, char** argv) {
    // The command line needs no display and pays for nothing the window needs.
    if (argc > 1 && std::string_view(argv[1]) == "convert")
        return cli::convert(argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "font")
        return cli::fontCommand(argc, argv);
    if (!checkDisplay(argc, argv))
        return 1;
    installDisplayFailureHandler();
    toolkit::Application app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    registerLayoutFont();
    return runApplication(app, [&app] { app.createForm(mainform); });
}
