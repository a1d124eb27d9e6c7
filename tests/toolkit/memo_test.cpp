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
    QPlainTextEdit reference;
    reference.setPlainText(GetParam().after);

    memo.setText(GetParam().after);
    EXPECT_EQ(memo.toPlainText(), reference.toPlainText());
    EXPECT_EQ(memo.document()->blockCount(), reference.document()->blockCount());
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    memo.undo();
    EXPECT_EQ(memo.toPlainText(), reference.toPlainText());
}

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
    ASSERT_GT(scrolled, 0);

    int changes = 0;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] { ++changes; });
    memo.setText(before);
    EXPECT_EQ(changes, 0);

    QString after = before;
    after.replace(QStringLiteral("line 2\r\n"), QStringLiteral("LINE 2\r\n"));
    memo.setText(after);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo.textCursor().blockNumber(), 30);
    EXPECT_EQ(memo.textCursor().positionInBlock(), 3);
    EXPECT_EQ(memo.verticalScrollBar()->value(), scrolled);
}

// Whatever the user typed into the box is gone after the next text.
TEST(Memo, ReplacesWhatTheUserTyped) {
    Memo memo(QStringLiteral("a\r\nb"));
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText(QStringLiteral("typed\nmore"));
    ASSERT_TRUE(memo.document()->isUndoAvailable());
    memo.setText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("a\nb"));
    EXPECT_FALSE(memo.document()->isUndoAvailable());
}

// A line wider than the box stays one line and the horizontal bar reaches its end; more lines
// than the box holds bring no vertical bar, and a short text keeps the horizontal one.
TEST(Memo, LongLinesScrollSidewaysAndNoVerticalBar) {
    QString text = QString(300, u'x');
    for (int line = 0; line < 40; ++line)
        text += QStringLiteral("\r\nline %1").arg(line);
    Memo memo(QStringLiteral("out"));
    memo.resize(200, 100);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    EXPECT_TRUE(memo.horizontalScrollBar()->isVisible());
    EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0);

    memo.setText(text);
    QCoreApplication::processEvents();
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
        QApplication::sendEvent(memo.viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* standard = openMenu();
    ASSERT_NE(standard, nullptr);
    const qsizetype standardEntries = standard->actions().size();
    standard->close();
    QCoreApplication::processEvents();

    memo.setMenuExtension([](QMenu& menu) { menu.addAction(QStringLiteral("Extra")); });
    QMenu* extended = openMenu();
    ASSERT_NE(extended, nullptr);
    ASSERT_EQ(extended->actions().size(), standardEntries + 1);
    EXPECT_EQ(extended->actions().last()->text(), QStringLiteral("Extra"));
    extended->close();
    QCoreApplication::processEvents();
}

} // namespace
