#include "font/face.h"
#include "font/fontfile.h"
#include "font/glyphset.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"
#include "tests/gifwriter.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/imagecontrol.h"
#include "toolkit/memo.h"
#include "toolkit/radiogroup.h"
#include "toolkit/spinedit.h"
#include "ui/editorrules.h"
#include "ui/main.h"
#include "ui/pictureactions.h"
#include "ui/picturehistory.h"
#include "ui/savedchoice.h"
#include "ui/setdocument.h"
#include "ui/setplayer.h"
#include "ui/setstrip.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <vector>

// A set of pictures in the window: the strip, moving between the pictures, the set's actions
// through their keys, and the undo of each, driven through the real window offscreen.

using namespace windowtest;

namespace {

// A 10 x 8 picture whose cell (index, index) is set, so each picture of a set tells its place.
picture::Picture marked(int index, int width = 10, int height = 8) {
    // The row wraps at the height while the column does not, so index must stay below width:
    // marked(9, 10, 16) sets (9, 9), but with the default height of 8 it would set (9, 1).
    picture::Picture p(width, height);
    p.set(index, index % height, true);
    return p;
}

picture::PictureSet setOf(const std::vector<picture::Picture>& pictures,
                          const std::vector<std::optional<int>>& delays = {}) {
    // Delays may be fewer than the pictures; those past the end of the list get no delay of their
    // own.
    picture::PictureSet set;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        set.append(pictures[i], i < delays.size() ? delays[i] : std::nullopt);
    return set;
}

// The set's text as out shows it.
QString setTextOf(const picture::PictureSet& set) {
    // Line ends are plain LF here to match the text box; fileText builds the same text with CRLF,
    // so the two are not interchangeable in comparisons.
    picture::SetForm form;
    form.lineEnd = picture::LineEnd::Lf;
    form.framed = true;
    return QString::fromLatin1(picture::setText(set, "const char out", form));
}

constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class Sets : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        showAndActivate();
        // The offscreen platform's frame may make the shown window larger than the layout.
        shown = form->window()->size();
    }

    // Looked up through the form on each call, so the tests see the document the window's own
    // actions work on.
    SetDocument& set() const { return form->actions().set(); }
    SetStrip& strip() const { return set().strip(); }

    void openThree() { set().open(setOf({marked(0), marked(1), marked(2)})); }

    // The text box gets the focus first, so a key takes the same route whatever the test clicked
    // before.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        form->out->setFocus();
        QTest::keyClick(form->out, key, modifiers);
    }
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // The index marked in each picture of the set, -1 for a blank one.
    std::vector<int> marks() const {
        std::vector<int> found;
        // Taken from the whole set rather than from the canvas, so pictures that are not current
        // are checked too.
        const picture::PictureSet whole = set().wholeSet();
        for (const picture::Frame& frame : whole.frames()) {
            const picture::Picture& p = frame.picture;
            int mark = -1;
            // Only the diagonal is searched, and only up to the shorter side: in a 10 x 8 picture
            // a mark at index 8 or 9 would read as -1. The first hit wins, so cells painted off
            // the diagonal, such as (5, 3), do not alter the result.
            for (int i = 0; i < std::min(p.width, p.height) && mark < 0; ++i) {
                if (p.at(i, i % p.height))
                    mark = i;
            }
            found.push_back(mark);
        }
        return found;
    }

    // The window's size with no set open; later sizes are compared with this plus the band below.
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
    // The window grows in height alone, by exactly the band that holds the strip.
    EXPECT_EQ(form->window()->size(), shown + QSize(0, form->bottomBand()));
    EXPECT_GE(strip().geometry().top(), 373);
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to reach its edge; 8
    // pixels then remain below the strip.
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
    // The height is what is refused here: 104 rows, where sets of 96 rows open in a later test.
    EXPECT_THROW(set().open(setOf({marked(0, 10, 104)})), std::invalid_argument);
    EXPECT_THROW(set().open(setOf({})), std::invalid_argument);
    // More cells in all than the window keeps copies of in its history.
    const std::vector<picture::Picture> many(std::size_t(editor::MaxSetCells / (100 * 96)) + 1,
                                             picture::Picture(100, 96));
    // A picture of 100 x 96 has 9600 cells. The quotient is rounded down and one is added, so the
    // total is the smallest number of such pictures that exceeds MaxSetCells.
    EXPECT_THROW(set().open(setOf(many)), std::invalid_argument);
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
    // The text box holds the text of all three pictures, so it reads the same whichever of them is
    // current.
    EXPECT_EQ(outText(), setTextOf(setOf({marked(0), marked(1), marked(2)})));
    press(Qt::Key_PageDown, Qt::ControlModifier);
    // The press before this one reached picture 2, the last; this one must neither wrap round to 0
    // nor go past the end.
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
    // The click goes to the viewport, the child widget that receives the mouse in a Qt scroll
    // area, and thumbnailRect is used in its coordinates.
    QTest::mouseClick(strip().viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(set().current(), 2);
    EXPECT_EQ(setCells(), (Cells{{2, 2}}));
}

// A stroke on one picture, undone from another: its picture comes back, as it was.
TEST_F(Sets, UndoingAStrokeBringsItsPictureBack) {
    openThree();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    // A cell is 8 pixels wide and high, so adding 1 lands inside it: (41, 25) is in column 5, row
    // 3.
    QTest::mousePress(form->pict, Qt::LeftButton, {}, QPoint(5 * 8 + 1, 3 * 8 + 1));
    QTest::mouseRelease(form->pict, Qt::LeftButton, {}, QPoint(5 * 8 + 1, 3 * 8 + 1));
    EXPECT_EQ(setCells(), (Cells{{1, 1}, {5, 3}}));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    // The stroke must survive in the set after the canvas has gone on to show picture 0.
    EXPECT_TRUE(set().pictureAt(1).at(5, 3));

    undo();
    // The undo starts from picture 0 and has to switch back to picture 1, or the change would be
    // undone out of sight.
    EXPECT_EQ(set().current(), 1);
    EXPECT_EQ(setCells(), (Cells{{1, 1}}));
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 2}));
    redo();
    EXPECT_EQ(setCells(), (Cells{{1, 1}, {5, 3}}));
}

