/*
 * Keeps a set of equally sized pictures behind a canvas that shows one of them at a time. The
 * canvas is reached through m_read and m_write, and while a set is open it, not m_set, holds the
 * latest state of picture m_current; keepCurrent() copies that back before the canvas moves on.
 * Edits of the set run through reshape(), where the history takes a Snapshot before and after, and
 * undo or redo returns through restore(). Playing and clicks on the strip use goTo(), which makes
 * no step for the move itself. Saving sets the history's clean point, on which the title's star
 * and the question at closing depend.
 */
#include "ui/setdocument.h"

#include "picture/picture.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "ui/editorrules.h"
#include "ui/picturehistory.h"
#include "ui/setstrip.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The strip's place: under the layout's controls, across the window's width.
constexpr int StripLeft = 8;
constexpr int StripMargin = 8;

} // namespace

// The state at one end of a step. While no set is open, `set` holds just the canvas's picture and
// `current` is 0, so undoing an open() writes the single picture back by the same path.
class SetDocument::Snapshot : public PictureHistory::Snapshot {
public:
    Snapshot(SetDocument& document, bool open, int current, picture::PictureSet set)
        : document(document), open(open), current(current), set(std::move(set)) {}

    bool sameAs(const PictureHistory::Snapshot& other) const override {
        // Both snapshots of a step come from take(), so the cast holds. `current` counts as well:
        // swapping two pictures alike in cells and delay leaves the sets equal but moves the
        // index, say from 0 to 1, and that is still a step.
        const auto& that = static_cast<const Snapshot&>(other);
        return open == that.open && current == that.current && set == that.set;
    }

    void restore() const override { document.restore(*this); }

    SetDocument& document;
    bool open;
    int current;
    picture::PictureSet set;
};

