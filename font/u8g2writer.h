#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// u8g2's proportional font format, written from the glyphs' pictures and metrics: pure
// functions, no Qt. Each throws FontError, naming the glyph and the limit, for what its format
// cannot hold, and writes nothing then.
namespace font {

// u8g2's limits on one glyph: the width is read as a byte, the height, offsets and advance as
// signed bytes, and a glyph with its code and size byte takes at most 254 bytes.
inline constexpr int MaxU8g2Width = 255;
inline constexpr int MaxU8g2Height = 127;
inline constexpr int MinU8g2Offset = -128;
inline constexpr int MaxU8g2Offset = 127;
inline constexpr int MaxU8g2Advance = 127;
inline constexpr int MaxU8g2GlyphBytes = 254;
inline constexpr std::uint32_t MaxU8g2Code = 65535;
// The jump offsets (to 'A', to 'a', to the Unicode part, between its table's blocks) are 16 bits.
inline constexpr std::int64_t MaxU8g2Jump = 65535;

// A u8g2 font as u8g2_SetFont() takes it, built as proportional (each glyph its own box):
//
//   23 bytes of header: glyph count (low byte), box mode 0, the bits of a run of 0s and of 1s,
//   the bits of each glyph's width, height, x, y and advance, the font's box (width, height,
//   x, y), the ascent of 'A', descent of 'g', ascent and descent of '(', then three 16-bit
//   offsets (high byte first) from the end of the header: to 'A', to 'a', to the Unicode part.
//   The glyphs with codes 0 ... 255: code, size in bytes, then the bit stream; two 0 bytes end.
//   The Unicode part: a table of 4-byte entries (16-bit step to a block of 101 glyphs and the
//   block's last code, 0xFFFF in the last entry), then the glyphs past 255 with 16-bit codes,
//   then two 0 bytes.
//
// A glyph's box is its ink (blank rows and columns at the bitmap's edges left out; a glyph without
// ink is 0 x 0). Its bit stream, least significant bit first: width, height, x + 2^(bits-1) (left
// edge from the pen), y + 2^(bits-1) (bottom row above the baseline), advance + 2^(bits-1); then
// its pixels row by row from the top as pairs (a 0s, b 1s), each pair followed by a bit that
// repeats it once more when 1; a glyph ends at its last pixel, with a 0 bit and padding to a byte.
//
// The bits of the runs are searched over every pair the format allows (1 ... 8 each) for the
// fewest bytes (the fewest bits of 0s, then of 1s, on a tie); `runFields` (bits of a run of 0s,
// of 1s) sets them instead, to compare the search with every choice. Codes not asked for and
// characters the font lacks are left out, as u8g2 allows.
std::vector<std::uint8_t> u8g2FontBytes(const GlyphSet& glyphs,
                                        std::optional<std::pair<int, int>> runFields = {});

// The bytes as u8g2's own font files declare them, so the header compiles wherever u8g2.h (or
// u8x8.h) is included before it:
//
//     const uint8_t NAME[SIZE] U8G2_FONT_SECTION("NAME") =
//       "...";
//
// a string literal with octal escapes; a final 0 byte is the literal's own end. (u8x8's tile
// fonts are written by font/u8x8writer.h.)
std::string u8g2FontText(const GlyphSet& glyphs, const HeaderOptions& options);

} // namespace font
