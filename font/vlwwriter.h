#pragma once

#include "font/bdfwriter.h"
#include "font/fontwriter.h"
#include "font/glyphset.h"

#include <cstdint>
#include <string>
#include <vector>

// TFT_eSPI's smooth fonts: the .vlw file its loadFont() reads from a file system, and the same
// bytes as a PROGMEM array for loadFont(array).
//
// Every number is big-endian. A header of six int32: the glyph count, the version 11, the size,
// 0, the ascent and the descent in pixels; then for each glyph, by ascending code, seven int32:
// the code, the bitmap's height and width, the advance, the bitmap's top above the baseline and
// its left from the pen, 0; then the bitmaps, a byte of alpha (0 none, 255 full) a pixel, row
// after row; then the name trailer as Processing writes it: the font's name and its PostScript
// name, each a 16-bit length and the bytes, and a byte 1 for an anti-aliased font, else 0.
namespace font {

// The version TFT_eSPI reads, and its codes' bits.
inline constexpr std::uint32_t VlwVersion = 11;
inline constexpr std::uint32_t MaxVlwCode = 0xFFFF;

// The .vlw bytes. A glyph's levels at the set's bits become alpha level * 255 / (2^bpp - 1);
// the ascent and descent are the glyphs' highest top and lowest bottom; the size is the pixel
// size, or the points when given in points; the name is the family and style. Throws FontError
// for a code past 0xFFFF (the library reads 16 bits) or a set without glyphs.
std::vector<std::uint8_t> vlwFont(const GlyphSet& glyphs, const BdfNaming& naming);

// The same bytes in a C header: `const uint8_t <name>[] PROGMEM = { ... };` and its size.
std::string vlwFontText(const GlyphSet& glyphs, const BdfNaming& naming,
                        const HeaderOptions& options);

} // namespace font
