/*
 * Builds the label by which messages and written comments name a character. The code point is
 * written out in hex first, and the character's own UTF-8 bytes are put before it when isShown
 * accepts it.
 */
#include "font/fonterror.h"

#include <array>

namespace font {

namespace {

// Does no checking of its own: characterName calls it just for what isShown accepts. U+00E9 takes
// the second branch and gives 0xC3, 0xA9.
std::string utf8Of(char32_t character) {
    std::string text;
    if (character < 0x80) {
        text += char(character);
    } else if (character < 0x800) {
        text += char(0xC0 | (character >> 6));
        text += char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += char(0xE0 | (character >> 12));
        text += char(0x80 | ((character >> 6) & 0x3F));
        text += char(0x80 | (character & 0x3F));
    } else {
        text += char(0xF0 | (character >> 18));
        text += char(0x80 | ((character >> 12) & 0x3F));
        text += char(0x80 | ((character >> 6) & 0x3F));
        text += char(0x80 | (character & 0x3F));
    }
    return text;
}

// Characters shown as themselves: not the controls, not the surrogates, nothing past Unicode.
bool isShown(char32_t character) {
    return (character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0x10FFFF &&
                                                       (character < 0xD800 || character > 0xDFFF));
}

} // namespace

std::string characterName(char32_t character) {
    constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string code = "U+";
    // The shift of the leading digit gives at least four digits: 12 for U+0041, 16 for U+1F600, 20
    // for U+10FFFF.
    const int first = character > 0xFFFFF ? 20 : character > 0xFFFF ? 16 : 12;
    for (int shift = first; shift >= 0; shift -= 4)
        code += Digits[(character >> unsigned(shift)) & 0xFu];
    if (isShown(character))
        return "'" + utf8Of(character) + "' (" + code + ")";
    return code;
}

} // namespace font
