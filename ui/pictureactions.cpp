/*
 * Runs the window's commands from one table and brings pictures, sets and fonts in from files,
 * drops and the clipboard. Keys and menu entries lead to trigger(), which runs the table's entry
 * guarded, and with a set open only once a stroke has ended. A picture command reads a copy
 * through m_read, changes it and hands it to m_write inside SetDocument::change(). The set and the
 * timeline share one PictureHistory; the timeline joins its steps with the typing in the two text
 * boxes. Mouse events on the canvas have to reach the stroke methods before the window paints.
 */
#include "ui/pictureactions.h"

#include "exchange/clipboard.h"
#include "exchange/content.h"
#include "exchange/image.h"
#include "exchange/source.h"
#include "picture/cells.h"
#include "picture/commands.h"
#include "picture/picture.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/memo.h"
#include "ui/editorrules.h"
#include "ui/edittimeline.h"
#include "ui/picturedrop.h"
#include "ui/picturehistory.h"
#include "ui/setdocument.h"
#include "ui/setplayer.h"
#include "ui/setstrip.h"
#include "ui/shortcutrouter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace {

using toolkit::Application;

// The buttons afterErrorBox() looks for: in the window's handlers the left one paints black and
// the right one white, so a middle button held down counts for nothing.
constexpr Qt::MouseButtons PaintingButtons = Qt::LeftButton | Qt::RightButton;

// The offsets are template arguments, so that each direction is a plain function the table can
// name without a lambda: shiftBy<-1, 0> is one column to the left, shiftBy<0, 1> one row down.
template <int Columns, int Rows> void shiftBy(PictureActions& actions) {
    actions.transform([](picture::Picture& p) { picture::shift(p, Columns, Rows); });
}

// Opens a one-line box's standard context menu itself, so that its entries can be changed.
class LineMenu : public QObject {
public:
    // The box is the parent and so the owner, which is why the code creating a LineMenu keeps no
    // pointer to it.
    LineMenu(QLineEdit* box, std::function<void(QMenu&)> extend)
        : QObject(box), m_box(box), m_extend(std::move(extend)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box || event->type() != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        // As QLineEdit opens its own: created per event, deleted when it closes.
        QMenu* menu = m_box->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Qt names the entries of a multi-line box's menu, not yet those of a one-line box,
        // whose editable menu opens with Undo and Redo.
        const QList<QAction*> entries = menu->actions();
        if (!m_box->isReadOnly() && entries.size() >= 2 && entries[0]->objectName().isEmpty() &&
            entries[1]->objectName().isEmpty()) {
            // routeUndoEntries() finds the two entries by these names, here as in the multi-line
            // box's menu. They are told by position only while both are unnamed, so a name Qt has
            // given is not overwritten.
            entries[0]->setObjectName(QStringLiteral("edit-undo"));
            entries[1]->setObjectName(QStringLiteral("edit-redo"));
        }
        m_extend(*menu);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Ends the event here; passed on, it would make the box open its own unchanged menu as
        // well.
        return true;
    }

private:
    QLineEdit* m_box;
    std::function<void(QMenu&)> m_extend;
};

const char* const ShiftDescription =
    "shift the picture one cell; what leaves at one edge comes back at the other";

// The actions on a set, in the order of the strip's context menu.
constexpr std::array<std::string_view, 8> SetActions = {
    "NextPicture", "PreviousPicture", "MoveLater",     "MoveEarlier",
    "Duplicate",   "InsertPicture",   "RemovePicture", "Play"};
// And those a font adds.
constexpr std::array<std::string_view, 2> FontActions = {"WiderAdvance", "NarrowerAdvance"};

// The strip's menu names an action by its table name with spaces before inner capitals.
QString menuText(std::string_view name) {
    // "MoveLater" becomes "Move later": the L, 76 in ASCII, turns into 76 - 65 + 97 = 108, an l,
    // with a space before it. The first letter keeps its capital.
    QString text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && c >= 'A' && c <= 'Z') {
            text += QLatin1Char(' ');
            text += QLatin1Char(char(c - 'A' + 'a'));
        } else {
            text += QLatin1Char(c);
        }
    }
    return text;
}

} // namespace

