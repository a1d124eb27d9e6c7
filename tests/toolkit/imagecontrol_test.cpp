/*
 * Runs an ImageControl in a real window and compares what comes out with written expectations:
 * signals in the mouse half, pixels, paint regions and sizes in the painting half. A mouse case is
 * pure data: a resting point, steps and a log. The fixture turns each signal into one line of a
 * shared log, and a single test body replays the steps through a Pointer and compares the logs
 * whole, so a missing, extra or misplaced signal fails too. The painting tests share a second
 * fixture that leaves showing the window to the test, so an image can be set first.
 */
#include "pointer.h"
#include "toolkit/imagecontrol.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testpointer::Pointer;
using toolkit::ImageControl;
using Log = std::vector<std::string>;

// Letters come in the fixed order L, R, M, whatever the order of pressing, so left and right held
// together read "LR". No button reads "-", which keeps the field present in hover lines. A single
// button converts to the flags type, so press and release signals use this too.
std::string buttonName(Qt::MouseButtons buttons) {
    std::string name;
    if (buttons.testFlag(Qt::LeftButton))
        name += 'L';
    if (buttons.testFlag(Qt::RightButton))
        name += 'R';
    if (buttons.testFlag(Qt::MiddleButton))
        name += 'M';
    return name.empty() ? "-" : name;
}

// Builds one log line, such as "move LR -15,-15" or "down L 10,10 shift". Shift is written before
// ctrl, and other modifiers leave no trace in the log.
std::string describe(const char* what, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     int x, int y) {
    std::string text = std::string(what) + ' ' + buttonName(buttons) + ' ' + std::to_string(x) +
                       ',' + std::to_string(y);
    if (modifiers.testFlag(Qt::ShiftModifier))
        text += " shift";
    if (modifiers.testFlag(Qt::ControlModifier))
        text += " ctrl";
    return text;
}

// --- mouse -------------------------------------------------------------------------------------

// Coordinates in scenarios are the control's own; the window adds ControlPos. The window is large
// enough that most outside points still lie in it; ones more than 100 to the left or 50 above lie
// outside the window too.
constexpr QPoint ControlPos(100, 50);
// Inside points run from 0,0 to 79,59. A step to 90,10 is therefore outside on the right, yet at
// 190,60 it is still over the parent window.
constexpr QSize ControlSize(80, 60);
// A later sibling over the control's bottom-right corner: control points x 50..79, y 40..59.
constexpr QRect CoverRect(150, 90, 40, 40);

// One pointer action. The test reads the point for Move and the button for the other kinds; those
// happen wherever the last move left the pointer.
struct Step {
    enum Kind { Move, Press, Release, DoubleClick } kind;
    Qt::MouseButton button = Qt::NoButton;
    QPoint at{};
    Qt::KeyboardModifiers modifiers{};
};

Step move(int x, int y) {
    return {Step::Move, Qt::NoButton, QPoint(x, y)};
}
Step press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    return {Step::Press, button, {}, modifiers};
}
Step release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    return {Step::Release, button, {}, modifiers};
}
// The modifiers stay empty, and the test does not pass them on for this kind.
Step doubleClick(Qt::MouseButton button) {
    return {Step::DoubleClick, button};
}

// The same letters as buttonName() writes, so steps and expected lines can be read side by side.
constexpr Qt::MouseButton L = Qt::LeftButton;
constexpr Qt::MouseButton R = Qt::RightButton;
constexpr Qt::MouseButton M = Qt::MiddleButton;

