/*
 * Drives a RadioGroup of three items with mouse and key events and checks the selection, the
 * checked buttons, the keyboard focus and the number of clicked() signals. Each test builds its
 * own RadioGroupFixture, whose handler records the item index at every clicked(), so a table row
 * can state the expected record beside the final selection. Keys go to the application's focus
 * widget, so a test that sends them first shows and activates the window and then gives a widget
 * the focus.
 */
#include "toolkit/radiogroup.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using toolkit::RadioGroup;

// The group as the window lays it out, after a line edit that is the other tab stop.
class RadioGroupFixture {
public:
    RadioGroupFixture() {
        // The window's font (Tahoma, 11 px): the group's height is made for it.
        QFont font(QStringLiteral("Tahoma"));
        // Pixels, not points, keep the font's height independent of the screen's resolution.
        font.setPixelSize(11);
        m_window.setFont(font);
        m_window.resize(200, 150);
        // The edit is made before the group, so it comes first in the tab order. The window is the
        // parent of both and deletes them; the raw pointers hold as long as the fixture does.
        m_edit = new QLineEdit(&m_window);
        m_edit->setGeometry(8, 8, 137, 21);
        m_group = new RadioGroup(QStringLiteral("результат"), &m_window);
        m_group->setGeometry(8, 40, 137, 69);
        m_group->setItems({QStringLiteral("hex"), QStringLiteral("bin"), QStringLiteral("dec")});
        // setItems() leaves nothing selected, and the tables below count on starting from item 0.
        m_group->setItemIndex(0);
        // The handler keeps a pointer to this fixture, which must therefore stay where it was
        // built. It is connected after the set-up calls, so the record starts empty in any case.
        QObject::connect(m_group, &RadioGroup::clicked,
                         [this] { m_clicks.push_back(m_group->itemIndex()); });
    }

    // Keyboard focus needs an active window.
    bool showActive() {
        m_window.show();
        m_window.activateWindow();
        // False after a timeout; callers assert it, since keys sent without a focus widget would
        // prove nothing.
        return QTest::qWaitForWindowActive(&m_window);
    }

    // Checks the index and each button against it. With -1 no button matches, so all of them must
    // be unchecked.
    void expectSelected(int index) const {
        EXPECT_EQ(m_group->itemIndex(), index);
        for (int i = 0; i < m_group->count(); ++i)
            EXPECT_EQ(m_group->button(i)->isChecked(), i == index) << "button " << i;
    }

    // Looked up anew for each key: after an arrow has moved the focus, the next key goes to the
    // button that has it now.
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(Qt::Key key) { QTest::keyClick(focused(), key); }

    QWidget m_window;
    QLineEdit* m_edit = nullptr;
    RadioGroup* m_group = nullptr;
    // The selected item as the handler of each clicked() found it.
    std::vector<int> m_clicks;
};

// One row: act runs on a fresh fixture with item 0 selected, clicks is the exact record expected,
// and selected is the item at the end.
struct UserCase {
    const char* name;
    std::function<void(RadioGroupFixture&)> act;
    std::vector<int> clicks;
    int selected;
};

// Googletest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of the struct's bytes.
void PrintTo(const UserCase& c, std::ostream* os) {
    *os << c.name;
}

class RadioGroupUser : public ::testing::TestWithParam<UserCase> {};

// Comparing the whole record catches a missing signal, an extra one and a wrong order alike; an
// empty list means that clicked() must not be raised at all.
TEST_P(RadioGroupUser, ClickedOnlyWhenTheSelectionChanges) {
    RadioGroupFixture f;
    ASSERT_TRUE(f.showActive());
    GetParam().act(f);
    EXPECT_EQ(f.m_clicks, GetParam().clicks);
    f.expectSelected(GetParam().selected);
}

// QTest aims at the centre of the button when no position is given.
void click(RadioGroupFixture& f, int index, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(f.m_group->button(index), button);
}

// Focus alone must not select: SpaceOnAnotherItem focuses button 1 while item 0 is selected and
// expects a single record, from the key. The assertion returns from this helper only, not from its
// caller.
void focusOn(RadioGroupFixture& f, int index) {
    f.m_group->button(index)->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(f.focused(), f.m_group->button(index));
}

