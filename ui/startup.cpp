#include "ui/startup.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// Runs `handler` once, when the window is on screen (or after MaxExposeWait, should the window
// system never say so), painted first and with the busy cursor up while the handler runs: a large
// image named on the command line takes a moment to decode, and the window shows meanwhile.
class OnceExposed : public QObject {
public:
    OnceExposed(QWidget* window, std::function<void()> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler)) {
        m_start.setSingleShot(true);
        connect(&m_start, &QTimer::timeout, this, &OnceExposed::run);
        QWindow* handle = window->windowHandle();
        if (handle && !handle->isExposed()) {
            handle->installEventFilter(this);
            m_start.start(MaxExposeWait);
        } else {
            m_start.start(0);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The run waits for the next turn of the loop, after the window system has its frame.
        if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed())
            m_start.start(0);
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr std::chrono::milliseconds MaxExposeWait{2000};

    void run() {
        if (m_done)
            return;
        m_done = true;
        deleteLater();
        toolkit::Application::guarded([this] {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // Restored before an error box opens over the window.
            const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
            m_window->repaint();
            QGuiApplication::sync();
            m_handler();
        });
    }

    QWidget* m_window;
    std::function<void()> m_handler;
    QTimer m_start;
    bool m_done = false;
};

} // namespace

int runApplication(toolkit::Application& app, const std::function<void()>& createMainForm,
                   const std::function<void()>& whenShown) {
    try {
        app.initialize();
        app.setMainFormOnTaskBar(true);
        createMainForm();
        if (whenShown) {
            // A zero timer fires inside the loop, after run() has shown the window.
            auto* shown = new QTimer(QCoreApplication::instance());
            shown->setSingleShot(true);
            QObject::connect(shown, &QTimer::timeout, shown, [shown, &app, whenShown] {
                shown->deleteLater();
                new OnceExposed(app.mainForm()->window(), whenShown);
            });
            shown->start(0);
        }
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

constexpr const char* Help =
    "Opens the Tessarin window, a picture editor that keeps the C source of a constant byte\n"
    "array for a monochrome dot-matrix display. FILE, an image or an array text, is opened as\n"
    "Ctrl+Shift+V would paste it; an animated image or a three-dimensional array text opens as\n"
    "a set of pictures. A FILE that cannot be read opens the window as on a fresh start and\n"
    "says why in an error box.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  --version      Show the version and exit.\n"
    "Qt's own options, such as -platform and -style, act as in any Qt program.\n";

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
    const QString tahoma = QStringLiteral(TESSARIN_LAYOUT_FONT);
    if (QFile::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);
}

WindowArguments parseWindowArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({help, version});
    WindowArguments result;
    if (!parser.parse(arguments))
        result.error = parser.errorText();
    result.help = parser.isSet(help);
    result.version = parser.isSet(version);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1 && result.error.isEmpty())
        result.error = QStringLiteral("one file at most");
    if (!files.isEmpty())
        result.file = files.front();
    return result;
}

std::string programUsage(const CommandHelp& commands) {
    return "Usage: tessarin [FILE]\n" + commands.usageLines +
           "       tessarin --help | --version\n";
}

std::optional<int> answerWithoutWindow(int argc, const char* const* argv,
                                       const CommandHelp& commands) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const WindowArguments parsed = parseWindowArguments(arguments);
    if (parsed.help) {
        std::fputs(programUsage(commands).c_str(), stdout);
        std::fputs("\n", stdout);
        std::fputs(Help, stdout);
        std::fputs("\n", stdout);
        std::fputs(commands.summaries.c_str(), stdout);
    } else if (parsed.version) {
        std::fputs("tessarin " TESSARIN_VERSION "\n", stdout);
    } else {
        return std::nullopt;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<QByteArray> fileToOpen(int argc, const char* const* argv,
                                     const CommandHelp& commands) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const WindowArguments parsed = parseWindowArguments(arguments);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "tessarin: %s\n%s", qPrintable(parsed.error),
                     programUsage(commands).c_str());
        return std::nullopt;
    }
    if (parsed.file.isEmpty())
        return QByteArray();
    // The one file is the last argument that reads as it (an option before "--" may spell the
    // same text); its bytes, not its text, name it, as a name need not be UTF-8.
    for (int i = argc - 1; i > 0; --i) {
        if (arguments[i] == parsed.file)
            return QByteArray(argv[i]);
    }
    return QFile::encodeName(parsed.file);
}
