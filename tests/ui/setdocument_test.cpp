#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"
#include "toolkit/form.h"
#include "toolkit/imagecontrol.h"
#include "toolkit/memo.h"
#include "toolkit/radiogroup.h"
#include "toolkit/spinedit.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/picturehistory.h"
#include "ui/setdocument.h"
#include "ui/setstrip.h"
#include "windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// A set of pictures in the window: the strip, moving between the pictures, the set's actions
// through their keys, and the undo of each, driven through the real window offscreen.

using namespace windowtest;

namespace {

// A 10 x 8 picture whose cell (index, index) is set, so each picture of a set tells its place.
picture::Picture marked(int index, int width = 10, int height = 8) {
    picture::Picture p(width, height);
    p.set(index, index % height, true);
    return p;
}

picture::PictureSet setOf(const std::vector<picture::Picture>& pictures,
                          const std::vector<std::optional<int>>& delays = {}) {
    picture::PictureSet set;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        set.append(pictures[i], i < delays.size() ? delays[i] : std::nullopt);
    return set;
}

// The set's text as out shows it.
QString setTextOf(const picture::PictureSet& set) {
    picture::SetForm form;
    form.lineEnd = picture::LineEnd::Lf;
    form.framed = true;
    return QString::fromLatin1(picture::setText(set, "const char out", form));
}

class Sets : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        showAndActivate();
        // The offscreen platform's frame may make the shown window larger than the layout.
        shown = form->window()->size();
    }

    SetDocument& set() const { return form->actions().set(); }
    SetStrip& strip() const { return set().strip(); }

    void openThree() { set().open(setOf({marked(0), marked(1), marked(2)})); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        form->out->setFocus();
        QTest::keyClick(form->out, key, modifiers);
    }
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // The index marked in each picture of the set, -1 for a blank one.
    std::vector<int> marks() const {
        std::vector<int> found;
        const picture::PictureSet whole = set().wholeSet();
        for (const picture::Frame& frame : whole.frames()) {
            const picture::Picture& p = frame.picture;
            int mark = -1;
            for (int i = 0; i < std::min(p.width, p.height) && mark < 0; ++i) {
                if (p.at(i, i % p.height))
                    mark = i;
            }
            found.push_back(mark);
        }
        return found;
    }

    QSize shown;
};

TEST_F(Sets, WithoutASetTheWindowIsTheLayoutsAlone) {
    EXPECT_FALSE(set().isOpen());
    EXPECT_FALSE(strip().isVisible());
    EXPECT_GE(shown.width(), 742);
    EXPECT_GE(shown.height(), 373);
    EXPECT_EQ(form->bottomBand(), 0);
    // The set keys do nothing to a single picture.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(outText(), expectedText(24, 16));
    EXPECT_EQ(form->actions().history().stack().count(), 0);
}

TEST_F(Sets, OpeningGrowsTheWindowByTheStripAndKeepsEveryControlInPlace) {
    const QRect image1 = form->Image1->geometry();
    const QRect res = form->res->geometry();
    openThree();
    ASSERT_TRUE(strip().isVisible());
    EXPECT_EQ(strip().count(), 3);
    EXPECT_EQ(form->window()->size(), shown + QSize(0, form->bottomBand()));
    EXPECT_GE(strip().geometry().top(), 373);
    EXPECT_EQ(strip().geometry().bottom() + 1 + 8, form->window()->height());
    EXPECT_EQ(form->Image1->geometry(), image1);
    EXPECT_EQ(form->res->geometry(), res);
    EXPECT_EQ(form->width->text(), "10");
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));

    // Opening was one step: its undo gives the window back as it was.
    undo();
    EXPECT_FALSE(set().isOpen());
    EXPECT_FALSE(strip().isVisible());
    EXPECT_EQ(form->window()->size(), shown);
    EXPECT_EQ(form->Image1->geometry(), image1);
    EXPECT_EQ(outText(), expectedText(24, 16));
}

TEST_F(Sets, RefusesPicturesTheWindowCannotHoldAndChangesNothing) {
    EXPECT_THROW(set().open(setOf({marked(0, 10, 104)})), std::invalid_argument);
    EXPECT_THROW(set().open(setOf({})), std::invalid_argument);
    EXPECT_FALSE(set().isOpen());
    EXPECT_EQ(outText(), expectedText(24, 16));
    try {
        set().open(setOf({marked(0, 101, 8)}));
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("101 x 8"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("tessarin convert"), std::string::npos);
    }
}

TEST_F(Sets, PageKeysMoveBetweenThePicturesAndStopAtTheEnds) {
    openThree();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(set().current(), 1);
    EXPECT_EQ(strip().current(), 1);
    EXPECT_EQ(setCells(), (Cells{{1, 1}}));
    EXPECT_EQ(outText(), setTextOf(setOf({marked(0), marked(1), marked(2)})));
    press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(set().current(), 2);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(set().current(), 0);
    // Moving is no change.
    EXPECT_EQ(form->actions().history().stack().count(), 1);
}