const std::vector<PictureActions::Action>& PictureActions::table() {
    // Built at the first call and constant from then on, so a reference to an entry stays valid;
    // the connections made in createShortcuts(), addSetActionsTo() and routeUndoEntries() keep
    // such references. The names are keys too: one changed here has to change in SetActions,
    // FontActions or the lookups of "Undo" and "Redo" as well.
    static const std::vector<Action> actions{
        {"Paste",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
         "the clipboard as the new picture: an image, else an array text, else a file (an image "
         "or a text file) named by the clipboard",
         [](PictureActions& a) { a.paste(); }},
        {"Undo",
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         "undo the most recent change: typing in `out` or `function`, a stroke, a size change, "
         "an import or a picture command (up to " +
             std::to_string(PictureHistory::Limit) + " picture steps)",
         [](PictureActions& a) { a.undo(); }},
        {"Redo",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         "redo, in the reverse order of the undos",
         [](PictureActions& a) { a.redo(); }},
        {"Invert",
         {QKeySequence(Qt::CTRL | Qt::Key_I)},
         "invert every cell",
         [](PictureActions& a) { a.transform(picture::invert); }},
        {"FlipLeftRight",
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H)},
         "flip left to right",
         [](PictureActions& a) { a.transform(picture::flipLeftRight); }},
        {"FlipTopBottom",
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)},
         "flip top to bottom",
         [](PictureActions& a) { a.transform(picture::flipTopBottom); }},
        {"ShiftLeft", {QKeySequence(Qt::ALT | Qt::Key_Left)}, ShiftDescription, shiftBy<-1, 0>},
        {"ShiftRight", {QKeySequence(Qt::ALT | Qt::Key_Right)}, ShiftDescription, shiftBy<1, 0>},
        {"ShiftUp", {QKeySequence(Qt::ALT | Qt::Key_Up)}, ShiftDescription, shiftBy<0, -1>},
        {"ShiftDown", {QKeySequence(Qt::ALT | Qt::Key_Down)}, ShiftDescription, shiftBy<0, 1>},
        {"Clear",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)},
         "clear to white",
         [](PictureActions& a) { a.transform(picture::clear); }},
        {"Copy",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         "copy the picture as an image, one pixel per cell, black on white (not an undo step)",
         [](PictureActions& a) { a.copy(); }},
        {"Open",
         {QKeySequence(Qt::CTRL | Qt::Key_O)},
         "open a file: an image or an array text, a set of pictures (an animation, a "
         "three-dimensional array text) or a font (BDF, PCF, a GFX or table header, TrueType or "
         "OpenType); asks first when a set has unsaved changes",
         [](PictureActions& a) { a.open(); }},
        {"Save",
         {QKeySequence(Qt::CTRL | Qt::Key_S)},
         "with a set open: save it to the file it came from in that file's form, a font as "
         "the BDF, GFX or table header it was, an array text as `out` shows it (asks for a name "
         "when it has none or came from a form Tessarin does not write)",
         [](PictureActions& a) { a.set().save(); }},
        {"SaveAs",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         "with a set open: save it under a new name: .h (the text `out` shows), .bdf (a "
         "font), .png or .bmp (a sprite sheet) or .bin (the bytes in the layout)",
         [](PictureActions& a) { a.set().saveAs(); }},
        {"NextPicture",
         {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         "with a set open: the next picture (not an undo step)",
         [](PictureActions& a) { a.set().next(); }},
        {"PreviousPicture",
         {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         "with a set open: the previous picture (not an undo step)",
         [](PictureActions& a) { a.set().previous(); }},
        {"MoveLater",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)},
         "with a set open: move the current picture one place later (in a font the glyph "
         "takes the next character's place)",
         [](PictureActions& a) { a.set().moveLater(); }},
        {"MoveEarlier",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp)},
         "with a set open: move the current picture one place earlier (in a font the glyph "
         "takes the previous character's place)",
         [](PictureActions& a) { a.set().moveEarlier(); }},
        {"Duplicate",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
         "with a set open: a copy of the current picture after it (in a font, a glyph for a "
         "character asked)",
         [](PictureActions& a) { a.set().duplicate(); }},
        {"InsertPicture",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
         "with a set open: an empty picture after the current one (in a font, a glyph for a "
         "character asked)",
         [](PictureActions& a) { a.set().insertEmpty(); }},
        {"RemovePicture",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace)},
         "with a set open: remove the current picture (a set keeps at least one)",
         [](PictureActions& a) { a.set().remove(); }},
        {"Play",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
         "with a set open: play the pictures on the canvas at their delays (" +
             std::to_string(SetPlayer::DefaultDelay) +
             " ms where a picture has none), or stop (not an undo step)",
         [](PictureActions& a) { a.set().togglePlaying(); }},
        {"WiderAdvance",
         {QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
         "with a font open: the glyph's advance one pixel wider or narrower",
         [](PictureActions& a) { a.set().changeAdvance(1); }},
        {"NarrowerAdvance",
         {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
         "with a font open: the glyph's advance one pixel wider or narrower",
         [](PictureActions& a) { a.set().changeAdvance(-1); }},
    };
    return actions;
}

