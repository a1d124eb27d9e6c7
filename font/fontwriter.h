#pragma once

#include "font/glyphset.h"
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The texts of a font's C header, written from the glyphs' pictures and metrics as the arrays
// are written from a picture: pure functions, no Qt, the bytes from the core's layouts.
namespace font {

// The largest glyph table (the bytes of all cells) and preview sheet (its pixels) written.
inline constexpr std::int64_t MaxTableBytes = std::int64_t(16) * 1024 * 1024;
inline constexpr std::int64_t MaxSheetPixels = std::int64_t(64) * 1024 * 1024;
// Glyphs to a row of the preview sheet, and the white pixels between and around them.
inline constexpr int SheetColumns = 16;
inline constexpr int SheetGap = 2;

// What every header carries: the identifier the font's names are made from, the command line
// that made it (written into a comment), the radix of the values and the line end.
struct HeaderOptions {
    std::string name;
    std::string commandLine;
    picture::Radix radix = picture::Hex;
    picture::LineEnd lineEnd = picture::LineEnd::Lf;
};

// An Adafruit GFX font, as the library's gfxfont.h declares it (the header declares no structs):
//
//     const uint8_t <name>Bitmaps[] PROGMEM = { ... };
//     const GFXglyph <name>Glyphs[] PROGMEM = { { offset, w, h, xAdvance, xOffset, yOffset }, ...};
//     const GFXfont <name> PROGMEM = { (uint8_t*)<name>Bitmaps, (GFXglyph*)<name>Glyphs, first,
//                                      last, yAdvance };
//
// Each glyph's pixels are one bit stream, row after row, the left pixel in the top bit, padded
// with 0 bits to a byte at the glyph's end. Throws FontError, naming the glyph and the limit, for
// what the format cannot hold: more than 65,535 bytes of bitmaps, a width, height, advance or
// line height past 255 (or below 0), an offset outside -128 ... 127, a code past 65,535.
std::string gfxFontText(const GlyphSet& glyphs, const HeaderOptions& options);

// The bytes of one glyph's GFX bit stream.
std::vector<std::uint8_t> gfxBits(const picture::Picture& bitmap);

// The one cell every glyph of a fixed-cell table sits in: just large enough for every glyph's
// ink and advance, with the pen at column `pen` of row `baseline` (the row a glyph's yOffset 0
// lands on). For the page layouts the height is rounded up to whole pages. Given a cell to hold
// at least, the cell also reaches as far left of the pen, above and below the baseline and right
// of the pen as that one (a table read back keeps the cell it was written in).
struct Cell {
    int width = 1;
    int height = 1;
    int baseline = 0;
    int pen = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};
Cell cellOf(const GlyphSet& glyphs, picture::Layout layout,
            const std::optional<Cell>& atLeast = std::nullopt);

// The glyph drawn in the cell.
picture::Picture cellPicture(const Glyph& glyph, const Cell& cell);

// A fixed-cell glyph table: constants <name>First, <name>Count, <name>Width, <name>Height,
// <name>Baseline and <name>Pen, the array <name>Advances[count], and the table
//
//     <prefix>[count][outer][inner]={
//     { /* code and character */
//     { v, v, ... v },
//     ...
//     },
//     ...
//     };
//
// where each glyph is its cell's picture in the layout, the cell being cellOf(glyphs, layout,
// atLeast). {name} in the prefix stands for the name. Throws FontError for an advance past 255 or
// below 0, or more than MaxTableBytes of cells.
std::string glyphTableText(const GlyphSet& glyphs, picture::Layout layout, std::string_view prefix,
                           const HeaderOptions& options,
                           const std::optional<Cell>& atLeast = std::nullopt);

// Every glyph asked for, black on white in its cell (as the table has it, not rounded to pages),
// SheetColumns to a row, SheetGap white pixels between and around. Throws FontError past
// MaxSheetPixels.
picture::Picture previewSheet(const GlyphSet& glyphs);

} // namespace font
