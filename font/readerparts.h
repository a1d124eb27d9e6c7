#pragma once

#include "font/encoding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The pieces the font file readers share: messages that name the input and the line, the
// characters of the codes, and the comments the writers put beside each glyph.
namespace font::detail {

// Throws FontError "<input>:<line>: <message>" (the line left out when 0).
[[noreturn]] void failAt(const std::string& input, std::int64_t line, const std::string& message);

// The largest size, offset or advance, in pixels, a font file may give (either sign): any sum of
// a few of them, as a cell is made of, stays far inside an int.
inline constexpr int MaxFontMetric = 32767;

// The value of a hexadecimal digit in either case, -1 for any other character.
int hexDigit(char c);

// The last code point Unicode has, and the character of a code its code page lacks.
inline constexpr std::uint32_t LastCodePoint = 0x10FFFF;
inline constexpr char32_t UnknownCharacter = 0xFFFD;

// The character of each code: the code itself (Unicode, and any charset not known here), or its
// byte's character in a code page Qt decodes (UnknownCharacter past 255 or where the page has
// none).
class CodeCharacters {
public:
    CodeCharacters() = default;
    static CodeCharacters ofCharset(std::string_view registry, std::string_view encoding);
    static CodeCharacters ofEncoding(Encoding encoding);

    char32_t characterOf(std::uint32_t code) const;

private:
    std::optional<std::array<char32_t, 256>> m_page;
};

// What the writers' comment beside a glyph says of it: "0x41 'A' (U+0041)" is the character
// asked for, with ", not in the font" when the font lacked it; "0x42" alone a code not asked for.
// Any other comment (or none) is Foreign and says nothing.
struct EntryNote {
    enum Kind { Foreign, Blank, Asked };
    Kind kind = Foreign;
    char32_t character = 0;
    bool missing = false;
};
EntryNote entryNoteOf(std::string_view comment, std::uint32_t code);

// The first comment that starts on the line of `from`, at or after it, without its delimiters
// ("/* x */" gives " x "); none when the line holds none before other text.
std::optional<std::string_view> commentAfter(std::string_view text, std::size_t from);

// The writers' opening comment "/* Made by: <command line> */", the command line given back
// exactly as the writer took it; none when the text before the first declaration has none.
std::optional<std::string> madeByOf(std::string_view head);
// The encoding a command line names with --encoding; none when it names none or one not known.
std::optional<Encoding> encodingOfCommandLine(std::string_view commandLine);

} // namespace font::detail
