/*
 * Checks how a text is read as a number and how the SpinEdit box answers to typing, stepping, the
 * wheel and focus changes. Tables of texts go straight to readSpinValue(), with test names spelt
 * from the texts. The other tests use a fixture that shows the box between two line edits and logs
 * changed() and keyDown() into one list, so that a comparison covers their order as well as their
 * number. They usually call start() first, which sets a text and empties that list.
 */
#include "toolkit/spinedit.h"
#include "toolkit/spinvalue.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cctype>
#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using toolkit::SpinEdit;
using Log = std::vector<std::string>;

// The text ends at its first zero unit, so a row can't contain a NUL character.
struct ReadCase {
    const char16_t* text;
    int expected;
};

// No row has a text that spells this number, so getting it back shows that the text was found
// unreadable.
constexpr int Fallback = -77;

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

// The text spelt as a test name: letters and digits as they are, every other character by name
// ("-$1A" is Minus_Dollar_1A), and Empty for no text.
std::string textName(const ::testing::TestParamInfo<ReadCase>& info) {
    const QString text = QString::fromUtf16(info.param.text);
    if (text.isEmpty())
        return "Empty";
    std::string name;
    bool inWord = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The range check comes first because std::isalnum is undefined for values that don't fit
        // an unsigned char. A digit such as U+0663 therefore goes to the switch and gets a code
        // name.
        if (u < 0x80 && std::isalnum(int(u))) {
            // An underscore parts a run of letters and digits from the name before it, but not
            // from its own characters: "0x$1" becomes 0x_Dollar_1.
            if (!inWord && !name.empty())
                name += '_';
            name += char(u);
            inWord = true;
            continue;
        }
        if (!name.empty())
            name += '_';
        switch (u) {
        case u' ':
            name += "Blank";
            break;
        case u'\t':
            name += "Tab";
            break;
        case u'\n':
            name += "LineFeed";
            break;
        case u'+':
            name += "Plus";
            break;
        case u'-':
            name += "Minus";
            break;
        case u'$':
            name += "Dollar";
            break;
        case u'.':
            name += "Dot";
            break;
        case u',':
            name += "Comma";
            break;
        default:
            // Four upper-case hex digits at least: U+0663 gives U0663, and U+00A0 followed by 5
            // gives U00A0_5.
            name += "U" + QString::number(u, 16).rightJustified(4, u'0').toUpper().toStdString();
        }
        inWord = false;
    }
    return name;
}

class SpinEditReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SpinEditReadValue, ReadsTheWholeText) {
    EXPECT_EQ(toolkit::readSpinValue(QString::fromUtf16(GetParam().text), Fallback),
              GetParam().expected);
}

// Blanks before the number are skipped but a tab isn't, even after a blank. Leading zeros don't
// count towards overflow, so the long row of zeros still gives 12. One step past either end of the
// int range gives the fallback, not the nearest limit.
INSTANTIATE_TEST_SUITE_P(
    SpinEditDecimal, SpinEditReadValue,
    ::testing::Values(ReadCase{u"0", 0}, ReadCase{u"123", 123}, ReadCase{u"+5", 5},
                      ReadCase{u"-5", -5}, ReadCase{u"-0", 0}, ReadCase{u"  7", 7},
                      ReadCase{u"\t7", Fallback}, ReadCase{u" \t -7", Fallback},
                      ReadCase{u"007", 7}, ReadCase{u"000000000000000000000012", 12},
                      ReadCase{u"2147483647", INT_MAX}, ReadCase{u"-2147483648", INT_MIN},
                      ReadCase{u"2147483648", Fallback}, ReadCase{u"-2147483649", Fallback},
                      ReadCase{u"9999999999", Fallback},
                      ReadCase{u"99999999999999999999999999", Fallback}),
    textName);

// A sign stands before the prefix and is applied to the 32-bit pattern: $FFFFFFFF is -1, so
// -$FFFFFFFF is 1, while negating $80000000 wraps back to INT_MIN. The value decides what fits,
// not the number of digits: sixteen digits ending in 1 are read, but $100000000 needs a 33rd bit.
INSTANTIATE_TEST_SUITE_P(
    SpinEditHexadecimal, SpinEditReadValue,
    ::testing::Values(ReadCase{u"$1A", 26}, ReadCase{u"$ff", 255}, ReadCase{u"x10", 16},
                      ReadCase{u"X10", 16}, ReadCase{u"0x1f", 31}, ReadCase{u"0XaB", 171},
                      ReadCase{u"-$10", -16}, ReadCase{u"+0x10", 16}, ReadCase{u" -x1", -1},
                      ReadCase{u"$0000000000000001", 1}, ReadCase{u"$7FFFFFFF", INT_MAX},
                      // The digits are a 32-bit pattern, as in Delphi's StrToInt.
                      ReadCase{u"$80000000", INT_MIN}, ReadCase{u"$FFFFFFFF", -1},
                      ReadCase{u"-$FFFFFFFF", 1}, ReadCase{u"-$80000000", INT_MIN},
                      ReadCase{u"$100000000", Fallback}, ReadCase{u"0x123456789", Fallback}),
    textName);

