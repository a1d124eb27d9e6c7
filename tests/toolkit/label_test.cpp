/*
 * Checks which pointer sequences make a Label emit clicked, and when its size follows its content.
 * Each click case is a function that drives a Pointer, paired with the number of clicks expected;
 * one test body shows the window, rests the pointer on the label, runs the function and compares
 * the count. The size test works on a window that is not shown and reads the size right after each
 * setter.
 */
#include "pointer.h"
#include "toolkit/label.h"

#include <QFont>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using testpointer::Pointer;
using toolkit::Label;

constexpr Qt::MouseButton L = Qt::LeftButton;
constexpr Qt::MouseButton R = Qt::RightButton;

// The function starts with the pointer at 25,25 and no button down, and gives its points in window
// coordinates, not the label's.
struct LabelCase {
    const char* name;
    std::function<void(Pointer&)> act;
    int clicks;
};

// Keeps failure messages to the case name, since a std::function has no readable form.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

// The label at 20, 20; its inside is 25, 25, and 5, 5 lies in the window outside it.
class LabelClick : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelClick, ClicksOnLeftPressAndReleaseOverIt) {
    QWidget window;
    window.resize(200, 100);
    // Declared after the window, so it is destroyed first and leaves its parent. In the reverse
    // order the window would delete a label that lives on the stack.
    Label label(QStringLiteral("by someone"), &window);
    label.setGeometry(20, 20, 80, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(&label, &Label::clicked, [&] { ++clicks; });

    Pointer pointer(&window);
    pointer.moveTo({25, 25});
    GetParam().act(pointer);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// A click needs a left press and a left release that are both over the label; moving away before
// either one gives 0. The second press of a double click adds none, so that count stays 1.
INSTANTIATE_TEST_SUITE_P(Label, LabelClick,
                         ::testing::Values(LabelCase{"LeftClick",
                                                     [](Pointer& p) {
                                                         p.press(L);
                                                         p.release(L);
                                                     },
                                                     1},
                                           LabelCase{"ReleasedOutside",
                                                     [](Pointer& p) {
                                                         p.press(L);
                                                         p.moveTo({5, 5});
                                                         p.release(L);
                                                     },
                                                     0},
                                           LabelCase{"PressedOutside",
                                                     [](Pointer& p) {
                                                         p.moveTo({5, 5});
                                                         p.press(L);
                                                         p.moveTo({25, 25});
                                                         p.release(L);
                                                     },
                                                     0},
                                           LabelCase{"RightClick",
                                                     [](Pointer& p) {
                                                         p.press(R);
                                                         p.release(R);
                                                     },
                                                     0},
                                           LabelCase{"DoubleClickClicksOnce",
                                                     [](Pointer& p) { p.doubleClick(L); }, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelAutoSize, FollowsCaptionAndFontOnlyWhenOn) {
    QWidget window;
    Label label(QStringLiteral("ab"), &window);
    label.setGeometry(5, 6, 100, 40);
    // With autoSize off, the longer caption must leave the size at 100 by 40.
    label.setCaption(QStringLiteral("a longer caption"));
    EXPECT_EQ(label.size(), QSize(100, 40));

    label.setAutoSize(true);
    EXPECT_EQ(label.size(), label.sizeHint());
    // Kept for the comparison of widths below. Matching sizeHint() alone would also hold if the
    // hint never changed with the caption.
    const QSize fitted = label.size();
    label.setCaption(QStringLiteral("ab"));
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_LT(label.width(), fitted.width());

    const QSize small = label.size();
    QFont font = label.font();
    // Far larger than a usual default font, so the fitted height must grow visibly.
    font.setPixelSize(40);
    label.setFont(font);
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_GT(label.height(), small.height());
    // Fitting changes the size alone; the top left corner stays where setGeometry() put it.
    EXPECT_EQ(label.pos(), QPoint(5, 6));
}

} // namespace