// A stroke belongs to the picture where it began: what would bring another picture up under it
// (the page keys, a click in the strip, the play timer) waits for the release, and one undo takes
// the whole stroke back from that picture alone.
TEST_F(Sets, AStrokeKeepsItsPictureUntilItsRelease) {
    const picture::PictureSet opened = setOf({marked(0), marked(1), marked(2)});
    set().open(opened);
    const auto cell = [](int column, int row) { return QPoint(column * 8 + 1, row * 8 + 1); };
    QTest::mousePress(form->pict, Qt::LeftButton, {}, cell(5, 3));
    press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QTest::mouseMove(form->pict, cell(6, 3));
    EXPECT_EQ(set().current(), 0);
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {5, 3}, {6, 3}}));
    QTest::mouseRelease(form->pict, Qt::LeftButton, {}, cell(6, 3));
    QCoreApplication::processEvents();
    // Both keys, in turn, after the release.
    EXPECT_EQ(set().current(), 2);
    EXPECT_EQ(set().pictureAt(1), marked(1));
    EXPECT_EQ(setCells(), (Cells{{2, 2}}));
    undo();
    EXPECT_EQ(set().current(), 0);
    EXPECT_EQ(set().wholeSet(), opened);

    // A right stroke does not capture the mouse, so the strip takes a click meanwhile.
    QTest::mousePress(form->pict, Qt::RightButton, {}, cell(0, 0));
    QTest::mouseClick(strip().viewport(), Qt::LeftButton, {}, strip().thumbnailRect(1).center());
    EXPECT_EQ(set().current(), 0);
    QTest::mouseRelease(form->pict, Qt::RightButton, {}, cell(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(set().current(), 1);
    // The stroke cleared the cell (0, 0) of its picture, which its undo brings back.
    undo();
    EXPECT_EQ(set().current(), 0);
    EXPECT_EQ(set().wholeSet(), opened);

    // Playing holds the picture under a stroke, and goes on after it.
    press(Qt::Key_P, CtrlShift);
    QTest::mousePress(form->pict, Qt::LeftButton, {}, cell(7, 3));
    QTest::qWait(300);
    EXPECT_EQ(set().current(), 0);
    EXPECT_TRUE(set().isPlaying());
    QTest::mouseRelease(form->pict, Qt::LeftButton, {}, cell(7, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return set().current() != 0; }, 2000));
    press(Qt::Key_P, CtrlShift);
    EXPECT_TRUE(set().pictureAt(0).at(7, 3));
    EXPECT_FALSE(set().pictureAt(1).at(7, 3));
    EXPECT_FALSE(set().pictureAt(2).at(7, 3));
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
    // Taken after the move to picture 1, which adds no step, so the difference below is the
    // action's alone.
    const int steps = form->actions().history().stack().count();
    press(c.key, c.modifiers);
    EXPECT_EQ(marks(), c.after);
    EXPECT_EQ(set().current(), c.current);
    EXPECT_EQ(strip().count(), int(c.after.size()));
    EXPECT_EQ(strip().current(), c.current);
    EXPECT_EQ(form->actions().history().stack().count(), steps + 1);

    // The current picture is part of what is restored: after MoveLater it is 2, and the undo must
    // bring back 1 along with the order.
    undo();
    EXPECT_EQ(marks(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(set().current(), 1);
    EXPECT_EQ(strip().count(), 3);
    EXPECT_EQ(setCells(), (Cells{{1, 1}}));
    redo();
    EXPECT_EQ(marks(), c.after);
    EXPECT_EQ(set().current(), c.current);
}

// All start from 0, 1, 2 with picture 1 current. A moved picture stays current at its new place, a
// copy or a blank one goes in after the current picture and becomes current, and after a removal
// the picture that followed takes over index 1.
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
    // The first press removes picture 0, the current one after opening, and leaves mark 1; the
    // second finds a single picture and leaves it alone.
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
    // Taken after opening, so the two size changes below should bring it to steps + 2, however
    // many pictures they touch.
    const int steps = form->actions().history().stack().count();
    const int band = form->bottomBand();
    form->width->setValue(5);
    form->height->setValue(8);
    EXPECT_EQ(set().wholeSet().width(), 5);
    EXPECT_EQ(set().wholeSet().height(), 8);
    // Width 5 keeps columns 0 to 4, so the marks at (9, 9) and (7, 7) are cut off and only the one
    // at (0, 0) remains.
    EXPECT_EQ(marks(), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(form->actions().history().stack().count(), steps + 2);
    // The strip's thumbnails are lower now, and the window shrank with them.
    EXPECT_LT(form->bottomBand(), band);
    EXPECT_EQ(form->window()->size(), shown + QSize(0, form->bottomBand()));

    undo();
    undo();
    // The cut cells come back only if the steps hold the old pictures whole; setting the old size
    // again would leave them blank.
    EXPECT_EQ(marks(), (std::vector<int>{0, 9, 7}));
    EXPECT_EQ(set().pictureAt(1).height, 16);
    EXPECT_EQ(form->bottomBand(), band);
}

// The rule of an opening holds for every size the set takes: a width or height that would pass
// the set's cells is refused with the opening's message, and nothing changes.
TEST_F(Sets, ASizeChangeKeepsToTheSetsCellLimit) {
    const picture::PictureSet many = setOf(std::vector<picture::Picture>(600, marked(3, 32, 32)));
    set().open(many);
    const int steps = form->actions().history().stack().count();
    form->width->setValue(100);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("the set holds 600 pictures of 100 x 32; the window "
                                            "edits at most 1048576 cells in all; tessarin "
                                            "convert handles any set."));
    EXPECT_EQ(form->width->text(), "32");
    EXPECT_EQ(form->canvas().width(), 32 * 8);
    EXPECT_EQ(set().wholeSet(), many);
    EXPECT_EQ(form->actions().history().stack().count(), steps);
    EXPECT_EQ(outText(), setTextOf(many));

    // Within the limit, as ever; past it in height, refused the same way.
    form->width->setValue(50);
    EXPECT_EQ(set().wholeSet().width(), 50);
    form->height->setValue(40);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("the set holds 600 pictures of 50 x 40;")));
    EXPECT_EQ(form->height->text(), "32");
    EXPECT_EQ(set().wholeSet().height(), 32);
    EXPECT_EQ(form->actions().history().stack().count(), steps + 1);
}

// A tall canvas reaches below the layout: the strip goes below it, the window growing the more,
// whether the set opens tall, grows tall, or comes back tall by an undo (while the screen has
// room).
TEST_F(Sets, TheStripNeverCoversATallCanvas) {
    const auto clear = [this] {
        EXPECT_GE(strip().geometry().top(), form->pict->geometry().bottom() + 1);
        EXPECT_EQ(strip().geometry().bottom() + 1 + 8, form->window()->height());
        EXPECT_EQ(form->window()->size(), shown + QSize(0, form->bottomBand()));
    };
    set().open(setOf({marked(0, 10, 32), marked(1, 10, 32)}));
    ASSERT_GT(form->pict->geometry().bottom() + 1, shown.height());
    clear();
    form->height->setValue(8);
    clear();
    const int small = form->bottomBand();
    form->height->setValue(32);
    clear();
    EXPECT_GT(form->bottomBand(), small);
    undo();
    EXPECT_EQ(form->bottomBand(), small);
    undo();
    clear();
}

// The window never grows past its screen's free area: the thumbnails shrink to fit below the
// canvas, and where even the lowest strip cannot, it lies over the canvas's last rows.
TEST_F(Sets, TheWindowNeverGrowsPastItsScreen) {
    const QRect area = form->window()->screen()->availableGeometry();
    const auto within = [&] {
        EXPECT_LE(form->window()->height() + form->frameExtent().height(), area.height());
        EXPECT_EQ(strip().geometry().bottom() + 1 + 8, form->window()->height());
        EXPECT_TRUE(area.contains(form->window()->frameGeometry())) << form->window()->y();
    };
    // On the offscreen screen, 800 pixels high, pictures of 64 rows leave room for smaller
    // thumbnails below the canvas.
    set().open(setOf({marked(0, 10, 64), marked(1, 10, 64)}));
    within();
    EXPECT_LT(strip().thumbnailRect(0).height(), 64 * SetStrip::Scale);
    EXPECT_GT(strip().thumbnailRect(0).height(), SetStrip::MinThumbnailHeight);
    EXPECT_GE(strip().geometry().top(), form->pict->geometry().bottom() + 1);

    set().open(setOf({marked(0, 100, 96), marked(1, 100, 96)}));
    within();
    EXPECT_EQ(strip().thumbnailRect(0).height(), SetStrip::MinThumbnailHeight);
    // Thumbnails keep their shape.
    EXPECT_EQ(strip().thumbnailRect(0).width(), 17);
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
    // Counted from 0, entry 4 is Duplicate. With picture 0 current, its copy lands at index 1 and
    // becomes current, so a new entry ahead of it in the menu would shift this index.
    menu.actions().at(4)->trigger();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(set().current(), 1);
}

// A GIF's delay of 0 or 10 ms is kept in the set, and played as browsers play it, at 100 ms.
TEST(SetPlaying, ShortDelaysPlayAsBrowsersPlayThem) {
    EXPECT_EQ(SetPlayer::playedDelay(std::nullopt), 100);
    EXPECT_EQ(SetPlayer::playedDelay(0), 100);
    EXPECT_EQ(SetPlayer::playedDelay(10), 100);
    EXPECT_EQ(SetPlayer::playedDelay(20), 20);
    EXPECT_EQ(SetPlayer::playedDelay(65535), 65535);
}

TEST_F(Sets, PlayingStepsThroughThePicturesUntilStopped) {
    set().open(setOf({marked(0), marked(1), marked(2)}, {20, std::nullopt, 20}));
    press(Qt::Key_P, CtrlShift);
    EXPECT_TRUE(set().isPlaying());
    // 20 ms, then the default 100 ms on the second picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return set().current() == 2; }, 2000));
    press(Qt::Key_P, CtrlShift);
    EXPECT_FALSE(set().isPlaying());
    // Playing changes the current picture without adding steps; the one counted is the opening.
    EXPECT_EQ(form->actions().history().stack().count(), 1);
}

// --- Files -----------------------------------------------------------------------------------

class SetFiles : public Sets {
protected:
    void SetUp() override {
        Sets::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Both hooks record what they were asked and return the member's value at that time, so a
        // test can set answer or chosen right up to the key press that asks.
        toolkit::setSaveQuestionHook([this](const QString&, const QString& text) {
            questions.append(text);
            return answer;
        });
        toolkit::setFileDialogHook([this](const toolkit::FileQuestion& question) {
            dialogs.append(question.start);
            return chosen;
        });
    }
    // The hooks are global and capture this fixture, so they are cleared before it is destroyed;
    // left in place, a later question would reach a dead object.
    void TearDown() override {
        toolkit::setSaveQuestionHook({});
        toolkit::setFileDialogHook({});
        Sets::TearDown();
    }

