/*
 * Edits a set of pictures, or a font with one glyph per picture, on a single canvas, and opens,
 * undoes and saves it as a unit. The canvas holds the newest state of the picture at m_current, so
 * the copy in m_set may lag until keepCurrent() stores it; show() then writes another picture to
 * the canvas. Edits of the set run through reshape(), which hands the history take() for snapshots
 * that restore() can bring back. A save builds the bytes, commits the file and records a clean
 * state that isModified() compares with the window.
 */
#include "ui/setdocument.h"

#include "font/fonterror.h"
#include "picture/cells.h"
#include "picture/picture.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/memo.h"
#include "ui/editorrules.h"
#include "ui/glyphrules.h"
#include "ui/picturehistory.h"
#include "ui/setplayer.h"
#include "ui/setstrip.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

// The command that handles a set of pictures of any size.
constexpr const char* SetWriter = "tessarin convert";

class SetDocument::Snapshot : public PictureHistory::Snapshot {
public:
    Snapshot(SetDocument& document, bool open, int current, picture::PictureSet set,
             std::optional<FontPart> font, std::shared_ptr<Place> place)
        : document(document), open(open), current(current), set(std::move(set)),
          font(std::move(font)), place(std::move(place)) {}

    bool sameAs(const PictureHistory::Snapshot& other) const override {
        // The cast holds only while the history compares snapshots that take() made. The place is
        // compared as a pointer, so two openings of the same file count as different states.
        const auto& that = static_cast<const Snapshot&>(other);
        return open == that.open && current == that.current && set == that.set &&
               font == that.font && place == that.place;
    }

    void restore() const override { document.restore(*this); }

    SetDocument& document;
    bool open;
    int current;
    picture::PictureSet set;
    std::optional<FontPart> font;
    std::shared_ptr<Place> place;
};