// Later members are built from earlier ones: m_history from m_read and m_write, then m_timeline
// and m_set from *m_history. C++ initialises members in the order the class declares them, so the
// declarations have to keep this order. The parameters `read` and `write` have been moved from by
// then, hence the members in their place.
PictureActions::PictureActions(const Controls& controls, Reader read, Writer write)
    : QObject(controls.window), m_read(std::move(read)), m_cells(controls.cells),
      m_write(std::move(write)), m_generated(controls.generated), m_layout(new LayoutChoice(this)),
      m_fontFormat(new FontFormatChoice(this)),
      m_history(std::make_unique<PictureHistory>(m_read, m_write)),
      m_timeline(std::make_unique<EditTimeline>(*m_history, controls.generated, controls.prefix)),
      m_set(new SetDocument(*controls.form, *m_history, controls.cells, m_write,
                            controls.generated)) {
    createShortcuts(controls);
    m_set->strip().setMenuFiller([this](QMenu& menu) { addSetActionsTo(menu); });
    // Whether a font is open is asked when a menu is filled, not when the extension is set, so the
    // font formats come and go with the font.
    m_generated->setMenuExtension([this](QMenu& menu) {
        routeUndoEntries(menu);
        m_layout->addMenuTo(menu);
        if (m_set->isFont())
            m_fontFormat->addMenuTo(menu);
    });
    new LineMenu(controls.prefix, [this](QMenu& menu) { routeUndoEntries(menu); });
    // A failed drop arrives as an exception pointer and is thrown again inside guarded(), so that
    // it is handled as a failing command is.
    new PictureDrop(
        controls.canvas, [this](const QMimeData& data) { import(data); },
        [](std::exception_ptr error) {
            Application::guarded([&] { std::rethrow_exception(error); });
        });
}

// Defined here, where PictureHistory and EditTimeline are complete types, as deleting them through
// their smart pointers requires.
PictureActions::~PictureActions() = default;

void PictureActions::createShortcuts(const Controls& controls) {
    // Collected from the table, at present Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, so that a key added
    // there to Undo or Redo is also taken from the text and number boxes.
    QList<QKeySequence> undoKeys;
    for (const Action& action : table()) {
        auto* shortcut = new QAction(controls.window);
        shortcut->setShortcuts(action.keys);
        shortcut->setShortcutContext(Qt::WindowShortcut);
        controls.window->addAction(shortcut);
        connect(shortcut, &QAction::triggered, this, [this, &action] { trigger(action); });
        if (std::string_view(action.name) == "Undo" || std::string_view(action.name) == "Redo")
            undoKeys += action.keys;
    }

    // The text boxes' own undo and redo keys come here, where time decides whose change is
    // taken back; a spin box's too. Arrow keys keep their meaning where a control reads them
    // under any modifier: Up and Down step a spin box, and all four move a choice.
    m_router = new ShortcutRouter(this);
    for (QWidget* box :
         {static_cast<QWidget*>(controls.generated), static_cast<QWidget*>(controls.prefix)})
        m_router->take(box, undoKeys);
    for (QWidget* box : controls.numberBoxes) {
        m_router->take(box, undoKeys);
        m_router->keep(box, {Qt::Key_Up, Qt::Key_Down});
    }
    for (QWidget* button : controls.choiceButtons)
        m_router->keep(button, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right});
}

