#include "toolkit/application.h"
#include "ui/main.h"
#include "ui/startup.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    if (!checkDisplay())
        return 1;
    installDisplayFailureHandler();
    toolkit::Application app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    registerLayoutFont();
    return runApplication(app, [&app] { app.createForm(mainform); });
}
