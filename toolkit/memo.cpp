#include "toolkit/memo.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace toolkit {

namespace {

// Characters that the document turns into block or frame boundaries of its own; a text with
// any of them goes through setPlainText() so that it is split exactly as that would split it.
bool hasSpecialSeparators(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return true;
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator || ch == 0xFDD0 ||
            ch == 0xFDD1 || ch == QChar::ObjectReplacementCharacter)
            return true;
    }
    return false;
}

// A place in the text by line and column, which a replacement of whole lines leaves meaningful.
struct LinePlace {
    int line;
    int column;
};

LinePlace placeOf(const QTextDocument* doc, int position) {
    const QTextBlock block = doc->findBlock(position);
    return {block.blockNumber(), position - block.position()};
}

// The position of `place` in the text as it is now, its column clamped to the line's length;
// `clamped` tells whether it had to be.
int positionOf(const QTextDocument* doc, LinePlace place, bool& clamped) {
    QTextBlock block = doc->findBlockByNumber(place.line);
    if (!block.isValid()) {
        block = doc->lastBlock();
        clamped = true;
        return block.position() + block.length() - 1;
    }
    const int length = block.length() - 1;
    clamped = place.column > length;
    return block.position() + std::min(place.column, length);
}

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

Memo::Memo(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool Memo::shows(const QStringList& lines) const {
    const QTextDocument* doc = document();
    if (doc->blockCount() != lines.size())
        return false;
    qsizetype line = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++line) {
        if (block.text() != lines[line])
            return false;
    }
    return true;
}

void Memo::setText(const QString& text) {
    QTextDocument* doc = document();
    if (hasSpecialSeparators(text) || doc->isEmpty()) {
        setPlainText(text);
        return;
    }

    const QStringList lines = linesOf(text);
    if (shows(lines)) {
        doc->clearUndoRedoStacks();
        return;
    }
    // The replacement of a line would throw the caret to one of its ends; it goes back to its
    // line and column instead, and a selection with it where both of its ends still fit.
    const QTextCursor shown = textCursor();
    const LinePlace caret = placeOf(doc, shown.position());
    const LinePlace anchor = placeOf(doc, shown.anchor());
    const int scrolledAcross = horizontalScrollBar()->value();
    const int scrolledDown = verticalScrollBar()->value();

    // Turning undo off clears its history; the edits below are not recorded either.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    qsizetype line = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && line < lines.size(); ++line) {
        const QTextBlock next = block.next();
        if (block.text() != lines[line]) {
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.insertText(lines[line]);
        }
        block = next;
    }
    if (line < lines.size()) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n") + lines.mid(line).join(u'\n'));
    } else if (doc->blockCount() > lines.size()) {
        const QTextBlock last = doc->findBlockByNumber(int(lines.size() - 1));
        cursor.setPosition(last.position() + last.length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);

    bool caretClamped = false;
    bool anchorClamped = false;
    QTextCursor restored(doc);
    const int caretAt = positionOf(doc, caret, caretClamped);
    const int anchorAt = positionOf(doc, anchor, anchorClamped);
    if (!caretClamped && !anchorClamped)
        restored.setPosition(anchorAt);
    else
        restored.setPosition(caretAt);
    restored.setPosition(caretAt, QTextCursor::KeepAnchor);
    setTextCursor(restored);
    horizontalScrollBar()->setValue(scrolledAcross);
    verticalScrollBar()->setValue(scrolledDown);
}

void Memo::setMenuExtension(std::function<void(QMenu&)> extend) {
    m_extendMenu = std::move(extend);
}

// As QPlainTextEdit opens its menu (created per event, deleted when it closes), with the
// extension's entries at the end.
void Memo::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_extendMenu) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_extendMenu(*menu);
    menu->popup(event->globalPos());
}

} // namespace toolkit