// Baseline and pen belong to the font's cell, the advance to the current glyph, so generateArray()
// asks for the guides anew each time it rebuilds the text. A line that would fall outside the cell
// is left out.
QList<toolkit::ImageControl::Guide> PictureActions::fontGuides() const {
    if (!m_set->isFont())
        return {};
    const QColor baseline(0, 120, 215);
    const QColor advance(215, 60, 0);
    const font::Cell cell = m_set->fontCell();
    const int glyph = m_set->current();
    QList<toolkit::ImageControl::Guide> guides;
    // Turns a count of cells into canvas pixels. In a cell 16 high, a baseline of 12 draws its
    // line at place(13), just under row 12; a baseline of 15 would give place(16), one past the
    // last pixel row, and is drawn at place(16) - 1.
    const auto place = [](int cells) { return cells * picture::CellSize; };
    // Under the base row; the last pixel row of the canvas when that row is the last.
    if (cell.baseline >= 0 && cell.baseline < cell.height)
        guides.append(
            {Qt::Horizontal, std::min(place(cell.baseline + 1), place(cell.height) - 1), baseline});
    // A pen at 0 or at the full width would only trace the canvas's edge and gets no line; a pen
    // of 2 in a cell 10 wide gets one at the left of the third column.
    if (cell.pen > 0 && cell.pen < cell.width)
        guides.append({Qt::Vertical, place(cell.pen), baseline});
    // A pen of 2 and an advance of 8 end at 10. In a cell 10 wide that is just past the canvas, so
    // the line moves back to the last pixel column; an end of 11 draws nothing.
    const int end = cell.pen + m_set->glyphAt(glyph).advance;
    if (end >= 0 && end <= cell.width)
        guides.append({Qt::Vertical, std::min(place(end), place(cell.width) - 1), advance});
    return guides;
}

void PictureActions::addSetActionsTo(QMenu& menu) {
    const auto add = [&](std::string_view name) {
        // The result is used without a test for the end, so each name in SetActions and
        // FontActions has to match an action in table() letter for letter.
        const auto found = std::find_if(table().begin(), table().end(),
                                        [&](const Action& action) { return name == action.name; });
        QAction* entry = menu.addAction(menuText(name));
        entry->setShortcuts(found->keys);
        // The reference is bound to the table's entry and not to `found`, a local that is gone by
        // the time the entry is chosen.
        connect(entry, &QAction::triggered, this, [this, &action = *found] { trigger(action); });
    };
    for (const std::string_view name : SetActions)
        add(name);
    if (!m_set->isFont())
        return;
    menu.addSeparator();
    for (const std::string_view name : FontActions)
        add(name);
}

// The standard Undo and Redo entries of a text box's menu would undo that box alone.
void PictureActions::routeUndoEntries(QMenu& menu) {
    for (QAction* entry : menu.actions()) {
        const bool undo = entry->objectName() == QLatin1String("edit-undo");
        if (!undo && entry->objectName() != QLatin1String("edit-redo"))
            continue;
        const std::string_view name = undo ? "Undo" : "Redo";
        const auto action = std::find_if(table().begin(), table().end(),
                                         [&](const Action& a) { return a.name == name; });
        // Cuts the entry off from its own box first. With that connection left in place, one click
        // would undo in the box and again through the timeline.
        disconnect(entry, &QAction::triggered, nullptr, nullptr);
        // The box may have nothing to undo while the picture has, so the timeline decides. The
        // state is that of the moment the menu is filled.
        entry->setEnabled(undo ? m_timeline->canUndo() : m_timeline->canRedo());
        connect(entry, &QAction::triggered, this, [this, &action = *action] { trigger(action); });
    }
}

