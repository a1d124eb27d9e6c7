#pragma once

#include "font/glyphset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The model of an LVGL font that both its writers take (font/lvglwriter.h, the C file;
// font/lvglbinary.h, the binary font): glyph records, character maps, bitmaps plain or
// compressed, and kerning, with the limits of LVGL's fields.
namespace font {

// The one compression of an LVGL font's bitmaps, the name font --compress takes.
inline constexpr std::string_view LvglFontCompression = "rle";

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
// rangeBytes: the size of a character map's record, as lvglCmaps takes it. Throws FontError for
// a set without glyphs, more than 65,535 glyphs, or a compressed font of other than 2 or 4 bits.
LvglFont lvglFont(const GlyphSet& glyphs, const LvglOptions& options, int rangeBytes);

} // namespace font

namespace font::detail {

// Bits into bytes, from the highest bit of each byte; the last byte padded with 0 bits. LVGL's
// bitmaps and the binary font's glyph records are such streams.
class BitWriter {
public:
    void put(unsigned value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (m_used == 0)
                m_bytes.push_back(0);
            if (((value >> unsigned(bit)) & 1u) != 0)
                m_bytes.back() |= std::uint8_t(0x80u >> unsigned(m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_used = 0;
};

} // namespace font::detail