// The expected log is complete: an empty one demands that the steps cause no signal at all.
struct Scenario {
    const char* name;
    QPoint start; // where the pointer rests, with no button down, before the steps
    std::vector<Step> steps;
    Log expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario. Failures then show the name and not a dump of the object's bytes.
void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

// GoogleTest accepts only letters, digits and underscores here, and a name may occur once per
// suite. New cases need names without spaces or dashes.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// GoogleTest builds a new fixture for each scenario, so a button or capture left over from one
// case cannot reach the next.
class ImageControlMouse : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        m_window.resize(400, 300);
        // The window owns the control as its child and deletes it, so the plain pointer is valid
        // as long as m_window is.
        m_control = new ImageControl(&m_window);
        m_control->setGeometry(QRect(ControlPos, ControlSize));
        // The image is as large as the control, so a point inside the control is also a point on
        // the image.
        QImage image(ControlSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        m_control->setImage(image);
        // Created after the control, this widget is stacked above it. It must also exist before
        // show(), because a child added to a visible window stays hidden until it is shown itself.
        auto* cover = new QWidget(&m_window);
        cover->setGeometry(CoverRect);
        m_window.show();
        // Pointer events need a window that is really on the screen. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

        // This signal names the one button that changed, while mouseMove carries the set of
        // buttons held. With left down, pressing right logs "down R", and the next move logs "move
        // LR".
        QObject::connect(m_control, &ImageControl::mouseDown,
                         [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
                             m_log.push_back(describe("down", b, m, x, y));
                         });
        QObject::connect(m_control, &ImageControl::mouseMove,
                         [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
                             m_log.push_back(describe("move", b, m, x, y));
                         });
        QObject::connect(m_control, &ImageControl::mouseUp,
                         [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
                             m_log.push_back(describe("up", b, m, x, y));
                         });
        // The signal has no position or modifiers, so its line is just "outside R".
        QObject::connect(m_control, &ImageControl::releasedOutside, [this](Qt::MouseButton b) {
            m_log.push_back("outside " + buttonName(b));
        });
        // Logged in the same list as the rest, so the tables also check that the click comes after
        // the "up" line.
        QObject::connect(m_control, &ImageControl::clicked, [this] { m_log.push_back("clicked"); });
    }

    QWidget m_window;
    ImageControl* m_control = nullptr;
    Log m_log;
};

TEST_P(ImageControlMouse, DeliversWhatTheCaptureRuleAllows) {
    const Scenario& scenario = GetParam();
    Pointer pointer(&m_window);
    // Pointer takes window coordinates, so the control's own are shifted by ControlPos: 10,10
    // becomes 110,60.
    pointer.moveTo(ControlPos + scenario.start);
    // Arriving at the resting point can already log a hover move. Clearing here leaves just what
    // the steps cause.
    m_log.clear();
    for (const Step& step : scenario.steps) {
        switch (step.kind) {
        case Step::Move:
            pointer.moveTo(ControlPos + step.at);
            break;
        case Step::Press:
            pointer.press(step.button, step.modifiers);
            break;
        case Step::Release:
            pointer.release(step.button, step.modifiers);
            break;
        case Step::DoubleClick:
            pointer.doubleClick(step.button);
            break;
        }
    }
    // Comparing whole vectors checks order and count as well as text, and a mismatch prints both
    // logs.
    EXPECT_EQ(m_log, scenario.expected);
}

// A left press inside makes the control receive every point up to the release, even -120,-70,
// which is -20,-20 in the window and so outside it. A click follows when the release is inside
// again: 15,15 gives "clicked", -110,-60 does not. During the capture other buttons are reported
// outside too, as with "down R -10,-10". A double click logs two down and up pairs but one
// "clicked", since its second press starts none.
INSTANTIATE_TEST_SUITE_P(
    ImageControlLeftCaptures, ImageControlMouse,
    ::testing::Values(
        Scenario{"LeftClick",
                 {10, 10},
                 {press(L), move(12, 12), release(L)},
                 {"down L 10,10", "move L 12,12", "up L 12,12", "clicked"}},
        Scenario{"LeftDragLeavesControlAndWindow",
                 {10, 10},
                 {press(L), move(5, 5), move(-10, -10), move(-120, -70), move(100, 70),
                  move(-110, -60), release(L)},
                 {"down L 10,10", "move L 5,5", "move L -10,-10", "move L -120,-70",
                  "move L 100,70", "move L -110,-60", "up L -110,-60"}},
        Scenario{"LeftDragOutAndBackInClicks",
                 {10, 10},
                 {press(L), move(-10, -10), move(15, 15), release(L)},
                 {"down L 10,10", "move L -10,-10", "move L 15,15", "up L 15,15", "clicked"}},
        Scenario{"OtherButtonsDuringCaptureAreDeliveredOutside",
                 {10, 10},
                 {press(L), move(-10, -10), press(R), move(-15, -15), release(R), press(M),
                  release(M), release(L)},
                 {"down L 10,10", "move L -10,-10", "down R -10,-10", "move LR -15,-15",
                  "up R -15,-15", "down M -15,-15", "up M -15,-15", "up L -15,-15"}},
        Scenario{"ModifiersTravelWithTheEvent",
                 {10, 10},
                 {press(L, Qt::ShiftModifier), release(L, Qt::ControlModifier)},
                 {"down L 10,10 shift", "up L 10,10 ctrl", "clicked"}},
        Scenario{"SecondPressOfDoubleClickStartsNoClick",
                 {10, 10},
                 {doubleClick(L)},
                 {"down L 10,10", "up L 10,10", "clicked", "down L 10,10", "up L 10,10"}}),
    caseName<Scenario>);