    QString file(const char* name, const QByteArray& content) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }
    static QByteArray read(const QString& path) {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }
    // The set's text as a file holds it, in the window's own form.
    static QByteArray fileText(const picture::PictureSet& set) {
        picture::SetForm form;
        form.lineEnd = picture::LineEnd::CrLf;
        form.framed = true;
        return QByteArray::fromStdString(picture::setText(set, "const char out", form));
    }
    // The file Ctrl+S writes for it: the text with its last line ended.
    static QByteArray savedText(const picture::PictureSet& set) { return fileText(set) + "\r\n"; }

    void paintAt(int column, int row) {
        const QPoint at(column * 8 + 1, row * 8 + 1);
        QTest::mousePress(form->pict, Qt::LeftButton, {}, at);
        QTest::mouseRelease(form->pict, Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    QStringList questions;
    QStringList dialogs;
    toolkit::SaveAnswer answer = toolkit::SaveAnswer::Cancel;
    QString chosen;
    // Delays are in milliseconds, and the last one differs so that a mix-up of delays shows in
    // comparisons.
    const picture::PictureSet three = setOf({marked(0), marked(1), marked(2)}, {40, 40, 80});
};

TEST_F(SetFiles, AThreeDimensionalTextOpensAsASetWithItsDelays) {
    const QString path = file("anim.h", fileText(three));
    form->actions().openPath(path);
    ASSERT_TRUE(set().isOpen());
    EXPECT_EQ(set().wholeSet(), three);
    EXPECT_EQ(set().fileName(), path);
    // A set read from a file starts as saved, whereas one handed to set().open() has no file and
    // counts as modified at once.
    EXPECT_FALSE(set().isModified());
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("anim.h \u2014 Tessarin"));
    EXPECT_EQ(outText(), setTextOf(three));
    EXPECT_TRUE(boxes.empty());
}

// A rows set saved, then opened where the layout is pages: its first comment names its layout,
// the window reads it in that layout and takes the layout, so `out` shows the file again.
TEST_F(SetFiles, ASetOpensInTheLayoutItsTextNames) {
    picture::SetForm rows;
    rows.layout = picture::Layout::Rows;
    rows.lineEnd = picture::LineEnd::CrLf;
    rows.framed = true;
    const std::string text = picture::setText(three, "const char out", rows);
    ASSERT_EQ(form->actions().layoutChoice().value(), picture::Layout::Pages);
    form->actions().openPath(file("rows.h", QByteArray::fromStdString(text)));
    ASSERT_TRUE(set().isOpen());
    EXPECT_EQ(set().wholeSet(), three);
    EXPECT_EQ(form->actions().layoutChoice().value(), picture::Layout::Rows);
    EXPECT_FALSE(set().isModified());
    rows.lineEnd = picture::LineEnd::Lf;
    EXPECT_EQ(outText(), QString::fromStdString(picture::setText(three, "const char out", rows)));
    EXPECT_TRUE(boxes.empty());
    form->actions().layoutChoice().setValue(picture::Layout::Pages);
}

// Frames of w x h, each black at (i, i) alone.
std::string gifOf(int frames, int width, int height) {
    std::vector<gifwriter::Frame> list;
    for (int i = 0; i < frames; ++i) {
        // GIF delays are in hundredths of a second, so 5, 10 and 15 here come back as 50, 100 and
        // 150 ms.
        gifwriter::Frame frame{0, 0, width, height, {}, 5 * (i + 1), 1, false};
        frame.pixels.assign(std::size_t(width) * std::size_t(height), 0);
        // Pixels run row by row, so index i * width + i is (i, i); frames must not outnumber the
        // width or the height.
        frame.pixels[std::size_t(i) * std::size_t(width) + std::size_t(i)] = 1;
        list.push_back(frame);
    }
    return gifwriter::gif(width, height, list);
}

TEST_F(SetFiles, AnAnimatedGifOpensAsASetWithItsDelays) {
    form->actions().openPath(file("anim.gif", QByteArray::fromStdString(gifOf(3, 10, 8))));
    ASSERT_TRUE(set().isOpen());
    EXPECT_EQ(set().wholeSet(), setOf({marked(0), marked(1), marked(2)}, {50, 100, 150}));
    EXPECT_TRUE(boxes.empty());
}

// A paste of the file's name and a drop of the file open the set as the command line does.
TEST_F(SetFiles, APastedFileNameOrADroppedFileOpensTheSet) {
    const QString path = file("anim.h", fileText(three));
    // On the heap because the clipboard takes ownership of it; the data of the drop below is only
    // borrowed by the events and can live on the stack.
    auto* named = new QMimeData;
    named->setText(QUrl::fromLocalFile(path).toString());
    QApplication::clipboard()->setMimeData(named);
    press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(set().isOpen());
    EXPECT_EQ(set().wholeSet(), three);
    // Closes the pasted set, so the drop below has to open one by itself.
    undo();
    EXPECT_FALSE(set().isOpen());

    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(form->pict, &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(form->pict, &drop);
    // Lets what the drop left to the event loop run before the checks, so that a late failure is
    // not missed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(set().isOpen());
    EXPECT_EQ(set().fileName(), path);
    EXPECT_TRUE(boxes.empty());
    QApplication::clipboard()->clear();
}

TEST_F(SetFiles, AnAnimatedGifTooLargeIsRefusedNotScaled) {
    // Two frames of 120 x 8 are wider than the 100 columns a set may have here.
    EXPECT_ANY_THROW(
        form->actions().openPath(file("big.gif", QByteArray::fromStdString(gifOf(2, 120, 8)))));
    EXPECT_FALSE(set().isOpen());
    EXPECT_EQ(outText(), expectedText(24, 16));
}

// Every way of opening reads a regular file only: a FIFO nobody writes to is refused at once,
// named first in the message, and nothing changes.
TEST_F(SetFiles, AFifoIsRefusedByEveryWayOfOpening) {
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, so without
    // the refusal this test would hang rather than fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString before = outText();
    // Runs one way of opening and expects an error that begins with the path and a colon, then
    // checks that no set is open and the text is as before. ADD_FAILURE only records, so an open
    // that succeeds is still followed by those checks.
    const auto refused = [&](const std::function<void()>& open) {
        try {
            open();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(fifo + QStringLiteral(": ")))
                << error.what();
        }
        EXPECT_FALSE(set().isOpen());
        EXPECT_EQ(outText(), before);
    };
    refused([&] { form->actions().openPath(fifo); });
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(fifo)});
    refused([&] { form->actions().import(dropped); });
    QMimeData pasted;
    pasted.setText(fifo);
    refused([&] { form->actions().import(pasted); });
}

TEST_F(SetFiles, ASingleArrayOpensAsToday) {
    // One array alone becomes the single picture: no set, no strip, and a title without the file's
    // name.
    form->actions().openPath(file("glyph.h", expectedText(3, 16, {{1, 9}}).toLatin1()));
    EXPECT_FALSE(set().isOpen());
    EXPECT_FALSE(strip().isVisible());
    EXPECT_EQ(outText(), expectedText(3, 16, {{1, 9}}));
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Tessarin"));
}

// Pictures the window cannot hold: the message names the size and the converter, and nothing
// changes.
TEST_F(SetFiles, ASetTooLargeIsRefusedByItsSize) {
    const QString path =
        file("wide.h", fileText(setOf({picture::Picture(120, 8), picture::Picture(120, 8)})));
    try {
        form->actions().openPath(path);
        ADD_FAILURE() << "opened";
    } catch (const std::exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("120 x 8"), std::string::npos) << message;
        EXPECT_NE(message.find("tessarin convert"), std::string::npos) << message;
    }
    EXPECT_FALSE(set().isOpen());
    EXPECT_EQ(outText(), expectedText(24, 16));
    // A refused file must leave no step behind, or the first undo would appear to do nothing.
    EXPECT_EQ(form->actions().history().stack().count(), 0);
}

TEST_F(SetFiles, SavingWritesTheTextBackAndMarksTheTitle) {
    const QString path = file("anim.h", fileText(three));
    form->actions().openPath(path);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    paintAt(9, 7);
    EXPECT_TRUE(set().isModified());
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("anim.h * \u2014 Tessarin"));

    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_FALSE(set().isModified());
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("anim.h \u2014 Tessarin"));
    picture::PictureSet painted = three;
    picture::Picture second = marked(1);
    second.set(9, 7, true);
    painted.setPicture(1, second);
    EXPECT_EQ(read(path), savedText(painted));

    // Undoing past the save is a change again.
    undo();
    EXPECT_TRUE(set().isModified());
}

