#include "ui/edittimeline.h"

#include "toolkit/memo.h"
#include "ui/picturehistory.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

EditTimeline::EditTimeline(PictureHistory& history, toolkit::Memo* generated, QLineEdit* line)
    : m_history(history), m_generated(generated), m_line(line), m_lineText(line->text()) {
    m_history.setStepRecorded([this] { record(Source::Picture); });
    // One signal per undo group: typing that the document merges into its last group adds none.
    connect(m_generated->document(), &QTextDocument::undoCommandAdded, this,
            [this] { record(Source::Generated); });
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_replaying)
            lineEdited(text);
    });
    connect(m_line, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_lineText = text; });
}

void EditTimeline::undo() {
    travel(Direction::Back);
}

void EditTimeline::redo() {
    travel(Direction::Forth);
}

void EditTimeline::record(Source source) {
    if (m_replaying)
        return;
    m_undone.clear();
    // Each step of the picture is an entry; the generated text's typing is one, as its box
    // only ever holds the latest.
    if (source == Source::Generated && !m_done.empty() && m_done.back().source == Source::Generated)
        return;
    if (!m_done.empty() && m_done.back().source == Source::Line)
        separateLineTyping();
    m_done.push_back({source, {}});
}

void EditTimeline::lineEdited(const QString& text) {
    // m_lineText still holds the text before this edit: textChanged comes after textEdited.
    const QString before = std::exchange(m_lineText, text);
    m_undone.clear();
    if (!m_done.empty() && m_done.back().source == Source::Line &&
        m_done.back().texts.last() == before) {
        m_done.back().texts.append(text);
        return;
    }
    if (!m_done.empty() && m_done.back().source != Source::Line)
        record(Source::Line);
    else
        m_done.push_back({Source::Line, {}});
    m_done.back().texts = {before, text};
}

void EditTimeline::travel(Direction direction) {
    // A stroke under way is the latest change: its part so far becomes a step of its own first.
    m_history.closeStrokeSoFar();
    const QScopedValueRollback replaying(m_replaying, true);
    std::vector<Entry>& from = direction == Direction::Back ? m_done : m_undone;
    std::vector<Entry>& to = direction == Direction::Back ? m_undone : m_done;
    // An entry whose history was cleared under it (a box's text written by the program, steps
    // beyond the picture's limit) is dropped, and the turn goes to the one before it.
    while (!from.empty() && !apply(direction, from, to))
        from.pop_back();
}

bool EditTimeline::apply(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to) {
    const bool back = direction == Direction::Back;
    Entry& entry = from.back();
    switch (entry.source) {
    case Source::Picture: {
        if (back ? !m_history.stack().canUndo() : !m_history.stack().canRedo())
            return false;
        to.push_back(std::move(entry));
        from.pop_back();
        if (back)
            m_history.undo();
        else
            m_history.redo();
        return true;
    }
    case Source::Generated:
        return applyGenerated(direction, from, to);
    case Source::Replaced:
        return applyReplaced(direction, from, to);
    case Source::Line:
        if (back ? !m_line->isUndoAvailable() : !m_line->isRedoAvailable())
            return false;
        applyLine(direction, from, to);
        return true;
    }
    return false;
}

// One of the box's own groups. The undone side keeps one entry for the groups undone in a row,
// with the text they were typed over and the typed text: a redo of the picture in between
// rewrites the box and clears its history, and then the typed text is put back whole, as one
// group of the box, when the box shows the text it was typed over.
bool EditTimeline::applyGenerated(Direction direction, std::vector<Entry>& from,
                                  std::vector<Entry>& to) {
    QTextDocument* document = m_generated->document();
    if (direction == Direction::Back) {
        if (!document->isUndoAvailable())
            return false;
        const QString typed = m_generated->toPlainText();
        m_generated->undo();
        if (!document->isUndoAvailable())
            from.pop_back();
        if (to.empty() || to.back().source != Source::Generated)
            to.push_back({Source::Generated, {QString(), typed}});
        to.back().texts.first() = m_generated->toPlainText();
        return true;
    }
    Entry& entry = from.back();
    if (document->isRedoAvailable()) {
        m_generated->redo();
        if (entry.texts.size() == 2)
            entry.texts.first() = m_generated->toPlainText();
    } else {
        if (entry.texts.size() != 2 || m_generated->toPlainText() != entry.texts.first())
            return false;
        QTextCursor cursor(document);
        cursor.select(QTextCursor::Document);
        cursor.insertText(entry.texts.last());
    }
    if (!document->isRedoAvailable()) {
        from.pop_back();
        if (to.empty() || to.back().source != Source::Generated)
            to.push_back({Source::Generated, {}});
    }
    return true;
}