SetDocument::SetDocument(toolkit::Form& form, PictureHistory& history,
                         const picture::Raster& canvas, Writer write, toolkit::Memo* shown)
    : QObject(form.window()), m_form(form), m_history(history), m_canvas(canvas),
      m_write(std::move(write)), m_shown(shown), m_strip(new SetStrip(form.window())),
      m_player(new SetPlayer({[this] { return delayAt(m_current); },
                              [this] {
                                  if (!m_open)
                                      return false;
                                  // Wraps from the last picture to the first: in a set of 4, index
                                  // 3 gives (3 + 1) % 4 = 0. A set of one stays put, as goTo()
                                  // ignores the current index.
                                  goTo((m_current + 1) % m_set.size());
                                  return true;
                              },
                              [this] { return m_open && m_history.strokeUnderWay(); }},
                             this)) {
    m_strip->hide();
    m_caption = form.window()->windowTitle();
    form.window()->installEventFilter(this);
    connect(&m_history.stack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    connect(m_strip, &SetStrip::picked, this, [this](int index) { goTo(index); });
    // The thumbnails follow every regeneration of the text, and the title's mark every change
    // of the text a save may write.
    connect(m_shown, &QPlainTextEdit::textChanged, m_strip, [this] {
        m_strip->viewport()->update();
        if (m_open)
            toolkit::Application::guarded([this] { updateTitle(); });
    });
    m_history.setPlace([this] { return m_open ? m_current : 0; },
                       [this](int index) {
                           if (!m_open || index == m_current || index < 0 || index >= m_set.size())
                               return;
                           // The canvas still holds the picture being left, so it is stored before
                           // m_current moves. Unlike show(), this leaves the canvas unwritten.
                           keepCurrent();
                           m_current = index;
                           m_strip->setCurrent(index);
                       });
}

SetDocument::~SetDocument() = default;

picture::Picture SetDocument::pictureAt(int index) const {
    if (!m_open || index == m_current)
        return picture::cellsOf(m_canvas);
    return m_set.picture(index);
}

picture::PictureSet SetDocument::wholeSet() const {
    if (!m_open)
        return picture::PictureSet(picture::cellsOf(m_canvas));
    // Works on a copy, so that reading in the middle of a change leaves m_set alone. With m_set at
    // 16 by 16 and the canvas at 24 by 16, every picture of the copy becomes 24 by 16 before the
    // canvas's picture goes in.
    picture::PictureSet all = m_set;
    picture::Picture shown = picture::cellsOf(m_canvas);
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

font::Document SetDocument::document() const {
    font::Document document{wholeSet(), m_open, std::nullopt};
    if (isFont()) {
        const FontSource& source = *m_font->source;
        document.font = font::DocumentFont{.glyphs = fontGlyphs(),
                                           .file = source.file,
                                           .opened = m_font->opened,
                                           .naming = source.naming,
                                           .name = source.name,
                                           .madeBy = source.madeBy,
                                           .tableCell = tableCell(),
                                           .tablePrefix = {},
                                           .lvgl = {}};
    }
    return document;
}

QString SetDocument::labelOf(int index) const {
    // Plain pictures are labelled with their index, counted from 0; so is an index beyond the
    // glyph list.
    if (!isFont() || index < 0 || index >= int(m_font->glyphs.size()))
        return QString::number(index);
    return glyphrules::labelOf(m_font->glyphs[std::size_t(index)]);
}

font::GlyphSet SetDocument::fontGlyphs() const {
    if (!isFont())
        throw std::logic_error("no font is open");
    return font::glyphSetOf(wholeSet(), m_font->glyphs, m_font->cell, m_font->lineHeight,
                            m_font->ascent);
}

const SetDocument::FontSource* SetDocument::fontSource() const {
    return isFont() ? m_font->source.get() : nullptr;
}

font::Cell SetDocument::fontCell() const {
    if (!isFont())
        return {};
    // Only the size follows the canvas; the cell's other fields stay as the font was opened.
    font::Cell cell = m_font->cell;
    const picture::Picture shown = picture::cellsOf(m_canvas);
    cell.width = shown.width;
    cell.height = shown.height;
    return cell;
}

std::optional<font::Cell> SetDocument::tableCell() const {
    if (!isFont())
        return std::nullopt;
    // m_font->cell keeps its opening size through later size changes, so passing it beside
    // fontCell() lets the rule see which dimension has changed.
    return glyphrules::tableCell(fontCell(), m_font->cell,
                                 m_font->source->file ? m_font->source->file->cell : std::nullopt);
}

const font::CellGlyph& SetDocument::glyphAt(int index) const {
    // Both accesses are checked: without a font, or with an index outside the glyphs, this throws
    // instead of reading past the end.
    return m_font.value().glyphs.at(std::size_t(index));
}

void SetDocument::openFont(font::CellFont font, std::shared_ptr<const FontSource> source,
                           const QString& file) {
    const SaveForm form = source->file ? SaveForm::FontFile : SaveForm::None;
    // Copied, as the form above is worked out, before source is moved into the part; the note is
    // shown only after open() has succeeded.
    const std::string note = source->note;
    // The glyphs as they were opened are set by open(), once the cell is known.
    FontPart part{font.cell,   std::move(font.glyphs), font.lineHeight,
                  font.ascent, std::move(source),      nullptr};
    open(std::move(font.pictures), file, form, std::move(part));
    if (!note.empty())
        toolkit::showNoteBox(m_caption,
                             file + QStringLiteral(": note: ") + QString::fromStdString(note));
}

void SetDocument::open(picture::PictureSet set, const QString& file, SaveForm form) {
    open(std::move(set), file, form, std::nullopt);
}

void SetDocument::open(picture::PictureSet set, const QString& file, SaveForm form,
                       std::optional<FontPart> font) {
    // This and the size check come before the player or the history is touched, so a refused set
    // leaves the one now open as it was.
    if (set.empty())
        throw std::invalid_argument("the set holds no picture");
    editor::checkFits(set.width(), set.height(), set.size(),
                      font ? font->source->writer : std::string(SetWriter));
    const int paged = picture::pagedHeight(set.height());
    set.resize(set.width(), paged);
    // Glyphs that cannot be told apart from their first state are written as the window's.
    if (font) {
        // Taken after the height was rounded up, so that it is built from pictures of the same
        // height as those fontGlyphs() reads later, and before the step below moves set and font
        // away.
        try {
            font->opened = std::make_shared<const font::GlyphSet>(
                font::glyphSetOf(set, font->glyphs, font->cell, font->lineHeight, font->ascent));
        } catch (const font::FontError&) {
            font->opened.reset();
        }
    }
    // Playback ends first, so that no frame change of the old set lands on the new one.
    m_player->stop();
    m_history.changeAll(
        [&] {
            m_set = std::move(set);
            m_font = std::move(font);
            m_current = 0;
            m_open = true;
            // A new Place, not a changed one: snapshots of the previous set still point to theirs.
            // Without a file the form becomes None, which makes save() ask for a name.
            m_place = std::make_shared<Place>(Place{file, file.isEmpty() ? SaveForm::None : form});
            // The members above are set first, because writing the canvas can regenerate the text,
            // and the textChanged handler then reads m_place and the set through updateTitle().
            m_write(m_set.picture(0));
            showStrip();
        },
        [this] { return take(); });
    // Only a set that came from a file matches something on disk; one without a file is not marked
    // clean.
    if (!file.isEmpty())
        setClean();
    updateTitle();
}

std::string SetDocument::writerName() const {
    return m_font ? m_font->source->writer : std::string(SetWriter);
}

// Makes no step of its own and leaves the canvas alone. Run inside change(), it becomes part of
// that step, which notices m_open gone false and skips the resizing.
void SetDocument::close() {
    if (!m_open)
        return;
    m_player->stop();
    m_open = false;
    m_set = picture::PictureSet();
    m_font.reset();
    m_current = 0;
    // Replaced and not cleared, since snapshots of the closed set share the old Place and need its
    // file when they are restored.
    m_place = std::make_shared<Place>();
    showStrip();
    updateTitle();
}

std::shared_ptr<const SetDocument::Snapshot> SetDocument::take() const {
    // The snapshot needs a document it can change in restore(), hence the const_cast. While no set
    // is open, wholeSet() gives the canvas's picture alone, so every snapshot holds at least one
    // picture.
    return std::make_shared<const Snapshot>(const_cast<SetDocument&>(*this), m_open, m_current,
                                            wholeSet(), m_open ? m_font : std::nullopt, m_place);
}

void SetDocument::restore(const Snapshot& snapshot) {
    m_player->stop();
    m_open = snapshot.open;
    // For a snapshot without a set m_set stays empty, yet the snapshot's single picture is still
    // written to the canvas below.
    m_set = snapshot.open ? snapshot.set : picture::PictureSet();
    m_font = snapshot.open ? snapshot.font : std::nullopt;
    m_current = snapshot.current;
    m_place = snapshot.place;
    m_write(snapshot.set.picture(snapshot.current));
    // After the canvas has taken the picture's size, which places the strip.
    showStrip();
    updateTitle();
}

void SetDocument::keepCurrent() {
    if (m_open)
        m_set.setPicture(m_current, picture::cellsOf(m_canvas));
}

// Three cases: with no set open the history records a plain picture step; with a set open and the
// history busy, apply joins the change already under way; otherwise the step covers the whole set.
void SetDocument::change(const std::function<void()>& apply) {
    if (!m_open || m_history.busy()) {
        if (m_open)
            apply();
        else
            m_history.change(apply);
        return;
    }
    // Kept from before apply, because a refused size is noticed only once the canvas already has
    // it.
    const picture::Picture before = picture::cellsOf(m_canvas);
    reshape([&] {
        apply();
        // apply may have closed the set, as an import of a single picture does; there is then no
        // set to resize and no strip to show.
        if (!m_open)
            return;
        // A new size of the picture shown is every picture's, within the rule of an opening;
        // refused, the picture shown goes back as it was, the sizes in their boxes with it.
        const picture::Picture shown = picture::cellsOf(m_canvas);
        if (shown.width != m_set.width() || shown.height != m_set.height()) {
            try {
                editor::checkFits(shown.width, shown.height, m_set.size(), writerName());
            } catch (const std::invalid_argument&) {
                m_write(before);
                throw;
            }
            // The copy of the current picture in m_set is resized along with the rest but may
            // still lack the change; the canvas stays the one to read.
            m_set.resize(shown.width, shown.height);
        }
        showStrip();
    });
}

// One step over the whole set.
void SetDocument::reshape(const std::function<void()>& apply) {
    m_history.changeAll(apply, [this] { return take(); });
}

// Does not store the picture being left. Callers that still want it run keepCurrent() first, or
// its latest strokes are overwritten on the canvas and lost.
void SetDocument::show(int index) {
    m_current = index;
    m_write(m_set.picture(index));
    m_strip->setCurrent(index);
}

void SetDocument::goTo(int index) {
    if (!m_open || index < 0 || index >= m_set.size() || index == m_current)
        return;
    // The picture under a stroke stays until the stroke's release (a click in the strip with
    // the right button held on the canvas).
    if (m_history.strokeUnderWay()) {
        // goTo() runs again from the start after the release, so its checks apply to the set as it
        // is then, when it may be closed or shorter.
        m_history.afterStroke(
            [this, index] { toolkit::Application::guarded([&] { goTo(index); }); });
        return;
    }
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
        // Strokes since the picture was shown are on the canvas only; without this the move would
        // carry an older copy, and show() would put that back on the canvas.
        keepCurrent();
        m_set.move(m_current, m_current + 1);
        swapGlyphs(m_current, m_current + 1);
        show(m_current + 1);
    });
}