void PictureActions::trigger(const Action& action) {
    // A stroke belongs to the picture where it began: with a set open, whose actions would bring
    // another picture up under it, a key waits for the stroke's release.
    if (m_set->isOpen() && m_history->strokeUnderWay()) {
        // The action comes back through trigger(), so both conditions are tested again after the
        // wait. With no set open it runs at once, even in the middle of a stroke.
        m_history->afterStroke([this, &action] { trigger(action); });
        return;
    }
    if (!Application::guarded([&] { action.run(*this); }))
        afterErrorBox();
}

// An error box takes the mouse while it is up: the release of a stroke under way may have
// happened there, unseen by the canvas. Then the stroke is over, and the text follows it.
void PictureActions::afterErrorBox() {
    // A release the canvas missed shows in its button being up now, so the buttons still held are
    // what the history needs. Writing the picture over itself changes no cell, but makes the
    // window's setPicture() regenerate the text.
    if (m_history->releasesLost(QGuiApplication::mouseButtons() & PaintingButtons))
        Application::guarded([this] { m_write(m_read()); });
}

void PictureActions::strokePressed(Qt::MouseButton button) {
    m_history->strokePressed(button);
}

void PictureActions::strokeMoved(Qt::MouseButtons buttons) {
    m_history->strokeMoved(buttons);
}

void PictureActions::strokeReleased(Qt::MouseButton button) {
    m_history->strokeReleased(button);
}

void PictureActions::strokeReleasedOutside(Qt::MouseButton button) {
    m_history->strokeReleased(button);
    // The window answers releasedOutside with this method alone and not with pictMouseUp(), which
    // regenerates the text after a stroke. For the right button the text is therefore brought up
    // to date here, after the history has heard of the release.
    if (button == Qt::RightButton)
        m_write(m_read());
}

// Can be entered again while `apply` runs: m_write ends in the window's setPicture(), which writes
// the spin boxes, and their change handlers call this method.
void PictureActions::change(const std::function<void()>& apply) {
    m_set->change(apply);
}

// For a rewrite of `out` that leaves the picture alone, as after another radix, layout or font
// format. It goes to the timeline and not to the set, because text typed in the box is what gets
// lost, not cells.
void PictureActions::replaceTyping(const std::function<void()>& regenerate) {
    m_timeline->replaceTyping(regenerate);
}

void PictureActions::transform(const std::function<void(picture::Picture&)>& command) {
    m_set->change([&] {
        // The command works on a copy, so one that throws leaves the canvas as it was, and the
        // text is regenerated once for the whole command rather than per cell.
        picture::Picture next = m_read();
        command(next);
        m_write(next);
    });
}

// Brings an imported picture to a height of whole pages, without which setPicture() would refuse
// it. The width is kept, so the rows read stay in place and new ones follow: a 10 x 13 picture
// paged to 16 rows fills the first 130 of 160 cells, and the last 30 stay as the constructor made
// them. The copy has no bounds check, so pagedHeight() must not return less than the height given.
picture::Picture PictureActions::paged(const picture::Picture& read) {
    picture::Picture paged(read.width, picture::pagedHeight(read.height));
    std::copy(read.cells.begin(), read.cells.end(), paged.cells.begin());
    return paged;
}

void PictureActions::take(const exchange::ImportedImage& imported) {
    const picture::Picture next = paged(imported.picture);
    m_set->change([&] { m_write(next); });
}

DocumentRules PictureActions::documentRules() const {
    // The raster is measured in canvas pixels, so dividing by CellSize gives the picture's width
    // in cells.
    return {m_cells.width() / picture::CellSize, m_layout->value(),
            renderingQuestion(m_generated->window())};
}

void PictureActions::import(const QMimeData& data) {
    const QByteArray name = exchange::fileNamedBy(data);
    // Data that names no file is itself the picture, and goes into the current one without a
    // question about unsaved changes.
    if (name.isEmpty()) {
        take(exchange::pictureFromMime(data, editor::readRules(m_read().width, m_layout->value())));
        return;
    }
    // A file named by the data (a drop, a pasted file name) that holds a set opens as the set;
    // a single picture replaces the current one.
    OpenedDocument content = readDocument(name, documentRules());
    if (content.cancelled)
        return;
    if (content.set || content.font) {
        // Asked only now, after reading, since a single picture leaves an open set open and needs
        // no question. open() and openPath() ask before they read, because there even a single
        // picture closes the set.
        if (m_set->mayLeave())
            openContent(std::move(content), name);
        return;
    }
    m_set->change([&] { m_write(content.single); });
}