TEST_F(SetFiles, SaveAsAsksForANameAndCancelWritesNothing) {
    set().open(three);
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("untitled * \u2014 Tessarin"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(set().isModified());

    chosen = dir.filePath(QStringLiteral("saved.h"));
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(read(chosen), savedText(three));
    EXPECT_EQ(set().fileName(), chosen);
    EXPECT_FALSE(set().isModified());
}

TEST_F(SetFiles, AFileThatCannotBeWrittenChangesNothing) {
    set().open(three);
    chosen = dir.filePath(QStringLiteral("missing/folder/saved.h"));
    // The folders in this path do not exist, so the write fails; the error reaches the caller and
    // the set still counts as unsaved.
    EXPECT_ANY_THROW(set().saveAs());
    EXPECT_TRUE(set().isModified());
    EXPECT_FALSE(QFile::exists(chosen));
}

// closed is what the window's close() should return, and saved is whether the file's bytes should
// differ from those first written.
struct LeaveCase {
    const char* name;
    toolkit::SaveAnswer answer;
    bool closed;
    bool saved;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class Leaving : public SetFiles, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, AsksSaveDiscardOrCancelWithUnsavedChanges) {
    const QString path = file("anim.h", fileText(three));
    form->actions().openPath(path);
    // Adds (5, 5) to picture 0, so there is something to ask about and a save gives different
    // bytes.
    paintAt(5, 5);
    answer = GetParam().answer;
    EXPECT_EQ(form->window()->close(), GetParam().closed);
    // One close asks exactly once, whatever the answer.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("anim.h")));
    EXPECT_EQ(read(path) != fileText(three), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Leaving,
    ::testing::Values(LeaveCase{"Save", toolkit::SaveAnswer::Save, true, true},
                      LeaveCase{"Discard", toolkit::SaveAnswer::Discard, true, false},
                      LeaveCase{"Cancel", toolkit::SaveAnswer::Cancel, false, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

struct WrittenCase {
    const char* name;
    std::function<void(Tmainform&)> change;
};

void PrintTo(const WrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class WrittenChange : public SetFiles, public ::testing::WithParamInterface<WrittenCase> {
protected:
    void TearDown() override {
        form->actions().layoutChoice().setValue(picture::Layout::Pages);
        SetFiles::TearDown();
    }
};

// Every change Ctrl+S would write marks the set unsaved and asks on closing; Ctrl+S then writes
// what out shows, its last line ended.
TEST_P(WrittenChange, MarksTheSetAndIsSavedAsOutShowsIt) {
    const QString path = file("anim.h", fileText(three));
    form->actions().openPath(path);
    ASSERT_FALSE(set().isModified());
    GetParam().change(*form);
    EXPECT_TRUE(set().isModified());
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("anim.h * \u2014 Tessarin"));
    EXPECT_FALSE(form->window()->close());
    EXPECT_EQ(questions.size(), 1);

    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(set().isModified());
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("anim.h \u2014 Tessarin"));
    EXPECT_EQ(QString::fromLatin1(read(path)),
              outText().replace(QLatin1Char('\n'), QLatin1String("\r\n")) + QLatin1String("\r\n"));
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, WrittenChange,
    ::testing::Values(
        WrittenCase{"Declaration",
                    [](Tmainform& f) { QTest::keyClicks(f.function, QStringLiteral("s")); }},
        WrittenCase{"Radix",
                    [](Tmainform& f) { QTest::mouseClick(f.res->button(2), Qt::LeftButton); }},
        WrittenCase{
            "Layout",
            [](Tmainform& f) { f.actions().layoutChoice().setValue(picture::Layout::Columns); }},
        WrittenCase{"TypingInOut",
                    [](Tmainform& f) {
                        f.out->setFocus();
                        f.out->moveCursor(QTextCursor::End);
                        QTest::keyClick(f.out, Qt::Key_Return);
                        QTest::keyClicks(f.out, QStringLiteral("/* frames */"));
                    }}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

// What a save does not write leaves the mark alone: typing taken back, a layout beside a sprite
// sheet; and typing beside a font is no part of its file, which the save says.
TEST_F(SetFiles, OnlyWhatASaveWritesMarksTheSet) {
    const QString path = file("anim.h", fileText(three));
    form->actions().openPath(path);
    form->function->setFocus();
    QTest::keyClicks(form->function, QStringLiteral("s"));
    EXPECT_TRUE(set().isModified());
    QTest::keyClick(form->function, Qt::Key_Backspace);
    EXPECT_FALSE(set().isModified());
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("anim.h \u2014 Tessarin"));

    chosen = dir.filePath(QStringLiteral("sheet.png"));
    press(Qt::Key_S, CtrlShift);
    ASSERT_FALSE(set().isModified());
    QTest::mouseClick(form->res->button(2), Qt::LeftButton);
    EXPECT_FALSE(set().isModified());
    form->out->setFocus();
    QTest::keyClicks(form->out, QStringLiteral("x"));
    EXPECT_TRUE(set().isModified());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(set().isModified());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].text,
        QStringLiteral("sheet.png holds the pictures: the text typed into out is not saved."));
    QTest::mouseClick(form->res->button(0), Qt::LeftButton);
    EXPECT_FALSE(set().isModified());
}

TEST_F(SetFiles, NoQuestionWithoutChangesOrWithoutASet) {
    EXPECT_TRUE(form->window()->close());
    // The first close hid the window, so it is shown again for the second close to act on a
    // visible one.
    form->show();
    form->actions().openPath(file("anim.h", fileText(three)));
    EXPECT_TRUE(form->window()->close());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(SetFiles, OpenStartsInTheFolderOfTheLastFileOpened) {
    const QString path = file("anim.h", fileText(three));
    form->actions().openPath(path);
    // Written to the same folder, but only after the set was opened from it; dialogs[0] therefore
    // shows the folder remembered from anim.h.
    chosen = file("glyph.h", expectedText(3, 16).toLatin1());
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], dir.path());
    // Choosing a single array replaces the open set with one picture; as the set was unmodified,
    // nothing stands in the way.
    EXPECT_FALSE(set().isOpen());
    EXPECT_EQ(outText(), expectedText(3, 16));
}

// --- Fonts ------------------------------------------------------------------------------------

constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFiles : public SetFiles {
protected:
    void SetUp() override {
        SetFiles::SetUp();
        if (!QFile::exists(QString::fromLatin1(DejaVuSans)))
            GTEST_SKIP() << "no " << DejaVuSans;
        // The format a test picks is remembered; each test starts from the first.
        form->actions().fontFormatChoice().setValue(font::FontFormat::Gfx);
        // A scalable font asks its size and characters; a glyph added, its one character,
        // answered by its code so that a character past Unicode can be given too.
        toolkit::setTextQuestionHook(
            [this](const toolkit::TextQuestion& question) -> std::optional<QStringList> {
                asked.append(question.caption);
                if (question.fields.size() != 1)
                    return rendering;
                if (!character)
                    return std::nullopt;
                return QStringList{QStringLiteral("0x%1").arg(uint(*character), 0, 16)};
            });
    }
    void TearDown() override {
        toolkit::setTextQuestionHook({});
        SetFiles::TearDown();
    }

    // DejaVu Sans at 12 pixels, the characters asked.
    void openDejaVu(const QString& characters = QStringLiteral("g-i")) {
        rendering = QStringList{QStringLiteral("12"), characters};
        form->actions().openPath(QString::fromLatin1(DejaVuSans));
    }

    QStringList labels() const {
        QStringList all;
        for (int i = 0; i < set().count(); ++i)
            all.append(set().labelOf(i));
        return all;
    }
    std::vector<int> advances() const {
        std::vector<int> all;
        for (int i = 0; i < set().count(); ++i)
            all.push_back(set().glyphAt(i).advance);
        return all;
    }
    // The glyph of a code as the font would be written.
    font::Glyph glyphOf(char32_t code) const {
        const font::GlyphSet glyphs = set().fontGlyphs();
        return glyphs.entries.at(code - glyphs.first).glyph;
    }

    // Picks the entry of out's Font format submenu, as the user would.
    void menuPick(int entry) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                form->out->viewport()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(form->out->viewport(), &event);
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        QMenu* formats = shown->actions().last()->menu();
        shown->close();
        ASSERT_NE(formats, nullptr);
        formats->actions().at(entry)->trigger();
    }

    std::optional<QStringList> rendering;
    std::optional<char32_t> character;
    QStringList asked;
};

TEST_F(FontFiles, ATrueTypeFontAsksItsSizeAndOpensAGlyphAPicture) {
    openDejaVu();
    ASSERT_EQ(asked.size(), 1);
    ASSERT_TRUE(set().isFont());
    EXPECT_EQ(labels(), (QStringList{"g 67", "h 68", "i 69"}));
    // One cell for all, whole pages high, every glyph at its place on the baseline.
    const font::Cell cell = set().fontCell();
    EXPECT_EQ(cell.height % 8, 0);
    EXPECT_LT(cell.baseline, cell.height);
    EXPECT_EQ(form->width->value(), cell.width);
    EXPECT_TRUE(outText().contains(QStringLiteral("const uint8_t DejaVuSans12pxBitmaps[]")));
    EXPECT_TRUE(
        outText().contains(QStringLiteral("Made by: the Tessarin window, from DejaVuSans.ttf")));
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("DejaVuSans.ttf \u2014 Tessarin"));
    EXPECT_TRUE(boxes.empty());
    // The glyphs come back as FreeType drew them.
    const font::Glyph g = glyphOf(U'g');
    EXPECT_GT(g.yOffset + g.bitmap.height, 1) << "g reaches below the baseline";
}