void SetDocument::moveEarlier() {
    if (!m_open || m_current == 0)
        return;
    reshape([this] {
        keepCurrent();
        m_set.move(m_current, m_current - 1);
        swapGlyphs(m_current, m_current - 1);
        show(m_current - 1);
    });
}

void SetDocument::duplicate() {
    if (!m_open)
        return;
    // A font cannot hold a second glyph under the same code, so the user is asked for a character,
    // and the copy lands by its code instead of after the current picture.
    if (m_font) {
        insertGlyph(QStringLiteral("Duplicate the glyph"), true);
        return;
    }
    reshape([this] {
        keepCurrent();
        m_set.insert(m_current + 1, m_set.picture(m_current), m_set.delay(m_current));
        // The strip learns the new count before show() selects in it: duplicating the last of 3
        // pictures selects index 3, which the old strip does not have.
        refreshStrip();
        show(m_current + 1);
    });
}

void SetDocument::insertEmpty() {
    if (!m_open)
        return;
    if (m_font) {
        insertGlyph(QStringLiteral("Insert a glyph"), false);
        return;
    }
    reshape([this] {
        keepCurrent();
        // The empty picture takes the set's size, as all pictures share one, and the delay of the
        // current picture.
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
        // No keepCurrent() here, since the picture on the canvas is the one going away.
        m_set.remove(m_current);
        // Glyph i describes picture i, so both lists lose the same index.
        if (m_font)
            m_font->glyphs.erase(m_font->glyphs.begin() + m_current);
        refreshStrip();
        // The picture after the removed one moves up into its index. Removing the last of 3 leaves
        // m_current at 2 and a size of 2, so min(2, 1) shows index 1.
        show(std::min(m_current, m_set.size() - 1));
    });
}