// The typed text and the text that replaced it trade places, while the box shows the other one.
bool EditTimeline::applyReplaced(Direction direction, std::vector<Entry>& from,
                                 std::vector<Entry>& to) {
    const bool back = direction == Direction::Back;
    const QStringList& texts = from.back().texts;
    if (m_generated->toPlainText() != (back ? texts.last() : texts.first()))
        return false;
    m_generated->setText(back ? texts.first() : texts.last());
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

void EditTimeline::replaceTyping(const std::function<void()>& regenerate) {
    const bool typed = !m_done.empty() && m_done.back().source == Source::Generated &&
                       m_generated->document()->isUndoAvailable();
    const QString before = m_generated->toPlainText();
    regenerate();
    const QString after = m_generated->toPlainText();
    if (!typed || after == before)
        return;
    m_undone.clear();
    m_done.back() = {Source::Replaced, {before, after}};
}

// The box takes back or replays one of its groups; where it landed in the run splits the run
// between the two sides. Within a group the text only grows or only shrinks, so the landing
// text is found at the nearest index of the run that has it.
void EditTimeline::applyLine(Direction direction, std::vector<Entry>& from,
                             std::vector<Entry>& to) {
    const bool back = direction == Direction::Back;
    if (back)
        m_line->undo();
    else
        m_line->redo();
    const QString landed = m_line->text();
    QStringList& texts = from.back().texts;
    const qsizetype last = texts.size() - 1;
    // The split index: for an undo the nearest earlier text, for a redo the nearest later one;
    // not found, the whole run is taken.
    qsizetype split = back ? 0 : last;
    if (back) {
        for (qsizetype i = last - 1; i > 0; --i) {
            if (texts[i] == landed) {
                split = i;
                break;
            }
        }
    } else {
        for (qsizetype i = 1; i < last; ++i) {
            if (texts[i] == landed) {
                split = i;
                break;
            }
        }
    }
    // The part that moves over, in time order, and the part that stays.
    QStringList moved = back ? texts.mid(split) : texts.mid(0, split + 1);
    if (back)
        texts = texts.mid(0, split + 1);
    else
        texts = texts.mid(split);
    if (texts.size() < 2)
        from.pop_back();

    // A run split by an earlier undo or redo joins its other part again.
    if (!to.empty() && to.back().source == Source::Line) {
        QStringList& other = to.back().texts;
        if (back && other.first() == moved.last()) {
            other = moved.mid(0, moved.size() - 1) + other;
            return;
        }
        if (!back && other.last() == moved.first()) {
            other += moved.mid(1);
            return;
        }
    }
    to.push_back({Source::Line, std::move(moved)});
}

// The line box starts a new undo group when its cursor moves, and otherwise merges typing into
// its last group; a move away and back keeps the next run's typing apart from this one.
void EditTimeline::separateLineTyping() {
    const QString text = m_line->text();
    if (text.isEmpty())
        return;
    const int cursor = m_line->cursorPosition();
    const int selectionStart = m_line->selectionStart();
    const int selectionLength = int(m_line->selectedText().size());
    m_line->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    if (selectionLength == 0)
        m_line->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        m_line->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        m_line->setSelection(selectionStart, selectionLength);
}