TEST_F(FontFiles, ABitmapFontOpensAtItsSizeWithEveryCharacterItHas) {
    const QString pcf = QStringLiteral("/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz");
    if (!QFile::exists(pcf))
        GTEST_SKIP() << "xfonts-base is not installed";
    form->actions().openPath(pcf);
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_TRUE(set().isFont());
    EXPECT_GT(set().count(), 180);
    EXPECT_EQ(form->width->value(), 6);
    EXPECT_EQ(form->height->value(), 16);
    EXPECT_TRUE(labels().contains(QStringLiteral("\u00e9 E9")));
    // A PCF is not written back: Ctrl+S asks for a name.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.size(), 1);
}

// A bitmap font without a Unicode map opens read by its own codes, and the window says so as
// tessarin font does.
TEST_F(FontFiles, AFontReadByItsOwnCodesIsNoted) {
    const QString pcf = QStringLiteral("/usr/share/fonts/X11/misc/7x14-JISX0201.1976-0.pcf.gz");
    if (!QFile::exists(pcf))
        GTEST_SKIP() << "no " << pcf.toStdString();
    form->actions().openPath(pcf);
    ASSERT_TRUE(set().isFont());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, pcf + QStringLiteral(": note: it has no Unicode map and a charset not "
                                                  "known here (JISX0201.1976-0); its codes are "
                                                  "taken as the characters"));
}

TEST_F(FontFiles, DecliningTheQuestionOrAWrongSizeChangesNothing) {
    rendering.reset();
    form->actions().openPath(QString::fromLatin1(DejaVuSans));
    EXPECT_FALSE(set().isOpen());
    EXPECT_TRUE(boxes.empty());
    rendering = QStringList{QStringLiteral("twelve"), QStringLiteral("A")};
    EXPECT_ANY_THROW(form->actions().openPath(QString::fromLatin1(DejaVuSans)));
    EXPECT_FALSE(set().isOpen());
    EXPECT_EQ(outText(), expectedText(24, 16));
    // A size whose glyphs the window cannot hold is refused by its size.
    rendering = QStringList{QStringLiteral("150"), QStringLiteral("W")};
    try {
        form->actions().openPath(QString::fromLatin1(DejaVuSans));
        ADD_FAILURE() << "a 150 px W opened";
    } catch (const std::exception& error) {
        EXPECT_TRUE(std::string(error.what()).find("tessarin font handles any size") !=
                    std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).rfind(DejaVuSans, 0), 0u) << error.what();
    }
    EXPECT_FALSE(set().isOpen());
}

TEST_F(FontFiles, TheBaselinePenAndAdvanceAreDrawnOverTheCellsAndTheAdvanceKeysMoveIt) {
    openDejaVu();
    const font::Cell cell = set().fontCell();
    const int advance = set().glyphAt(0).advance;
    const auto guides = [&] { return form->pict->guides(); };
    ASSERT_FALSE(guides().isEmpty());
    EXPECT_EQ(guides().front().orientation, Qt::Horizontal);
    EXPECT_EQ(guides().front().at, (cell.baseline + 1) * 8);
    EXPECT_EQ(guides().back().orientation, Qt::Vertical);
    EXPECT_EQ(guides().back().at, std::min((cell.pen + advance) * 8, cell.width * 8 - 1));

    const QString before = outText();
    press(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(set().glyphAt(0).advance, advance - 1);
    EXPECT_EQ(guides().back().at, (cell.pen + advance - 1) * 8);
    EXPECT_NE(outText(), before);
    EXPECT_EQ(glyphOf(U'g').xAdvance, advance - 1);
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(set().glyphAt(0).advance, advance + 1);
    undo();
    undo();
    undo();
    EXPECT_EQ(set().glyphAt(0).advance, advance);
    EXPECT_EQ(outText(), before);
    // Without a font, no lines and the keys do nothing.
    set().open(three);
    EXPECT_TRUE(guides().isEmpty());
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_FALSE(set().isFont());
}

TEST_F(FontFiles, PaintingOutsideTheBoxGrowsItAndClearingItsEdgeShrinksIt) {
    openDejaVu(QStringLiteral("i-m"));
    const font::Glyph before = glyphOf(U'i');
    const font::Cell cell = set().fontCell();
    // A cell to the right of the ink, on the baseline row.
    const int column = cell.pen + before.xOffset + before.bitmap.width + 1;
    ASSERT_LT(column, cell.width);
    paintAt(column, cell.baseline);
    const font::Glyph grown = glyphOf(U'i');
    EXPECT_EQ(grown.bitmap.width, before.bitmap.width + 2);
    EXPECT_EQ(grown.xOffset, before.xOffset);
    EXPECT_EQ(grown.xAdvance, before.xAdvance);
    undo();
    EXPECT_EQ(glyphOf(U'i'), before);
    // Clearing the whole first column of m's ink takes it out of the box.
    set().goTo(4);
    const font::Glyph m = glyphOf(U'm');
    for (int row = 0; row < cell.height; ++row) {
        const QPoint at((cell.pen + m.xOffset) * 8 + 1, row * 8 + 1);
        QTest::mousePress(form->pict, Qt::RightButton, {}, at);
        QTest::mouseRelease(form->pict, Qt::RightButton, {}, at);
    }
    const font::Glyph shrunk = glyphOf(U'm');
    EXPECT_EQ(shrunk.bitmap.width, m.bitmap.width - 1);
    EXPECT_EQ(shrunk.xOffset, m.xOffset + 1);
    EXPECT_EQ(shrunk.xAdvance, m.xAdvance);
}

TEST_F(FontFiles, InsertingAndDuplicatingAskTheCharacterAndKeepTheCodesInOrder) {
    openDejaVu();
    character = U'b';
    press(Qt::Key_N, CtrlShift);
    EXPECT_EQ(labels(), (QStringList{"b 62", "g 67", "h 68", "i 69"}));
    EXPECT_EQ(set().current(), 0);
    EXPECT_EQ(set().pictureAt(0),
              picture::Picture(set().fontCell().width, set().fontCell().height));
    press(Qt::Key_PageDown, Qt::ControlModifier);
    character = U'\u00e9';
    press(Qt::Key_D, CtrlShift);
    EXPECT_EQ(labels(), (QStringList{"b 62", "g 67", "h 68", "i 69", "\u00e9 E9"}));
    EXPECT_EQ(set().pictureAt(4), set().pictureAt(1));
    EXPECT_EQ(set().glyphAt(4).advance, set().glyphAt(1).advance);
    // A character the font holds already, or none, changes nothing.
    character = U'g';
    EXPECT_ANY_THROW(set().insertEmpty());
    character.reset();
    set().insertEmpty();
    EXPECT_EQ(set().count(), 5);
    undo();
    undo();
    EXPECT_EQ(labels(), (QStringList{"g 67", "h 68", "i 69"}));
    // The strip's menu offers the advance keys too.
    QMenu menu;
    form->actions().addSetActionsTo(menu);
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            entries.append(action->text());
    }
    EXPECT_TRUE(entries.contains(QStringLiteral("Wider advance")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Narrower advance")));
}

TEST_F(FontFiles, MovingAGlyphKeepsTheCodesInTheirPlaces) {
    openDejaVu();
    const picture::Picture a = set().pictureAt(0);
    const int advance = set().glyphAt(0).advance;
    press(Qt::Key_PageDown, CtrlShift);
    EXPECT_EQ(labels(), (QStringList{"g 67", "h 68", "i 69"}));
    EXPECT_EQ(set().current(), 1);
    EXPECT_EQ(set().pictureAt(1), a);
    EXPECT_EQ(set().glyphAt(1).advance, advance);
    EXPECT_EQ(glyphOf(U'h').xAdvance, advance);
    press(Qt::Key_Backspace, CtrlShift);
    EXPECT_EQ(labels(), (QStringList{"g 67", "i 69"}));
    undo();
    undo();
    EXPECT_EQ(set().pictureAt(0), a);
}

TEST_F(FontFiles, TheFontFormatMenuPicksTheTextAndIsRemembered) {
    // The titles of out's context menu's entries, and a pick from its Font format submenu.
    const auto menu = [this](int pick = -1) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                form->out->viewport()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(form->out->viewport(), &event);
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList titles;
        if (shown == nullptr)
            return titles;
        for (const QAction* action : shown->actions())
            titles.append(action->text());
        QAction* last = shown->actions().last();
        shown->close();
        if (pick >= 0 && last->menu() != nullptr) {
            const QList<QAction*> entries = last->menu()->actions();
            titles.append(QString::number(entries.size()));
            for (QAction* entry : entries)
                titles.append(entry->isChecked() ? QStringLiteral("checked") : QString());
            entries.at(pick)->trigger();
        }
        return titles;
    };
    EXPECT_FALSE(menu().contains(QStringLiteral("Font format")));
    openDejaVu();
    const QStringList shown = menu(1);
    ASSERT_TRUE(shown.contains(QStringLiteral("Font format")));
    EXPECT_EQ(shown.last(4), (QStringList{"4", "checked", "", "", ""}.last(4)));
    EXPECT_TRUE(outText().contains(QStringLiteral("DejaVuSans12pxAdvances")));
    EXPECT_EQ(FontFormatChoice().value(), font::FontFormat::Table);
    menu(2);
    EXPECT_TRUE(outText().contains(QStringLiteral("U8G2_FONT_SECTION")));
    // A format that cannot hold the font says so in out, and the window goes on.
    character = U'\u0416';
    set().insertEmpty();
    menu(3);
    EXPECT_TRUE(outText().startsWith(QStringLiteral("/* The font cannot be written as u8x8")))
        << outText().left(200).toStdString();
    EXPECT_TRUE(boxes.empty());
    // Nor is it saved: the header would be that comment alone.
    chosen = dir.filePath(QStringLiteral("u8x8.h"));
    EXPECT_ANY_THROW(set().saveAs());
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(FontFiles, SaveAsWritesABdfASheetOrTheBytesAndRefusesOtherImages) {
    openDejaVu();
    // A TrueType font is not written back: Ctrl+S asks, starting beside it with a header's name.
    chosen.clear();
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.h"));

    chosen = dir.filePath(QStringLiteral("edited.bdf"));
    paintAt(0, 0);
    press(Qt::Key_S, CtrlShift);
    EXPECT_FALSE(set().isModified());
    const QByteArray bdf = read(chosen);
    EXPECT_TRUE(bdf.startsWith("STARTFONT 2.1"));
    EXPECT_TRUE(bdf.contains("FAMILY_NAME \"DejaVu Sans\""));
    EXPECT_TRUE(bdf.contains("CHARS 3"));
    // FreeType reads it back with the painted pixel.
    font::Face face(chosen.toStdString(), "edited.bdf");
    face.setFirstSize();
    const std::optional<font::Glyph> g = face.render(U'g');
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(*g, glyphOf(U'g'));
    // Ctrl+S now writes the BDF again.
    paintAt(1, 0);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_NE(read(chosen), bdf);

    chosen = dir.filePath(QStringLiteral("sheet.png"));
    press(Qt::Key_S, CtrlShift);
    QImage sheet;
    EXPECT_TRUE(sheet.loadFromData(read(chosen), "PNG"));
    EXPECT_FALSE(sheet.isNull());

    chosen = dir.filePath(QStringLiteral("glyphs.bin"));
    press(Qt::Key_S, CtrlShift);
    EXPECT_EQ(read(chosen).size(),
              qsizetype(3) * set().fontCell().width * set().fontCell().height / 8);

    chosen = dir.filePath(QStringLiteral("glyphs.gif"));
    EXPECT_ANY_THROW(set().saveAs());
    EXPECT_FALSE(QFile::exists(chosen));
}

// A foreign BDF: names and properties of its own, a space without ink, a "g" below the baseline
// and an "f" wider than its advance, reaching left of the pen.
const char* const HandMadeBdf = R"(STARTFONT 2.1
COMMENT Made by hand for this test; public domain.
FONT -Hand-Made-Medium-R-Normal--8-80-75-75-P-40-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 5 8 -1 -2
STARTPROPERTIES 5
FOUNDRY "Hand"
FAMILY_NAME "Made"
COPYRIGHT "made for this test"
FONT_ASCENT 6
FONT_DESCENT 2
ENDPROPERTIES
CHARS 3
STARTCHAR space
ENCODING 32
SWIDTH 375 0
DWIDTH 3 0
BBX 0 0 0 0
BITMAP
ENDCHAR
STARTCHAR f
ENCODING 102
SWIDTH 250 0
DWIDTH 2 0
BBX 4 5 -1 0
BITMAP
30
40
F0
40
80
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 500 0
DWIDTH 4 0
BBX 3 5 0 -2
BITMAP
E0
A0
E0
20
C0
ENDCHAR
ENDFONT
)";

// The same three glyphs as an Adafruit-style GFX header.
const char* const HandMadeGfx = R"(// Hand made, in the style of the shipped fonts
const uint8_t Made8ptBitmaps[] PROGMEM = {
  0x34, 0xF4, 0x80, /* f */ 0xEB, 0xC9, 0x80 };

const GFXglyph Made8ptGlyphs[] PROGMEM = {
  {     0,   0,   0,   3,    0,    1 },   // 0x65 'e'
  {     0,   4,   5,   2,   -1,   -4 },   // 0x66 'f'
  {     3,   3,   5,   4,    0,   -2 } }; // 0x67 'g'

const GFXfont Made8pt PROGMEM = {
  (uint8_t  *)Made8ptBitmaps,
  (GFXglyph *)Made8ptGlyphs,
  0x65, 0x67, 9 };
)";

