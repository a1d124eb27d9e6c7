#pragma once

#include "font/bdfwriter.h"
#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "picture/layout.h"

#include <optional>
#include <string>
#include <string_view>

// The font files Tessarin reads back and writes again in their own form: a BDF, a GFX font
// header (Tessarin's, and Adafruit's shipped style), a glyph table header made by tessarin font, a
// u8g2 or u8x8 font header (Tessarin's, and the style of u8g2's own font files).
// Each reader is the inverse of its writer: a font read and written again without a change is the
// same font (the same glyphs, metrics and names). Pure functions, no Qt.
namespace font {

enum class FontForm { Bdf, Gfx, Table, U8g2, U8x8 };

// A font read from a file, with what writing it again in its own form needs.
struct FontFile {
    FontForm form = FontForm::Bdf;
    GlyphSet glyphs;
    // Bdf: its XLFD fields, and what the file says where the writer would say otherwise (its
    // FONT name, other properties, glyph names and SWIDTHs).
    BdfNaming naming;
    BdfVerbatim verbatim;
    // Gfx, Table, U8g2 and U8x8: the identifier the names are made of, the command line of its
    // first comment, the line end; Gfx and Table the radix.
    HeaderOptions header;
    // Table: the layout of its glyphs, the declaration in front of the sizes ({name} standing for
    // the name), and the cell it was read in: written again, the table's cell holds at least this
    // one, so the blank margins of the glyphs it was made from stay (clear it for the glyphs' own
    // cell). U8x8: the cell of its tiles, kept alike.
    picture::Layout layout = picture::Layout::Pages;
    std::string prefix;
    std::optional<Cell> cell;
};

// The form of a text that holds a font, told by its content in one pass or a few over it: a BDF
// starts with STARTFONT (after a byte-order mark and blank lines); a GFX header names GFXglyph and
// GFXfont; a glyph table has <name>Advances[], the constants <name>Count, Width, Height, Baseline
// and Pen, and its comment's "in the layout"; a u8g2 or u8x8 font declares an array with
// U8G2_FONT_SECTION or U8X8_FONT_SECTION. None for any other text.
std::optional<FontForm> fontFormOf(std::string_view text);

// Reads a font of any of the forms; `name` names the input in messages. Throws FontError, naming
// the input and the line ("name:12: ..."), for a text that is no font of a known form or breaks
// its form's rules, and for one past the limits (MaxCodeSpan codes, MaxGlyphPixels pixels,
// MaxTableBytes of table) before anything of that size is made.
//
// What each form leaves to the reader:
// - Bdf: each glyph's bitmap is its BBX box as the file has it (blank rows and all); a glyph
//   without ink has no bitmap and no offsets. The ascent is FONT_ASCENT and the line height
//   FONT_ASCENT + FONT_DESCENT (without them, from FONTBOUNDINGBOX). The characters are the codes
//   in the code page of the charset (CHARSET_REGISTRY and _ENCODING, else the end of the FONT
//   name), the codes themselves for ISO10646 and for a charset not known here; a code its page
//   lacks is U+FFFD. Glyphs at ENCODING -1 are left out. A BDF cannot say that a character was
//   missing: only the glyphs it holds are asked for.
// - Gfx: the line height is yAdvance. GFX keeps no ascent: it is the highest row of ink above the
//   baseline (the baseline's own row counting as one), 0 for a font without ink.
// - Table: each glyph's bitmap is the ink's box in its cell, placed from the pen on the baseline.
//   The line height is the cell's height and the ascent its rows down to the baseline's
//   (Baseline + 1).
// - Gfx and Table: the comment the writer puts beside each glyph ("0x41 'A' (U+0041)", with ", not
//   in the font" for a missing one, or the code alone for one not asked for) gives its character.
//   Without it, the code is the character in the encoding that the first comment's command line
//   names (--encoding), else in Unicode; and a GFX entry of zeros is a code not asked for.
// - U8g2 and U8x8: see u8g2FontGlyphs and u8x8FontGlyphs (font/u8g2reader.h); the characters are
//   the codes in the command line's encoding, else in Unicode, as for a header without comments.
FontFile readFontFile(std::string_view text, const std::string& name);

// The font in its own form. Throws FontError for what the form cannot hold.
std::string fontFileText(const FontFile& font);

} // namespace font