// A sign or prefix needs digits after it, a second sign or a blank inside or behind the number
// spoils it, and only one zero may precede the x. Digits of other scripts and the no-break space
// are refused although Unicode classes them as digits and space.
INSTANTIATE_TEST_SUITE_P(
    SpinEditUnreadable, SpinEditReadValue,
    ::testing::Values(
        ReadCase{u"", Fallback}, ReadCase{u" ", Fallback}, ReadCase{u"+", Fallback},
        ReadCase{u"-", Fallback}, ReadCase{u"$", Fallback}, ReadCase{u"0x", Fallback},
        ReadCase{u"x", Fallback}, ReadCase{u"-$", Fallback}, ReadCase{u"1.5", Fallback},
        ReadCase{u"1,5", Fallback}, ReadCase{u".5", Fallback}, ReadCase{u"12 ", Fallback},
        ReadCase{u"1 2", Fallback}, ReadCase{u"- 1", Fallback}, ReadCase{u"+-1", Fallback},
        ReadCase{u"--1", Fallback}, ReadCase{u"$-1", Fallback}, ReadCase{u"0x$1", Fallback},
        ReadCase{u"00x1", Fallback}, ReadCase{u"$G", Fallback}, ReadCase{u"12a", Fallback},
        ReadCase{u"1e3", Fallback}, ReadCase{u"0b1", Fallback}, ReadCase{u"\u0663", Fallback},
        ReadCase{u"\uFF11", Fallback}, ReadCase{u"\u00A05", Fallback}, ReadCase{u"\n5", Fallback},
        ReadCase{u"5\n", Fallback}),
    textName);

// PortableText keeps the names the same on every platform and in every language: Up with Shift is
// "Shift+Up". Qt::Key_unknown gives an empty name, which is why some rows below expect just "key
// ".
std::string keyName(int key, Qt::KeyboardModifiers modifiers) {
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)))
        .toString(QKeySequence::PortableText)
        .toStdString();
}

// Counts the key presses that arrive at the object it is installed on. The count belongs to the
// caller and must outlive the filter.
struct KeyCounter : QObject {
    explicit KeyCounter(int* count) : m_count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++*m_count;
        // False lets the event go on, so that counting changes nothing in what is tested.
        return false;
    }
    int* m_count;
};

// A shown box in a window, with every changed() and keyDown() logged in order; each changed()
// entry carries the text the box showed at that moment.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        spin = new SpinEdit(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(spin);
        layout->addWidget(after);
        // A fixed size keeps the layout from stretching the box with the window.
        spin->setFixedSize(37, 22);
        // Connected before any handler of a test. Qt calls slots in the order of connection, so
        // the "changed" entry stands ahead of whatever a test's own handler adds.
        QObject::connect(spin, &SpinEdit::changed,
                         [this] { log.push_back("changed " + spin->text().toStdString()); });
        QObject::connect(spin, &SpinEdit::keyDown, [this](int key, Qt::KeyboardModifiers mods) {
            log.push_back("key " + keyName(key, mods));
        });
        window.show();
        // Exposure is enough for events sent straight to a widget; the focus test waits for
        // activation as well. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Sets the text unlogged.
    void start(const QString& text) {
        // setText() raises changed() before it returns, so clearing the log afterwards drops that
        // entry.
        spin->setText(text);
        log.clear();
    }

    // Leaves out the key entries, for tests in which only the sequence of texts matters.
    Log changes() const {
        Log result;
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        for (const auto& entry : log)
            if (entry.rfind("changed ", 0) == 0)
                result.push_back(entry);
        return result;
    }

    QWidget window;
    QLineEdit* before = nullptr;
    SpinEdit* spin = nullptr;
    QLineEdit* after = nullptr;
    Log log;
};

