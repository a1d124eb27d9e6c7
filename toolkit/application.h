#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class QApplication;

namespace toolkit {

class Form;

// The application object: owns the QApplication and the forms, runs the event loop, and is the
// one place where exceptions from event handlers are shown.
//
// Qt must never see an exception, so every event handler runs through guarded(): an exception
// that escapes it is shown with showException() and the event loop goes on.
class Application {
public:
    // The title: the executable's file name without its directory.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    void initialize();
    bool mainFormOnTaskBar() const { return m_mainFormOnTaskBar; }
    void setMainFormOnTaskBar(bool value) { m_mainFormOnTaskBar = value; }

    // Allocates the form, points `ref` at it before its constructor runs, and constructs it with
    // this application as owner; on failure `ref` is null again and the exception goes on. The
    // first form created is the main form. The application owns and deletes its forms.
    template <class T> void createForm(T*& ref) {
        void* memory = ::operator new(sizeof(T));
        ref = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            ref = nullptr;
            ::operator delete(memory);
            throw;
        }
        adoptForm(std::unique_ptr<Form>(ref));
    }

    Form* mainForm() const;

    // Shows the main form and runs the event loop until it is closed. Returns the loop's code.
    int run();

    QString title() const;

    // The standard error display: a critical message box captioned with the title, showing
    // the message with a full stop added when its last character's code is above 0x2E.
    void showException(const std::exception& error);
    // The same box for a message; an exception that is no std::exception shows an empty one.
    void showExceptionMessage(const QString& message);

    // Runs `handler`; an exception that escapes it is shown, never thrown on. Returns false
    // when one was shown, once its box has closed.
    template <class F> static bool guarded(F&& handler) noexcept {
        try {
            std::forward<F>(handler)();
            return true;
        } catch (const std::exception& error) {
            showCaught(&error);
        } catch (...) {
            showCaught(nullptr);
        }
        return false;
    }

private:
    void adoptForm(std::unique_ptr<Form> form);
    static void showCaught(const std::exception* error) noexcept;

    std::unique_ptr<QApplication> m_app;
    std::vector<std::unique_ptr<Form>> m_forms;
    bool m_mainFormOnTaskBar = false;
};

// Connects a signal to a handler that runs through Application::guarded(), the one way an event
// handler is called.
template <class Sender, class Signal, class Handler>
void bind(Sender* sender, Signal signal, QObject* context, Handler handler) {
    QObject::connect(sender, signal, context, [handler](auto&&... args) {
        Application::guarded([&] { handler(args...); });
    });
}

// The message text as the error display shows it: a full stop is added when the last
// character's code is above 0x2E.
QString exceptionText(const QString& message);

// Message boxes go through a hook so that tests see what would be shown without blocking.
// The hook receives the caption and the text; an empty hook restores the real box.
using MessageBoxHook = std::function<void(const QString& caption, const QString& text)>;
void setMessageBoxHook(MessageBoxHook hook);
void showErrorBox(const QString& caption, const QString& text);
// The same for a note that is no error (an information box), through the same hook.
void showNoteBox(const QString& caption, const QString& text);

} // namespace toolkit