// Without capture, points outside are dropped and a release there becomes "outside R", with no
// "up" line. The covered corner counts as outside: at 60,45 a right drag logs nothing, and the
// hover to 79,59 is silent as well. A left capture does get 60,45, but the release there is no
// click because the sibling is on top. The second left press then goes to the sibling and logs
// nothing.
INSTANTIATE_TEST_SUITE_P(
    ImageControlRightAndMiddleDoNot, ImageControlMouse,
    ::testing::Values(Scenario{"RightClickIsNoClick",
                               {10, 10},
                               {press(R), move(20, 20), release(R)},
                               {"down R 10,10", "move R 20,20", "up R 20,20"}},
                      Scenario{"RightDragDropsOutsidePointsAndReportsReleaseOutside",
                               {10, 10},
                               {press(R), move(15, 15), move(-10, -10), move(90, 10), move(20, 20),
                                move(-10, -10), release(R)},
                               {"down R 10,10", "move R 15,15", "move R 20,20", "outside R"}},
                      Scenario{"RightReleasedOutsideTheWindow",
                               {10, 10},
                               {press(R), move(-120, -70), release(R)},
                               {"down R 10,10", "outside R"}},
                      Scenario{"MiddleDragReleasedOutside",
                               {10, 10},
                               {press(M), move(20, 20), move(-5, -5), release(M)},
                               {"down M 10,10", "move M 20,20", "outside M"}},
                      Scenario{"HoverMovesWithoutButtonsOverTheControlOnly",
                               {10, 10},
                               {move(11, 11), move(-10, -10), move(79, 59)},
                               {"move - 11,11"}},
                      Scenario{"SiblingAboveTakesThePointerWithoutCapture",
                               {10, 10},
                               {press(R), move(60, 45), move(40, 30), move(60, 45), release(R)},
                               {"down R 10,10", "move R 40,30", "outside R"}},
                      Scenario{"SiblingAboveDoesNotInterruptCapture",
                               {10, 10},
                               {press(L), move(60, 45), release(L), press(L), release(L)},
                               {"down L 10,10", "move L 60,45", "up L 60,45"}}),
    caseName<Scenario>);

