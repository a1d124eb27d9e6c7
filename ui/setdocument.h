#pragma once

#include "font/fontfile.h"
#include "font/glyphcells.h"
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/raster.h"
#include "ui/documentfile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PictureHistory;
class QMenu;
class SetPlayer;
class SetStrip;

namespace toolkit {
class Form;
class Memo;
} // namespace toolkit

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
    // Where a font came from, and how the set is written to its file (ui/documentfile.h).
    using FontSource = ::FontSource;
    using SaveForm = ::SaveForm;

    using Writer = std::function<void(const picture::Picture&)>;

    // The set reads the picture shown from the canvas's pixels (`canvas`), writes it through the
    // window's one way (`write`), and saves an array text as `shown` (the window's `out`) shows
    // it, typing and all.
    SetDocument(toolkit::Form& form, PictureHistory& history, const picture::Raster& canvas,
                Writer write, toolkit::Memo* shown);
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
    // The document as documentBytes() writes it: the whole set, or the picture shown while none
    // is open, and the font open, if any.
    font::Document document() const;

    // Opens `set` (at least one picture, of a size the window takes) as the window's set, the
    // first picture current, as one step; `file` is where it came from, empty for none. A height
    // that is no whole number of pages is rounded up, clear below. Throws std::invalid_argument,
    // naming the size (editor::checkFits()), before anything changes otherwise.
    void open(picture::PictureSet set, const QString& file = {}, SaveForm form = SaveForm::Text);
    // Opens a font as the window's set, one picture a glyph in the font's cell, as open() does,
    // then shows the source's note, if any, as the command line gives it.
    void openFont(font::CellFont font, std::shared_ptr<const FontSource> source,
                  const QString& file);
    bool isFont() const { return m_open && m_font.has_value(); }
    // The glyphs of the font open, the current one as the canvas shows it, at their codes.
    font::GlyphSet fontGlyphs() const;
    const FontSource* fontSource() const;
    // The pen's column and the baseline's row in the cells, and a glyph's code, character and
    // advance; only while a font is open.
    font::Cell fontCell() const;
    const font::CellGlyph& glyphAt(int index) const;
    // The cell a glyph table of the font is written in at the least: in each dimension the
    // window's once it has changed, else the one of the table the font came from (none for
    // another form, where the glyphs' own cell is written while neither has changed).
    std::optional<font::Cell> tableCell() const;
    // A wider (delta > 0) or narrower advance of the current glyph, as one step; narrower stops at
    // 0, and leaves an advance the font had below 0 as it is.
    void changeAdvance(int delta);
    // Leaves the set with its current picture alone in the window, as part of the change under
    // way (an import of a single picture).
    void close();

    // Runs `apply`, a change made through the window's controls or to the picture shown, as one
    // step. With a set open the step holds the whole set, and a new size of the picture shown is
    // given to every picture, kept at the top left; a size that editor::checkFits() refuses throws
    // its std::invalid_argument with the picture shown and the sizes as they were, and no step.
    void change(const std::function<void()>& apply);

    // The actions on the set; without a set they do nothing. The picture under a stroke stays:
    // a move to another waits for the stroke's release.
    void goTo(int index);
    void next();
    void previous();
    void moveLater();
    void moveEarlier();
    void duplicate();
    void insertEmpty();
    // A set keeps at least one picture.
    void remove();
    // Shows the pictures one after the other on the canvas at their delays (SetPlayer); again
    // stops. A stroke holds its picture on the canvas until its release.
    void togglePlaying();
    bool isPlaying() const;

    // The file the set came from or was last saved to, and whether what a save writes has
    // changed since: the pictures, or what the form takes from the window (the text shown for a
    // text, the layout of raw bytes, the radix of a GFX or table header), or text typed in `out`.
    QString fileName() const { return m_place->file; }
    bool isModified() const;
    // The form `out` shows the document in, which a save takes its layout and radix from: the
    // window gives it before each regeneration. A set saved in any form but its text, or a font,
    // leaves text typed into `out` out, and the save says so.
    void setTextForm(font::TextForm form) { m_textForm = std::move(form); }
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
    // Where the set is saved. The steps of one opening share it, so that a step undone or redone
    // back to another opening brings that one's file back, and a name saved under holds for
    // every step of its own.
    struct Place {
        QString file;
        SaveForm form = SaveForm::None;
    };

    struct FontPart {
        font::Cell cell;
        std::vector<font::CellGlyph> glyphs;
        int lineHeight = 0;
        int ascent = 0;
        std::shared_ptr<const FontSource> source;
        // The glyphs as they were opened, to tell a font written back as it came.
        std::shared_ptr<const font::GlyphSet> opened;
        friend bool operator==(const FontPart&, const FontPart&) = default;
    };

    // What a save takes from the window besides the pictures, at the point of the history that
    // matches the file.
    struct Written {
        QString shown;
        picture::Layout layout = picture::Layout::Pages;
        picture::Radix radix = picture::Hex;
    };
    Written written() const;
    // The history's point and what a save takes from the window now match the file.
    void setClean();
    // The command named when the window refuses the set's size.
    std::string writerName() const;
    void updateTitle();
    // Whether `out` holds typing over the text generated.
    bool typed() const;
    void write(const QString& path, SaveForm form);
    // A new glyph's character and code, asked; none when cancelled. Throws for a character the
    // font cannot hold or holds already.
    std::optional<font::CellGlyph> askGlyph(const QString& caption) const;
    void insertGlyph(const QString& caption, bool copyCurrent);
    // In a font the codes stay in their places and the glyphs move between them.
    void swapGlyphs(int one, int other);
    void open(picture::PictureSet set, const QString& file, SaveForm form,
              std::optional<FontPart> font);

    std::shared_ptr<const Snapshot> take() const;
    void restore(const Snapshot& snapshot);
    // Takes the canvas's picture into the set.
    void keepCurrent();
    void show(int index);
    void reshape(const std::function<void()>& apply);
    void showStrip();
    void refreshStrip();

    toolkit::Form& m_form;
    PictureHistory& m_history;
    const picture::Raster& m_canvas;
    Writer m_write;
    toolkit::Memo* m_shown;
    SetStrip* m_strip;
    SetPlayer* m_player;
    bool m_open = false;
    int m_current = 0;
    // While open: every picture; the current one is brought up to date by keepCurrent().
    picture::PictureSet m_set;
    std::optional<FontPart> m_font;
    std::shared_ptr<Place> m_place = std::make_shared<Place>();
    QString m_caption;
    Written m_clean;
    font::TextForm m_textForm;
};