SetDocument::SetDocument(toolkit::Form& form, PictureHistory& history, Reader read, Writer write)
    : QObject(form.window()), m_form(form), m_history(history), m_read(std::move(read)),
      m_write(std::move(write)), m_strip(new SetStrip(form.window())), m_player(new QTimer(this)) {
    m_strip->hide();
    m_caption = form.window()->windowTitle();
    form.window()->installEventFilter(this);
    connect(&m_history.stack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // One shot, because each frame has its own delay: step() starts the timer again for the
    // picture it has just shown.
    m_player->setSingleShot(true);
    connect(m_player, &QTimer::timeout, this, [this] { step(); });
    connect(m_strip, &SetStrip::picked, this, [this](int index) { goTo(index); });
    // Going to a step's place changes only the index and the strip, without m_write(), since the
    // step then writes its whole picture to the canvas itself. keepCurrent() has to run while
    // m_current still names the picture on the canvas, or that picture's latest edits would be
    // lost.
    m_history.setPlace([this] { return m_open ? m_current : 0; },
                       [this](int index) {
                           if (!m_open || index == m_current || index < 0 || index >= m_set.size())
                               return;
                           keepCurrent();
                           m_current = index;
                           m_strip->setCurrent(index);
                       });
}

SetDocument::~SetDocument() = default;

picture::Picture SetDocument::pictureAt(int index) const {
    if (!m_open || index == m_current)
        return m_read();
    return m_set.picture(index);
}

picture::PictureSet SetDocument::wholeSet() const {
    if (!m_open)
        return picture::PictureSet(m_read());
    picture::PictureSet all = m_set;
    picture::Picture shown = m_read();
    // Within a size change the picture shown leads: the others follow it at its end.
    if (shown.width != all.width() || shown.height != all.height())
        all.resize(shown.width, shown.height);
    all.setPicture(m_current, std::move(shown));
    return all;
}

std::optional<int> SetDocument::delayAt(int index) const {
    if (!m_open || index < 0 || index >= m_set.size())
        return std::nullopt;
    return m_set.delay(index);
}

QString SetDocument::labelOf(int index) const {
    return QString::number(index);
}

void SetDocument::open(picture::PictureSet set, const QString& file) {
    if (set.empty())
        throw std::invalid_argument("the set holds no picture");
    // Integer division rounds up to whole pages: if a page had 8 rows, 13 rows would give 20 / 8 *
    // 8 = 16, and 16 would stay 16. The limits are checked against this height, the one the window
    // would really edit.
    const int paged =
        (set.height() + picture::PageRows - 1) / picture::PageRows * picture::PageRows;
    if (set.width() < editor::MinWidth || set.width() > editor::MaxWidth ||
        paged < editor::MinHeight || paged > editor::MaxHeight)
        throw std::invalid_argument(
            "the pictures are " + std::to_string(set.width()) + " x " +
            std::to_string(set.height()) + "; Tessarin edits " + std::to_string(editor::MinWidth) +
            " to " + std::to_string(editor::MaxWidth) + " x " + std::to_string(editor::MinHeight) +
            " to " + std::to_string(editor::MaxHeight) + " in steps of " +
            std::to_string(picture::PageRows) + "; tessarin convert handles any size");
    // The cast on the first factor makes the whole product 64 bits wide, so a large set cannot
    // overflow int and slip under the limit.
    if (const long long cells = static_cast<long long>(set.size()) * set.width() * paged;
        cells > editor::MaxSetCells)
        throw std::invalid_argument("the set holds " + std::to_string(set.size()) +
                                    " pictures of " + std::to_string(set.width()) + " x " +
                                    std::to_string(paged) + "; the window edits at most " +
                                    std::to_string(editor::MaxSetCells) +
                                    " cells in all; tessarin convert handles any set");
    set.resize(set.width(), paged);
    m_player->stop();
    m_history.changeAll(
        [&] {
            m_set = std::move(set);
            m_current = 0;
            m_open = true;
            m_write(m_set.picture(0));
            showStrip();
        },
        [this] { return take(); });
    m_file = file;
    // Without a file the clean point stays where it was, so a step recorded by the opening leaves
    // the set modified and mayLeave() asks about it.
    if (!file.isEmpty())
        m_history.setClean();
    updateTitle();
}

// Records nothing itself and leaves the canvas alone. m_open turns false before showStrip(), which
// then hides the strip and gives up its band.
void SetDocument::close() {
    if (!m_open)
        return;
    m_player->stop();
    m_open = false;
    m_set = picture::PictureSet();
    m_current = 0;
    m_file.clear();
    showStrip();
    updateTitle();
}

// Reading the state changes nothing, but the snapshot needs a document it can later write to,
// hence the cast.
std::shared_ptr<const SetDocument::Snapshot> SetDocument::take() const {
    return std::make_shared<const Snapshot>(const_cast<SetDocument&>(*this), m_open, m_current,
                                            wholeSet());
}

void SetDocument::restore(const Snapshot& snapshot) {
    m_player->stop();
    m_open = snapshot.open;
    m_set = snapshot.open ? snapshot.set : picture::PictureSet();
    m_current = snapshot.current;
    m_write(snapshot.set.picture(snapshot.current));
    // After the canvas has taken the picture's size, which places the strip.
    showStrip();
    updateTitle();
}

void SetDocument::keepCurrent() {
    if (m_open)
        m_set.setPicture(m_current, m_read());
}

// With no set open this is an ordinary picture step. With a set open, a call from within a step
// already being recorded or applied just runs `apply`, and the outer step covers it; any other
// call becomes a step over the whole set.
void SetDocument::change(const std::function<void()>& apply) {
    if (!m_open || m_history.busy()) {
        if (m_open)
            apply();
        else
            m_history.change(apply);
        return;
    }
    reshape([&] {
        apply();
        // `apply` may have closed the set, which leaves no other pictures to bring to the new
        // size.
        if (!m_open)
            return;
        // A new size of the picture shown is every picture's.
        const picture::Picture shown = m_read();
        if (shown.width != m_set.width() || shown.height != m_set.height())
            m_set.resize(shown.width, shown.height);
        showStrip();
    });
}

// One step over the whole set.
void SetDocument::reshape(const std::function<void()>& apply) {
    m_history.changeAll(apply, [this] { return take(); });
}

// Overwrites the canvas, so the picture there must already be kept or be meant to go. The index is
// not checked here; the callers make sure it is in range.
void SetDocument::show(int index) {
    m_current = index;
    m_write(m_set.picture(index));
    m_strip->setCurrent(index);
}

void SetDocument::goTo(int index) {
    if (!m_open || index < 0 || index >= m_set.size() || index == m_current)
        return;
    // A stroke under way ends with the picture it painted.
    m_history.closeStrokeSoFar();
    // The stroke's step has to be recorded before the index moves, because a step remembers the
    // place where it was made.
    keepCurrent();
    show(index);
}

void SetDocument::next() {
    goTo(m_current + 1);
}

void SetDocument::previous() {
    goTo(m_current - 1);
}

void SetDocument::moveLater() {
    if (!m_open || m_current + 1 >= m_set.size())
        return;
    reshape([this] {
        keepCurrent();
        m_set.move(m_current, m_current + 1);
        show(m_current + 1);
    });
}

void SetDocument::moveEarlier() {
    if (!m_open || m_current == 0)
        return;
    reshape([this] {
        keepCurrent();
        m_set.move(m_current, m_current - 1);
        show(m_current - 1);
    });
}

void SetDocument::duplicate() {
    if (!m_open)
        return;
    reshape([this] {
        keepCurrent();
        m_set.insert(m_current + 1, m_set.picture(m_current), m_set.delay(m_current));
        // The strip must learn the new count before show() selects the copy. With three pictures
        // and the last one current, setCurrent(3) would otherwise be clamped to 2.
        refreshStrip();
        show(m_current + 1);
    });
}

void SetDocument::insertEmpty() {
    if (!m_open)
        return;
    reshape([this] {
        keepCurrent();
        m_set.insert(m_current + 1, picture::Picture(m_set.width(), m_set.height()),
                     m_set.delay(m_current));
        refreshStrip();
        show(m_current + 1);
    });
}

void SetDocument::remove() {
    if (!m_open || m_set.size() < 2)
        return;
    reshape([this] {
        // The canvas is not kept first, since its picture is the one being dropped. The same index
        // then names the successor, or the new last picture at the end: removing 2 of 0 to 2 shows
        // min(2, 1) = 1.
        m_set.remove(m_current);
        refreshStrip();
        show(std::min(m_current, m_set.size() - 1));
    });
}

void SetDocument::togglePlaying() {
    if (m_player->isActive()) {
        m_player->stop();
        return;
    }
    if (!m_open || m_set.size() < 2)
        return;
    m_player->start(delayAt(m_current).value_or(DefaultDelay));
}

bool SetDocument::isPlaying() const {
    return m_player->isActive();
}

void SetDocument::step() {
    if (!m_open)
        return;
    // Wraps round, unlike next(): with three pictures, 2 is followed by (2 + 1) % 3 = 0. An open
    // set is never empty, so the divisor is at least 1.
    goTo((m_current + 1) % m_set.size());
    m_player->start(std::max(0, delayAt(m_current).value_or(DefaultDelay)));
}

void SetDocument::showStrip() {
    if (!m_open) {
        m_strip->hide();
        m_form.setBottomBand(0);
        return;
    }
    refreshStrip();
    // The strip goes below the lowest control, the canvas however tall it has grown: what
    // reaches below the layout's area widens the band, so the strip covers nothing.
    QWidget* window = m_form.window();
    // For example, with a layout bottom of 500, a control reaching down to 530 and a strip 90
    // high, `below` is 30 + 8 = 38 and the band 38 + 90 + 8 = 136. In a window then 636 high the
    // strip starts at 538, clear of the control.
    const int layoutBottom = window->height() - m_form.bottomBand();
    int lowest = 0;
    for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() is true only for a control hidden in its own right, so controls still count
        // while the window itself has not been shown.
        if (control != m_strip && !control->isWindow() && !control->isHidden())
            lowest = std::max(lowest, control->geometry().bottom() + 1);
    }
    const int below = lowest > layoutBottom ? lowest - layoutBottom + StripMargin : 0;
    const int height = m_strip->stripHeight();
    m_form.setBottomBand(below + height + StripMargin);
    m_strip->setGeometry(StripLeft, window->height() - height - StripMargin,
                         window->width() - 2 * StripLeft, height);
    m_form.setAnchors(m_strip, toolkit::AnchorLeft | toolkit::AnchorRight | toolkit::AnchorBottom);
    m_strip->show();
}

