#pragma once

#include "font/bdfwriter.h"
#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "picture/layout.h"

#include <optional>
#include <string>
#include <string_view>

// The font files Tessarin reads back and writes again in their own form: a BDF, a GFX font
// header (Tessarin's, and Adafruit's shipped style), a glyph table header made by tessarin font.
// Each reader is the inverse of its writer: a font read and written again without a change is the
// same font (the same glyphs, metrics and names). Pure functions, no Qt.
namespace font {

enum class FontForm { Bdf, Gfx, Table };

// A font read from a file, with what writing it again in its own form needs.
struct FontFile {
    FontForm form = FontForm::Bdf;
    GlyphSet glyphs;
    // Bdf: its XLFD fields, and what the file says where the writer would say otherwise (its
    // FONT name, other properties, glyph names and SWIDTHs).
    BdfNaming naming;
    BdfVerbatim verbatim;
    // Gfx and Table: the identifier the names are made of, the command line of its first comment,
    // the radix and line end.
    HeaderOptions header;
    // Table: the layout of its glyphs, the declaration in front of the sizes ({name} standing for
    // the name), and the cell it was read in: written again, the table's cell holds at least this
    // one, so the blank margins of the glyphs it was made from stay (clear it for the glyphs' own
    // cell).
    picture::Layout layout = picture::Layout::Pages;
    std::string prefix;
    std::optional<Cell> cell;
};

// The form of a text that holds a font, told by its content; none for any other text.
std::optional<FontForm> fontFormOf(std::string_view text);

// Reads a font of any of the forms; `name` names the input in messages. Throws FontError, naming
// the input and the line, for a text that is no font of a known form or breaks its form's rules.
FontFile readFontFile(std::string_view text, const std::string& name);

// The font in its own form. Throws FontError for what the form cannot hold.
std::string fontFileText(const FontFile& font);

} // namespace font
