#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"

#include <cstdint>
#include <string>
#include <vector>

// LVGL's fonts: the C file its lv_font_fmt_txt.h describes (LVGL 8 and 9), and the binary font its
// lv_binfont_create() (9) and lv_font_load() (8) read, both written from one model of the font.
namespace font {

// What an LVGL font is written with beyond the glyphs.
struct LvglOptions {
    // The font's pair kerning (GlyphSet::kerning), as pairs or classes, whichever is smaller.
    bool kerning = true;
    // LVGL's compressed bitmaps (bitmap_format 1: each glyph's rows XORed with the row above,
    // then run-length coded) of 2 or 4 bits, the only ones LVGL's decompressor takes; LVGL reads
    // them only with LV_USE_FONT_COMPRESSED.
    bool compress = false;
    // The binary font's size in pixels, as its header records it.
    int size = 0;
};

// LVGL's character maps, as lv_font_fmt_txt_cmap_type_t numbers them.
enum class LvglCmapType { Format0Full = 0, SparseFull = 1, Format0Tiny = 2, SparseTiny = 3 };

// One range of codes: glyph ids from firstId on, in code order. A Format0Full range lists one
// id offset a code of the range (0 for a code the font lacks, but for the first); a sparse one
// lists its codes less the range's start.
struct LvglCmap {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t firstId = 0;
    LvglCmapType type = LvglCmapType::Format0Tiny;
    std::vector<std::uint16_t> list;
};

// Codes with glyph ids from 1 on, ascending, cut into ranges of the smallest total size: each
// range costs `rangeBytes` (its record) plus its list, a Format0Full list a byte a code of its span
// (at most 256 glyphs), a sparse one two bytes a glyph; a range spans at most 65,535 codes.
std::vector<LvglCmap> lvglCmaps(const std::vector<std::uint32_t>& codes, int rangeBytes);

// LVGL's run-length code of a glyph of `levels` (one a pixel, row after row) at bpp bits: each
// row XORed with the one above, then the pixels as one stream: a pixel as it is; after two equal
// pixels one bit each further pixel (1 the same again, 0 a new pixel follows); the eleventh 1 in a
// row is followed by a 6-bit count (0: a new pixel follows; n: n - 1 more of the same, then a new
// pixel). Bits from the highest of each byte, the last byte padded with 0 bits.
std::vector<std::uint8_t> lvglCompressed(const std::vector<std::uint8_t>& levels, int width,
                                         int height, int bpp);

// The font's kerning in LVGL's form: the smaller of pairs (ids sorted by left, then right) and
// classes (left and right classes from 1, 0 for none; values[(left - 1) * rightCount + right - 1]).
// Values are in 1/16 pixel times kernScale / 16.
struct LvglKerning {
    bool classes = false;
    int kernScale = 16;
    std::vector<std::uint32_t> pairIds; // left, right, left, right, ...
    std::vector<std::int8_t> values;
    std::vector<std::uint8_t> leftClasses;  // by glyph id, from id 0
    std::vector<std::uint8_t> rightClasses; // by glyph id, from id 0
    int leftCount = 0;
    int rightCount = 0;
};

// The LVGL model of a glyph set: glyph 0 blank (LVGL's reserved id), then every glyph asked for
// and in the font, by code.
struct LvglGlyph {
    std::uint32_t code = 0;
    const GlyphEntry* entry = nullptr;
    std::uint32_t bitmapIndex = 0;
    int advance16 = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    int xOffset = 0;
    int yOffset = 0; // the box's bottom above the baseline
};
struct LvglFont {
    int bpp = 1;
    bool compressed = false;
    // A field past the glyph record's bits (advance 12 bits, box 8, offsets int8, bitmap index
    // 20): the font needs LV_FONT_FMT_TXT_LARGE. The first glyph that does, for the message.
    bool large = false;
    std::string largeReason;
    std::vector<LvglGlyph> glyphs;
    std::vector<std::uint8_t> bitmaps;
    std::vector<LvglCmap> cmaps;
    std::optional<LvglKerning> kerning;
    // The line: the highest box top above the baseline plus the lowest bottom below it (each at
    // least 0, as LVGL's converter counts them over the glyphs written), and the latter.
    int lineHeight = 0;
    int baseLine = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
};
// rangeBytes: the size of a character map's record, as lvglCmaps takes it.
LvglFont lvglFont(const GlyphSet& glyphs, const LvglOptions& options, int rangeBytes);

// The C file, for LVGL 8 and 9 (version guards where they differ), declaring `const lv_font_t
// <name>` for LV_FONT_DECLARE(<name>). Throws FontError for a set without glyphs, more than
// 65,535 glyphs, or a compressed font of other than 2 or 4 bits.
std::string lvglFontText(const GlyphSet& glyphs, const HeaderOptions& header,
                         const LvglOptions& options);

// The binary font: little-endian tables head, cmap, loca, glyf and kern (when kerned) as LVGL's
// converter's font format describes them, each a record of its size, its four-letter tag and
// its content padded to 4 bytes. A glyph in glyf is one bit stream from its byte: the advance in
// 1/16 pixel, the box's x and y (signed), width and height, each in the fewest bits that hold
// every glyph's, then its bitmap as the C file has it, padded to a byte. Offsets in cmap and loca
// count from their table's first byte. Throws FontError as lvglFontText does.
std::vector<std::uint8_t> lvglBinaryFont(const GlyphSet& glyphs, const LvglOptions& options);

} // namespace font