INSTANTIATE_TEST_SUITE_P(
    RadioGroup, RadioGroupUser,
    ::testing::Values(
        UserCase{"ClickAnotherItem", [](RadioGroupFixture& f) { click(f, 1); }, {1}, 1},
        UserCase{"ClickTheSelectedItem", [](RadioGroupFixture& f) { click(f, 0); }, {}, 0},
        UserCase{"ClickTwoOthersThenTheSameAgain",
                 [](RadioGroupFixture& f) {
                     // Item 0 to 1 records 1, then 1 to 2 records 2; the last click finds 2
                     // already selected and adds nothing, hence {1, 2}.
                     click(f, 1);
                     click(f, 2);
                     click(f, 2);
                 },
                 {1, 2},
                 2},
        UserCase{"RightClickAnotherItem",
                 [](RadioGroupFixture& f) { click(f, 1, Qt::RightButton); },
                 {},
                 0},
        UserCase{"PressDraggedOffAnotherItem",
                 [](RadioGroupFixture& f) {
                     QTest::mousePress(f.m_group->button(1), Qt::LeftButton);
                     // Negative coordinates lie outside the button, so this release doesn't
                     // complete a click.
                     QTest::mouseRelease(f.m_group->button(1), Qt::LeftButton, {},
                                         QPoint(-30, -30));
                 },
                 {},
                 0},
        UserCase{"SetItemIndex", [](RadioGroupFixture& f) { f.m_group->setItemIndex(2); }, {}, 2},
        UserCase{"ArrowDownTwice",
                 [](RadioGroupFixture& f) {
                     focusOn(f, 0);
                     // The second Down works only if the first moved the focus along with the
                     // selection, from button 0 to button 1.
                     f.key(Qt::Key_Down);
                     f.key(Qt::Key_Down);
                 },
                 {1, 2},
                 2},
        UserCase{"ArrowUpAfterSetItemIndex",
                 [](RadioGroupFixture& f) {
                     // This selection is silent, so the record holds only the Up from 2 to 1.
                     f.m_group->setItemIndex(2);
                     focusOn(f, 2);
                     f.key(Qt::Key_Up);
                 },
                 {1},
                 1},
        UserCase{"SpaceOnAnotherItem",
                 [](RadioGroupFixture& f) {
                     focusOn(f, 1);
                     f.key(Qt::Key_Space);
                 },
                 {1},
                 1},
        UserCase{"SpaceOnTheSelectedItem",
                 [](RadioGroupFixture& f) {
                     focusOn(f, 0);
                     f.key(Qt::Key_Space);
                 },
                 {},
                 0},
        UserCase{"ClickAfterSelectingNone",
                 [](RadioGroupFixture& f) {
                     // From no selection the first click is a change too, from -1 to 1.
                     f.m_group->setItemIndex(-1);
                     click(f, 1);
                 },
                 {1},
                 1}),
    [](const ::testing::TestParamInfo<UserCase>& info) { return info.param.name; });

// Arrows move through the items in their order, whatever their places on the screen, and wrap at
// the ends; each move is one change of the selection.
struct ArrowCase {
    const char* name;
    int from;
    Qt::Key key;
    int to;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class RadioGroupArrow : public ::testing::TestWithParam<ArrowCase> {};

// Selecting c.from records nothing, so the single entry must come from the key. For LastDownWraps,
// Down on item 2 must record {0}, check button 0 and move the focus to it.
TEST_P(RadioGroupArrow, SelectsTheNeighbourInItemOrder) {
    const ArrowCase& c = GetParam();
    RadioGroupFixture f;
    f.m_group->setItemIndex(c.from);
    ASSERT_TRUE(f.showActive());
    focusOn(f, c.from);
    f.key(c.key);
    // The braces make a list with the one element c.to; parentheses would make c.to zeros.
    EXPECT_EQ(f.m_clicks, std::vector<int>{c.to});
    f.expectSelected(c.to);
    EXPECT_EQ(f.focused(), f.m_group->button(c.to));
}

INSTANTIATE_TEST_SUITE_P(RadioGroup, RadioGroupArrow,
                         ::testing::Values(ArrowCase{"FirstDown", 0, Qt::Key_Down, 1},
                                           ArrowCase{"FirstRight", 0, Qt::Key_Right, 1},
                                           ArrowCase{"FirstUpWraps", 0, Qt::Key_Up, 2},
                                           ArrowCase{"FirstLeftWraps", 0, Qt::Key_Left, 2},
                                           ArrowCase{"MiddleUp", 1, Qt::Key_Up, 0},
                                           ArrowCase{"MiddleLeft", 1, Qt::Key_Left, 0},
                                           ArrowCase{"MiddleRight", 1, Qt::Key_Right, 2},
                                           ArrowCase{"LastDownWraps", 2, Qt::Key_Down, 0},
                                           ArrowCase{"LastRightWraps", 2, Qt::Key_Right, 0}),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) {
                             // Googletest needs these names to be unique in the suite and free of
                             // blanks and punctuation.
                             return info.param.name;
                         });

