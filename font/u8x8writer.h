#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The tile font format of the u8g2 library's u8x8 part, written from the glyphs' pictures: pure
// functions, no Qt. Each throws FontError, naming the glyph and the limit, for what its format
// cannot hold, and writes nothing then.
namespace font {

// u8x8: codes are bytes, a glyph's tiles (columns times rows) a byte, and each tile's place is
// reached by a 16-bit offset.
inline constexpr std::uint32_t MaxU8x8Code = 255;
inline constexpr int MaxU8x8Tiles = 255;
inline constexpr std::int64_t MaxU8x8Bytes = 65535;

// A u8x8 tile font (u8x8_SetFont()): first code, last code, tile columns, tile rows, then for
// every code from first to last its tiles row by row, each tile 8 bytes of 8 pixels of a column,
// the top pixel in bit 0. Every glyph sits in one cell (cellOf) just large enough for every
// glyph's ink and advance, so none is cut, and at least `atLeast` (a u8x8 font's own cell, read
// back).
std::vector<std::uint8_t> u8x8FontBytes(const GlyphSet& glyphs,
                                        const std::optional<Cell>& atLeast = std::nullopt);

// The bytes as u8g2's own font files declare them (as u8g2FontText does, font/u8g2writer.h), with
// U8X8_FONT_SECTION, so the header compiles wherever u8x8.h (or u8g2.h) is included before it.
std::string u8x8FontText(const GlyphSet& glyphs, const HeaderOptions& options,
                         const std::optional<Cell>& atLeast = std::nullopt);

} // namespace font
