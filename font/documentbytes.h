#pragma once

#include "font/bdfwriter.h"
#include "font/fontfile.h"
#include "font/fontformat.h"
#include "font/glyphset.h"
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"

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
// form it is written in), and the format of a font's header.
struct TextForm {
    picture::Layout layout = picture::Layout::Pages;
    picture::Radix radix = picture::Hex;
    std::string prefix;
    FontFormat fontFormat = FontFormat::Table;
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
};

struct Document {
    // Every picture; a set of one for a single picture.
    picture::PictureSet set;
    // Written as a set (a three-dimensional array) rather than as its one picture.
    bool isSet = false;
    std::optional<DocumentFont> font;
};

// The forms of a file that need no more than the core: the text (as documentText() writes it,
// its last line ended), a font in the form of the file it came from, a font as a BDF, and the
// pictures' bytes in the layout, one after the other.
enum class FileForm { Text, FontFile, Bdf, Raw };

// The document as text, with CR LF line ends: a font's header in the form's font format (UTF-8;
// throws FontError for what the format cannot hold), a set's three-dimensional array, or a
// picture's array, in the form's layout, radix and prefix (byte for byte the array text of
// picture/arraytext.h for Pages).
std::string documentText(const Document& document, const TextForm& form);

// The bytes of a file of that form. A font header written back takes the form's radix, and names
// the window's save in its first comment unless the font goes back as it came. Throws FontError
// for what the form cannot hold, std::invalid_argument for a font form of a document that holds
// no font (or, for FontFile, no file).
std::string documentBytes(const Document& document, FileForm file, const TextForm& form);

// A text as a file has it: its last line ended, as the command line's files are.
void endLastLine(std::string& text);

// The picture a sprite sheet of the document shows: a font's glyphs in their cells
// (previewSheet()), else the pictures side by side (picture::sheet()).
picture::Picture sheetOf(const Document& document);

} // namespace font