TEST(RadioGroup, SetItemIndexClampsAndCanSelectNoneSilently) {
    RadioGroupFixture f;
    // With three items 7 is cut to the last index, 2, and -5 below is raised to -1, which stands
    // for no selection.
    f.m_group->setItemIndex(7);
    f.expectSelected(2);
    f.m_group->setItemIndex(-5);
    f.expectSelected(-1);
    f.m_group->setItemIndex(1);
    f.expectSelected(1);
    EXPECT_TRUE(f.m_clicks.empty());
}

TEST(RadioGroup, SetItemsReplacesTheButtonsWithNoneSelected) {
    RadioGroupFixture f;
    f.m_group->setItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(f.m_group->count(), 2);
    EXPECT_EQ(f.m_group->button(1)->text(), QStringLiteral("b"));
    // An index past the last item gives null, not a leftover button from the three before.
    EXPECT_EQ(f.m_group->button(2), nullptr);
    // Counts the child widgets themselves: an old button that was only hidden or waiting for
    // deletion would still be found.
    EXPECT_EQ(f.m_group->findChildren<QRadioButton*>().size(), 2);
    // Item 0 was selected before; the selection isn't carried over to the new item 0.
    f.expectSelected(-1);
}

TEST(RadioGroup, ButtonsStandInOneColumnBelowTheCaption) {
    RadioGroupFixture f;
    ASSERT_TRUE(f.showActive());
    const QRect contents = f.m_group->contentsRect();
    ASSERT_GT(contents.top(), 0); // the caption's space
    for (int i = 0; i < f.m_group->count(); ++i) {
        // Geometry is relative to the group, as contentsRect() is, so the two can be compared
        // directly.
        const QRect r = f.m_group->button(i)->geometry();
        EXPECT_TRUE(contents.contains(r)) << "button " << i;
        EXPECT_EQ(r.left(), contents.left()) << "button " << i;
        EXPECT_GE(r.height(), f.m_group->button(i)->fontMetrics().height()) << "button " << i;
        if (i > 0) {
            // bottom() is the last row of pixels inside the button, so buttons that touch pass and
            // buttons that overlap don't.
            EXPECT_GT(r.top(), f.m_group->button(i - 1)->geometry().bottom()) << "button " << i;
        }
    }
}

TEST(RadioGroup, TabReachesTheGroupAtTheSelectedButton) {
    RadioGroupFixture f;
    f.m_group->setItemIndex(2);
    ASSERT_TRUE(f.showActive());
    f.m_edit->setFocus(Qt::OtherFocusReason);

    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.focused(), f.m_group->button(2));
    // The group is a single tab stop: one more Tab leaves it and wraps round to the edit.
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.focused(), f.m_edit);
    f.key(Qt::Key_Backtab);
    EXPECT_EQ(f.focused(), f.m_group->button(2));

    // A press dragged off an unselected button leaves the focus on it without selecting it.
    QTest::mousePress(f.m_group->button(0), Qt::LeftButton);
    QTest::mouseRelease(f.m_group->button(0), Qt::LeftButton, {}, QPoint(-30, -30));
    ASSERT_EQ(f.focused(), f.m_group->button(0));
    // From the unselected button 0, Tab must leave the group and not stop at button 2 on the way.
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.focused(), f.m_edit);
    // Coming back leads to the selected button, not to button 0, which had the focus last.
    f.key(Qt::Key_Backtab);
    EXPECT_EQ(f.focused(), f.m_group->button(2));
    EXPECT_TRUE(f.m_clicks.empty());
}

TEST(RadioGroup, TabReachesTheFirstButtonWhileNoneIsSelected) {
    RadioGroupFixture f;
    // The fixture selects item 0, so the selection has to be cleared for this case.
    f.m_group->setItemIndex(-1);
    ASSERT_TRUE(f.showActive());
    f.m_edit->setFocus(Qt::OtherFocusReason);
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.focused(), f.m_group->button(0));
}

} // namespace
