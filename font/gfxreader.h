#pragma once

#include "font/fontfile.h"

#include <string>
#include <string_view>

namespace font::detail {

// The C header of a GFX font (gfxFontText's, and Adafruit's shipped style). See readFontFile.
FontFile readGfxHeader(std::string_view text, const std::string& input);

} // namespace font::detail
