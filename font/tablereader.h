#pragma once

#include "font/fontfile.h"

#include <string>
#include <string_view>

namespace font::detail {

// The C header of a glyph table (glyphTableText's). See readFontFile.
FontFile readGlyphTable(std::string_view text, const std::string& input);

} // namespace font::detail
