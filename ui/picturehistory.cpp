/*
 * Keeps whole copies of the picture from before and after a change as steps on a QUndoStack.
 * Recording reads the state, runs the change, reads again and pushes a step if the two differ;
 * travel() moves the stack, whose steps call back into write() or restore(). Those recorders and
 * travel() share m_busy, which stays set while one of them works so that changes they set off are
 * not recorded again. An open stroke is m_strokeButtons together with m_strokeBefore; changes and
 * travel close it first and reopen it afterwards.
 */
#include "ui/picturehistory.h"

#include <QScopedValueRollback>
#include <QUndoCommand>
#include <utility>

namespace {

constexpr Qt::MouseButtons PaintingButtons = Qt::LeftButton | Qt::RightButton;

} // namespace

class PictureHistory::Step : public QUndoCommand {
public:
    // The place is taken when the step is made, right after the change; without a `where` it is 0,
    // and write() uses it only if there is a `goTo`.
    Step(PictureHistory& history, picture::Picture before, picture::Picture after)
        : m_history(history), m_before(std::move(before)), m_after(std::move(after)),
          m_place(history.m_where ? history.m_where() : 0) {}

    void undo() override { m_history.write(m_before, m_place); }

    // The change is already on screen when the step is pushed: QUndoStack::push() calls redo()
    // once, which must not write it again.
    void redo() override {
        if (m_pushed)
            m_history.write(m_after, m_place);
        m_pushed = true;
    }

private:
    PictureHistory& m_history;
    picture::Picture m_before;
    picture::Picture m_after;
    int m_place;
    bool m_pushed = false;
};

class PictureHistory::SnapshotStep : public QUndoCommand {
public:
    SnapshotStep(PictureHistory& history, std::shared_ptr<const Snapshot> before,
                 std::shared_ptr<const Snapshot> after)
        : m_history(history), m_before(std::move(before)), m_after(std::move(after)) {}

    void undo() override { m_history.restore(*m_before); }

    void redo() override {
        if (m_pushed)
            m_history.restore(*m_after);
        m_pushed = true;
    }

private:
    PictureHistory& m_history;
    std::shared_ptr<const Snapshot> m_before;
    std::shared_ptr<const Snapshot> m_after;
    bool m_pushed = false;
};

PictureHistory::PictureHistory(Reader read, Writer write)
    : m_read(std::move(read)), m_write(std::move(write)) {
    // QUndoStack accepts a limit only while it is empty, so this comes before any push.
    m_stack.setUndoLimit(Limit);
    m_waitingTimer.setSingleShot(true);
    m_waitingTimer.setInterval(0);
    // The stack serves as the context object because this class is no QObject.
    QObject::connect(&m_waitingTimer, &QTimer::timeout, &m_stack, [this] { runWaiting(); });
}

PictureHistory::~PictureHistory() {
    // The steps refer to this object; drop them while it is whole.
    m_stack.clear();
}

void PictureHistory::change(const std::function<void()>& apply) {
    if (m_busy) {
        apply();
        return;
    }
    // The rollback clears the flag even when `apply` throws; left set, it would stop all later
    // recording.
    const QScopedValueRollback busy(m_busy, true);
    // Without this, the stroke's own step would later span `apply` as well.
    closeStrokeSoFar();
    picture::Picture before = m_read();
    apply();
    push(std::move(before), m_read());
    reopenStroke();
}

void PictureHistory::changeAll(const std::function<void()>& apply, const Taker& take) {
    if (m_busy) {
        apply();
        return;
    }
    const QScopedValueRollback busy(m_busy, true);
    closeStrokeSoFar();
    std::shared_ptr<const Snapshot> before = take();
    apply();
    std::shared_ptr<const Snapshot> after = take();
    if (!before->sameAs(*after)) {
        m_stack.push(new SnapshotStep(*this, std::move(before), std::move(after)));
        pushed();
    }
    reopenStroke();
}

void PictureHistory::setPlace(std::function<int()> where, std::function<void(int)> goTo) {
    m_where = std::move(where);
    m_goTo = std::move(goTo);
}

void PictureHistory::strokePressed(Qt::MouseButton button) {
    if (!PaintingButtons.testFlag(button) || m_busy)
        return;
    if (m_strokeButtons.testFlag(button)) {
        // The release of this button never arrived: the stroke it began is over.
        closeStrokeSoFar();
        m_strokeBefore.reset();
        m_strokeButtons = {};
    }
    openStroke(button);
}

