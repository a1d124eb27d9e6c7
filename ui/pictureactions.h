#pragma once

#include "picture/arraytext.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/raster.h"
#include "toolkit/imagecontrol.h"
#include "ui/documentfile.h"
#include "ui/savedchoice.h"
#include "ui/setdocument.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace exchange {
struct ImportedImage;
}

class EditTimeline;
class PictureHistory;
class QLineEdit;
class QMenu;
class QMimeData;
class QWidget;
class ShortcutRouter;

namespace toolkit {
class Form;
class Memo;
} // namespace toolkit

// The window's additions around the picture: the keys and their actions, paste, copy, drop,
// the picture commands, undo and redo, and the routing of keys between the window and its text
// boxes.
//
// The actions see the picture only through the reader and the writer the window gives (its
// currentPicture() and setPicture()), so every change they make ends the window's one way; they
// see the controls only to attach keys, drops and menus to them. The window calls the stroke and
// change functions from its own event bindings, before its handler of the same event.
class PictureActions : public QObject {
public:
    using Reader = std::function<picture::Picture()>;
    using Writer = std::function<void(const picture::Picture&)>;

    // The window's parts the actions attach to.
    struct Controls {
        toolkit::Form* form;           // grows by the set's strip
        QWidget* window;               // the window-wide keys live here
        QWidget* canvas;               // takes drops
        const picture::Raster& cells;  // the canvas's pixels, which the set reads its picture of
        toolkit::Memo* generated;      // the generated text, with typing of its own and the
                                       // Layout submenu at the end of its context menu
        QLineEdit* prefix;             // the declaration, with typing of its own
        QList<QWidget*> numberBoxes;   // their undo keys go to the picture; Up and Down stay
        QList<QWidget*> choiceButtons; // the arrow keys stay with them
    };

    // One entry of the one table of keys: the key table of docs/keys.md is checked against it.
    struct Action {
        const char* name;
        QList<QKeySequence> keys;
        // As the key table of docs/keys.md says it; actions that share a row share the
        // description.
        std::string description;
        void (*run)(PictureActions& actions);
    };
    static const std::vector<Action>& table();

    PictureActions(const Controls& controls, Reader read, Writer write);
    ~PictureActions() override;
    PictureActions(const PictureActions&) = delete;
    PictureActions& operator=(const PictureActions&) = delete;

    void strokePressed(Qt::MouseButton button);
    void strokeMoved(Qt::MouseButtons buttons);
    void strokeReleased(Qt::MouseButton button);
    // The release, outside the canvas, of a button pressed on it without capture. A right
    // stroke painted the canvas, so its text follows.
    void strokeReleasedOutside(Qt::MouseButton button);
    // Runs `apply`, a change made through the window's controls, as one undo step.
    void change(const std::function<void()>& apply);
    // Runs `regenerate`, a rewrite of the generated text that is no undo step (a new radix or
    // layout); typing in the text that it replaces can be undone.
    void replaceTyping(const std::function<void()>& regenerate);

    // Each one undo step and one regeneration.
    void transform(const std::function<void(picture::Picture&)>& command);
    // An image or an array text from the clipboard, a drop or a file, as the new picture: a text
    // in the layout shown, its height rounded up to whole pages. A failure throws before anything
    // changes.
    void import(const QMimeData& data);
    void paste();
    // A file named on the command line, by its bytes (the QString form encodes the name first).
    void importFile(const QString& path);
    void importFile(const QByteArray& name);
    // A file named by its bytes as the window's new document, after the question about unsaved
    // changes: a single picture as an import, in place of any set. Only a regular file is read,
    // and every error names the file (the QString form encodes the name first).
    void openPath(const QByteArray& name);
    void openPath(const QString& path);
    // Asks for a file to open, starting in the folder of the last one opened.
    void open();
    // One pixel per cell, black on white; no undo step.
    void copy();
    // The most recent change first, wherever it was made: a step of the picture or typing.
    void undo();
    void redo();

    PictureHistory& history() const { return *m_history; }
    // The byte layout of the generated text, picked from its context menu.
    LayoutChoice& layoutChoice() const { return *m_layout; }
    // The format of an open font's text, picked from the same menu.
    FontFormatChoice& fontFormatChoice() const { return *m_fontFormat; }
    // The set of pictures open in the window, if any.
    SetDocument& set() const { return *m_set; }
    // The lines drawn over the canvas while a font is open: the baseline under the glyphs' base
    // row, the pen's column where it is not the first, and the glyph's advance.
    QList<toolkit::ImageControl::Guide> fontGuides() const;

    // The entries of the table that act on a set, as the strip's context menu offers them.
    void addSetActionsTo(QMenu& menu);

private:
    void createShortcuts(const Controls& controls);
    void trigger(const Action& action);
    void afterErrorBox();
    // The picture as the window holds it: its height rounded up to whole pages, white below.
    static picture::Picture paged(const picture::Picture& read);
    void take(const exchange::ImportedImage& imported);
    // What reading a file takes from the window: the canvas's width, the layout and the
    // questions.
    DocumentRules documentRules() const;
    // Opens what a file holds, a set, a font or a single picture, as the window's document.
    void openContent(OpenedDocument content, const QByteArray& name);
    void load(const QByteArray& name);
    // The Undo and Redo entries of a text box's context menu go the way of the keys.
    void routeUndoEntries(QMenu& menu);

    Reader m_read;
    const picture::Raster& m_cells;
    Writer m_write;
    toolkit::Memo* m_generated;
    LayoutChoice* m_layout;
    FontFormatChoice* m_fontFormat;
    std::unique_ptr<PictureHistory> m_history;
    std::unique_ptr<EditTimeline> m_timeline;
    SetDocument* m_set;
    ShortcutRouter* m_router = nullptr;
    QString m_lastFolder;
};
