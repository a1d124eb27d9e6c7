/*
 * Checks the window behind a Form: its flags, background and minimum size, the controls that
 * follow anchored edges, the bottom band and the first placement on the desktop. Each test makes
 * its own Form without an owner and, where real sizes matter, shows it and waits until it is
 * exposed. Sizes set on the form are client sizes, while minimum size and placement also involve
 * the frame, which is assumed at first and reported by the platform once the window is shown.
 * Geometry is therefore read only after the pending resize has arrived.
 */
#include "toolkit/form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

using toolkit::Form;

namespace {

// The layout's client size, and the frame the layout assumed around it (outer 750 x 400).
constexpr QSize LayoutClient(742, 373);
// 750 - 742 = 8 across and 400 - 373 = 27 down.
constexpr QSize AssumedFrame(8, 27);

// Resizes a shown window and waits until the platform has delivered the new size.
void resizeShown(QWidget* window, QSize size) {
    window->resize(size);
    // A fatal failure here leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }));
}

TEST(FormWindow, OffersSystemMenuAndMinimizeButNeverMaximize) {
    Form form(nullptr);
    const Qt::WindowFlags flags = form.window()->windowFlags();
    EXPECT_TRUE(form.window()->isWindow());
    // Qt needs this hint before the title bar's buttons can be chosen one by one; without it the
    // defaults apply.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// The window is painted in the button face, as dialogs are, not in the window colour.
TEST(FormWindow, PaintsItsBackgroundInTheButtonFace) {
    const QPalette standard = QApplication::palette();
    QPalette distinct = standard;
    // The two roles get different colours, since equal ones would let a window painted in the
    // wrong role pass.
    distinct.setColor(QPalette::Window, QColor(200, 30, 30));
    distinct.setColor(QPalette::Button, QColor(30, 160, 60));
    QApplication::setPalette(distinct);
    QImage shown;
    {
        // The inner scope ends the form's life before the standard palette comes back.
        Form form(nullptr);
        form.setClientSize(120, 80);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
        shown = form.window()->grab().toImage();
    }
    // The palette belongs to the whole application, so later tests would inherit the distinct one.
    QApplication::setPalette(standard);
    EXPECT_EQ(shown.pixelColor(60, 40), QColor(30, 160, 60));
    // The corner is checked as well as the centre, so the fill must reach the edge.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(30, 160, 60));
}

TEST(FormWindow, SettersReachTheWindow) {
    Form form(nullptr);
    form.setCaption(QStringLiteral("Окно"));
    form.setClientSize(300, 200);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    form.setFont(font);
    EXPECT_EQ(form.window()->windowTitle(), QStringLiteral("Окно"));
    EXPECT_EQ(form.window()->size(), QSize(300, 200));
    EXPECT_EQ(form.window()->font().pixelSize(), 11);
}

// Until the window is shown its frame is unknown and the assumed one (none unless set) is taken
// off; once shown, the frame the platform reports (the offscreen platform draws a thin one)
// replaces it.
TEST(FormMinimumSize, TakesTheFrameOffTheOuterSize) {
    struct Case {
        QSize outer;
        QSize assumed;
        // The minimum client size expected while only the assumed frame is known.
        QSize beforeShown;
    };
    // 750 - 8 = 742 and 400 - 27 = 373. For 5 x 20 the differences are -3 and -7, which are held
    // at zero. With no assumed frame the outer size is used whole.
    for (const Case& c :
         {Case{{750, 400}, AssumedFrame, {742, 373}}, Case{{5, 20}, AssumedFrame, {0, 0}},
          Case{{750, 400}, {0, 0}, {750, 400}}}) {
        SCOPED_TRACE(testing::Message() << c.outer.width() << "x" << c.outer.height() << " less "
                                        << c.assumed.width() << "x" << c.assumed.height());
        Form form(nullptr);
        form.setClientSize(LayoutClient.width(), LayoutClient.height());
        form.setMinimumOuterSize(c.outer.width(), c.outer.height());
        // The minimum is set before the frame, so setAssumedFrame has to work out an existing
        // minimum again.
        EXPECT_EQ(form.window()->minimumSize(), c.outer);
        if (!c.assumed.isNull())
            form.setAssumedFrame(c.assumed.width(), c.assumed.height());
        EXPECT_EQ(form.window()->minimumSize(), c.beforeShown);

        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
        QWidget* window = form.window();
        // frameGeometry includes the frame and geometry does not, so this is both sides of the
        // frame together.
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        // A platform that reports no frame leaves the assumed one in use.
        const QSize expected =
            frame.isNull() ? c.beforeShown : (c.outer - frame).expandedTo(QSize(0, 0));
        EXPECT_EQ(window->minimumSize(), expected);

        window->resize(1, 1);
        QCoreApplication::processEvents();
        // The window stops at its minimum. Where that is zero, the requested 1 x 1 is what
        // remains.
        EXPECT_EQ(window->size(), expected.expandedTo(QSize(1, 1)));
    }
}

struct AnchorCase {
    const char* name;
    QRect layout;
    unsigned anchors;
    QRect grown; // after the parent grew by 158 x 127
};

class FormAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(FormAnchors, KeepTheDistancesToTheAnchoredEdges) {
    const AnchorCase& c = GetParam();
    Form form(nullptr);
    form.setClientSize(LayoutClient.width(), LayoutClient.height());
    auto* control = new QWidget(form.window());
    control->setGeometry(c.layout);
    form.setAnchors(control, c.anchors);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    // Showing the form alone must not move the control, even if the frame changes the minimum
    // size.
    EXPECT_EQ(control->geometry(), c.layout);

    resizeShown(form.window(), LayoutClient + QSize(158, 127));
    EXPECT_EQ(control->geometry(), c.grown);

    // Going back to the first size must restore the exact layout, so nothing may build up from one
    // resize to the next.
    resizeShown(form.window(), LayoutClient);
    EXPECT_EQ(control->geometry(), c.layout);
}

using toolkit::AnchorBottom;
using toolkit::AnchorLeft;
using toolkit::AnchorRight;
using toolkit::AnchorTop;

// The window grows to 900 x 500. LeftTopRightWidens starts 742 - 8 - 726 = 8 from the right edge,
// so its width becomes 900 - 8 - 8 = 884. TopBottomGrowsDown keeps 373 - 30 - 300 = 43 below it,
// giving a height of 500 - 30 - 43 = 427. RightOnlyMovesAcross shifts by 158 and keeps its top at
// 10.
INSTANTIATE_TEST_SUITE_P(
    Form, FormAnchors,
    ::testing::Values(
        AnchorCase{"LeftTopRightWidens",
                   {8, 8, 726, 180},
                   AnchorLeft | AnchorTop | AnchorRight,
                   {8, 8, 884, 180}},
        AnchorCase{"RightBottomMoves",
                   {549, 257, 185, 108},
                   AnchorRight | AnchorBottom,
                   {707, 384, 185, 108}},
        AnchorCase{"RightOnlyMovesAcross", {673, 10, 61, 13}, AnchorRight, {831, 10, 61, 13}},
        AnchorCase{"TopBottomGrowsDown",
                   {20, 30, 40, 300},
                   AnchorLeft | AnchorTop | AnchorBottom,
                   {20, 30, 40, 427}},
        AnchorCase{
            "LeftTopStays", {151, 201, 192, 128}, AnchorLeft | AnchorTop, {151, 201, 192, 128}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST(FormAnchorsInChild, FollowTheirOwnParentNotTheWindow) {
    Form form(nullptr);
    form.setClientSize(LayoutClient.width(), LayoutClient.height());
    auto* box = new QWidget(form.window());
    box->setGeometry(8, 194, 137, 73);
    auto* inner = new QWidget(box);
    inner->setGeometry(55, 13, 37, 22);
    form.setAnchors(inner, AnchorRight | AnchorBottom);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));

    resizeShown(form.window(), LayoutClient + QSize(100, 100));
    // The box has no anchors and keeps its size, so the control inside it must not react to the
    // window.
    EXPECT_EQ(inner->geometry(), QRect(55, 13, 37, 22));

    box->resize(237, 83);
    // The box grew by 100 x 10, which moves the control from (55, 13) to (155, 23) at an unchanged
    // size.
    EXPECT_EQ(inner->geometry(), QRect(155, 23, 37, 22));
}

TEST(FormAnchorsReset, SetAgainReplacesTheRecordedDistances) {
    Form form(nullptr);
    form.setClientSize(LayoutClient.width(), LayoutClient.height());
    auto* control = new QWidget(form.window());
    control->setGeometry(8, 8, 726, 180);
    form.setAnchors(control, AnchorLeft | AnchorTop | AnchorRight);
    form.setAnchors(control, AnchorLeft | AnchorTop);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    resizeShown(form.window(), LayoutClient + QSize(100, 0));
    // With the right anchor still in force the width would have become 826.
    EXPECT_EQ(control->geometry(), QRect(8, 8, 726, 180));
}

TEST(FormBottomBand, GrowsTheWindowAndKeepsEveryControlInPlace) {
    Form form(nullptr);
    form.setClientSize(LayoutClient.width(), LayoutClient.height());
    form.setMinimumOuterSize(750, 400);
    auto* corner = new QWidget(form.window());
    corner->setGeometry(549, 257, 185, 108);
    form.setAnchors(corner, AnchorRight | AnchorBottom);
    auto* top = new QWidget(form.window());
    top->setGeometry(8, 8, 726, 180);
    form.setAnchors(top, AnchorLeft | AnchorTop | AnchorRight);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    // The platform's frame may have made the shown window larger than the layout.
    const QSize shown = form.window()->size();
    const QRect cornerShown = corner->geometry();
    // Read after showing, because the platform's frame may have replaced the assumed one in the
    // minimum.
    const int minimum = form.window()->minimumHeight();

    form.setBottomBand(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.window()->size(), shown + QSize(0, 60));
    // The minimum grows with the band, so the user cannot shrink the window into the space the
    // controls need.
    EXPECT_EQ(form.window()->minimumHeight(), minimum + 60);
    // Although the corner is anchored to the bottom, it must not follow the 60 extra pixels: its
    // distance counts from the top of the band.
    EXPECT_EQ(corner->geometry(), cornerShown);
    // Only the position is compared here.
    EXPECT_EQ(top->geometry().topLeft(), QPoint(8, 8));

    // A wider window still moves the corner across, and the band keeps it off the bottom edge.
    resizeShown(form.window(), shown + QSize(100, 60));
    EXPECT_EQ(corner->geometry(), cornerShown.translated(100, 0));

    form.setBottomBand(0);
    QCoreApplication::processEvents();
    // Removing the band takes back its 60 pixels and leaves the 100 gained in width.
    EXPECT_EQ(form.window()->size(), shown + QSize(100, 0));
    EXPECT_EQ(form.window()->minimumHeight(), minimum);
    EXPECT_EQ(corner->geometry(), cornerShown.translated(100, 0));
}

QRect desktopRect() {
    // Starts as a null rectangle, which adds nothing to a union, so the result spans exactly the
    // screens.
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

class FormPlacement : public ::testing::TestWithParam<QSize> {};

TEST_P(FormPlacement, CentresOnTheDesktopOnceClampedToItsTopLeft) {
    const QSize client = GetParam();
    const QRect desktop = desktopRect();
    ASSERT_FALSE(desktop.isEmpty());
    const QSize outer = client + AssumedFrame;
    // The two halves are taken separately, which matters for odd sizes: on a desktop 800 wide, an
    // outer width of 109 gives 400 - 54 = 346, while (800 - 109) / 2 would give 345. An outer
    // width of 5008 gives a negative offset there, and max holds it at the left edge.
    const QPoint expected(
        std::max(desktop.left(), desktop.left() + desktop.width() / 2 - outer.width() / 2),
        std::max(desktop.top(), desktop.top() + desktop.height() / 2 - outer.height() / 2));

    Form form(nullptr);
    // Set before the first show, because the expected position counts this frame and not the one
    // the platform draws.
    form.setAssumedFrame(AssumedFrame.width(), AssumedFrame.height());
    form.setClientSize(client.width(), client.height());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    EXPECT_EQ(form.window()->pos(), expected);

    // Later shows keep wherever the window was put.
    const QPoint moved = expected + QPoint(3, 4);
    form.window()->move(moved);
    form.window()->hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    EXPECT_EQ(form.window()->pos(), moved);
}

INSTANTIATE_TEST_SUITE_P(Form, FormPlacement,
                         ::testing::Values(LayoutClient, QSize(101, 51), QSize(5000, 4000)),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a size reads Client742x373.
                             return "Client" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