void SetDocument::refreshStrip() {
    if (!m_open)
        return;
    // The strip gets functions, not pictures: it calls pictureAt() while painting, so the current
    // thumbnail comes from the canvas.
    m_strip->setPictures(
        m_set.size(), m_set.width(), m_set.height(), [this](int index) { return pictureAt(index); },
        [this](int index) { return labelOf(index); });
    m_strip->setCurrent(m_current);
}

bool SetDocument::isModified() const {
    return m_open && !m_history.stack().isClean();
}

void SetDocument::updateTitle() {
    QString title = m_caption;
    if (m_open) {
        const QString name =
            m_file.isEmpty() ? QStringLiteral("untitled") : QFileInfo(m_file).fileName();
        title = name + (isModified() ? QStringLiteral(" *") : QString()) +
                QStringLiteral(" \u2014 ") + m_caption;
    }
    m_form.setCaption(title);
}

bool SetDocument::save() {
    if (!m_open)
        return false;
    if (m_file.isEmpty())
        return saveAs();
    write(m_file);
    return true;
}

bool SetDocument::saveAs() {
    if (!m_open)
        return false;
    const QString path = toolkit::askForFile(
        m_form.window(),
        {QStringLiteral("Save the set"), m_file, {QStringLiteral("Array text (*.h)")}, true});
    if (path.isEmpty())
        return false;
    // A failed write throws here, before m_file changes, so the set keeps its old name. write()
    // has already refreshed the title under that name, hence the second updateTitle().
    write(path);
    m_file = path;
    updateTitle();
    return true;
}

void SetDocument::write(const QString& path) {
    const std::string text = m_text ? m_text() : std::string();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // leaves the old file intact. The clean point is set only after that.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    m_history.setClean();
    updateTitle();
}

bool SetDocument::mayLeave() {
    if (!isModified())
        return true;
    const QString name =
        m_file.isEmpty() ? QStringLiteral("the set") : QFileInfo(m_file).fileName();
    switch (toolkit::askToSave(m_form.window(), m_caption,
                               QStringLiteral("Save the changes to %1?").arg(name))) {
    case toolkit::SaveAnswer::Save:
        // Cancelling the file dialog makes save() return false, which also stops the leaving.
        return save();
    case toolkit::SaveAnswer::Discard:
        return true;
    case toolkit::SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool SetDocument::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form.window() && event->type() == QEvent::Close) {
        // Starts as false so that the window stays open if mayLeave() ends in an exception that
        // guarded() holds back.
        bool leave = false;
        toolkit::Application::guarded([&] { leave = mayLeave(); });
        if (!leave) {
            event->ignore();
            return true;
        }
    }
    return false;
}
