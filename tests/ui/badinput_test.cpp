/*
 * Feeds the window oversized, malformed and extreme input and checks that it keeps to its size
 * rules and goes on working. Input enters through the form's widgets, by paste, setText() or
 * events sent directly, and the outcome is read back from the array text, the canvas size, the
 * painted cells and the message boxes shown. Most checks compare the full array text with
 * expectedText() for the same size and cells, so the picture and its text can't drift apart
 * unnoticed.
 */
#include "toolkit/imagecontrol.h"
#include "toolkit/spinedit.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

using namespace windowtest;

namespace {

class BadInput : public Window {};

// A megabyte pasted into the declaration: the text carries it verbatim and the window goes on.
TEST_F(BadInput, HugePrefixPaste) {
    showAndActivate();
    // The two last letters show where the text differs from what was pasted: the Cyrillic one is
    // kept and the ü comes out as a question mark.
    const QString huge = QString(1 << 20, QLatin1Char('x')) + QString::fromUtf8("Жü");
    QApplication::clipboard()->setText(huge);
    form->function->setFocus();
    form->function->selectAll();
    QTest::keyClick(form->function, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->function->text().size(), huge.size());
    const QString text = outText();
    EXPECT_TRUE(
        text.startsWith(QString(1 << 20, QLatin1Char('x')) + QString::fromUtf8("Ж?[2][24]={\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" }\n};")));

    // After the huge text a plain one must give the usual output again, here for 24 columns and 16
    // rows.
    form->function->setText(QStringLiteral("u8 img"));
    EXPECT_EQ(outText(), expectedText(24, 16, {}, 0, QStringLiteral("u8 img")));
}

// A QString knows its own length and so can carry the NUL characters that two of the rows need.
struct PastedText {
    const char* name;
    QString text;
};

void PrintTo(const PastedText& c, std::ostream* os) {
    *os << c.name;
}

// BadInput already derives from the googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class PastedIntoTheSizes : public BadInput, public ::testing::WithParamInterface<PastedText> {};

// Any text pasted into the dimension boxes ends within the rules, and the picture and the
// array text follow the box.
TEST_P(PastedIntoTheSizes, EndsWithinTheRules) {
    form->width->setText(GetParam().text);
    form->height->setText(GetParam().text);
    const int columns = form->width->value();
    const int rows = form->height->value();
    EXPECT_GE(columns, 1);
    EXPECT_LE(columns, 100);
    EXPECT_GE(rows, 8);
    EXPECT_LE(rows, 96);
    // Rows come in groups of eight, the first dimension of the array: 16 rows give the [2] seen
    // above.
    EXPECT_EQ(rows % 8, 0);
    // A cell is 8 pixels wide and high, so 24 columns make a canvas of 192 pixels.
    EXPECT_EQ(form->canvas().width(), columns * 8);
    EXPECT_EQ(form->canvas().height(), rows * 8);
    EXPECT_EQ(outText(), expectedText(columns, rows));
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, PastedIntoTheSizes,
    ::testing::Values(PastedText{"Word", QStringLiteral("word")},
                      PastedText{"TenDigits", QStringLiteral("9999999999")},
                      PastedText{"NegativeTenDigits", QStringLiteral("-9999999999")},
                      PastedText{"HexPrefixOnly", QStringLiteral("0x")},
                      PastedText{"DollarOnly", QStringLiteral("$")},
                      PastedText{"HexLargest", QStringLiteral("$7FFFFFFF")},
                      PastedText{"Smallest", QStringLiteral("-2147483648")},
                      PastedText{"Largest", QStringLiteral("2147483647")},
                      PastedText{"ArabicIndicDigits", QString::fromUtf8("٣٢")},
                      PastedText{"LeadingNul", QString(QChar(0)) + QStringLiteral("16")},
                      PastedText{"TrailingNul", QStringLiteral("16") + QChar(0)},
                      PastedText{"LeadingBlank", QStringLiteral(" 16")},
                      PastedText{"TrailingBlank", QStringLiteral("16 ")},
                      PastedText{"Hex0x", QStringLiteral("0x18")},
                      PastedText{"HexDollar", QStringLiteral("$10")},
                      PastedText{"Exponent", QStringLiteral("1e2")},
                      PastedText{"DecimalSeparator", QStringLiteral("12.5")}),
    [](const auto& info) { return std::string(info.param.name); });

// Synthetic positions far beyond the screen, even NaN, arrive as clamped coordinates and paint
// by the usual rule.
TEST_F(BadInput, MouseAtTheExtremes) {
    showAndActivate();
    const auto send = [this](QEvent::Type type, QPointF at, Qt::MouseButton button,
                             Qt::MouseButtons buttons) {
        // Only the local position varies; the global one stays at the corner of the picture.
        QMouseEvent event(type, at, form->pict->mapToGlobal(QPointF(0, 0)), button, buttons, {});
        QApplication::sendEvent(form->pict, &event);
    };
    const double huge = 1e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The pixel (4, 4) lies in cell (0, 0), as cells are 8 pixels wide and high.
    send(QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton, Qt::LeftButton);
    // Each move carries the held left button, so all of them belong to one drag that could paint.
    for (QPointF at : {QPointF(huge, huge), QPointF(-huge, -huge), QPointF(nan, nan),
                       QPointF(2147483647.0, -2147483648.0), QPointF(-3.5, 190.0 * 8)})
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {-huge, huge}, Qt::LeftButton, Qt::NoButton);
    // The press painted (0, 0); NaN counts as 0 and paints it again; nothing else is inside.
    EXPECT_EQ(setCells(), (Cells{{0, 0}}));
    EXPECT_EQ(outText(), expectedText(24, 16, {{0, 0}}));
    EXPECT_TRUE(boxes.empty());
}

// An exception in one handler is shown once; the next edits work as usual.
TEST_F(BadInput, ThrowingHandlerLeavesTheWindowWorking) {
    // Makes every raster allocation fail, so the change to 24 rows can't be carried out.
    picture::Raster::setAllocationHook([](std::size_t) { throw std::bad_alloc(); });
    form->height->setText(QStringLiteral("24"));
    // Removed before the first assertion, which could end the test early and leave the hook in
    // place for the next one.
    picture::Raster::setAllocationHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // The old canvas is still there: 16 rows of 8 pixels.
    EXPECT_EQ(form->canvas().height(), 128);

    // The position is in pixels: 9 / 8 is 1, so this paints cell (1, 1), as the expected text
    // below says.
    form->paintCell(9, 9, picture::Black);
    form->height->setText(QStringLiteral("32"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(outText(), expectedText(24, 32, {{1, 1}}));
}

} // namespace