// Puts up what a file held: a font, else a set, else a single picture. The callers have already
// asked mayLeave() and dropped a cancelled reading, so nothing here asks again.
void PictureActions::openContent(OpenedDocument content, const QByteArray& name) {
    const QString file = QFile::decodeName(name);
    // A font or a set the window cannot hold is refused by its size, naming the file.
    try {
        if (content.font) {
            m_set->openFont(std::move(*content.font), content.fontSource, file);
            return;
        }
        if (content.set) {
            // The layout first, so that the set opens as its file: `out` shows the file's text.
            const picture::Layout before = m_layout->value();
            if (content.layout)
                m_layout->setValue(*content.layout);
            try {
                m_set->open(std::move(*content.set), file, content.saveForm);
            } catch (...) {
                // A set that is refused must not leave its file's layout behind. The bare throw
                // keeps the exception's type, so that an invalid_argument still reaches the
                // handler below and gets the file's name.
                m_layout->setValue(before);
                throw;
            }
            return;
        }
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(exchange::shownName(name) + ": " + error.what());
    }
    // Unlike import(), which puts a single picture into whatever is open, opening a file ends the
    // set first. Both steps run inside one change().
    m_set->change([&] {
        m_set->close();
        m_write(content.single);
    });
}

// File names travel as the bytes the file system uses. The overload for QByteArray takes them
// directly, so a name that does not survive the conversion to QString and back can still be
// opened.
void PictureActions::openPath(const QString& path) {
    openPath(QFile::encodeName(path));
}

void PictureActions::openPath(const QByteArray& name) {
    if (m_set->mayLeave())
        load(name);
}

// Expects the question about unsaved changes to be settled. The folder is noted before the file is
// read, so the next Open dialog starts there even if reading fails or is cancelled: "/tmp/a/b.h"
// leaves "/tmp/a".
void PictureActions::load(const QByteArray& name) {
    m_lastFolder = QFileInfo(QFile::decodeName(name)).absolutePath();
    OpenedDocument content = readDocument(name, documentRules());
    if (!content.cancelled)
        openContent(std::move(content), name);
}

void PictureActions::open() {
    // Comes before the dialog, so that nobody picks a file only to be stopped afterwards. load()
    // is called below instead of openPath(), which would ask a second time.
    if (!m_set->mayLeave())
        return;
    const QString path = toolkit::askForFile(
        m_generated->window(),
        {QStringLiteral("Open"),
         m_lastFolder.isEmpty() ? QDir::currentPath() : m_lastFolder,
         {QStringLiteral("Pictures, array texts and fonts (*.h *.c *.txt *.png *.bmp *.gif "
                         "*.pbm *.xbm *.jpg *.webp *.tif *.tiff *.bdf *.pcf *.pcf.gz *.ttf *.otf "
                         "*.ttc *.otc)"),
          QStringLiteral("All files (*)")},
         false});
    // An empty path is a dialog closed without a choice: the document and the last folder stay as
    // they are.
    if (!path.isEmpty())
        load(QFile::encodeName(path));
}

void PictureActions::paste() {
    // mimeData() may return null. Empty data then stands in for it, so import() alone settles what
    // a clipboard with nothing usable means.
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        import(*data);
    else
        import(QMimeData());
}

void PictureActions::importFile(const QString& path) {
    importFile(QFile::encodeName(path));
}

// Reads the file as one picture, whatever it holds, and passes it to take(). Unlike openPath() it
// neither asks to leave an open set nor closes it.
void PictureActions::importFile(const QByteArray& name) {
    take(exchange::readFile(name, editor::readRules(m_read().width, m_layout->value()),
                            exchange::imageFunctions()));
}

void PictureActions::copy() {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(exchange::mimeOf(m_read()));
}

// Goes to the timeline and not straight to m_history, which knows the picture's steps but not the
// typing in the text boxes.
void PictureActions::undo() {
    m_timeline->undo();
}

void PictureActions::redo() {
    m_timeline->redo();
}
