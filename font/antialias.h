#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Anti-aliased glyphs: how FreeType's 8-bit coverage becomes 2, 4 or 8 bits, and the grey glyph
// table. The glyphs are those of LVGL's font converter for the same font, size and bits:
// FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT, FT_RENDER_MODE_NORMAL, the bitmap as FreeType
// gives it (no row or column trimmed), each pixel's coverage reduced to its top bits.
namespace font {

// The bits of coverage a glyph's pixel may have; 1 is the 1-bit rendering of the other formats.
inline constexpr std::array<int, 4> BitsPerPixel = {1, 2, 4, 8};
bool isBitsPerPixel(int bpp);
// "1, 2, 4 or 8".
std::string bitsPerPixelList();

// The level of an 8-bit coverage at bpp bits: its top bits (coverage >> (8 - bpp)), so 255 is the
// top level and anything below 256 >> bpp is none.
constexpr std::uint8_t reducedCoverage(std::uint8_t coverage, int bpp) {
    return std::uint8_t(coverage >> (8 - bpp));
}

// The level of a glyph's pixel at bpp bits: its coverage, or for a glyph of one bit (a bitmap
// font, or --bpp 1) full coverage where it has ink.
int levelAt(const Glyph& glyph, int column, int row, int bpp);

// A glyph's levels at bpp bits (levelAt), one a pixel, row after row.
std::vector<std::uint8_t> glyphLevels(const Glyph& glyph, int bpp);

// A glyph's pixels packed at bpp bits as a gray2, gray4 or gray8 picture is: row after row, each
// row padded with 0 bits to whole bytes, the first pixel in the highest bits of its byte.
std::vector<std::uint8_t> greyRows(const Glyph& glyph, int bpp);

// A fixed-cell glyph table of anti-aliased glyphs: the names and the form of glyphTableText,
// with each cell in rows of gray<bpp> in place of a layout, [count][height][row bytes].
std::string greyTableText(const GlyphSet& glyphs, std::string_view prefix,
                          const HeaderOptions& options);

} // namespace font
