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

// A picture at another size, its cells kept at the top left, new cells clear.
picture::Picture resized(const picture::Picture& from, int width, int height) {
    picture::Picture to(width, height);
    for (int row = 0; row < std::min(height, from.height); ++row) {
        for (int column = 0; column < std::min(width, from.width); ++column)
            to.set(column, row, from.at(column, row));
    }
    return to;
}

bool fitsTheWindow(const picture::Picture& picture) {
    return picture.width >= editor::MinWidth && picture.width <= editor::MaxWidth &&
           picture.height >= editor::MinHeight && picture.height <= editor::MaxHeight &&
           picture.height % picture::PageRows == 0 &&
           picture.cells.size() == std::size_t(picture.width) * std::size_t(picture.height);
}

} // namespace

class SetDocument::Snapshot : public PictureHistory::Snapshot {
public:
    Snapshot(SetDocument& document, bool open, int current, std::vector<picture::Picture> pictures,
             std::vector<std::optional<int>> delays)
        : document(document), open(open), current(current), pictures(std::move(pictures)),
          delays(std::move(delays)) {}

    bool sameAs(const PictureHistory::Snapshot& other) const override {
        const auto& that = static_cast<const Snapshot&>(other);
        return open == that.open && current == that.current && pictures == that.pictures &&
               delays == that.delays;
    }

    void restore() const override { document.restore(*this); }

    SetDocument& document;
    bool open;
    int current;
    std::vector<picture::Picture> pictures;
    std::vector<std::optional<int>> delays;
};

SetDocument::SetDocument(toolkit::Form& form, PictureHistory& history, Reader read, Writer write)
    : QObject(form.window()), m_form(form), m_history(history), m_read(std::move(read)),
      m_write(std::move(write)), m_strip(new SetStrip(form.window())), m_player(new QTimer(this)) {
    m_strip->hide();
    m_caption = form.window()->windowTitle();
    form.window()->installEventFilter(this);
    connect(&m_history.stack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    m_player->setSingleShot(true);
    connect(m_player, &QTimer::timeout, this, [this] { step(); });
    connect(m_strip, &SetStrip::picked, this, [this](int index) { goTo(index); });
    m_history.setPlace([this] { return m_open ? m_current : 0; },
                       [this](int index) {
                           if (!m_open || index == m_current || index < 0 ||
                               index >= int(m_pictures.size()))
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
    return m_pictures.at(std::size_t(index));
}

std::vector<picture::Picture> SetDocument::pictures() const {
    if (!m_open)
        return {m_read()};
    std::vector<picture::Picture> all = m_pictures;
    all[std::size_t(m_current)] = m_read();
    return all;
}

std::optional<int> SetDocument::delayAt(int index) const {
    if (!m_open || index < 0 || std::size_t(index) >= m_delays.size())
        return std::nullopt;
    return m_delays[std::size_t(index)];
}

QString SetDocument::labelOf(int index) const {
    return QString::number(index);
}

void SetDocument::open(std::vector<picture::Picture> pictures,
                       std::vector<std::optional<int>> delays, const QString& file) {
    if (pictures.empty())
        throw std::invalid_argument("the set holds no picture");
    const picture::Picture& first = pictures.front();
    for (const picture::Picture& picture : pictures) {
        if (picture.width != first.width || picture.height != first.height ||
            !fitsTheWindow(picture))
            throw std::invalid_argument(
                "the pictures are " + std::to_string(picture.width) + " x " +
                std::to_string(picture.height) + "; Tessarin edits " +
                std::to_string(editor::MinWidth) + " to " + std::to_string(editor::MaxWidth) +
                " x " + std::to_string(editor::MinHeight) + " to " +
                std::to_string(editor::MaxHeight) + " in steps of " +
                std::to_string(picture::PageRows) + "; tessarin convert handles any size");
    }
    delays.resize(pictures.size());
    m_player->stop();
    m_history.changeAll(
        [&] {
            m_pictures = std::move(pictures);
            m_delays = std::move(delays);
            m_current = 0;
            m_open = true;
            m_write(m_pictures.front());
            showStrip();
        },
        [this] { return take(); });
    m_file = file;
    if (!file.isEmpty())
        m_history.setClean();
    updateTitle();
}

void SetDocument::close() {
    if (!m_open)
        return;
    m_player->stop();
    m_open = false;
    m_pictures.clear();
    m_delays.clear();
    m_current = 0;
    m_file.clear();
    showStrip();
    updateTitle();
}

std::shared_ptr<const SetDocument::Snapshot> SetDocument::take() const {
    return std::make_shared<const Snapshot>(const_cast<SetDocument&>(*this), m_open, m_current,
                                            pictures(),
                                            m_open ? m_delays : std::vector<std::optional<int>>{});
}

void SetDocument::restore(const Snapshot& snapshot) {
    m_player->stop();
    m_open = snapshot.open;
    m_pictures = snapshot.open ? snapshot.pictures : std::vector<picture::Picture>{};
    m_delays = snapshot.delays;
    m_current = snapshot.current;
    showStrip();
    m_write(snapshot.pictures.at(std::size_t(snapshot.current)));
    refreshStrip();
    updateTitle();
}

void SetDocument::keepCurrent() {
    if (m_open)
        m_pictures[std::size_t(m_current)] = m_read();
}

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
        // A new size of the picture shown is every picture's.
        const picture::Picture shown = m_read();
        for (picture::Picture& picture : m_pictures) {
            if (picture.width != shown.width || picture.height != shown.height)
                picture = resized(picture, shown.width, shown.height);
        }
        showStrip();
    });
}

