/*
 * Drives the main window through its widgets and checks the result at each end: the cells set in
 * the picture, the canvas and pict sizes, and the text in out, which is compared with expectedText
 * for the same size, cells, radix and prefix. Changes to size, radix or prefix regenerate the text
 * at once, while a pointer stroke changes cells as it moves and leaves the text alone until a
 * button is released. Tests that must prove a regeneration did or did not happen call markStale
 * first and then look at out. Those that depend on focus, real layout or the native window call
 * showAndActivate before anything else.
 */
#include "picture/cells.h"
#include "toolkit/application.h"
#include "toolkit/imagecontrol.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/radiogroup.h"
#include "toolkit/shell.h"
#include "toolkit/spinedit.h"
#include "toolkit/spinvalue.h"
#include "ui/main.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace windowtest;
using toolkit::Application;

namespace {

TEST_F(Window, FreshStart) {
    EXPECT_EQ(form->window()->windowTitle(), "Tessarin");
    EXPECT_EQ(form->window()->windowIcon().availableSizes(),
              (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
    EXPECT_EQ(form->window()->size(), QSize(742, 373));
    // The outer minimum 750 x 400 less the frame assumed until the platform reports one.
    EXPECT_EQ(form->window()->minimumSize(), QSize(742, 373));
    EXPECT_EQ(form->width->text(), "24");
    EXPECT_EQ(form->height->text(), "16");
    EXPECT_EQ(form->function->text(), "const char out");
    EXPECT_EQ(form->res->itemIndex(), 0);
    EXPECT_EQ(form->res->button(0)->text(), "hex");
    EXPECT_EQ(form->res->button(2)->text(), "dec");
    EXPECT_EQ(form->GroupBox1->title(), QString::fromUtf8("размеры"));
    EXPECT_EQ(form->Label1->text(), QString::fromUtf8("ширина"));
    EXPECT_EQ(form->Label2->text(), QString::fromUtf8("высота"));
    EXPECT_EQ(form->res->title(), QString::fromUtf8("результат"));
    // The canvas has 8 pixels to a cell, so the starting 24 x 16 cells give 24 * 8 = 192 by 16 * 8
    // = 128, the same size as pict.
    EXPECT_EQ(form->pict->geometry(), QRect(151, 201, 192, 128));
    EXPECT_EQ(form->canvas().width(), 192);
    EXPECT_EQ(form->canvas().height(), 128);
    EXPECT_TRUE(setCells().empty());
    // An empty picture still has a text, so out is filled from the start and not only after the
    // first edit.
    EXPECT_EQ(outText(), expectedText(24, 16));
    EXPECT_EQ(form->out->lineWrapMode(), QPlainTextEdit::NoWrap);
    // isHidden() reads the widget's own flag, so it gives the right answer even while the window
    // is not on screen, when isVisible() would be false for its children.
    EXPECT_FALSE(form->Image1->isHidden());
    EXPECT_FALSE(form->Image1->image().isNull());
    EXPECT_EQ(form->Image1->size(), QSize(185, 108));
    EXPECT_TRUE(form->copy->isHidden());
    EXPECT_EQ(form->copy->text(), "by Brennick");
    EXPECT_TRUE(boxes.empty());
}

// The cycle is out, function, the first radio button and back to out. The width and height boxes
// are not on it, so a control that starts to take Tab focus breaks this test.
TEST_F(Window, FocusStartsInOutAndTabVisitsThreeControls) {
    showAndActivate();
    EXPECT_EQ(QApplication::focusWidget(), form->out);
    QTest::keyClick(form->out, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->function);
    QTest::keyClick(form->function, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->res->button(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->out);
}

TEST_F(Window, CreditReveal) {
    showAndActivate();
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(form->Image1->isHidden());
    EXPECT_FALSE(form->copy->isHidden());
    EXPECT_TRUE(opened.empty());
    // Inside the rectangle the picture occupied, 8 pixels above the bottom of the client area.
    const QRect label = form->copy->geometry();
    const QSize client = form->window()->size();
    // The label keeps its distance from the right edge: it stands at 673 in a client area 742
    // wide, so in one 750 wide it stands at 750 - 742 + 673 = 681.
    EXPECT_EQ(label.left(), client.width() - 742 + 673);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // below it.
    EXPECT_EQ(client.height() - (label.bottom() + 1), 8);
    EXPECT_TRUE(form->Image1->geometry().contains(label));

    // Two clicks must open the page twice: the label stays in place after the first and remains
    // clickable.
    QTest::mouseClick(form->copy, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(form->copy, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(opened, (std::vector<QString>{MakerPage, MakerPage}));
    EXPECT_FALSE(form->copy->isHidden());
    EXPECT_TRUE(form->Image1->isHidden());
}

TEST_F(Window, FailingOpenerChangesNothing) {
    // The opener throws instead of returning false, so copyClick has to absorb the exception
    // itself: no error box may appear and the text must stay as it was.
    toolkit::setShellOpener([](const QString&) -> bool { throw std::runtime_error("no browser"); });
    // Reveals the label first, so that the last check shows the failed opening did not hide it
    // again.
    form->Image1Click();
    const QString before = outText();
    form->copyClick();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(outText(), before);
    EXPECT_FALSE(form->copy->isHidden());
}

TEST_F(Window, AnchorsFollowTheBorder) {
    showAndActivate();
    // The window may have grown to its minimum for the frame the platform reports.
    const QSize start = form->window()->size();
    // dx and dy are what the window gained over 742 x 373 before the test resized it. Added to
    // grownX and grownY they give the whole growth, here 900 - 742 = 158 and 500 - 373 = 127.
    const int dx = start.width() - 742;
    const int dy = start.height() - 373;
    form->window()->resize(900, 500);
    QCoreApplication::processEvents();
    const int grownX = 900 - 742 - dx;
    const int grownY = 500 - 373 - dy;
    // out stretches to the right only and stays 180 high. With a growth of 158 its width is 726 +
    // 158 = 884.
    EXPECT_EQ(form->out->geometry(), QRect(8, 8, 726 + dx + grownX, 180));
    // The picture moves with the bottom right corner, to 549 + 158 = 707 and 257 + 127 = 384, and
    // so does the label below. The controls checked after them hold to the top left corner.
    EXPECT_EQ(form->Image1->pos(), QPoint(549 + dx + grownX, 257 + dy + grownY));
    EXPECT_EQ(form->copy->pos(), QPoint(673 + dx + grownX, 352 + dy + grownY));
    EXPECT_EQ(form->pict->pos(), QPoint(151, 201));
    EXPECT_EQ(form->GroupBox1->pos(), QPoint(8, 194));
    EXPECT_EQ(form->function->pos(), QPoint(8, 273));
    EXPECT_EQ(form->res->pos(), QPoint(8, 300));
}

// The frame's top line crosses the caption at its middle, as on the toolkit the layout was
// made for, so every child placed below the caption sits inside the frame.
void expectFrameAroundChildren(QGroupBox* box) {
    // Names the box in a failure message, since the helper runs for more than one. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    SCOPED_TRACE(box->title().toStdString());
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The pixel positions below are compared with widget geometry, so the grabbed image must have
    // one pixel per widget pixel. On a scaled screen the grab would be larger and the rows would
    // not match.
    ASSERT_EQ(shot.size(), box->size());
    // The reference colour comes from the top row, which has to lie above the frame line for the
    // search below to work.
    const QRgb background = shot.pixel(shot.width() - 3, 0);
    // The frame's top line, looked for near the right edge, away from the caption.
    int frameRow = -1;
    for (int y = 0; y < shot.height() && frameRow < 0; ++y) {
        if (shot.pixel(shot.width() - 5, y) != background)
            frameRow = y;
    }
    ASSERT_GE(frameRow, 0) << "no frame drawn";
    // The caption's ink: above the children, in the left half where the caption stands.
    int childrenTop = shot.height();
    // Starts from the full height, so the smallest top edge wins. Rows from there on are left out
    // of the ink search, as the children's own text would count as caption.
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        childrenTop = std::min(childrenTop, child->geometry().top());
    int inkTop = -1;
    int inkBottom = -1;
    for (int y = 0; y < childrenTop; ++y) {
        for (int x = 0; x < shot.width() / 2; ++x) {
            // One dark pixel is enough to mark a row. inkTop keeps the first such row and
            // inkBottom is moved on to the latest, so together they span the caption.
            if (qGray(shot.pixel(x, y)) < 100) {
                if (inkTop < 0)
                    inkTop = y;
                inkBottom = y;
                break;
            }
        }
    }
    ASSERT_GE(inkTop, 0) << "no caption drawn";
    EXPECT_GE(frameRow, inkTop);
    EXPECT_LE(frameRow, inkBottom);
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_GT(child->geometry().top(), frameRow) << child->metaObject()->className();
}

TEST_F(Window, GroupBoxFramesEncloseTheirControls) {
    showAndActivate();
    expectFrameAroundChildren(form->GroupBox1);
    expectFrameAroundChildren(form->res);
    // The caption keeps its place and the controls theirs.
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(8, 194, 137, 73));
    // This geometry is relative to the parent widget, as Qt reports it, and not to the window.
    EXPECT_EQ(form->width->geometry(), QRect(55, 13, 37, 22));
    EXPECT_EQ(form->res->geometry(), QRect(8, 300, 137, 69));
}

// A handler that throws: the error is shown once, the picture and the text are kept, and the
// window goes on working.
TEST_F(Window, ResizeWithoutMemoryKeepsPictureAndText) {
    form->paintCell(0, 0, picture::Black);
    // Brings the text in line with the painted cell, so that the copy taken next is a real state
    // to fall back on.
    form->generateArray();
    const QString before = outText();
    // From here until the hook is removed, allocating a raster fails, as it would with no memory
    // left. The new width needs a new raster, so the change handler throws.
    picture::Raster::setAllocationHook([](std::size_t) { throw std::bad_alloc(); });
    form->width->setText(QStringLiteral("30"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Application::instance()->title());
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_EQ(outText(), before);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    // Still 24 cells of 8 pixels. A canvas that had taken the new width would measure 30 * 8 =
    // 240.
    EXPECT_EQ(form->canvas().width(), 192);

    picture::Raster::setAllocationHook(nullptr);
    // 31 differs from both the old 24 and the refused 30, so this is a real change whichever of
    // them the box holds now.
    form->width->setText(QStringLiteral("31"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    EXPECT_EQ(outText(), expectedText(31, 16, {{0, 0}}));
}

// --- Editing -----------------------------------------------------------------------------

enum class Box { Width, Height };

// text is what goes into the box and shown is what the box must hold afterwards. The test also
// reads shown as a number to get the expected cell count, so it must be a readable value.
struct DimensionCase {
    const char* name;
    Box box;
    const char* text;
    const char* shown;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DimensionCase& c, std::ostream* os) {
    *os << c.name;
}

class DimensionRule : public Window, public ::testing::WithParamInterface<DimensionCase> {};

// A text that breaks the rules is corrected in the box, and the canvas, pict and the text follow
// the box.
TEST_P(DimensionRule, CorrectsTheBox) {
    const DimensionCase& c = GetParam();
    const bool isWidth = c.box == Box::Width;
    toolkit::SpinEdit* box = isWidth ? form->width : form->height;
    box->setText(QString::fromUtf8(c.text));
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(box->text(), shown);
    // Reading the number from the shown text covers entries that are kept as typed: 08 stands for
    // 8 cells although its text is not "8".
    const int cells = toolkit::readSpinValue(shown, 0);
    const QSize canvas(form->canvas().width(), form->canvas().height());
    EXPECT_EQ(isWidth ? canvas.width() : canvas.height(), cells * picture::CellSize);
    EXPECT_EQ(isWidth ? form->pict->width() : form->pict->height(), cells * picture::CellSize);
    // Only one dimension is changed in each case, so the other still has its starting value, 24
    // wide or 16 high.
    EXPECT_EQ(outText(), isWidth ? expectedText(cells, 16) : expectedText(24, cells));
}

// Widths run from 1 to 100 and heights from 8 to 96 in steps of 8. A height is checked against 100
// before it is rounded down: 28 gives 3 * 8 = 24 and 100 gives 12 * 8 = 96, but 101 is out of
// range and falls back to 8. Values out of range at either end and unreadable texts go to the
// minimum, not to the nearest limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, DimensionRule,
    ::testing::Values(DimensionCase{"HeightBelowMinimum", Box::Height, "5", "8"},
                      DimensionCase{"HeightZero", Box::Height, "0", "8"},
                      DimensionCase{"HeightNegative", Box::Height, "-3", "8"},
                      DimensionCase{"HeightEmpty", Box::Height, "", "8"},
                      DimensionCase{"Height26RoundsDown", Box::Height, "26", "24"},
                      DimensionCase{"Height28RoundsDown", Box::Height, "28", "24"},
                      DimensionCase{"Height97RoundsToMaximum", Box::Height, "97", "96"},
                      DimensionCase{"Height100RoundsToMaximum", Box::Height, "100", "96"},
                      DimensionCase{"Height101", Box::Height, "101", "8"},
                      DimensionCase{"HeightWord", Box::Height, "word", "8"},
                      DimensionCase{"HeightBeyond32Bits", Box::Height, "9999999999", "8"},
                      DimensionCase{"HeightHexKeepsItsText", Box::Height, "0x20", "0x20"},
                      DimensionCase{"HeightLoneDollar", Box::Height, "$", "8"},
                      DimensionCase{"WidthZero", Box::Width, "0", "1"},
                      DimensionCase{"WidthNegative", Box::Width, "-3", "1"},
                      DimensionCase{"WidthEmpty", Box::Width, "", "1"},
                      DimensionCase{"WidthMaximum", Box::Width, "100", "100"},
                      DimensionCase{"Width101", Box::Width, "101", "1"},
                      DimensionCase{"Width150", Box::Width, "150", "1"},
                      DimensionCase{"WidthLeadingZeroKeepsItsText", Box::Width, "08", "08"},
                      DimensionCase{"WidthPlusKeepsItsText", Box::Width, "+12", "+12"},
                      DimensionCase{"WidthWord", Box::Width, "word", "1"},
                      DimensionCase{"WidthArabicIndicThree", Box::Width, "\xd9\xa3", "1"},
                      DimensionCase{"WidthHexPrefixOnly", Box::Width, "0x", "1"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Window, TypedDigitsAreCorrectedAtEveryKeystroke) {
    showAndActivate();
    QLineEdit* edit = form->height->lineEdit();
    edit->setFocus();
    edit->selectAll();
    std::vector<QString> texts;
    // Records the text at each notification. The typed 2 is missing from the list because the box
    // has already been corrected by the time this listener reads it.
    QObject::connect(form->height, &toolkit::SpinEdit::changed,
                     [&] { texts.push_back(form->height->text()); });
    QTest::keyClick(edit, Qt::Key_2);
    EXPECT_EQ(form->height->text(), "8");
    // The first keystroke ran the change handler twice, the second run nested in the first.
    EXPECT_EQ(texts, (std::vector<QString>{"8", "8"}));
    edit->selectAll();
    // 4 is below the least height and becomes 8 at once. The cursor is then put at the end, so
    // that the 0 is appended to give 80, a multiple of 8 that needs no correction.
    QTest::keyClick(edit, Qt::Key_4);
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_0);
    EXPECT_EQ(form->height->text(), "80");
    EXPECT_EQ(form->canvas().height(), 640);
    EXPECT_EQ(outText(), expectedText(24, 80));
}

struct StepCase {
    const char* name;
    bool isHeight;
    const char* start;
    Qt::Key key;
    const char* shown;
};

class Step : public Window, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Step, WrapsOrStays) {
    const StepCase& c = GetParam();
    toolkit::SpinEdit* box = c.isHeight ? form->height : form->width;
    box->setText(QString::fromUtf8(c.start));
    // The results agree with the correction rule for typed values. A height step is 8, so 96 goes
    // to 104, above the limit, and back to 8, while 8 goes down to 0 and is raised to 8 again. A
    // width of 100 goes to 101 and from there to 1.
    QTest::keyClick(box->lineEdit(), c.key);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    const int value = toolkit::readSpinValue(box->text(), 0);
    EXPECT_EQ(outText(), c.isHeight ? expectedText(24, value) : expectedText(value, 16));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Step,
    ::testing::Values(StepCase{"HeightUpWraps", true, "96", Qt::Key_Up, "8"},
                      StepCase{"HeightDownStays", true, "8", Qt::Key_Down, "8"},
                      StepCase{"HeightUp", true, "16", Qt::Key_Up, "24"},
                      StepCase{"WidthUpWraps", false, "100", Qt::Key_Up, "1"},
                      StepCase{"WidthDownStays", false, "1", Qt::Key_Down, "1"},
                      StepCase{"WidthDown", false, "24", Qt::Key_Down, "23"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Window, RejectedKeysChangeNothing) {
    QLineEdit* edit = form->width->lineEdit();
    int changes = 0;
    QObject::connect(form->width, &toolkit::SpinEdit::changed, [&] { ++changes; });
    // Marks the output so that a regeneration would show even if it produced the same text as
    // before.
    markStale();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(edit, key);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(isStale());
    EXPECT_EQ(form->width->text(), "24");
}

// --- Painting -------------------------------------------------------------------------------

struct Pointer {
    // For a Move, play uses only the position. The button given there tells the reader which one
    // is down; the real state comes from the earlier Press.
    enum Kind { Press, Move, Release } kind;
    Qt::MouseButton button; // for Move: a button held (NoButton when none)
    // In pixels of pict, not cells. Negative values and values past its edge are allowed and stand
    // for a pointer that has left it.
    int x;
    int y;
};

class Paint : public Window {
protected:
    // Drives pict with QTest; QTest keeps track of the buttons held across calls.
    void play(const std::vector<Pointer>& events) {
        for (const Pointer& e : events) {
            const QPoint at(e.x, e.y);
            switch (e.kind) {
            case Pointer::Press:
                QTest::mousePress(form->pict, e.button, {}, at);
                break;
            case Pointer::Move:
                QTest::mouseMove(form->pict, at);
                break;
            case Pointer::Release:
                QTest::mouseRelease(form->pict, e.button, {}, at);
                break;
            }
        }
    }
};

TEST_F(Paint, LeftDragPaintsAndRegeneratesOnRelease) {
    showAndActivate();
    const QString before = outText();
    // Pixels are divided by 8 to find the cell: (3, 3) is cell (0, 0), (12, 3) is (1, 0) and (20,
    // 12) is (2, 1).
    play({{Pointer::Press, Qt::LeftButton, 3, 3}, {Pointer::Move, Qt::LeftButton, 12, 3}});
    play({{Pointer::Move, Qt::LeftButton, 20, 12}});
    EXPECT_EQ(setCells(), (Cells{{0, 0}, {1, 0}, {2, 1}}));
    EXPECT_EQ(outText(), before);
    play({{Pointer::Release, Qt::LeftButton, 20, 12}});
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}, {1, 0}, {2, 1}}));
}

TEST_F(Paint, LeftDragLeavingTheCanvasFollowsTheTruncatingRule) {
    showAndActivate();
    const QString before = outText();
    // Integer division drops the fraction towards zero, so positions from -7 to -1 still fall in
    // column or row 0: -3 / 8 is 0, while -9 / 8 is -1 and outside. The last point, (191, 127), is
    // the corner pixel of the canvas and gives cell (23, 15). Cells that lie between two reported
    // points are not filled in.
    play({{Pointer::Press, Qt::LeftButton, 20, 20},
          {Pointer::Move, Qt::LeftButton, -3, 9},    // cell (0, 1)
          {Pointer::Move, Qt::LeftButton, -9, 30},   // outside: nothing
          {Pointer::Move, Qt::LeftButton, 100, -5},  // cell (12, 0)
          {Pointer::Move, Qt::LeftButton, 500, 500}, // beyond the canvas: nothing
          {Pointer::Move, Qt::LeftButton, 191, 127}});
    EXPECT_EQ(setCells(), (Cells{{2, 2}, {0, 1}, {12, 0}, {23, 15}}));
    EXPECT_EQ(outText(), before);
    // The release is far outside and paints nothing, but it still ends the stroke and brings the
    // text up to date.
    play({{Pointer::Release, Qt::LeftButton, -40, -40}});
    EXPECT_EQ(outText(), expectedText(24, 16, {{2, 2}, {0, 1}, {12, 0}, {23, 15}}));
}

TEST_F(Paint, RightButtonClearsAndBothButtonsPaintBlack) {
    showAndActivate();
    // paintCell takes pixels, so these four calls set columns 0 to 3 of the first row.
    for (int x : {0, 8, 16, 24})
        form->paintCell(x, 0, picture::Black);
    play({{Pointer::Press, Qt::RightButton, 1, 1}, {Pointer::Move, Qt::RightButton, 9, 1}});
    EXPECT_EQ(setCells(), (Cells{{2, 0}, {3, 0}}));
    // Left pressed while right is held: the move paints black.
    play({{Pointer::Press, Qt::LeftButton, 9, 1}, {Pointer::Move, Qt::LeftButton, 40, 1}});
    EXPECT_EQ(setCells(), (Cells{{1, 0}, {2, 0}, {3, 0}, {5, 0}}));
    // Each release regenerates.
    const QString expected = expectedText(24, 16, {{1, 0}, {2, 0}, {3, 0}, {5, 0}});
    markStale();
    play({{Pointer::Release, Qt::LeftButton, 40, 1}});
    EXPECT_EQ(outText(), expected);
    // Marked again because the first release has already produced the expected text; without this
    // the second release would pass even if it did nothing.
    markStale();
    play({{Pointer::Release, Qt::RightButton, 40, 1}});
    EXPECT_EQ(outText(), expected);
}

TEST_F(Paint, MiddleButtonDoesNothing) {
    showAndActivate();
    markStale();
    play({{Pointer::Press, Qt::MiddleButton, 5, 5},
          {Pointer::Move, Qt::MiddleButton, 30, 5},
          {Pointer::Release, Qt::MiddleButton, 30, 5}});
    EXPECT_TRUE(setCells().empty());
    EXPECT_TRUE(isStale());
}

// A right stroke that ends outside the canvas still leaves a text that matches the picture.
TEST_F(Paint, RightStrokeReleasedOutsideRegenerates) {
    showAndActivate();
    form->paintCell(0, 0, picture::Black);
    form->paintCell(8, 0, picture::Black);
    // The text now holds both cells, so only the release can bring it down to the one that is
    // left.
    form->generateArray();
    play({{Pointer::Press, Qt::RightButton, 1, 1},
          {Pointer::Move, Qt::RightButton, -20, 1}, // outside without capture: paints nothing
          {Pointer::Release, Qt::RightButton, -20, 1}});
    EXPECT_EQ(setCells(), (Cells{{1, 0}}));
    EXPECT_EQ(outText(), expectedText(24, 16, {{1, 0}}));
}

// A right stroke may begin anywhere in the window: the canvas whitens what the pointer crosses
// and the release over it regenerates, whichever control took the press.
struct StartPoint {
    const char* name;
    QPoint at; // client coordinates
};

void PrintTo(const StartPoint& c, std::ostream* os) {
    *os << c.name;
}

class RightStrokeFrom : public Window, public ::testing::WithParamInterface<StartPoint> {};

TEST_P(RightStrokeFrom, WhitensTheCellsItCrossesAndRegenerates) {
    showAndActivate();
    for (int x : {0, 8, 16})
        form->paintCell(x, 0, picture::Black);
    form->generateArray();
    // Events go to the native window, so Qt itself chooses the control that gets the press,
    // whereas play sends them straight to pict. The handle exists only once the window has been
    // created, hence showAndActivate first.
    QWindow* window = form->window()->windowHandle();
    const QPoint canvas = form->pict->pos();
    QTest::mouseMove(window, GetParam().at);
    QTest::mousePress(window, Qt::RightButton, {}, GetParam().at);
    QTest::mouseMove(window, canvas + QPoint(3, 4));
    QTest::mouseMove(window, canvas + QPoint(12, 4));
    EXPECT_EQ(setCells(), (Cells{{2, 0}}));
    // The cells are already white, but the text still shows all three until the button is
    // released.
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}, {1, 0}, {2, 0}}));
    QTest::mouseRelease(window, Qt::RightButton, {}, canvas + QPoint(12, 4));
    EXPECT_EQ(outText(), expectedText(24, 16, {{2, 0}}));
}

// The points follow the layout: x = 148 lies in the gap between the group box, which ends at 145,
// and the canvas, which begins at 151; y = 350 is below the canvas, which ends at 201 + 128 = 329.
// The other two are inside GroupBox1 and function.
INSTANTIATE_TEST_SUITE_P(Window, RightStrokeFrom,
                         ::testing::Values(StartPoint{"BesideTheCanvas", {148, 250}},
                                           StartPoint{"BelowTheCanvas", {200, 350}},
                                           StartPoint{"GroupBox", {130, 250}},
                                           StartPoint{"Function", {76, 283}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, RadixAndPrefixRegenerate) {
    showAndActivate();
    // The y position is in pixels, so 7 * 8 = 56 lands in row 7.
    form->paintCell(0, 7 * 8, picture::Black);
    QTest::mouseClick(form->res->button(1), Qt::LeftButton);
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 7}}, 1));
    markStale();
    // The button is already chosen, so a second click is no change and must not regenerate the
    // text.
    QTest::mouseClick(form->res->button(1), Qt::LeftButton);
    EXPECT_TRUE(isStale());

    form->function->setFocus();
    // With everything selected the first key replaces the old prefix, so after key i the box holds
    // just the first i + 1 characters typed.
    form->function->selectAll();
    const QString typed = QStringLiteral("u8 a");
    for (qsizetype i = 0; i < typed.size(); ++i) {
        markStale();
        QTest::keyClick(form->function, typed[i].toLatin1());
        EXPECT_EQ(outText(), expectedText(24, 16, {{0, 7}}, 1, typed.left(i + 1)));
    }

    // Cyrillic letters pass into the text unchanged, while ü comes out as a question mark.
    form->function->setText(QString::fromUtf8("массив ü"));
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 7}}, 1, QString::fromUtf8("массив ?")));
}

} // namespace
