#include "pointer.h"
#include "toolkit/contextmenuonrelease.h"
#include "toolkit/imagecontrol.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testpointer::Pointer;
using toolkit::ImageControl;

constexpr Qt::MouseButton R = Qt::RightButton;

// A text box's context menu would take the mouse on the right press; it opens on the release
// instead, and only over the box the press asked it for.
TEST(ContextMenuOnRelease, OpensOnTheRightReleaseOverTheSameWidget) {
    QWidget window;
    window.resize(300, 100);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 100, 20);
    auto* control = new ImageControl(&window);
    control->setGeometry(150, 10, 80, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Pointer pointer(&window);

    pointer.moveTo({20, 20});
    pointer.press(R);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    pointer.moveTo({160, 20});
    pointer.release(R);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    pointer.moveTo({20, 20});
    pointer.press(R);
    pointer.release(R);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    menu->close();
}

} // namespace