// Equal limits switch the clamping off, whatever their value: with both at 5, 100 still reads as
// 100 and -3 as -3.
TEST_F(SpinEditTest, NoClampingWhileTheLimitsAreEqual) {
    for (int limit : {0, 5}) {
        SCOPED_TRACE(limit);
        spin->setMinValue(limit);
        spin->setMaxValue(limit);
        start("100");
        EXPECT_EQ(spin->value(), 100);
        start("-3");
        EXPECT_EQ(spin->value(), -3);
        // Unreadable text reads as minValue().
        start(" 12 ");
        EXPECT_EQ(spin->value(), limit);
        EXPECT_EQ(spin->text(), " 12 ") << "reading changed the text";
        // Writing isn't clamped either, not even for the lowest int.
        spin->setValue(INT_MIN);
        EXPECT_EQ(spin->text(), "-2147483648");
    }
}

TEST_F(SpinEditTest, DifferentLimitsClampReadWriteAndSteps) {
    spin->setMinValue(1);
    spin->setMaxValue(10);
    // Reading clamps only the result; the box goes on showing 100 while value() gives 10.
    start("100");
    EXPECT_EQ(spin->value(), 10);
    EXPECT_EQ(spin->text(), "100");
    start("-3");
    EXPECT_EQ(spin->value(), 1);
    start("junk");
    EXPECT_EQ(spin->value(), 1);
    // Writing clamps first, so the text itself becomes 10.
    spin->setValue(50);
    EXPECT_EQ(spin->text(), "10");

    log.clear();
    // One step up from 10 is 11, which is clamped back to 10. The text stays equal and changed()
    // isn't raised, but keyDown() still is.
    QTest::keyClick(spin->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(spin->text(), "10");
    EXPECT_EQ(log, (Log{"key Up"})) << "a step to an equal text must not raise changed()";
}

TEST_F(SpinEditTest, TypingRaisesOneChangePerKeystroke) {
    start("");
    QTest::keyClicks(spin->lineEdit(), "12");
    QTest::keyClick(spin->lineEdit(), Qt::Key_Backspace);
    // These characters are accepted at any place, even where they make the number unreadable.
    // "1+-." then reads as minValue(), which is 0 here.
    QTest::keyClicks(spin->lineEdit(), "+-.");
    EXPECT_EQ(log, (Log{"key 1", "changed 1", "key 2", "changed 12", "key Backspace", "changed 1",
                        "key +", "changed 1+", "key -", "changed 1+-", "key .", "changed 1+-."}));
    EXPECT_EQ(spin->value(), 0);

    // Delete at the start turns 123 into 23; End and Left put the cursor between 2 and 3, where 9
    // makes 293. Moving the cursor raises no change.
    start("123");
    QTest::keyClick(spin->lineEdit(), Qt::Key_Home);
    QTest::keyClick(spin->lineEdit(), Qt::Key_Delete);
    QTest::keyClick(spin->lineEdit(), Qt::Key_End);
    QTest::keyClick(spin->lineEdit(), Qt::Key_Left);
    QTest::keyClick(spin->lineEdit(), '9');
    EXPECT_EQ(changes(), (Log{"changed 23", "changed 293"}));
}

TEST_F(SpinEditTest, RejectedCharactersRaiseOnlyKeyDown) {
    struct Key {
        Qt::Key key;
        QString text;
        const char* logged;
    };
    // Key and text are given separately because a key event carries both and they needn't agree.
    // In "1a" the first character alone would be accepted, but the text as a whole is dropped.
    const Key keys[] = {
        {Qt::Key_A, "a", "key A"},
        {Qt::Key_X, "x", "key X"},
        {Qt::Key_Dollar, "$", "key $"},
        {Qt::Key_Comma, ",", "key ,"},
        {Qt::Key_Space, " ", "key Space"},
        {Qt::Key_Return, "\r", "key Return"},
        {Qt::Key_Enter, "\r", "key Enter"},
        // Enter as QTest types it: with a text other than "\r".
        {Qt::Key_Enter, QString(), "key Enter"},
        {Qt::Key_unknown, QString(QChar(0x0663)), "key "}, // ARABIC-INDIC DIGIT THREE
        {Qt::Key_unknown, "1a", "key "},
        {Qt::Key_unknown, "\r", "key "},
    };
    // A dropped key is consumed: it travels no further, to a default button for one.
    int keysAtWindow = 0;
    // Declared after its count and so destroyed before it; Qt drops a destroyed filter from the
    // window by itself.
    KeyCounter counter(&keysAtWindow);
    window.installEventFilter(&counter);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.logged);
        start("5");
        QTest::sendKeyEvent(QTest::Click, spin->lineEdit(), k.key, k.text, Qt::NoModifier);
        EXPECT_EQ(log, (Log{k.logged}));
        EXPECT_EQ(spin->text(), "5");
        // Qt hands a key press that a widget ignores on to its parents, so an unconsumed one would
        // be counted at the window.
        EXPECT_EQ(keysAtWindow, 0);
    }
}

