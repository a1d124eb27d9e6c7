#pragma once

#include "font/fontfile.h"

#include <string>
#include <string_view>

namespace font::detail {

// The C headers of fonts: a GFX font (gfxFontText's, and Adafruit's shipped style) and a glyph
// table (glyphTableText's). See readFontFile.
FontFile readGfxHeader(std::string_view text, const std::string& input);
FontFile readGlyphTable(std::string_view text, const std::string& input);

} // namespace font::detail
