#pragma once

#include "font/bdfwriter.h"
#include "font/fontfile.h"
#include "font/fontformat.h"
#include "font/glyphset.h"
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A document of pictures, one or a set, or a font, and the one place that turns it into the
// bytes of a text or a file: the window's text and its saves come from here. Pure functions, no
// Qt.
namespace font {

// How a document is written as text: the array's layout, radix and declaration (in the 8-bit
// form it is written in), the format of a font's header, the line end (the window's CR LF, or
// the command line's choice) and a set's compression.
struct TextForm {
    picture::Layout layout = picture::Layout::Pages;
    picture::Radix radix = picture::Hex;
    std::string prefix;
    FontFormat fontFormat = FontFormat::Table;
    picture::LineEnd lineEnd = picture::LineEnd::CrLf;
    picture::Compression compression = picture::Compression::None;
};

// A font as a document holds it.
struct DocumentFont {
    // The glyphs now, at their codes.
    GlyphSet glyphs;
    // The file it came from (its glyphs left out), so that it can be written back in its own
    // form; none for a form not written (TrueType, PCF).
    std::optional<FontFile> file;
    // Its glyphs as they were opened, to tell a font written back as it came; none when unknown.
    std::shared_ptr<const GlyphSet> opened;
    // The names of a BDF written from it.
    BdfNaming naming;
    // The identifier a header's names are made of, and what made it, for a header's first
    // comment.
    std::string name;
    std::string madeBy;
    // The cell a glyph table of it is written in at the least (FontTextOptions::cell).
    std::optional<Cell> tableCell;
    // A table's declaration; none for the one of the table it came from, else the default.
    std::optional<std::string> tablePrefix;
    // How an LVGL font of it is written.
    LvglOptions lvgl;
};

struct Document {
    // Every picture; a set of one for a single picture.
    picture::PictureSet set;
    // Written as a set (a three-dimensional array) rather than as its one picture; a set of
    // more than one picture, or of delays, is written as a set in any case.
    bool isSet = false;
    std::optional<DocumentFont> font;
};

// The forms of a file that need no more than the core: the text (as documentText() writes it,
// its last line ended), a font in the form of the file it came from, a font as a BDF, the
// pictures' bytes in the layout, one after the other, and a font in its format's own binary file
// (binaryExtension(): LVGL's binary font, a .vlw).
enum class FileForm { Text, FontFile, Bdf, Raw, FontBinary };

// The document as text, with the form's line ends: a font's header in the form's font format
// (UTF-8; throws FontError for what the format cannot hold), a set's array
// (picture::setText()), or a picture's array, in the form's layout, radix and prefix (byte for
// byte the array text of picture/arraytext.h).
std::string documentText(const Document& document, const TextForm& form);

// What the font writers take for the font in the form (fontText(), fontNotes()).
FontTextOptions fontTextOptions(const DocumentFont& font, const TextForm& form);

// The bytes of a file of that form. A font header written back takes the form's radix, and names
// the window's save in its first comment unless the font goes back as it came. Throws FontError
// for what the form cannot hold, std::invalid_argument for a font form of a document that holds
// no font (or, for FontFile, no file).
std::string documentBytes(const Document& document, FileForm file, const TextForm& form);

// A text as a file has it: its last line ended, as the command line's files are.
void endLastLine(std::string& text, picture::LineEnd lineEnd = picture::LineEnd::CrLf);

// The picture a sprite sheet of the document shows: a font's glyphs in their cells
// (previewSheet()), else the pictures side by side (picture::sheet()).
picture::Picture sheetOf(const Document& document);

} // namespace font
