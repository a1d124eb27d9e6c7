/*
 * Settles which of two receivers gets a key, a focused line edit or an action of its window,
 * before and after the router is given a rule for that key. The fixture shows and activates a real
 * window, because focus and shortcuts depend on it. triggers() then presses the key in the edit
 * and returns how often the action fired.
 */
#include "ui/shortcutrouter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// A window with a line edit and a window-wide action: which of the two a key reaches.

namespace {

class Router : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(QStringLiteral("abc"));
        layout->addWidget(edit);
        router = new ShortcutRouter(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    // The action lives for one call, so repeated calls with the same key don't leave two actions
    // sharing a shortcut, which Qt treats as ambiguous and doesn't trigger.
    int triggers(const QKeySequence& key) {
        auto* action = new QAction(&window);
        action->setShortcut(key);
        window.addAction(action);
        int count = 0;
        QObject::connect(action, &QAction::triggered, [&count] { ++count; });
        const QKeyCombination combination = key[0];
        QTest::keyClick(edit, combination.key(), combination.keyboardModifiers());
        delete action;
        return count;
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    ShortcutRouter* router = nullptr;
};

TEST_F(Router, TakenKeysFireTheShortcut) {
    const QKeySequence undo(Qt::CTRL | Qt::Key_Z);
    // A line edit claims its undo key for itself.
    EXPECT_EQ(triggers(undo), 0);
    router->take(edit, {undo});
    // setText() clears the undo history, so the insert is the one step an undo could revert;
    // "abcd" at the end shows the edit did not act on the key.
    edit->setText(QStringLiteral("abc"));
    edit->insert(QStringLiteral("d"));
    EXPECT_EQ(triggers(undo), 1);
    EXPECT_EQ(edit->text(), "abcd");
}

TEST_F(Router, KeptKeysStayWithTheControlUnderAnyModifier) {
    const QKeySequence altLeft(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(triggers(altLeft), 1);
    router->keep(edit, {Qt::Key_Left});
    EXPECT_EQ(triggers(altLeft), 0);
    EXPECT_EQ(triggers(QKeySequence(Qt::ALT | Qt::Key_Right)), 1);
}

} // namespace
