#pragma once

#include <stdexcept>
#include <string>

namespace font {

// A font, character or format problem: the message names the font, the character or the glyph
// and, for a limit, the limit. The command line reports it and writes nothing.
class FontError : public std::runtime_error {
public:
    explicit FontError(const std::string& message) : std::runtime_error(message) {}
};

// "'A' (U+0041)" for messages and comments: the character itself in UTF-8 unless it is a control
// or a surrogate, and its code point always.
std::string characterName(char32_t character);

} // namespace font
