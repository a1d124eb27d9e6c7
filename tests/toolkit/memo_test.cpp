/*
 * Checks how a Memo takes a new text: the result must match a plain QPlainTextEdit, undo must not
 * bring the old text back, and caret and scroll position must survive where their lines do. Two
 * tables cover replacements and caret columns, and single tests cover change signals, typed text,
 * scroll bars and the context menu. Texts go in mostly with "\r\n", while the document holds
 * blocks and returns "\n", so expected results are in the second form.
 */
#include "toolkit/memo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using toolkit::Memo;

namespace {

struct Replacement {
    const char* name;
    QString before;
    QString after;
};

class MemoSetText : public ::testing::TestWithParam<Replacement> {};

// Whatever was shown, the box ends with exactly the text setPlainText() would give, with no
// way back through undo.
TEST_P(MemoSetText, EndsWithTheNewText) {
    Memo memo(GetParam().before);
    // Qt's own widget decides how each kind of line break splits the text, so the table needs no
    // hand-written result.
    QPlainTextEdit reference;
    reference.setPlainText(GetParam().after);

    memo.setText(GetParam().after);
    EXPECT_EQ(memo.toPlainText(), reference.toPlainText());
    EXPECT_EQ(memo.document()->blockCount(), reference.document()->blockCount());
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    // With nothing to undo this does nothing. Calling it checks the text itself and not just the
    // flag.
    memo.undo();
    EXPECT_EQ(memo.toPlainText(), reference.toPlainText());
}

// The cases vary where old and new text agree: everywhere, in the middle, at the start or nowhere.
// The rest vary the breaks. A lone "\r" and the character 0x2029, which Qt uses between
// paragraphs, must split lines just as they do in the reference.
INSTANTIATE_TEST_SUITE_P(
    Texts, MemoSetText,
    ::testing::Values(
        Replacement{"Equal", "a\r\nb\r\nc", "a\r\nb\r\nc"},
        Replacement{"OneLine", "a\r\nb\r\nc", "a\r\nB\r\nc"},
        Replacement{"FirstAndLast", "a\r\nb\r\nc", "x\r\nb\r\ny"},
        Replacement{"MoreLines", "a\r\nb", "a\r\nb\r\nc\r\nd"},
        Replacement{"FewerLines", "a\r\nb\r\nc\r\nd", "a\r\nx"},
        Replacement{"ToOneLine", "a\r\nb\r\nc", "b"}, Replacement{"FromEmpty", "", "a\r\nb"},
        Replacement{"ToEmpty", "a\r\nb", ""},
        Replacement{"EmptyLines", "a\r\n\r\nb", "\r\n\r\n\r\n"},
        Replacement{"PlainLineFeeds", "out", "a\nb\r\nc"},
        Replacement{"LoneCarriageReturn", "a\r\nb", "a\rb\r\nc"},
        Replacement{"ParagraphSeparator", "a\r\nb", QStringLiteral("a") + QChar(0x2029) + "b"},
        Replacement{"Cyrillic", "a", QString::fromUtf8("массив[1][1]={\r\n{ 0x0 }\r\n};")}),
    [](const auto& info) { return info.param.name; });

TEST(Memo, UnchangedLinesKeepCaretAndScroll) {
    QString before;
    for (int line = 0; line < 40; ++line)
        before += QStringLiteral("line %1\r\n").arg(line);
    Memo memo(before);
    memo.resize(200, 100);
    memo.show();
    QCoreApplication::processEvents();
    QTextCursor caret(memo.document()->findBlockByNumber(30));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    memo.setTextCursor(caret);
    memo.ensureCursorVisible();
    const int scrolled = memo.verticalScrollBar()->value();
    // At 0 the later check would prove nothing, because a box that jumped back to the top would
    // pass it.
    ASSERT_GT(scrolled, 0);

    int changes = 0;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] { ++changes; });
    // The same text must not touch the document, although its "\r\n" breaks differ from what
    // toPlainText() returns.
    memo.setText(before);
    EXPECT_EQ(changes, 0);

    QString after = before;
    after.replace(QStringLiteral("line 2\r\n"), QStringLiteral("LINE 2\r\n"));
    memo.setText(after);
    // One call that changes a line must be seen as one change. The line count stays the same, so
    // the caret's block is still number 30.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo.textCursor().blockNumber(), 30);
    EXPECT_EQ(memo.textCursor().positionInBlock(), 3);
    EXPECT_EQ(memo.verticalScrollBar()->value(), scrolled);
}

struct CaretCase {
    const char* name;
    int anchorColumn; // in line 1, "{ 0x00, 0x00, 0x00 }"
    int caretColumn;
    const char* after; // the new line 1
    int expectedAnchor;
    int expectedCaret;
};