void expectSameFont(const font::FontFile& got, const font::FontFile& want) {
    EXPECT_EQ(got.form, want.form);
    EXPECT_EQ(got.glyphs.first, want.glyphs.first);
    EXPECT_EQ(got.glyphs.lineHeight, want.glyphs.lineHeight);
    EXPECT_EQ(got.glyphs.ascent, want.glyphs.ascent);
    ASSERT_EQ(got.glyphs.entries.size(), want.glyphs.entries.size());
    for (std::size_t i = 0; i < got.glyphs.entries.size(); ++i) {
        EXPECT_EQ(got.glyphs.entries[i].asked, want.glyphs.entries[i].asked) << i;
        EXPECT_EQ(got.glyphs.entries[i].character, want.glyphs.entries[i].character) << i;
        EXPECT_EQ(got.glyphs.entries[i].glyph, want.glyphs.entries[i].glyph) << i;
    }
    EXPECT_EQ(got.header.name, want.header.name);
    EXPECT_EQ(got.naming.family, want.naming.family);
}

// A font of each form opened and saved without an edit is the same font, with its names; one
// that Tessarin wrote is the same bytes.
TEST_F(FontFiles, EachFormOpenedAndSavedAsItCameIsTheSameFont) {
    struct Form {
        const char* name;
        QByteArray content;
    };
    std::vector<Form> forms = {{"made.bdf", HandMadeBdf}, {"made.h", HandMadeGfx}};
    for (const char* format : {"bdf", "gfx", "table", "u8g2", "u8x8"}) {
        QStringList arguments{QStringLiteral("font"),     QString::fromLatin1(DejaVuSans),
                              QStringLiteral("--size"),   QStringLiteral("9"),
                              QStringLiteral("--chars"),  QStringLiteral("f-j"),
                              QStringLiteral("--format"), QString::fromLatin1(format)};
        if (std::string_view(format) == "table")
            arguments += {QStringLiteral("--layout"), QStringLiteral("rows")};
        QProcess tessarin;
        tessarin.start(QStringLiteral(TESSARIN_PROGRAM), arguments);
        ASSERT_TRUE(tessarin.waitForFinished(30000));
        ASSERT_EQ(tessarin.exitCode(), 0) << tessarin.readAllStandardError().toStdString();
        forms.push_back({format, tessarin.readAllStandardOutput()});
    }
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const QString path = file(form.name, form.content);
        this->form->actions().openPath(path);
        ASSERT_TRUE(set().isFont()) << (boxes.empty() ? "" : boxes.back().text.toStdString());
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.isEmpty());
        const QByteArray saved = read(path);
        // Tessarin's own files are named by their format alone.
        if (std::string_view(form.name).find('.') == std::string_view::npos) {
            EXPECT_EQ(saved, form.content);
        }
        const std::string name(form.name);
        expectSameFont(font::readFontFile(saved.toStdString(), name),
                       font::readFontFile(form.content.toStdString(), name));
    }
    EXPECT_TRUE(boxes.empty());
}

// The window names a font as tessarin font does: the file's name, its size, a '_' between a
// digit and the size.
TEST_F(FontFiles, AFontIsNamedAsTheCommandLineNamesIt) {
    const QString copy = dir.filePath(QStringLiteral("font2.ttf"));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(DejaVuSans), copy));
    rendering = QStringList{QStringLiteral("16"), QStringLiteral("A")};
    form->actions().openPath(copy);
    ASSERT_TRUE(set().isFont());
    EXPECT_TRUE(outText().contains(QStringLiteral("const GFXfont font2_16px PROGMEM")))
        << outText().left(300).toStdString();
    const QString pcf = QStringLiteral("/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz");
    if (QFile::exists(pcf)) {
        form->actions().openPath(pcf);
        ASSERT_TRUE(set().isFont());
        EXPECT_TRUE(
            outText().contains(QStringLiteral("const GFXfont _6x13_ISO8859_1_13px PROGMEM")))
            << outText().left(300).toStdString();
    }
}