// Capture lasts from the left press to the left release, and the right stroke goes by its own rule
// around it. In the first case -10,-10 is logged while left is down, -20,-20 is dropped once it is
// up, and 5,5 is logged again. A right press at -5,-5 is delivered during capture, but having
// begun outside, its later release gives neither "up" nor "outside". A left press outside during a
// right stroke logs nothing and leaves that stroke intact.
INSTANTIATE_TEST_SUITE_P(
    ImageControlBothButtons, ImageControlMouse,
    ::testing::Values(
        Scenario{"LeftDuringRightStrokeCapturesUntilLeftIsUp",
                 {10, 10},
                 {press(R), move(12, 12), press(L), move(-10, -10), release(L), move(-20, -20),
                  move(5, 5), move(-20, -20), release(R)},
                 {"down R 10,10", "move R 12,12", "down L 12,12", "move LR -10,-10", "up L -10,-10",
                  "move R 5,5", "outside R"}},
        Scenario{"BothHeldAndReleasedInside",
                 {10, 10},
                 {press(R), press(L), move(15, 15), release(L), move(16, 16), release(R)},
                 {"down R 10,10", "down L 10,10", "move LR 15,15", "up L 15,15", "clicked",
                  "move R 16,16", "up R 16,16"}},
        Scenario{
            "RightPressedInsideDuringCaptureReleasedOutsideAfterIt",
            {10, 10},
            {press(L), move(11, 11), press(R), release(L), move(-5, -5), release(R)},
            {"down L 10,10", "move L 11,11", "down R 11,11", "up L 11,11", "clicked", "outside R"}},
        Scenario{"RightPressedOutsideDuringCaptureIsNotOurs",
                 {10, 10},
                 {press(L), move(-5, -5), press(R), release(L), move(-6, -6), release(R)},
                 {"down L 10,10", "move L -5,-5", "down R -5,-5", "up L -5,-5"}},
        Scenario{"LeftPressedOutsideDuringRightStrokeDoesNotCapture",
                 {10, 10},
                 {press(R), move(-10, -10), press(L), move(-12, -12), release(L), move(5, 5),
                  release(R)},
                 {"down R 10,10", "move R 5,5", "up R 5,5"}}),
    caseName<Scenario>);

// Qt gives every move to the widget that took the press; a right or middle stroke begun beside
// the control still reaches it while the pointer is over it, as long as no left press elsewhere
// holds the mouse.
INSTANTIATE_TEST_SUITE_P(
    ImageControlStrokesBegunElsewhere, ImageControlMouse,
    ::testing::Values(Scenario{"RightFromTheParent",
                               {-20, 10},
                               {press(R), move(-10, 10), move(10, 10), move(20, 20), move(90, 10),
                                move(30, 30), release(R)},
                               {"move R 10,10", "move R 20,20", "move R 30,30", "up R 30,30"}},
                      Scenario{"MiddleFromTheParent",
                               {10, 70},
                               {press(M), move(5, 5), release(M)},
                               {"move M 5,5", "up M 5,5"}},
                      Scenario{"RightFromASiblingAbove",
                               {60, 45},
                               {press(R), move(40, 30), move(60, 50), move(45, 30), release(R)},
                               {"move R 40,30", "move R 45,30", "up R 45,30"}},
                      Scenario{"RightReleasedOutsideIsNotDelivered",
                               {-20, 10},
                               {press(R), move(10, 10), move(-10, -10), release(R)},
                               {"move R 10,10"}},
                      Scenario{"LeftPressElsewhereKeepsTheMouse",
                               {-20, 10},
                               {press(L), move(10, 10), press(R), move(12, 12), release(R),
                                move(14, 14), release(L)},
                               {}},
                      Scenario{"LeftPressOverTheControlDuringTheStrokeCaptures",
                               {-20, 10},
                               {press(R), move(10, 10), press(L), move(-10, -10), release(L),
                                move(5, 5), release(R)},
                               {"move R 10,10", "down L 10,10", "move LR -10,-10", "up L -10,-10",
                                "move R 5,5", "up R 5,5"}}),
    caseName<Scenario>);

// --- painting ----------------------------------------------------------------------------------

constexpr QRgb ParentColour = 0xff336699;

// Within the 30 by 12 image the products stay below 256, at most 203 and 121, so each pixel has
// its own colour and a shift by one shows. Blue is 200 against 153 in ParentColour, so image and
// parent cannot be confused.
QRgb patternPixel(int x, int y) {
    return qRgb(x * 7 % 256, y * 11 % 256, 200);
}

// The control covers 10..29 both ways in a 60 by 60 window, which leaves a border of parent on all
// sides.
class ImageControlPaint : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(60, 60);
        QPalette palette = m_window.palette();
        // With the automatic fill below, the background is painted from this palette role, so a
        // pixel the control leaves alone shows exactly ParentColour.
        palette.setColor(QPalette::Window, QColor::fromRgb(ParentColour));
        m_window.setPalette(palette);
        m_window.setAutoFillBackground(true);
        m_control = new ImageControl(&m_window);
        m_control->setGeometry(10, 10, 20, 20);
    }

    void show() {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // The tests use widget coordinates as pixel indices. At a ratio of 2 a grab of the window
        // would be 120 pixels wide and the indices would miss.
        ASSERT_EQ(m_window.devicePixelRatioF(), 1.0);
    }

    QWidget m_window;
    ImageControl* m_control = nullptr;
};

