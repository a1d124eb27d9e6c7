#pragma once

#include <QByteArray>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace font {

// A character set written wrongly: a usage problem, not a font's.
class CharacterSetError : public std::runtime_error {
public:
    explicit CharacterSetError(const std::string& message) : std::runtime_error(message) {}
};

// The set when none is given: printable ASCII.
inline constexpr std::u32string_view DefaultCharacterSet = U"32-126";
// The last Unicode code point.
inline constexpr char32_t LastCharacter = 0x10FFFF;
// The surrogate codes, halves of UTF-16's pairs: no character has one, and no UTF-8 text holds
// one.
inline constexpr char32_t FirstSurrogate = 0xD800;
inline constexpr char32_t LastSurrogate = 0xDFFF;

// Collects characters once each, however often they are added; characters() gives them in
// ascending order.
class CharacterSet {
public:
    // Items separated by commas, each one of
    //   a character    one character that is not a digit: A, é, -
    //   a code         as C writes an integer constant: 65, 0x41, 0b1000001, octal after a
    //                  leading 0 (0101)
    //   a range        two of these joined by '-', the first not after the second: 32-126,
    //                  0x410-0x44F, a-z
    // so a digit or a comma is given by its code. Throws CharacterSetError naming the item. A
    // surrogate code is no character: an item that is one, or a range of nothing else, throws; a
    // range over them and other codes passes over them, and addList() returns how many it
    // passed over.
    std::size_t addList(std::u32string_view list);
    // Every character of a UTF-8 text except line ends (LF, CR), a leading byte order mark and the
    // other control characters (below 0x20, 0x7F to 0x9F: no glyph draws them), which it gives
    // back, each once, in ascending order. Throws CharacterSetError at the first byte that is no
    // UTF-8, naming its offset.
    std::vector<char32_t> addText(const QByteArray& utf8);
    // A code past LastCharacter or a surrogate is no character, and is not added.
    void add(char32_t character);

    bool isEmpty() const { return m_count == 0; }
    std::vector<char32_t> characters() const;

private:
    // Up to the highest character added: a set of ASCII is scanned in a few steps, not over all
    // of Unicode.
    std::vector<bool> m_present;
    std::size_t m_count = 0;
};

} // namespace font
