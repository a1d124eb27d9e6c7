#pragma once

#include "font/bdfwriter.h"
#include "font/documentbytes.h"
#include "font/fontfile.h"
#include "font/glyphcells.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// The window's document as a file: what a file holds, read into the pictures, the set or the
// font the window opens, and the form a file is written in. The window runs the dialogs; this
// unit reads and decides.

// Where a font came from, and what saving it needs beyond its glyphs.
struct FontSource {
    // A BDF, GFX or table font: its form and names (its glyphs left out), so that Ctrl+S writes
    // it back as it came. None for a font Tessarin does not write (TrueType, PCF).
    std::optional<font::FontFile> file;
    // The font's names in a BDF saved from it.
    font::BdfNaming naming;
    // The identifier the names of a header written from it are made of.
    std::string name;
    // What made it, for the comment at the top of a header written from it.
    std::string madeBy;
    // The command that writes the font at any size, named when the window refuses it; none for a
    // form no command reads.
    std::string writer = "tessarin font";
    // Whether a glyph added takes its code from naming.encoding: false for a font whose codes are
    // in a code page Tessarin has no table of, which takes no new glyph.
    bool codesKnown = true;
    // How a font without a Unicode map was read (font::Face::mapNote()), shown when it opens.
    std::string note;
};

// How a set is written to its file.
enum class SaveForm {
    None,     // not at all: the file is of a form Tessarin does not write; ask for a name
    Text,     // what `out` shows
    FontFile, // the font in its own form
    Bdf,      // the font as a BDF
    Sheet,    // the pictures as one sprite sheet image (PNG or BMP by the extension)
    Raw,      // the pictures' bytes in the layout shown, one after the other
};

// The size and the characters a TrueType or OpenType font is rendered at.
struct FontRendering {
    int pixels = 0;
    std::vector<char32_t> characters;
};
// Asks them for the font file of that name (without its folder); none when the user declined.
// Throws std::invalid_argument for an answer that is no size or holds no character.
using RenderingQuestion = std::function<std::optional<FontRendering>(const QString& fileName)>;
// The question in the toolkit's text box over `parent` (toolkit::askForTexts()), 16 pixels and
// the default characters offered.
RenderingQuestion renderingQuestion(QWidget* parent);

// What reading takes from the window: the width and layout a text is read in (editor::readRules),
// and the question a scalable font asks.
struct DocumentRules {
    int width = 0;
    picture::Layout layout = picture::Layout::Pages;
    RenderingQuestion askRendering;
};

// What a file holds, as the window opens it: a font, else a set, else a single picture.
struct OpenedDocument {
    // A font: its glyphs in one cell, and where it came from.
    std::optional<font::CellFont> font;
    std::shared_ptr<const FontSource> fontSource;
    // A set (an animation, a three-dimensional array text), never scaled, and the form it is
    // saved in again: Text for an array text, None for an animation.
    std::optional<picture::PictureSet> set;
    SaveForm saveForm = SaveForm::Text;
    // The layout a set's text names, which it was read in: the window takes it, so that `out`
    // shows the file.
    std::optional<picture::Layout> layout;
    // Anything else: one picture (an image scaled down to fit), its height in whole pages.
    picture::Picture single;
    // The user declined the question the file asked (a scalable font's size): nothing opens.
    bool cancelled = false;
};

// Reads a file's content (`name` being its name, by its bytes) as the window's document:
// - a BDF, a GFX or table header, a PCF, or a TrueType or OpenType font (told by content; a
//   gzipped PCF by its name too) is a font, a scalable one rendered as `rules.askRendering`
//   answers; the font's cell is checked against the window's rule (editor::checkFits) before its
//   glyphs are drawn;
// - otherwise the content is told an image or a text once (exchange::readPictureOrSet()): an
//   image of two frames or more, or a three-dimensional array text, is a set, never scaled, a set
//   the window cannot hold refused by its size; anything else one picture.
// Every error names the file ("name: message", std::runtime_error).
OpenedDocument readDocument(const QByteArray& name, const QByteArray& content,
                            const DocumentRules& rules);
// The same for the file itself, opened once as a regular file (exchange::readFileContent()).
OpenedDocument readDocument(const QByteArray& name, const DocumentRules& rules);

// The form a name chosen to save under asks for, for a set that came from `file` and is a font
// from `font` (null for a set of pictures): the font's own form for its own file or any BDF name
// of a BDF font, a BDF, a sheet (.png, .bmp), raw bytes (.bin), else the text. Throws
// std::invalid_argument, naming the file, for a BDF of no font and for another image format.
SaveForm saveFormOfName(const QString& path, const QString& file, const FontSource* font);

// What a Save As offers beside it: the forms it writes, for a font or a set of pictures, and the
// name it starts from for a set from `file` saved in `form` (the file itself, or a header beside
// a file of a form Tessarin does not write).
QStringList saveFilters(bool font);
QString saveStart(const QString& file, SaveForm form);

// The bytes a file of the form receives (font::documentBytes()); a sheet is an image in the
// format `imageFormat` names ("png" or "bmp"), which throws when it cannot be written. None is
// no form to write and throws std::logic_error.
QByteArray documentBytes(const font::Document& document, SaveForm form, const font::TextForm& text,
                         const QByteArray& imageFormat = {});
// The document as `out` shows it (font::documentText()): where a font's format cannot hold the
// font, a comment that says why and which menu picks another.
std::string shownText(const font::Document& document, const font::TextForm& form);
// An array text typed or shown, as its file receives it: in the window's code page, CR LF line
// ends, its last line ended.
QByteArray textFile(const QString& shown);
