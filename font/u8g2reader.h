#pragma once

#include "font/fontfile.h"
#include "font/glyphset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two font formats of the u8g2 library read back: the inverses of u8g2FontBytes
// (font/u8g2writer.h) and u8x8FontBytes (font/u8x8writer.h), and of the headers u8g2FontText and
// u8x8FontText write. Pure functions, no Qt.
namespace font {

// The glyphs of a u8g2 font's bytes, at their codes as the font has them, each code its own
// character (Unicode). Each glyph's bitmap is its box as the font stores it, placed from
// the pen on the baseline; a 0 x 0 box has no bitmap and no offsets. Every glyph the font holds
// is asked for; the codes between them are not. The line height is the font's box's height, the
// ascent its top above the baseline (the baseline's own row counting as one). The box mode of the
// header is not looked at: every mode stores its glyphs alike.
//
// Throws FontError for bytes that are no u8g2 font: a header shorter than 23 bytes or with a field
// of more than 8 bits (or none for a run, an offset or an advance), a glyph whose bits run past
// its size byte or whose runs of ink pass its box, a code twice, no glyph at all, or bitmaps past
// MaxGlyphPixels.
GlyphSet u8g2FontGlyphs(const std::vector<std::uint8_t>& bytes);

// The glyphs of a u8x8 tile font's bytes: every code from its first to its last, each asked for
// and its own character,
// its picture the ink of its cell (columns x 8 by rows x 8 pixels) with the pen at the cell's left
// edge and the baseline on its last row, and the cell's width as the advance. The line height and
// the ascent are the cell's height. u8x8 keeps no advance, no baseline and no mark of a code left
// blank: a blank tile is a glyph without ink.
//
// Throws FontError for bytes that are no u8x8 font: fewer than 4 bytes, a last code before the
// first, a cell of no tiles, fewer bytes than its glyphs' tiles take, or cells past
// MaxGlyphPixels.
GlyphSet u8x8FontGlyphs(const std::vector<std::uint8_t>& bytes);

// The cell a u8x8 font's glyphs are read in (u8x8FontGlyphs): written again with it as the cell
// to hold at least, the tiles are the ones read.
Cell u8x8CellOf(const std::vector<std::uint8_t>& bytes);

namespace detail {

// The form of the first u8g2 or u8x8 font declared in the text, by the section macro it is
// declared with (U8G2_FONT_SECTION, U8X8_FONT_SECTION); none when no declaration has one.
std::optional<FontForm> u8g2FormOf(std::string_view text);

// The header of a u8g2 or u8x8 font, as u8g2FontText and u8x8FontText write it and as u8g2's own
// font files declare theirs:
//
//     const uint8_t NAME[SIZE] U8G2_FONT_SECTION("NAME") = "..." "...";
//
// The string literals are joined, their escapes (octal, hexadecimal and C's simple ones) read, and
// the literal's own final 0 is the array's last byte where SIZE holds it. The codes' characters
// are in the encoding that the first comment's command line names (--encoding), else Unicode.
// Throws FontError naming the input and the line.
FontFile readU8g2Header(std::string_view text, const std::string& input);

} // namespace detail

} // namespace font