TEST_F(ImageControlPaint, ShowsImageOneToOneFromTopLeftCutAtTheEdges) {
    // Wider than the control and shorter: cut on the right, the parent shows below it.
    QImage image(30, 12, QImage::Format_RGB32);
    // All 30 columns are filled, including the ten that must be cut off, so an image scaled to fit
    // would give wrong colours.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, patternPixel(x, y));
    m_control->setImage(image);
    show();

    // grab() renders the window with its children into a pixmap. The conversion gives opaque
    // pixels that compare directly with qRgb() values.
    const QImage shown = m_window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Mismatches are counted, so a wrong picture gives one failure and not up to 3600.
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The control limits the width to 20 and the image limits the height to 12. Rows
            // 22..29 lie inside the control but below the image, and must show the parent.
            const bool overImage = QRect(10, 10, 20, 12).contains(x, y);
            const QRgb expected = overImage ? patternPixel(x - 10, y - 10) : ParentColour;
            if (shown.pixel(x, y) != expected)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ImageControlPaint, DrawsTheCallersBufferWithoutCopyingIt) {
    constexpr int Width = 20;
    constexpr int Height = 20;
    std::vector<std::uint32_t> pixels(Width * Height, 0xffffffff);
    // A QImage built over a caller's buffer neither copies nor owns it, so the vector has to
    // outlive any painting from it. A row is 20 pixels of 4 bytes, 80 in all.
    m_control->setImage(QImage(reinterpret_cast<uchar*>(pixels.data()), Width, Height, Width * 4,
                               QImage::Format_RGB32));
    show();

    // Written to the vector directly, at index 107 for x 7, y 5. The QImage is not involved and
    // cannot detach, so the control has to be told of the change.
    pixels[5 * Width + 7] = 0xff000000;
    m_control->imageChanged(QRect(7, 5, 1, 1));
    // constBits() never detaches, whereas bits() on a shared image could make a copy and spoil the
    // comparison of addresses.
    EXPECT_EQ(m_control->image().constBits(), reinterpret_cast<const uchar*>(pixels.data()));
    const QImage shown = m_window.grab(QRect(10, 10, 20, 20)).toImage();
    EXPECT_EQ(shown.pixel(7, 5), 0xff000000);
    EXPECT_EQ(shown.pixel(8, 5), 0xffffffff);
}

// Joins the regions of the paint events it sees, so an update delivered in several pieces still
// adds up to one area.
class PaintRecorder : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the control still paints as usual.
        return false;
    }
};

TEST_F(ImageControlPaint, ImageChangedRepaintsOnlyTheChangedArea) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    m_control->setImage(image);
    show();
    // Paint events left from showing the window are handled before the recorder is installed.
    // Otherwise the full control could be recorded.
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    m_control->installEventFilter(&recorder);
    m_control->imageChanged(QRect(8, 16, 8, 8)); // reaches 4 pixels past the bottom
    // A repaint may come later through the event loop, so this runs the loop until some region
    // arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));
    // Rows 16..23 were reported and the control ends at 19, which leaves a height of 4.
    EXPECT_EQ(recorder.painted, QRegion(8, 16, 8, 4));
}

TEST_F(ImageControlPaint, AutoSizeTakesTheImagesSize) {
    // The pixels stay unset, which is fine because the window is not shown in this test and just
    // sizes are read.
    m_control->setImage(QImage(50, 40, QImage::Format_RGB32));
    EXPECT_EQ(m_control->size(), QSize(20, 20)); // keeps its own size while autoSize is off

    // Switching on must fit the image already set, without waiting for the next one.
    m_control->setAutoSize(true);
    EXPECT_EQ(m_control->size(), QSize(50, 40));
    m_control->setImage(QImage(12, 7, QImage::Format_RGB32));
    EXPECT_EQ(m_control->size(), QSize(12, 7));
    EXPECT_EQ(m_control->pos(), QPoint(10, 10));
}

} // namespace
