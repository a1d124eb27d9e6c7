#pragma once

#include "font/fontfile.h"

#include <string>
#include <string_view>

namespace font::detail {

// A BDF (2.1 as bdfText writes it, and the BDFs of other tools): see readFontFile.
FontFile readBdf(std::string_view text, const std::string& input);

} // namespace font::detail
