#pragma once

#include "picture/picture.h"

#include <QTimer>
#include <QUndoStack>
#include <Qt>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The window's undo history. A step holds the picture before and after one change, its size and
// its cells, never the raster; undoing or redoing a step writes the whole picture back through
// the writer the window gives.
//
// The steps:
// - a stroke, from the press of a painting button (left or right) while none is down to the
//   release of the last one; a press of a button the stroke already holds means its release was
//   lost, and closes the stroke before a new one opens. A painting button first seen held in a
//   move (a right stroke begun beside the canvas) opens the stroke before that move paints;
// - everything run through change(): a size change, an import, a picture command.
// A change that leaves the picture as it was is no step. What runs while a step is recorded or
// applied (the nested change events of the spin boxes) belongs to that step. Any change, undo or
// redo during a stroke first closes the part of the stroke painted so far as a step of its own.
//
// What must not happen to the picture under a stroke (another picture of a set coming up) waits
// for the stroke's end through afterStroke().
class PictureHistory {
public:
    // Steps kept; the oldest are dropped beyond it.
    static constexpr int Limit = 100;

    using Reader = std::function<picture::Picture()>;
    using Writer = std::function<void(const picture::Picture&)>;

    // What a step holds beyond the one picture shown, for a change of a whole set of pictures.
    class Snapshot {
    public:
        virtual ~Snapshot() = default;
        virtual bool sameAs(const Snapshot& other) const = 0;
        // Writes it back; the picture shown goes through the writer.
        virtual void restore() const = 0;
    };
    using Taker = std::function<std::shared_ptr<const Snapshot>()>;

    PictureHistory(Reader read, Writer write);
    ~PictureHistory();
    PictureHistory(const PictureHistory&) = delete;
    PictureHistory& operator=(const PictureHistory&) = delete;

    // Runs `apply` and records what it changed as one step. Nested in another change or in an
    // undo or redo, it only runs `apply`.
    void change(const std::function<void()>& apply);
    // The same for a change beyond the picture shown: the step holds what `take` returns before
    // and after `apply`, and a change that leaves it the same is no step.
    void changeAll(const std::function<void()>& apply, const Taker& take);
    // Whether a step is being recorded or applied: a change now belongs to it.
    bool busy() const { return m_busy; }

    // Where a picture's step was made, when the picture shown is one of several: each step keeps
    // `where()` from its making, and `goTo` brings that picture back before the step is undone
    // or redone.
    void setPlace(std::function<int()> where, std::function<void(int)> goTo);

    // Called before the handler of the same event paints.
    void strokePressed(Qt::MouseButton button);
    void strokeMoved(Qt::MouseButtons buttons);
    void strokeReleased(Qt::MouseButton button);
    // The buttons of the stroke that are no longer `down` were released where the canvas could
    // not see it (while an error box was up). Returns whether that ended the stroke.
    bool releasesLost(Qt::MouseButtons down);
    // Records the part of a stroke under way painted so far as a step; the stroke goes on.
    void closeStrokeSoFar();
    // Whether a painting button pressed for a stroke is still down.
    bool strokeUnderWay() const { return bool(m_strokeButtons); }
    // Runs `run` now when no stroke is under way; else once the stroke has ended and the event
    // that ended it has been handled (the text regenerated after a release), in the order given.
    // `run` must not throw.
    void afterStroke(std::function<void()> run);

    // Called after each new step is recorded.
    void setStepRecorded(std::function<void()> recorded);

    bool canUndo() const;
    bool canRedo() const;
    // Nothing happens when there is no step. An exception from the writer is thrown on once the
    // history has moved past the step.
    void undo();
    void redo();

    const QUndoStack& stack() const { return m_stack; }
    // The point of the history that matches the file: what was opened or last saved.
    void setClean() { m_stack.setClean(); }

private:
    class Step;
    class SnapshotStep;

    void travel(void (QUndoStack::*go)());
    void push(picture::Picture before, picture::Picture after);
    void pushed();
    void openStroke(Qt::MouseButtons buttons);
    void endStroke(Qt::MouseButtons buttons);
    void reopenStroke();
    void runWaiting();
    void write(const picture::Picture& picture, int place);
    void restore(const Snapshot& snapshot);
    void rethrowWriteError();

    Reader m_read;
    Writer m_write;
    QUndoStack m_stack;
    std::optional<picture::Picture> m_strokeBefore;
    Qt::MouseButtons m_strokeButtons;
    bool m_busy = false;
    std::exception_ptr m_writeError;
    std::function<void()> m_stepRecorded;
    std::vector<std::function<void()>> m_waiting;
    QTimer m_waitingTimer;
    std::function<int()> m_where;
    std::function<void(int)> m_goTo;
};
