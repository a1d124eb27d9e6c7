#pragma once

// The C identifiers Tessarin makes up from texts and file names: the {name} of an input, an
// output's names, a font's default name. One rule for the command line and the window.
#include <span>
#include <string>
#include <string_view>

namespace picture {

// A byte of a name that was no part of valid UTF-8 (a command-line argument, a file's name) is
// carried in UTF-16 text as the lone surrogate RawByteBase + byte, as Python's "surrogateescape"
// does.
inline constexpr char16_t RawByteBase = 0xDC00;

// A text made a C identifier: each ASCII character other than a letter, digit or '_' becomes
// '_'; a character beyond ASCII is spelt by its code point ("u" and four hex digits, "U" and
// eight beyond the BMP) and a raw byte (RawByteBase + byte) by its value ("x" and two hex
// digits), so that different names stay different. A '_' goes in front of an empty text or one
// that starts with a digit, and behind a C or C++ keyword. "my-logo" gives "my_logo", "10x20"
// "_10x20", "int" "int_", "café" "cafu00e9".
std::u16string cIdentifier(std::u16string_view text);

// C's and C++'s keywords and the alternative operator names, in ascending order: the names that
// get a '_' behind them.
std::span<const std::string_view> keywords();

// True when the text is a C identifier already and no keyword: ASCII letters, digits and '_',
// not starting with a digit, not empty.
bool isCIdentifier(std::u16string_view text);

// A file's name without its folder and extension as a C identifier (cIdentifier()), the {name}
// of an input or an output: "art/my-logo.png" gives "my_logo", "-" (standard input) "stdin". A
// leading dot hides a file and starts no extension (".logo.png" and ".logo" give "logo").
std::u16string fileIdentifier(std::u16string_view file);

} // namespace picture