void PictureHistory::strokeMoved(Qt::MouseButtons buttons) {
    if (m_busy)
        return;
    // Ending comes before opening: if Left is held and the move reports only Right, Left's stroke
    // becomes a step and Right starts a new one from the picture at that moment.
    endStroke(m_strokeButtons & ~buttons);
    openStroke(buttons & PaintingButtons & ~m_strokeButtons);
}

void PictureHistory::strokeReleased(Qt::MouseButton button) {
    if (!m_busy)
        endStroke(m_strokeButtons & button);
}

bool PictureHistory::releasesLost(Qt::MouseButtons down) {
    if (m_busy || !(m_strokeButtons & ~down))
        return false;
    endStroke(m_strokeButtons & ~down);
    return !m_strokeButtons;
}

void PictureHistory::openStroke(Qt::MouseButtons buttons) {
    if (!buttons)
        return;
    // A second button joining the stroke keeps the first one's starting picture, so both end up in
    // one step.
    if (!m_strokeButtons)
        m_strokeBefore = m_read();
    m_strokeButtons |= buttons;
}

void PictureHistory::endStroke(Qt::MouseButtons buttons) {
    if (!buttons)
        return;
    m_strokeButtons &= ~buttons;
    if (m_strokeButtons)
        return;
    closeStrokeSoFar();
    m_strokeBefore.reset();
    // After the handler of the release.
    if (!m_waiting.empty())
        m_waitingTimer.start();
}

void PictureHistory::afterStroke(std::function<void()> run) {
    if (!strokeUnderWay()) {
        run();
        return;
    }
    m_waiting.push_back(std::move(run));
}

// A stroke begun again meanwhile (a press right after the release) keeps the rest waiting.
void PictureHistory::runWaiting() {
    while (!m_waiting.empty() && !strokeUnderWay()) {
        // Taken out of the list before it runs, since `run` may call afterStroke() and so change
        // the vector.
        const std::function<void()> run = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        run();
    }
}

void PictureHistory::setStepRecorded(std::function<void()> recorded) {
    m_stepRecorded = std::move(recorded);
}

bool PictureHistory::canUndo() const {
    // Paint of an open stroke counts even with an empty stack, because undo() first turns it into
    // a step.
    return m_stack.canUndo() || (m_strokeBefore && *m_strokeBefore != m_read());
}

bool PictureHistory::canRedo() const {
    return m_stack.canRedo();
}

void PictureHistory::undo() {
    travel(&QUndoStack::undo);
}

void PictureHistory::redo() {
    travel(&QUndoStack::redo);
}

void PictureHistory::travel(void (QUndoStack::*go)()) {
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    // Undo during a stroke thus takes back only what was painted since the last close. For redo, a
    // step pushed here discards the undone steps, leaving nothing to redo.
    closeStrokeSoFar();
    (m_stack.*go)();
    reopenStroke();
    rethrowWriteError();
}

void PictureHistory::push(picture::Picture before, picture::Picture after) {
    // Pushing an equal pair would also throw away the steps that can still be redone.
    if (before == after)
        return;
    m_stack.push(new Step(*this, std::move(before), std::move(after)));
    pushed();
}

void PictureHistory::pushed() {
    if (m_stepRecorded)
        m_stepRecorded();
}

void PictureHistory::closeStrokeSoFar() {
    if (!m_strokeBefore)
        return;
    picture::Picture now = m_read();
    // The stroke's start moves up to the present. A stroke from A, at B when a change makes it C,
    // and released at D gives the steps A to B, B to C and C to D.
    push(std::exchange(*m_strokeBefore, now), now);
}

// A stroke still under way goes on from the picture as it is now.
void PictureHistory::reopenStroke() {
    if (m_strokeBefore)
        m_strokeBefore = m_read();
}

// QUndoStack calls the steps; an exception must not pass through it.
void PictureHistory::write(const picture::Picture& picture, int place) {
    try {
        // The place comes first, because the writer acts on the picture shown.
        if (m_goTo)
            m_goTo(place);
        m_write(picture);
    } catch (...) {
        m_writeError = std::current_exception();
    }
}

void PictureHistory::restore(const Snapshot& snapshot) {
    try {
        snapshot.restore();
    } catch (...) {
        m_writeError = std::current_exception();
    }
}

void PictureHistory::rethrowWriteError() {
    // Emptied as it is taken, so the next undo or redo does not throw the same error again.
    if (std::exception_ptr error = std::exchange(m_writeError, nullptr))
        std::rethrow_exception(error);
}
