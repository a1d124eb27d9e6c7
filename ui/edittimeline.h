#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class PictureHistory;
class QLineEdit;
class QPlainTextEdit;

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
// - A change recorded anywhere drops what could be redone, as a new step does in any one history.
class EditTimeline : public QObject {
public:
    EditTimeline(PictureHistory& history, QPlainTextEdit* generated, QLineEdit* line);

    void undo();
    void redo();

private:
    enum class Source { Picture, Generated, Line };
    enum class Direction { Back, Forth };
    struct Entry {
        Source source;
        // For Line: the texts of the run, oldest first; the box shows the last one of an entry
        // that is done and the first one of an entry that is undone.
        QStringList texts;
    };

    void record(Source source);
    void lineEdited(const QString& text);
    void travel(Direction direction);
    // Returns false, having done nothing, when the entry's own history has nothing left.
    bool apply(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to);
    void applyLine(Direction direction, std::vector<Entry>& from, std::vector<Entry>& to);
    void separateLineTyping();

    PictureHistory& m_history;
    QPlainTextEdit* m_generated;
    QLineEdit* m_line;
    QString m_lineText;
    std::vector<Entry> m_done;
    std::vector<Entry> m_undone;
    bool m_replaying = false;
};