// Run after m_set.move(), so that what belongs to a drawing follows it while the codes keep their
// order. If the code for A has advance 6 and the one for B has 4, moving A's drawing later leaves
// A with B's drawing and 4, and B with A's drawing and 6.
void SetDocument::swapGlyphs(int one, int other) {
    if (!m_font)
        return;
    font::CellGlyph& a = m_font->glyphs.at(std::size_t(one));
    font::CellGlyph& b = m_font->glyphs.at(std::size_t(other));
    std::swap(a.advance, b.advance);
    std::swap(a.original, b.original);
}

std::optional<font::CellGlyph> SetDocument::askGlyph(const QString& caption) const {
    // Checked before the dialog, so that a font that takes no new glyphs is refused without asking
    // for a character first.
    glyphrules::checkTakesGlyphs(*m_font->source);
    const std::optional<char32_t> character = glyphrules::askCharacter(m_form.window(), caption);
    if (!character)
        return std::nullopt;
    return glyphrules::newGlyph(*character, *m_font->source, m_font->glyphs);
}

void SetDocument::insertGlyph(const QString& caption, bool copyCurrent) {
    // Asked outside reshape(), so that a cancelled dialog or a refused character makes no step.
    std::optional<font::CellGlyph> glyph = askGlyph(caption);
    if (!glyph)
        return;
    reshape([&] {
        keepCurrent();
        // Read before the insertion, which can shift the current glyph to another index; the same
        // goes for the copy of its picture below.
        glyph->advance = m_font->glyphs[std::size_t(m_current)].advance;
        picture::Picture drawn = copyCurrent ? m_set.picture(m_current)
                                             : picture::Picture(m_set.width(), m_set.height());
        // One index serves both lists, which keeps picture and glyph paired and the glyphs in the
        // order placeOf() goes by.
        const int at = glyphrules::placeOf(m_font->glyphs, glyph->code);
        m_set.insert(at, std::move(drawn));
        m_font->glyphs.insert(m_font->glyphs.begin() + at, std::move(*glyph));
        refreshStrip();
        show(at);
    });
}

