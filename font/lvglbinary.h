#pragma once

#include "font/glyphset.h"
#include "font/lvglfont.h"

#include <cstdint>
#include <vector>

// LVGL's binary font, the file its lv_binfont_create() (9) and lv_font_load() (8) read, written
// from the model of font/lvglfont.h.
namespace font {

// The binary font: little-endian tables head, cmap, loca, glyf and kern (when kerned) as LVGL's
// converter's font format describes them, each a record of its size, its four-letter tag and
// its content padded to 4 bytes. A glyph in glyf is one bit stream from its byte: the advance in
// 1/16 pixel, the box's x and y (signed), width and height, each in the fewest bits that hold
// every glyph's, then its bitmap as the C file has it, padded to a byte. Offsets in cmap and loca
// count from their table's first byte. Throws FontError as lvglFontText does.
std::vector<std::uint8_t> lvglBinaryFont(const GlyphSet& glyphs, const LvglOptions& options);

} // namespace font
