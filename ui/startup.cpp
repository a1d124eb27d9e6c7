#include "ui/startup.h"

#include "toolkit/application.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int runApplication(toolkit::Application& app, const std::function<void()>& createMainForm) {
    try {
        app.initialize();
        app.setMainFormOnTaskBar(true);
        createMainForm();
        app.run();
        return 0;
    } catch (...) {
        // Rethrown inside the guard, which shows it as it shows a handler's exception and lets
        // nothing escape, not even a failure of the box itself.
        toolkit::Application::guarded([] { throw; });
    }
    return 1;
}

namespace {

QtMessageHandler s_previousHandler = nullptr;

void displayFailureHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type != QtFatalMsg) {
        if (s_previousHandler)
            s_previousHandler(type, context, message);
        return;
    }
    // Qt's fatal messages at start-up say that no display could be opened; abort() would add
    // a core dump to a plain configuration problem.
    std::fprintf(stderr, "tessarin: cannot open the window: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

bool checkDisplay(int argc, const char* const* argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Qt takes its options with one dash or two.
    const auto namesPlatform = [&] {
        for (int i = 1; i + 1 < argc; ++i) {
            const std::string_view argument(argv[i]);
            if (argument == "-platform" || argument == "--platform")
                return true;
        }
        return false;
    };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !namesPlatform()) {
        std::fprintf(stderr, "tessarin: no display to open the window on: neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set\n");
        return false;
    }
#endif
    return true;
}

void installDisplayFailureHandler() {
    s_previousHandler = qInstallMessageHandler(displayFailureHandler);
}

void registerLayoutFont() {
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);
}
