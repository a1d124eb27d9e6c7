#pragma once

#include "picture/picture.h"
#include "picture/pictureset.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PictureHistory;
class QMenu;
class QTimer;
class SetStrip;

namespace toolkit {
class Form;
}

// The set of pictures open in the window: the pictures of one size and their delays, which of
// them the canvas shows, and the strip of thumbnails under the window's controls.
//
// The canvas holds the current picture, so the set's own copy of it is brought up to date
// whenever the set is read as a whole. Every change of the set is one step of the window's
// history (PictureHistory), in the same time line as strokes and typing; moving between the
// pictures is none, but undoing a stroke brings its picture back first. While no set is open
// the window is the single-picture editor it always was: no strip, and every change goes to the
// history as a picture step.
class SetDocument : public QObject {
public:
    using Reader = std::function<picture::Picture()>;
    using Writer = std::function<void(const picture::Picture&)>;

    // The delay of a frame that has none, when the set is played.
    static constexpr int DefaultDelay = 100;

    SetDocument(toolkit::Form& form, PictureHistory& history, Reader read, Writer write);
    ~SetDocument() override;
    SetDocument(const SetDocument&) = delete;
    SetDocument& operator=(const SetDocument&) = delete;

    bool isOpen() const { return m_open; }
    int count() const { return m_open ? m_set.size() : 1; }
    int current() const { return m_current; }
    // The picture at `index`, the current one as the canvas shows it.
    picture::Picture pictureAt(int index) const;
    // The whole set, the current picture as the canvas shows it; a set of that one picture
    // while none is open.
    picture::PictureSet wholeSet() const;
    // A frame's delay in milliseconds, where it has one.
    std::optional<int> delayAt(int index) const;

    // Opens `set` (at least one picture, of a size the window takes) as the window's set, the
    // first picture current, as one step; `file` is where it came from, empty for none. A height
    // that is no whole number of pages is rounded up, clear below. Throws std::invalid_argument,
    // naming the size, before anything changes otherwise.
    void open(picture::PictureSet set, const QString& file = {});
    // Leaves the set with its current picture alone in the window, as part of the change under
    // way (an import of a single picture).
    void close();

    // Runs `apply`, a change made through the window's controls or to the picture shown, as one
    // step. With a set open the step holds the whole set, and a new size of the picture shown is
    // given to every picture, kept at the top left.
    void change(const std::function<void()>& apply);

    // The actions on the set; without a set they do nothing.
    void goTo(int index);
    void next();
    void previous();
    void moveLater();
    void moveEarlier();
    void duplicate();
    void insertEmpty();
    // A set keeps at least one picture.
    void remove();
    // Shows the pictures one after the other on the canvas at their delays; again stops.
    void togglePlaying();
    bool isPlaying() const;

    // The file the set came from or was last saved to, and whether the set has changed since.
    QString fileName() const { return m_file; }
    bool isModified() const;
    // The text the set is saved as, in the window's code page: what `out` shows for it.
    void setTextSource(std::function<std::string()> text) { m_text = std::move(text); }
    // Writes the set to its file, whole or not at all, or asks for a name when it has none.
    // Returns false when the user cancelled; throws, having written nothing, when the file cannot
    // be written.
    bool save();
    // Asks for a name, then saves there.
    bool saveAs();
    // Called before the set is left (the window closed, another file opened): with unsaved
    // changes it asks Save, Discard or Cancel. Returns whether to go on.
    bool mayLeave();

    SetStrip& strip() const { return *m_strip; }
    // The label of a picture in the strip.
    QString labelOf(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Snapshot;

    void updateTitle();
    void write(const QString& path);

    std::shared_ptr<const Snapshot> take() const;
    void restore(const Snapshot& snapshot);
    // Takes the canvas's picture into the set.
    void keepCurrent();
    void show(int index);
    void reshape(const std::function<void()>& apply);
    void showStrip();
    void refreshStrip();
    void step();

    toolkit::Form& m_form;
    PictureHistory& m_history;
    Reader m_read;
    Writer m_write;
    SetStrip* m_strip;
    QTimer* m_player;
    bool m_open = false;
    int m_current = 0;
    // While open: every picture; the current one is brought up to date by keepCurrent().
    picture::PictureSet m_set;
    QString m_file;
    QString m_caption;
    std::function<std::string()> m_text;
};