void PrintTo(const CaretCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoCaret : public ::testing::TestWithParam<CaretCase> {};

// A regeneration that changes the caret's own line keeps its column, as long as the line is;
// a selection inside the line stays where both ends still fit, else only the caret stays.
TEST_P(MemoCaret, KeepsItsColumnInAChangedLine) {
    const CaretCase& c = GetParam();
    Memo memo(QStringLiteral("a[1][3]={\r\n{ 0x00, 0x00, 0x00 }\r\n};"));
    const QTextBlock line = memo.document()->findBlockByNumber(1);
    QTextCursor cursor(line);
    // Moves anchor and caret together; the next call then moves just the caret. Equal columns
    // leave no selection.
    cursor.setPosition(line.position() + c.anchorColumn);
    cursor.setPosition(line.position() + c.caretColumn, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);

    memo.setText(QStringLiteral("a[1][3]={\r\n") + QString::fromUtf8(c.after) +
                 QStringLiteral("\r\n};"));
    const QTextCursor shown = memo.textCursor();
    // Looked up again in the new text, since the block found earlier may have been replaced.
    const int start = memo.document()->findBlockByNumber(1).position();
    EXPECT_EQ(shown.blockNumber(), 1);
    EXPECT_EQ(shown.position() - start, c.expectedCaret);
    EXPECT_EQ(shown.anchor() - start, c.expectedAnchor);
}

// "{ 0x1 }" has 7 characters, so a caret at column 18 ends at 7, the end of the line. A selection
// from 2 to 18 collapses there too, although 2 alone would fit. A selection from 2 to 6 covers the
// first value and still does after it becomes 0xab.
INSTANTIATE_TEST_SUITE_P(
    Memo, MemoCaret,
    ::testing::Values(CaretCase{"CaretInTheMiddle", 9, 9, "{ 0x00, 0xff, 0x00 }", 9, 9},
                      CaretCase{"CaretAtTheStart", 0, 0, "{ 0x10, 0x00, 0x00 }", 0, 0},
                      CaretCase{"CaretBeyondAShorterLine", 18, 18, "{ 0x1 }", 7, 7},
                      CaretCase{"SelectionThatFits", 2, 6, "{ 0xab, 0x00, 0x00 }", 2, 6},
                      CaretCase{"SelectionThatNoLongerFits", 2, 18, "{ 0x1 }", 7, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the user typed into the box is gone after the next text.
TEST(Memo, ReplacesWhatTheUserTyped) {
    Memo memo(QStringLiteral("a\r\nb"));
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText(QStringLiteral("typed\nmore"));
    // Makes sure the typing left an undo step, so the last check shows that setText() removed it.
    ASSERT_TRUE(memo.document()->isUndoAvailable());
    // This is the text the box was built with. It must still be applied, so comparing it with the
    // last text set would not be enough; what the box holds now counts.
    memo.setText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("a\nb"));
    EXPECT_FALSE(memo.document()->isUndoAvailable());
}

// A line wider than the box stays one line and the horizontal bar reaches its end; more lines
// than the box holds bring no vertical bar, and a short text keeps the horizontal one.
TEST(Memo, LongLinesScrollSidewaysAndNoVerticalBar) {
    // Much wider than a box of 200 pixels, so it would wrap if wrapping were on.
    QString text = QString(300, u'x');
    for (int line = 0; line < 40; ++line)
        text += QStringLiteral("\r\nline %1").arg(line);
    Memo memo(QStringLiteral("out"));
    memo.resize(200, 100);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    EXPECT_TRUE(memo.horizontalScrollBar()->isVisible());
    // The bar is visible although there is nothing to scroll, so its visibility does not depend on
    // the text.
    EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0);

    memo.setText(text);
    QCoreApplication::processEvents();
    // Counts the visual lines within one block; 1 means the long line was not wrapped.
    EXPECT_EQ(memo.document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(memo.document()->blockCount(), 41);
    EXPECT_GT(memo.horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(memo.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(memo.verticalScrollBar()->isVisible());
}

// The standard menu, then the extension's entries at its end; without an extension, the standard
// menu alone.
TEST(MemoMenu, ExtensionAddsAtTheEnd) {
    Memo memo(QStringLiteral("text"));
    memo.show();
    const auto openMenu = [&memo]() -> QMenu* {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                memo.viewport()->mapToGlobal(QPoint(5, 5)));
        // Sent to the viewport, where the edit widget takes its context menu events. sendEvent()
        // returns after the handler does, so the menu has to open without blocking to be found as
        // the active popup.
        QApplication::sendEvent(memo.viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* standard = openMenu();
    ASSERT_NE(standard, nullptr);
    // Counted at run time, since the number of standard entries is Qt's affair. The count is kept,
    // so the menu itself is not needed after it closes.
    const qsizetype standardEntries = standard->actions().size();
    standard->close();
    // Lets the closing finish, so the next lookup finds the second menu and not this one.
    QCoreApplication::processEvents();

    // Set after a menu has already been opened, so the extension must take effect on the next
    // opening.
    memo.setMenuExtension([](QMenu& menu) { menu.addAction(QStringLiteral("Extra")); });
    QMenu* extended = openMenu();
    ASSERT_NE(extended, nullptr);
    ASSERT_EQ(extended->actions().size(), standardEntries + 1);
    EXPECT_EQ(extended->actions().last()->text(), QStringLiteral("Extra"));
    extended->close();
    QCoreApplication::processEvents();
}

} // namespace
