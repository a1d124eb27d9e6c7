/*
 * Runs the application through runApplication() with callbacks that throw, and checks the exit
 * status and the message boxes that result. A hook collects the boxes in place of a real dialog;
 * it is shared state that outlives a test, so each test installs its own and clears it before its
 * locals go away.
 */
#include "toolkit/application.h"
#include "ui/main.h"
#include "ui/startup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using toolkit::Application;

struct Shown {
    QString caption;
    QString text;
};

TEST(Startup, FailuresAreShownAndExitWithOne) {
    std::vector<Shown> boxes;
    toolkit::setMessageBoxHook([&boxes](const QString& caption, const QString& text) {
        boxes.push_back({caption, text});
    });
    Application& app = *Application::instance();
    EXPECT_EQ(runApplication(app, [] { throw std::runtime_error("no window"); }), 1);
    // An int carries no message, so its box has an empty text, while "no window" is shown with a
    // full stop added.
    EXPECT_EQ(runApplication(app, [] { throw 42; }), 1);
    // The hook holds a reference to the local boxes and would dangle after the test.
    toolkit::setMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, app.title());
    EXPECT_EQ(boxes[0].text, "no window.");
    EXPECT_EQ(boxes[1].text, "");
}

// A file named on the command line is read once the window is on screen and painted, under the
// busy cursor, which is gone again when its error box opens.
TEST(Startup, TheFileIsReadOnceTheWindowShowsUnderTheBusyCursor) {
    std::vector<Shown> boxes;
    std::optional<Qt::CursorShape> cursorAtTheBox;
    toolkit::setMessageBoxHook([&](const QString& caption, const QString& text) {
        boxes.push_back({caption, text});
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorAtTheBox = cursor->shape();
    });
    Application& app = *Application::instance();
    bool exposed = false;
    // Stays empty when no override cursor is set, which keeps that case apart from any real shape.
    std::optional<Qt::CursorShape> cursor;
    const int status = runApplication(
        app, [&app] { app.createForm(mainform); },
        [&] {
            QWidget* window = mainform->window();
            exposed = window->windowHandle() && window->windowHandle()->isExposed();
            if (const QCursor* shown = QGuiApplication::overrideCursor())
                cursor = shown->shape();
            // Queued before the throw, as nothing after it runs. The timer fires once the event
            // loop has control again, and closing the window lets runApplication() return.
            QTimer::singleShot(0, window, &QWidget::close);
            throw std::runtime_error("big.png: unreadable");
        });
    toolkit::setMessageBoxHook({});
    // A file that can't be read is reported but doesn't fail the run, unlike an exception from the
    // first callback, which gives 1.
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(exposed);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "big.png: unreadable.");
    EXPECT_FALSE(cursorAtTheBox.has_value());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