// Every form the window saves a font in opens again as that font: u8g2 and u8x8 among them.
TEST_F(FontFiles, AFontSavedInEveryFormatOpensAgain) {
    openDejaVu(QStringLiteral("A-C"));
    const std::size_t glyphs = set().fontGlyphs().entries.size();
    // The Font format menu's four headers, then a BDF.
    for (int entry = 0; entry <= 4; ++entry) {
        std::string_view name = "bdf";
        if (entry < 4) {
            menuPick(entry);
            name = font::fontFormatName(FontFormatChoice().value());
        }
        SCOPED_TRACE(std::string(name));
        chosen = dir.filePath(QString::fromLatin1(name.data(), qsizetype(name.size())) +
                              QString::fromLatin1(entry < 4 ? ".h" : ".bdf"));
        ASSERT_TRUE(set().saveAs());
        form->actions().openPath(chosen);
        ASSERT_TRUE(set().isFont()) << (boxes.empty() ? "" : boxes.back().text.toStdString());
        EXPECT_EQ(set().fontGlyphs().entries.size(), glyphs);
        EXPECT_EQ(set().count(), 3);
    }
    EXPECT_TRUE(boxes.empty());
}

// A header saved from the window says so in its first comment, unless the font goes back as it
// came, and its values are in the radix shown: a glyph table made by tessarin font, and a GFX
// header in the style of the shipped fonts.
TEST_F(FontFiles, AHeaderSavedSaysWhatMadeItInTheRadixShown) {
    QProcess tessarin;
    tessarin.start(QStringLiteral(TESSARIN_PROGRAM),
                   {QStringLiteral("font"), QString::fromLatin1(DejaVuSans),
                    QStringLiteral("--size"), QStringLiteral("9"), QStringLiteral("--chars"),
                    QStringLiteral("f-h")});
    ASSERT_TRUE(tessarin.waitForFinished(30000));
    const QByteArray made = tessarin.readAllStandardOutput();
    ASSERT_TRUE(made.startsWith("/* Made by: tessarin font "));
    const auto firstLine = [](const QByteArray& text) {
        return text.left(text.indexOf('\n')).trimmed();
    };
    const QByteArray window = "/* Made by: the Tessarin window, from gfx.h */";

    const QString path = file("gfx.h", made);
    form->actions().openPath(path);
    ASSERT_TRUE(set().isFont());
    paintAt(0, 0);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(firstLine(read(path)), window);
    // Taken back, the font is the one that came, and so is its comment.
    undo();
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(path), made);

    QTest::mouseClick(form->res->button(2), Qt::LeftButton);
    EXPECT_TRUE(set().isModified());
    press(Qt::Key_S, Qt::ControlModifier);
    const QByteArray dec = read(path);
    EXPECT_EQ(firstLine(dec), window);
    const font::FontFile decRead = font::readFontFile(dec.toStdString(), "dec");
    EXPECT_EQ(decRead.header.radix, picture::Dec);
    expectSameFont(decRead, font::readFontFile(made.toStdString(), "made"));
    // Back to hex is a change the file does not have.
    QTest::mouseClick(form->res->button(0), Qt::LeftButton);
    EXPECT_TRUE(set().isModified());

    // A header in the style of the shipped fonts names nothing that made it.
    answer = toolkit::SaveAnswer::Discard;
    const QString shipped = file("made.h", HandMadeGfx);
    form->actions().openPath(shipped);
    ASSERT_EQ(set().fileName(), shipped);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(firstLine(read(shipped)), "/* Made by: the Tessarin window, from made.h */");
    EXPECT_TRUE(boxes.empty());
}

// A table saved after the window's cell grew is written in that cell, out shows it so, and the
// table opened again has it.
TEST_F(FontFiles, ATableTakesTheWindowsCellOnceItsSizeChanges) {
    QProcess tessarin;
    tessarin.start(QStringLiteral(TESSARIN_PROGRAM),
                   {QStringLiteral("font"), QString::fromLatin1(DejaVuSans),
                    QStringLiteral("--size"), QStringLiteral("9"), QStringLiteral("--chars"),
                    QStringLiteral("f-j"), QStringLiteral("--name"), QStringLiteral("t")});
    ASSERT_TRUE(tessarin.waitForFinished(30000));
    const QString path = file("t.h", tessarin.readAllStandardOutput());
    form->actions().openPath(path);
    ASSERT_TRUE(set().isFont());
    menuPick(1);
    const int width = form->width->value();
    EXPECT_TRUE(outText().contains(QStringLiteral("tWidth = %1,").arg(width)));
    form->width->setValue(width + 3);
    EXPECT_TRUE(outText().contains(QStringLiteral("tWidth = %1,").arg(width + 3)));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(read(path).contains(QStringLiteral("tWidth = %1,").arg(width + 3).toLatin1()));
    form->actions().openPath(path);
    EXPECT_EQ(form->width->value(), width + 3);
    EXPECT_TRUE(boxes.empty());
}