TEST_F(SpinEditTest, ControlCharactersAndPasteGoThrough) {
    start("7");
    // Control with a letter isn't a typed character. The 3 replaces the selected 7, the cut leaves
    // an empty text and the undo brings the 3 back, one change each.
    QTest::keyClick(spin->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin->lineEdit(), '3');
    QTest::keyClick(spin->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin->lineEdit(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(spin->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    // Set only now, because the cut above put its own text on the clipboard. Pasted text isn't
    // filtered by character as typing is.
    QApplication::clipboard()->setText("ab c");
    QTest::keyClick(spin->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(changes(), (Log{"changed 3", "changed ", "changed 3", "changed ab c"}));
    EXPECT_EQ(spin->value(), 0);
}

TEST_F(SpinEditTest, WritesRaiseChangedInsideTheWriteAndOnlyForANewText) {
    start("");
    spin->setText("5");
    EXPECT_EQ(log, (Log{"changed 5"})) << "not raised before the write returned";
    // Neither this nor the next call changes the text, so neither raises changed().
    spin->setText("5");
    spin->setValue(5);
    EXPECT_EQ(log, (Log{"changed 5"}));
    spin->setText("x y");
    // It is the text that is compared, not the number: going from "05" to "5" is a change although
    // both read as 5.
    spin->setText("05");
    spin->setValue(5);
    spin->setValue(-7);
    EXPECT_EQ(log, (Log{"changed 5", "changed x y", "changed 05", "changed 5", "changed -7"}));
}

TEST_F(SpinEditTest, HandlerThatWritesItsOwnBoxRunsAgainNested) {
    spin->setIncrement(8);
    start("16");
    QObject::connect(spin, &SpinEdit::changed, [this] {
        log.push_back("enter " + spin->text().toStdString());
        // The nested run ends the chain, since 8 is within this handler's range and isn't written
        // again.
        if (const int v = spin->value(); v < 8 || v > 100)
            spin->setValue(8);
        log.push_back("leave " + spin->text().toStdString());
    });

    spin->lineEdit()->selectAll();
    QTest::keyClick(spin->lineEdit(), '5');
    // Typing 5 runs the handler, whose setValue(8) runs it a second time before the first run has
    // finished. The inner run logs "enter 8" and "leave 8", and the outer one then leaves with the
    // 8 already in the box.
    EXPECT_EQ(log,
              (Log{"key 5", "changed 5", "enter 5", "changed 8", "enter 8", "leave 8", "leave 8"}));
    EXPECT_EQ(spin->text(), "8");

    // The handler runs for this text too, but 96 is in its range and its entries are cleared. Up
    // then gives 96 + 8 = 104, which the handler turns into 8, all before keyDown().
    start("96");
    QTest::keyClick(spin->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(log, (Log{"changed 104", "enter 104", "changed 8", "enter 8", "leave 8", "leave 8",
                        "key Up"}));
    EXPECT_EQ(spin->text(), "8");
}

TEST_F(SpinEditTest, ArrowKeysStepBeforeKeyDown) {
    struct Step {
        QString text;
        int increment;
        Qt::Key key;
        const char* expected;
    };
    // A step reads the text, adds or subtracts the increment and writes a decimal number: "junk"
    // counts as 0 and gives 1, " $10" is 16 and gives 17, and an increment of -3 makes Up go from
    // 5 to 2.
    const Step steps[] = {
        {"5", 1, Qt::Key_Up, "6"},
        {"5", 1, Qt::Key_Down, "4"},
        {"0", 1, Qt::Key_Down, "-1"},
        {"junk", 1, Qt::Key_Up, "1"},
        {" $10", 1, Qt::Key_Up, "17"},
        {"96", 8, Qt::Key_Up, "104"},
        {"5", -3, Qt::Key_Up, "2"},
        // Past the 32-bit range the step wraps around.
        {"2147483647", 1, Qt::Key_Up, "-2147483648"},
        {"-2147483648", 1, Qt::Key_Down, "2147483647"},
        {"0", INT_MIN, Qt::Key_Down, "-2147483648"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text.toStdString() + " " + keyName(s.key, {}));
        spin->setIncrement(s.increment);
        start(s.text);
        QTest::keyClick(spin->lineEdit(), s.key);
        EXPECT_EQ(log, (Log{std::string("changed ") + s.expected, "key " + keyName(s.key, {})}));
    }

    start("1");
    spin->setIncrement(1);
    // QTest sends a press of the Shift key first, which accounts for the first entry. Shift
    // doesn't keep the arrow from stepping.
    QTest::keyClick(spin->lineEdit(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(log, (Log{"key Shift+Shift", "changed 2", "key Shift+Up"}));
}

TEST_F(SpinEditTest, ButtonStepsOnceWhenReleasedOverIt) {
    start("5");
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    QTest::mouseClick(spin->downButton(), Qt::LeftButton);
    QTest::mouseClick(spin->downButton(), Qt::LeftButton);
    EXPECT_EQ(log, (Log{"changed 6", "changed 5", "changed 4"}));

    log.clear();
    QTest::mouseClick(spin->upButton(), Qt::RightButton);
    QTest::mousePress(spin->upButton(), Qt::LeftButton);
    // mouseRelease() takes a position in the button's own coordinates, so the centre of the lower
    // line edit is mapped from the window into them.
    const QPoint outside = spin->upButton()->mapFrom(&window, after->geometry().center());
    QTest::mouseRelease(spin->upButton(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(spin->text(), "4");
}

TEST_F(SpinEditTest, HeldButtonRepeatsAndReleaseStepsOnceMore) {
    start("0");
    QTest::mousePress(spin->upButton(), Qt::LeftButton);
    EXPECT_EQ(log, Log{}) << "the press itself must not step";
    // Waiting runs the event loop, which the repeats need. The limit is generous for a slow
    // machine, and the wait ends as soon as two steps are logged.
    EXPECT_TRUE(QTest::qWaitFor([this] { return log.size() >= 2; }, 10000));
    QTest::mouseRelease(spin->upButton(), Qt::LeftButton);
    // Two repeats and the step on release make at least three. Counting from 0 by ones, the text
    // must equal the number of entries, such as "3" for three.
    const auto held = static_cast<int>(log.size());
    ASSERT_GE(held, 3);
    EXPECT_EQ(spin->text(), QString::number(held)) << "every repeat and the release step by one";
    // Gives a timer that was still running the time to show itself.
    QTest::qWait(250);
    EXPECT_EQ(static_cast<int>(log.size()), held) << "repeating went on after the release";
}

TEST_F(SpinEditTest, WheelDoesNotStepAndGoesNoFurther) {
    start("5");
    for (QWidget* target :
         {static_cast<QWidget*>(spin), static_cast<QWidget*>(spin->lineEdit()),
          static_cast<QWidget*>(spin->upButton()), static_cast<QWidget*>(spin->downButton())}) {
        // One notch of a usual wheel in each direction.
        for (int delta : {120, -120}) {
            const QPointF pos(target->width() / 2.0, target->height() / 2.0);
            QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // As QApplication delivers it: an event still ignored afterwards goes on to the
            // parent, where a scroll area would scroll.
            wheel.ignore();
            QApplication::sendEvent(target, &wheel);
            EXPECT_TRUE(wheel.isAccepted()) << target->metaObject()->className();
        }
    }
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(spin->text(), "5");
}

TEST_F(SpinEditTest, DecimalSeparatorFollowsTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    start("1");
    QTest::keyClick(spin->lineEdit(), ',');
    QTest::keyClick(spin->lineEdit(), '.');
    // The default locale belongs to the whole process, and other tests here count on the point as
    // the separator, so the C locale is set before this test ends.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(log, (Log{"key ,", "changed 1,", "key ."}));
}

TEST_F(SpinEditTest, NotATabStopAndLeavingChangesNothing) {
    // Keyboard focus needs an active window, which exposure alone doesn't give.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab stopped in the box";

    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    EXPECT_TRUE(after->hasFocus()) << "the arrow button took the focus";

    // The blank at the end makes this text unreadable, so a box that rewrote its text on losing
    // the focus would show it here.
    start(" 12 ");
    // A click does give the box the focus, although Tab passes it by.
    QTest::mouseClick(spin->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(spin->lineEdit()->hasFocus());
    QTest::keyClick(spin->lineEdit(), Qt::Key_Tab);
    EXPECT_FALSE(spin->lineEdit()->hasFocus());
    EXPECT_EQ(spin->text(), " 12 ");
    // Key entries are left out, as only the text matters when the focus leaves.
    EXPECT_EQ(changes(), Log{});
}

} // namespace