void SetDocument::changeAdvance(int delta) {
    if (!isFont())
        return;
    const int advance = m_font->glyphs[std::size_t(m_current)].advance;
    // Narrower stops at 0; an advance the font had below 0 only widens.
    const int next = std::max(std::min(advance, 0), advance + delta);
    if (next == advance)
        return;
    reshape([&] {
        keepCurrent();
        m_font->glyphs[std::size_t(m_current)].advance = next;
        // The canvas's lines and the text follow the one way every change takes.
        m_write(m_set.picture(m_current));
    });
}

void SetDocument::togglePlaying() {
    if (m_player->isPlaying()) {
        m_player->stop();
        return;
    }
    // A single picture has nothing to follow it, so playing needs at least two.
    if (m_open && m_set.size() >= 2)
        m_player->start();
}

bool SetDocument::isPlaying() const {
    return m_player->isPlaying();
}

void SetDocument::showStrip() {
    if (!m_open) {
        m_strip->leave(m_form);
        return;
    }
    // The strip gets its pictures before it is placed in the form.
    refreshStrip();
    m_strip->placeIn(m_form);
}

void SetDocument::refreshStrip() {
    if (!m_open)
        return;
    // The strip is given functions and not copies, so a thumbnail drawn later asks pictureAt()
    // again and shows the canvas's current strokes.
    m_strip->setPictures(
        m_set.size(), m_set.width(), m_set.height(), [this](int index) { return pictureAt(index); },
        [this](int index) { return labelOf(index); });
    m_strip->setCurrent(m_current);
}

SetDocument::Written SetDocument::written() const {
    return {m_shown->toPlainText(), m_textForm.layout, m_textForm.radix};
}

void SetDocument::setClean() {
    // Both halves are recorded together: the history's clean point covers the pictures, and
    // m_clean covers what the history does not tell, such as the layout and radix.
    m_history.setClean();
    m_clean = written();
}

bool SetDocument::isModified() const {
    if (!m_open)
        return false;
    // Any step away from the saved point counts, whatever the form; the checks below matter only
    // when the history is back at that point.
    if (!m_history.stack().isClean())
        return true;
    const Written now = written();
    // The radix affects a font written as a header; a BDF file is left out, so switching the radix
    // does not mark it as changed.
    const bool fontHeader =
        m_font && m_font->source->file && m_font->source->file->form != font::FontForm::Bdf;
    switch (m_place->form) {
    case SaveForm::Text:
        // The shown text is itself the file here, so comparing it settles the matter, with typing
        // included.
        return now.shown != m_clean.shown;
    case SaveForm::Raw:
        if (now.layout != m_clean.layout)
            return true;
        break;
    case SaveForm::FontFile:
        if (fontHeader && now.radix != m_clean.radix)
            return true;
        break;
    case SaveForm::None:
    case SaveForm::Bdf:
    case SaveForm::Sheet:
        break;
    }
    // For the other forms the shown text may differ just because it was regenerated in another
    // layout or radix, so a difference counts only when there is typing in it.
    return typed() && now.shown != m_clean.shown;
}