TEST_F(Sets, AClickOnAThumbnailMakesItCurrent) {
    openThree();
    const QRect third = strip().thumbnailRect(2);
    QTest::mouseClick(strip().viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(set().current(), 2);
    EXPECT_EQ(setCells(), (Cells{{2, 2}}));
}

// A stroke on one picture, undone from another: its picture comes back, as it was.
TEST_F(Sets, UndoingAStrokeBringsItsPictureBack) {
    openThree();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QTest::mousePress(form->pict, Qt::LeftButton, {}, QPoint(5 * 8 + 1, 3 * 8 + 1));
    QTest::mouseRelease(form->pict, Qt::LeftButton, {}, QPoint(5 * 8 + 1, 3 * 8 + 1));
    EXPECT_EQ(setCells(), (Cells{{1, 1}, {5, 3}}));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    EXPECT_TRUE(set().pictureAt(1).at(5, 3));

    undo();
    EXPECT_EQ(set().current(), 1);
    EXPECT_EQ(setCells(), (Cells{{1, 1}}));
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 2}));
    redo();
    EXPECT_EQ(setCells(), (Cells{{1, 1}, {5, 3}}));
}

struct ActionCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> after; // the marks of the pictures, from 0, 1, 2 with picture 1 current
    int current;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class SetAction : public Sets, public ::testing::WithParamInterface<ActionCase> {};

// Each action is one step, whose undo gives back the pictures, their order and the current one.
TEST_P(SetAction, IsOneStepOfTheTimeLine) {
    const ActionCase& c = GetParam();
    openThree();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    const int steps = form->actions().history().stack().count();
    press(c.key, c.modifiers);
    EXPECT_EQ(marks(), c.after);
    EXPECT_EQ(set().current(), c.current);
    EXPECT_EQ(strip().count(), int(c.after.size()));
    EXPECT_EQ(strip().current(), c.current);
    EXPECT_EQ(form->actions().history().stack().count(), steps + 1);

    undo();
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(set().current(), 1);
    EXPECT_EQ(strip().count(), 3);
    EXPECT_EQ(setCells(), (Cells{{1, 1}}));
    redo();
    EXPECT_EQ(marks(), c.after);
    EXPECT_EQ(set().current(), c.current);
}

constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Sets, SetAction,
    ::testing::Values(ActionCase{"MoveLater", Qt::Key_PageDown, CtrlShift, {0, 2, 1}, 2},
                      ActionCase{"MoveEarlier", Qt::Key_PageUp, CtrlShift, {1, 0, 2}, 0},
                      ActionCase{"Duplicate", Qt::Key_D, CtrlShift, {0, 1, 1, 2}, 2},
                      ActionCase{"Insert", Qt::Key_N, CtrlShift, {0, 1, -1, 2}, 2},
                      ActionCase{"Remove", Qt::Key_Backspace, CtrlShift, {0, 2}, 1}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_F(Sets, ASetKeepsOnePictureAtLeast) {
    set().open(setOf({marked(0), marked(1)}));
    press(Qt::Key_Backspace, CtrlShift);
    press(Qt::Key_Backspace, CtrlShift);
    EXPECT_EQ(marks(), (std::vector<int>{1}));
    EXPECT_TRUE(set().isOpen());
    EXPECT_TRUE(strip().isVisible());
}

// A new width or height is every picture's, kept at the top left, and one step whose undo gives
// every picture back whole.
TEST_F(Sets, ASizeChangeChangesEveryPictureAsOneStep) {
    set().open(setOf({marked(0, 10, 16), marked(9, 10, 16), marked(7, 10, 16)}));
    const int steps = form->actions().history().stack().count();
    const int band = form->bottomBand();
    form->width->setValue(5);
    form->height->setValue(8);
    EXPECT_EQ(set().wholeSet().width(), 5);
    EXPECT_EQ(set().wholeSet().height(), 8);
    EXPECT_EQ(marks(), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(form->actions().history().stack().count(), steps + 2);
    // The strip's thumbnails are lower now, and the window shrank with them.
    EXPECT_LT(form->bottomBand(), band);
    EXPECT_EQ(form->window()->size(), shown + QSize(0, form->bottomBand()));

    undo();
    undo();
    EXPECT_EQ(marks(), (std::vector<int>{0, 9, 7}));
    EXPECT_EQ(set().pictureAt(1).height, 16);
    EXPECT_EQ(form->bottomBand(), band);
}

TEST_F(Sets, TheStripsMenuOffersTheSetActions) {
    openThree();
    QMenu menu;
    form->actions().addSetActionsTo(menu);
    QStringList entries;
    for (QAction* action : menu.actions())
        entries.append(action->text());
    EXPECT_EQ(entries,
              (QStringList{"Next picture", "Previous picture", "Move later", "Move earlier",
                           "Duplicate", "Insert picture", "Remove picture", "Play"}));
    menu.actions().at(4)->trigger();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(set().current(), 1);
}

TEST_F(Sets, PlayingStepsThroughThePicturesUntilStopped) {
    set().open(setOf({marked(0), marked(1), marked(2)}, {20, std::nullopt, 20}));
    press(Qt::Key_P, CtrlShift);
    EXPECT_TRUE(set().isPlaying());
    // 20 ms, then the default 100 ms on the second picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return set().current() == 2; }, 2000));
    press(Qt::Key_P, CtrlShift);
    EXPECT_FALSE(set().isPlaying());
    EXPECT_EQ(form->actions().history().stack().count(), 1);
}

} // namespace