// One step over the whole set.
void SetDocument::reshape(const std::function<void()>& apply) {
    m_history.changeAll(apply, [this] { return take(); });
}

void SetDocument::show(int index) {
    m_current = index;
    m_write(m_pictures[std::size_t(index)]);
    m_strip->setCurrent(index);
}

void SetDocument::goTo(int index) {
    if (!m_open || index < 0 || index >= int(m_pictures.size()) || index == m_current)
        return;
    // A stroke under way ends with the picture it painted.
    m_history.closeStrokeSoFar();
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
    if (!m_open || m_current + 1 >= int(m_pictures.size()))
        return;
    reshape([this] {
        keepCurrent();
        const auto at = std::size_t(m_current);
        std::swap(m_pictures[at], m_pictures[at + 1]);
        std::swap(m_delays[at], m_delays[at + 1]);
        show(m_current + 1);
    });
}

void SetDocument::moveEarlier() {
    if (!m_open || m_current == 0)
        return;
    reshape([this] {
        keepCurrent();
        const auto at = std::size_t(m_current);
        std::swap(m_pictures[at], m_pictures[at - 1]);
        std::swap(m_delays[at], m_delays[at - 1]);
        show(m_current - 1);
    });
}

void SetDocument::duplicate() {
    if (!m_open)
        return;
    reshape([this] {
        keepCurrent();
        const auto at = std::size_t(m_current);
        m_pictures.insert(m_pictures.begin() + std::ptrdiff_t(at) + 1, m_pictures[at]);
        m_delays.insert(m_delays.begin() + std::ptrdiff_t(at) + 1, m_delays[at]);
        refreshStrip();
        show(m_current + 1);
    });
}

void SetDocument::insertEmpty() {
    if (!m_open)
        return;
    reshape([this] {
        keepCurrent();
        const auto at = std::size_t(m_current);
        const picture::Picture& shown = m_pictures[at];
        m_pictures.insert(m_pictures.begin() + std::ptrdiff_t(at) + 1,
                          picture::Picture(shown.width, shown.height));
        m_delays.insert(m_delays.begin() + std::ptrdiff_t(at) + 1, m_delays[at]);
        refreshStrip();
        show(m_current + 1);
    });
}

void SetDocument::remove() {
    if (!m_open || m_pictures.size() < 2)
        return;
    reshape([this] {
        const auto at = std::size_t(m_current);
        m_pictures.erase(m_pictures.begin() + std::ptrdiff_t(at));
        m_delays.erase(m_delays.begin() + std::ptrdiff_t(at));
        refreshStrip();
        show(std::min(m_current, int(m_pictures.size()) - 1));
    });
}

void SetDocument::togglePlaying() {
    if (m_player->isActive()) {
        m_player->stop();
        return;
    }
    if (!m_open || m_pictures.size() < 2)
        return;
    m_player->start(delayAt(m_current).value_or(DefaultDelay));
}

bool SetDocument::isPlaying() const {
    return m_player->isActive();
}

void SetDocument::step() {
    if (!m_open)
        return;
    goTo((m_current + 1) % int(m_pictures.size()));
    m_player->start(std::max(0, delayAt(m_current).value_or(DefaultDelay)));
}

void SetDocument::showStrip() {
    if (!m_open) {
        m_strip->hide();
        m_form.setBottomBand(0);
        return;
    }
    refreshStrip();
    const int height = m_strip->stripHeight();
    m_form.setBottomBand(height + StripMargin);
    QWidget* window = m_form.window();
    m_strip->setGeometry(StripLeft, window->height() - height - StripMargin,
                         window->width() - 2 * StripLeft, height);
    m_form.setAnchors(m_strip, toolkit::AnchorLeft | toolkit::AnchorRight | toolkit::AnchorBottom);
    m_strip->show();
}

void SetDocument::refreshStrip() {
    if (!m_open)
        return;
    const picture::Picture& first = m_pictures.front();
    m_strip->setPictures(
        int(m_pictures.size()), first.width, first.height,
        [this](int index) { return pictureAt(index); },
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
    write(path);
    m_file = path;
    updateTitle();
    return true;
}

void SetDocument::write(const QString& path) {
    const std::string text = m_text ? m_text() : std::string();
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
        bool leave = false;
        toolkit::Application::guarded([&] { leave = mayLeave(); });
        if (!leave) {
            event->ignore();
            return true;
        }
    }
    return false;
}