bool SetDocument::typed() const {
    // Takes an undo step in the text box as the sign of typing, which relies on generated text
    // being put there without leaving one.
    return m_shown->document()->isUndoAvailable();
}

void SetDocument::updateTitle() {
    QString title = m_caption;
    if (m_open) {
        const QString name = m_place->file.isEmpty() ? QStringLiteral("untitled")
                                                     : QFileInfo(m_place->file).fileName();
        title = name + (isModified() ? QStringLiteral(" *") : QString()) +
                QStringLiteral(" \u2014 ") + m_caption;
    }
    m_form.setCaption(title);
}

bool SetDocument::save() {
    if (!m_open)
        return false;
    if (m_place->file.isEmpty() || m_place->form == SaveForm::None)
        return saveAs();
    // A failure leaves by exception, so false from save() means that the user cancelled or that no
    // set is open.
    write(m_place->file, m_place->form);
    return true;
}

bool SetDocument::saveAs() {
    if (!m_open)
        return false;
    const QString path = toolkit::askForFile(
        m_form.window(), {QStringLiteral("Save the set"), saveStart(m_place->file, m_place->form),
                          saveFilters(isFont()), true});
    if (path.isEmpty())
        return false;
    const SaveForm form = saveFormOfName(path, m_place->file, fontSource());
    // write() throws before the place is changed, so a failed save keeps the old file and form.
    // The assignment then goes through the shared pointer, which lets the snapshots of this
    // opening see the new name.
    write(path, form);
    *m_place = Place{path, form};
    // write() has already refreshed the title, but with the old name and form still in m_place.
    updateTitle();
    return true;
}

void SetDocument::write(const QString& path, SaveForm form) {
    const std::string name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
    QByteArray content;
    // What the form cannot hold is refused before anything is written. An array's text is what
    // `out` shows, typing and all.
    try {
        // Only a plain set's text comes from the text box. A font is built from its glyphs in
        // every form, so typing never reaches its file.
        content = form == SaveForm::Text && !isFont()
                      ? textFile(m_shown->toPlainText())
                      : documentBytes(document(), form, m_textForm,
                                      QFileInfo(path).suffix().toLower().toLatin1());
    } catch (const std::exception& error) {
        throw std::runtime_error(name + ": " + error.what());
    }
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an error on the
    // way leaves an existing file with its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error(name + ": cannot write: " + file.errorString().toStdString());
    // Reached only after the commit, so a failed write leaves the set marked as modified.
    setClean();
    updateTitle();
    // Only an array's own text is what `out` shows, typing and all.
    if ((form != SaveForm::Text || isFont()) && typed())
        toolkit::showNoteBox(m_caption,
                             QString::fromStdString(name) + QStringLiteral(" holds the ") +
                                 (isFont() ? QStringLiteral("font") : QStringLiteral("pictures")) +
                                 QStringLiteral(": the text typed into out is not saved."));
}

bool SetDocument::mayLeave() {
    if (!isModified())
        return true;
    const QString name =
        m_place->file.isEmpty() ? QStringLiteral("the set") : QFileInfo(m_place->file).fileName();
    switch (toolkit::askToSave(m_form.window(), m_caption,
                               QStringLiteral("Save the changes to %1?").arg(name))) {
    case toolkit::SaveAnswer::Save:
        // Cancelling the file dialog that save() may open returns false, which keeps the set open
        // just as Cancel does here.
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
        // Starts as false so that an exception from a failed save, caught by guarded(), also keeps
        // the window open and the changes with it.
        bool leave = false;
        toolkit::Application::guarded([&] { leave = mayLeave(); });
        if (!leave) {
            // Ignoring the event refuses the close, and returning true keeps it from the window's
            // own handler, which could accept it again.
            event->ignore();
            return true;
        }
    }
    return false;
}
