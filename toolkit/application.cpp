#include "toolkit/application.h"

#include "toolkit/contextmenuonrelease.h"
#include "toolkit/form.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace toolkit {

namespace {

Application* s_instance = nullptr;

MessageBoxHook& messageBoxHook() {
    static MessageBoxHook hook;
    return hook;
}

// The last resort when there is no application (or no QApplication) to show a box with.
void writeToStderr(const QString& caption, const QString& text) noexcept {
    try {
        const QByteArray line = (caption + QStringLiteral(": ") + text).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    } catch (...) {
        std::fputs("unhandled exception\n", stderr);
    }
}

// The executable's file name without its directory (and without ".exe" on Windows, where the
// suffix is part of every executable's name and says nothing about the program).
QString titleFromArguments(int argc, char** argv) {
    if (argc <= 0 || argv == nullptr || argv[0] == nullptr)
        return QString();
    const QFileInfo file(QString::fromLocal8Bit(argv[0]));
#ifdef Q_OS_WIN
    if (file.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        return file.completeBaseName();
#endif
    return file.fileName();
}

} // namespace

Application::Application(int& argc, char** argv)
    : m_app(std::make_unique<QApplication>(argc, argv)) {
    // Qt derives the name from argv[0] too, but not on every platform (macOS prefers the bundle
    // name), and the error box's caption must be the executable's name everywhere.
    const QString name = titleFromArguments(argc, argv);
    if (!name.isEmpty())
        QCoreApplication::setApplicationName(name);
    s_instance = this;
}

Application::~Application() {
    // The forms' windows must go before the QApplication; the main form goes last, as it was
    // created first and the others may refer to it.
    while (!m_forms.empty())
        m_forms.pop_back();
    s_instance = nullptr;
    m_app.reset();
}

Application* Application::instance() {
    return s_instance;
}

void Application::initialize() {
    // Start-up work that must follow the QApplication (fonts, resources, application-wide event
    // filters) belongs here.
    ContextMenuOnRelease::install();
}

void Application::adoptForm(std::unique_ptr<Form> form) {
    m_forms.push_back(std::move(form));
}

Form* Application::mainForm() const {
    return m_forms.empty() ? nullptr : m_forms.front().get();
}

int Application::run() {
    Form* form = mainForm();
    if (form == nullptr)
        return 0;
    form->show();
    return m_app->exec();
}

QString Application::title() const {
    return QCoreApplication::applicationName();
}

void Application::showException(const std::exception& error) {
    showExceptionMessage(QString::fromUtf8(error.what()));
}

void Application::showExceptionMessage(const QString& message) {
    showErrorBox(title(), exceptionText(message));
}

void Application::showCaught(const std::exception* error) noexcept {
    try {
        Application* app = instance();
        if (app == nullptr) {
            writeToStderr(QString(), error ? QString::fromUtf8(error->what()) : QString());
            return;
        }
        if (error)
            app->showException(*error);
        else
            app->showExceptionMessage(QString());
    } catch (...) {
        // The display itself failed; there is nowhere left to report to but stderr.
        std::fputs("unhandled exception while showing an exception\n", stderr);
    }
}

QString exceptionText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > 0x2E)
        return message + QLatin1Char('.');
    return message;
}

void setMessageBoxHook(MessageBoxHook hook) {
    messageBoxHook() = std::move(hook);
}

namespace {

using StandardBox = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                                    QMessageBox::StandardButtons,
                                                    QMessageBox::StandardButton);

void showBox(StandardBox show, const QString& caption, const QString& text) {
    // A copy, so that a hook which replaces itself is not destroyed while it runs.
    if (const MessageBoxHook hook = messageBoxHook()) {
        hook(caption, text);
        return;
    }
    if (QApplication::instance() == nullptr) {
        writeToStderr(caption, text);
        return;
    }
    // A hidden main form (a failure before it was first shown) would only misplace the box.
    QWidget* parent = nullptr;
    if (Application* app = Application::instance()) {
        if (Form* form = app->mainForm(); form && form->window() && form->window()->isVisible())
            parent = form->window();
    }
    show(parent, caption, text, QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

void showErrorBox(const QString& caption, const QString& text) {
    showBox(&QMessageBox::critical, caption, text);
}

void showNoteBox(const QString& caption, const QString& text) {
    showBox(&QMessageBox::information, caption, text);
}

} // namespace toolkit
