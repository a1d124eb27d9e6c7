#include "ui/picturehistory.h"

#include <QUndoCommand>
#include <utility>

namespace {

// Sets a flag for one scope; the flag is never set on entry.
class Busy {
public:
    explicit Busy(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Busy() { m_flag = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& m_flag;
};

constexpr Qt::MouseButtons PaintingButtons = Qt::LeftButton | Qt::RightButton;

} // namespace

class PictureHistory::Step : public QUndoCommand {
public:
    Step(PictureHistory& history, picture::Picture before, picture::Picture after)
        : m_history(history), m_before(std::move(before)), m_after(std::move(after)) {}

    void undo() override { m_history.write(m_before); }

    // The change is already on screen when the step is pushed: QUndoStack::push() calls redo()
    // once, which must not write it again.
    void redo() override {
        if (m_pushed)
            m_history.write(m_after);
        m_pushed = true;
    }

private:
    PictureHistory& m_history;
    picture::Picture m_before;
    picture::Picture m_after;
    bool m_pushed = false;
};

PictureHistory::PictureHistory(Reader read, Writer write)
    : m_read(std::move(read)), m_write(std::move(write)) {
    m_stack.setUndoLimit(Limit);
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
    const Busy busy(m_busy);
    closeStrokeSoFar();
    picture::Picture before = m_read();
    apply();
    push(std::move(before), m_read());
    reopenStroke();
}

void PictureHistory::strokePressed(Qt::MouseButton button) {
    if (!PaintingButtons.testFlag(button) || m_busy)
        return;
    if (m_strokeButtons.testFlag(button)) {
        // The release of this button never arrived: the stroke it began is over.
        closeStrokeSoFar();
        m_strokeButtons = {};
    }
    if (!m_strokeButtons)
        m_strokeBefore = m_read();
    m_strokeButtons |= button;
}

void PictureHistory::strokeReleased(Qt::MouseButton button) {
    if (!m_strokeButtons.testFlag(button) || m_busy)
        return;
    m_strokeButtons.setFlag(button, false);
    if (m_strokeButtons)
        return;
    closeStrokeSoFar();
    m_strokeBefore.reset();
}

bool PictureHistory::canUndo() const {
    return m_stack.canUndo() || (m_strokeBefore && *m_strokeBefore != m_read());
}

bool PictureHistory::canRedo() const {
    return m_stack.canRedo();
}

void PictureHistory::undo() {
    if (m_busy)
        return;
    const Busy busy(m_busy);
    closeStrokeSoFar();
    m_stack.undo();
    reopenStroke();
    rethrowWriteError();
}

void PictureHistory::redo() {
    if (m_busy)
        return;
    const Busy busy(m_busy);
    closeStrokeSoFar();
    m_stack.redo();
    reopenStroke();
    rethrowWriteError();
}

void PictureHistory::push(picture::Picture before, picture::Picture after) {
    if (before == after)
        return;
    m_stack.push(new Step(*this, std::move(before), std::move(after)));
}

void PictureHistory::closeStrokeSoFar() {
    if (!m_strokeBefore)
        return;
    picture::Picture now = m_read();
    push(std::exchange(*m_strokeBefore, now), now);
}

// A stroke still under way goes on from the picture as it is now.
void PictureHistory::reopenStroke() {
    if (m_strokeBefore)
        m_strokeBefore = m_read();
}

// QUndoStack calls the steps; an exception must not pass through it.
void PictureHistory::write(const picture::Picture& picture) {
    try {
        m_write(picture);
    } catch (...) {
        m_writeError = std::current_exception();
    }
}

void PictureHistory::rethrowWriteError() {
    if (std::exception_ptr error = std::exchange(m_writeError, nullptr))
        std::rethrow_exception(error);
}