// A font whose cell the window cannot hold is refused by the cell's size before a picture of it
// is made, naming the file, and the command that writes it where there is one.
// The window shows a table of rows in whole pages, but the table keeps its own height, widened or
// not, until a glyph's ink reaches below it.
TEST_F(FontFiles, ATableKeepsItsHeightUntilInkGrowsIt) {
    QProcess tessarin;
    tessarin.start(QStringLiteral(TESSARIN_PROGRAM),
                   {QStringLiteral("font"), QString::fromLatin1(DejaVuSans),
                    QStringLiteral("--size"), QStringLiteral("9"), QStringLiteral("--chars"),
                    QStringLiteral("f-h"), QStringLiteral("--format"), QStringLiteral("table"),
                    QStringLiteral("--layout"), QStringLiteral("xbm")});
    ASSERT_TRUE(tessarin.waitForFinished(30000));
    const QByteArray made = tessarin.readAllStandardOutput();
    const font::Cell own = font::readFontFile(made.toStdString(), "made").cell.value();
    ASSERT_NE(own.height % 8, 0);
    const QString path = file("table.h", made);
    form->actions().openPath(path);
    ASSERT_TRUE(set().isFont());
    const int paged = (own.height + 7) / 8 * 8;
    EXPECT_EQ(form->height->value(), paged);

    form->width->setValue(own.width + 1);
    press(Qt::Key_S, Qt::ControlModifier);
    font::Cell saved = font::readFontFile(read(path).toStdString(), "saved").cell.value();
    EXPECT_EQ(saved.width, own.width + 1);
    EXPECT_EQ(saved.height, own.height);

    paintAt(0, paged - 1);
    press(Qt::Key_S, Qt::ControlModifier);
    saved = font::readFontFile(read(path).toStdString(), "saved").cell.value();
    EXPECT_EQ(saved.height, paged);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FontFiles, AFontTooLargeForTheWindowIsRefusedBeforeItsPicturesAreMade) {
    QByteArray wide(HandMadeBdf);
    wide.replace("DWIDTH 4 0", "DWIDTH 30000 0");
    const auto refusal = [this](const QString& path) {
        try {
            form->actions().openPath(path);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("(opened)");
    };
    const std::string bdf = refusal(file("wide.bdf", wide));
    EXPECT_NE(bdf.find("wide.bdf: the pictures are 30001 x 8;"), std::string::npos) << bdf;
    EXPECT_NE(bdf.find("tessarin font handles any size"), std::string::npos) << bdf;
    QByteArray tall(HandMadeGfx);
    tall.replace("{     3,   3,   5,   4,    0,   -2 }", "{     3,   3,   5,   4,    0,  120 }");
    const std::string gfx = refusal(file("tall.h", tall));
    EXPECT_NE(gfx.find("tall.h: the pictures are 5 x 136;"), std::string::npos) << gfx;
    EXPECT_EQ(gfx.find("handles any"), std::string::npos) << gfx;
    EXPECT_FALSE(set().isOpen());
}

// A BDF in a code page Tessarin has no table of takes no new glyph, before anything is asked;
// one in a code page it knows takes the glyph at its byte.
TEST_F(FontFiles, AGlyphAddedToABdfTakesItsCodeInTheFontsCodePage) {
    QByteArray koi8(HandMadeBdf);
    koi8.replace("ISO10646-1", "KOI8-R");
    koi8.replace("FOUNDRY \"Hand\"", "CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"");
    koi8.replace("STARTPROPERTIES 5", "STARTPROPERTIES 6");
    koi8.replace("ENCODING 103", "ENCODING 199");
    form->actions().openPath(file("koi8.bdf", koi8));
    ASSERT_TRUE(set().isFont());
    character = U'\u0416';
    set().insertEmpty();
    EXPECT_TRUE(labels().contains(QStringLiteral("\u0416 F6"))) << labels().join(' ').toStdString();

    QByteArray iso5 = koi8;
    iso5.replace("KOI8-R", "ISO8859-5");
    iso5.replace("CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"",
                 "CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"5\"");
    answer = toolkit::SaveAnswer::Discard;
    form->actions().openPath(file("iso5.bdf", iso5));
    ASSERT_EQ(set().fileName(), dir.filePath(QStringLiteral("iso5.bdf")));
    asked.clear();
    try {
        set().insertEmpty();
        ADD_FAILURE() << "inserted: " << labels().join(' ').toStdString();
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("code page"), std::string::npos)
            << error.what() << " " << labels().join(' ').toStdString();
    }
    EXPECT_TRUE(asked.isEmpty());
}

// An array text that names GFX's types without holding a font opens as the array it holds; a
// broken font that holds no array either is refused with the font's message.
TEST_F(FontFiles, AnArrayBesideGfxNamesIsStillAnArray) {
    const QByteArray array = "#include <Adafruit_GFX.h>\nextern const GFXfont Sans;\n"
                             "extern const GFXglyph SansGlyphs[];\n" +
                             expectedText(3, 8, {{1, 1}}).toLatin1() + "\n";
    form->actions().openPath(file("logo.h", array));
    EXPECT_FALSE(set().isOpen());
    EXPECT_EQ(outText(), expectedText(3, 8, {{1, 1}}));
    QByteArray broken(HandMadeGfx);
    broken.replace("0x65, 0x67, 9 };", "0x65, 0x69, 9 };");
    broken.replace("0x34, 0xF4, 0x80, /* f */ 0xEB, 0xC9, 0x80 };", "0x34 };");
    try {
        form->actions().openPath(file("broken.h", broken));
        ADD_FAILURE() << "a broken GFX header opened";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("broken.h:"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Made8pt"), std::string::npos) << error.what();
    }
}

// A painted glyph goes into the file in the file's own form, with the font's other names.
// A font is saved from its glyphs: typing in out marks it, and its save says the typing is not
// in the file.
TEST_F(FontFiles, TextTypedBesideAFontIsSaidNotToBeSaved) {
    const QString bdf = file("made.bdf", HandMadeBdf);
    form->actions().openPath(bdf);
    ASSERT_TRUE(set().isFont());
    ASSERT_FALSE(set().isModified());
    form->out->setFocus();
    QTest::keyClicks(form->out, QStringLiteral("x"));
    EXPECT_TRUE(set().isModified());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(set().isModified());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("made.bdf holds the font: the text typed into out is not saved."));
    EXPECT_FALSE(read(bdf).contains("x"));
}

TEST_F(FontFiles, SavingAnEditedBdfKeepsItsNames) {
    const QString path = file("made.bdf", HandMadeBdf);
    form->actions().openPath(path);
    ASSERT_TRUE(set().isFont());
    EXPECT_EQ(labels(), (QStringList{"20", "f 66", "g 67"}));
    set().goTo(2);
    const font::Cell cell = set().fontCell();
    paintAt(cell.pen + 3, cell.baseline);
    press(Qt::Key_S, Qt::ControlModifier);
    const QByteArray saved = read(path);
    EXPECT_TRUE(saved.startsWith("STARTFONT 2.1\nCOMMENT Made by hand for this test; public "
                                 "domain.\nFONT -Hand-Made-Medium-R-Normal--8-80-75-75-P-40-"
                                 "ISO10646-1\n"));
    EXPECT_TRUE(saved.contains("COPYRIGHT \"made for this test\""));
    EXPECT_TRUE(saved.contains("STARTCHAR space"));
    const font::FontFile back = font::readFontFile(saved.toStdString(), "made.bdf");
    const font::Glyph& g = back.glyphs.entries.at(U'g' - back.glyphs.first).glyph;
    EXPECT_EQ(g.bitmap.width, 4);
    EXPECT_EQ(g.xAdvance, 4);
    // A BDF holds codes any distance apart; past Unicode's last there is none.
    character = U'\U0001F600';
    set().insertEmpty();
    EXPECT_NO_THROW(set().save());
    EXPECT_TRUE(read(path).contains("\nENCODING 128512\n"));
    character = char32_t(font::LastFontCode + 1);
    EXPECT_ANY_THROW(set().insertEmpty());
}

TEST_F(SetFiles, AnAnimationIsNeverWrittenOverAsText) {
    const QString path = file("anim.gif", QByteArray::fromStdString(gifOf(3, 10, 8)));
    const QByteArray gif = read(path);
    form->actions().openPath(path);
    paintAt(9, 7);
    chosen.clear();
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], dir.filePath(QStringLiteral("anim.h")));
    EXPECT_EQ(read(path), gif);
    // A sheet of the frames, or their bytes, on request.
    chosen = dir.filePath(QStringLiteral("anim.bmp"));
    press(Qt::Key_S, CtrlShift);
    QImage sheet;
    ASSERT_TRUE(sheet.loadFromData(read(chosen), "BMP"));
    EXPECT_EQ(sheet.size(), QSize(20, 16));
    EXPECT_ANY_THROW({
        chosen = dir.filePath(QStringLiteral("anim.bdf"));
        set().saveAs();
    });
}

// Undoing an opening brings back the file of what was open before, and redoing it the file it
// opened; a name saved under holds for every step made since that opening.
TEST_F(FontFiles, UndoingAnOpeningBringsBackItsFile) {
    answer = toolkit::SaveAnswer::Discard;
    const QString text = file("anim.h", fileText(three));
    const QString bdf = file("made.bdf", HandMadeBdf);
    form->actions().openPath(text);
    form->actions().openPath(bdf);
    undo();
    ASSERT_FALSE(set().isFont());
    EXPECT_EQ(set().fileName(), text);
    EXPECT_TRUE(form->window()->windowTitle().startsWith(QStringLiteral("anim.h")));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(text), savedText(three));
    EXPECT_EQ(read(bdf), QByteArray(HandMadeBdf));
    redo();
    ASSERT_TRUE(set().isFont());
    EXPECT_EQ(set().fileName(), bdf);
    // The other way round: the font's own file, never the text's.
    form->actions().openPath(text);
    undo();
    ASSERT_TRUE(set().isFont());
    EXPECT_EQ(set().fileName(), bdf);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(text), savedText(three));
    EXPECT_TRUE(read(bdf).contains("COPYRIGHT \"made for this test\""));
    EXPECT_TRUE(boxes.empty()) << boxes.back().text.toStdString();

    paintAt(0, 0);
    chosen = dir.filePath(QStringLiteral("other.bdf"));
    press(Qt::Key_S, CtrlShift);
    undo();
    EXPECT_EQ(set().fileName(), chosen);
}

// Narrower stops at 0 and never widens an advance the font had below it.
TEST_F(FontFiles, TheAdvanceKeysGoOnePixelAndNarrowerStopsAtZero) {
    QByteArray bdf(HandMadeBdf);
    bdf.replace("DWIDTH 2 0", "DWIDTH -3 0");
    form->actions().openPath(file("made.bdf", bdf));
    ASSERT_TRUE(set().isFont());
    set().goTo(1);
    ASSERT_EQ(set().glyphAt(1).advance, -3);
    const int steps = form->actions().history().stack().count();
    press(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(set().glyphAt(1).advance, -3);
    EXPECT_EQ(form->actions().history().stack().count(), steps);
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(set().glyphAt(1).advance, -2);
    set().goTo(0);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(set().glyphAt(0).advance, 0);
}

// A header of a code page stores a glyph inserted at that page's byte, as the rest.
TEST_F(FontFiles, AGlyphInsertedInAHeaderOfACodePageTakesItsByte) {
    answer = toolkit::SaveAnswer::Discard;
    for (const char* format : {"gfx", "table"}) {
        SCOPED_TRACE(format);
        QProcess tessarin;
        tessarin.start(QStringLiteral(TESSARIN_PROGRAM),
                       {QStringLiteral("font"), QString::fromLatin1(DejaVuSans),
                        QStringLiteral("--size"), QStringLiteral("9"), QStringLiteral("--chars"),
                        QStringLiteral("0x410-0x412"), QStringLiteral("--encoding"),
                        QStringLiteral("cp1251"), QStringLiteral("--format"),
                        QString::fromLatin1(format)});
        ASSERT_TRUE(tessarin.waitForFinished(30000));
        form->actions().openPath(file(format, tessarin.readAllStandardOutput()));
        ASSERT_TRUE(set().isFont());
        character = U'\u0413';
        set().insertEmpty();
        EXPECT_EQ(labels(), (QStringList{"\u0410 C0", "\u0411 C1", "\u0412 C2", "\u0413 C3"}));
    }
}

} // namespace
