#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class PictureHistory;
class QLineEdit;

namespace toolkit {
class Memo;
}

// Undo and redo in the order of time across the picture's history and the typing in two text
// boxes: an undo takes back the most recent change wherever it was made, a redo replays in the
// reverse order of the undos. The picture's steps stay PictureHistory's, and the typing stays
// the boxes' own, taken back in the groups each box makes; the timeline only remembers whose
// turn it is.
//
// - The generated text box (`generated`) loses its typing whenever the picture's text replaces
//   it, so its typing can only be the latest change: once its box has nothing left to undo, its
//   turn is over.
// - The one-line box (`line`) keeps its history for good. Its typing between two other changes
//   is one run; the timeline keeps the texts the run went through, and after each of the box's
//   own undos or redos finds where in the run the box landed. So that a run never shares an
//   undo group with an older one, the box starts a new group when another change follows its
//   typing.
// - Typing in the generated text that a redo of the picture finds gone (the picture's text
//   replaced the box's history) comes back as it was, when the box shows the text it was typed
//   over.
// - Typing in the generated text that a new radix or layout replaces (replaceTyping()) is a step
//   of its own: its undo brings the typed text back, its redo the text that replaced it.
// - A change recorded anywhere drops what could be redone, as a new step does in any one history.
class EditTimeline : public QObject {
public:
    EditTimeline(PictureHistory& history, toolkit::Memo* generated, QLineEdit* line);

    void undo();
    void redo();
    // Whether an undo or a redo has an entry to take, for the text boxes' menus.
    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    // Runs `regenerate`, a rewrite of the generated text that is no step of the picture; typing
    // there that it replaces becomes an entry of its own.
    void replaceTyping(const std::function<void()>& regenerate);

private:
    enum class Source { Picture, Generated, Line, Replaced };
    enum class Direction { Back, Forth };
    struct Entry {
        Source source;
        // For Line: the texts of the run, oldest first; the box shows the last one of an entry
        // that is done and the first one of an entry that is undone. For Generated, once
        // undone: the text the typing was made over, then the typed text. For Replaced: the
        // typed text, then the text that replaced it.
        QStringList texts;
    };

    void record(Source source);
    void lineEdited(const QString& text);
    void travel(Direction direction);
    // Returns false, having done nothing, when the entry's own history has nothing left.
    bool apply(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to);
    bool applyGenerated(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to);
    bool applyReplaced(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to);
    void applyLine(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to);
    void separateLineTyping();

    PictureHistory& m_history;
    toolkit::Memo* m_generated;
    QLineEdit* m_line;
    QString m_lineText;
    std::vector<Entry> m_done;
    std::vector<Entry> m_undone;
    bool m_replaying = false;
};
