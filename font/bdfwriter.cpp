/*
 * Turns a set of rendered glyphs into the text of a BDF font. A first pass over the entries picks
 * the glyphs to write and gathers what the header needs from them: the union of their boxes, the
 * sum of their advances and whether those are equal. The header and the properties are built from
 * these and from the naming, then a second pass writes the picked glyphs in ascending code order.
 * Two passes are needed because the header comes first and depends on every glyph.
 */
#include "font/bdfwriter.h"

#include "font/fonterror.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace font {

namespace {

// An XLFD field: none of its separators, wildcards, quotes or controls.
std::string fieldText(std::string_view text) {
    // Each replaced byte becomes one space. The test uses the unsigned value: where char is
    // signed, a UTF-8 byte such as 0xC3 would be negative, fall below 0x20 and be blanked.
    std::string field;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        field += byte < 0x20 || byte == 0x7F || ch == '-' || ch == '*' || ch == '?' || ch == '"'
                     ? ' '
                     : ch;
    }
    return field;
}

// Escapes nothing: a quote inside the text would end the value early, so the family has to go
// through fieldText() first.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string hexRow(const picture::Picture& bitmap, int row) {
    constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string text;
    for (int byteStart = 0; byteStart < bitmap.width; byteStart += 8) {
        // A row whose width is no multiple of 8 is padded with zero bits on the right: three
        // pixels 1 0 1 give 10100000, written A0.
        unsigned value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int column = byteStart + bit;
            value = (value << 1) | (column < bitmap.width && bitmap.at(column, row) ? 1u : 0u);
        }
        text += Digits[value >> 4];
        text += Digits[value & 0xFu];
    }
    return text;
}

std::string characterLabel(char32_t character) {
    constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string digits;
    // The lowest digit comes out first, so each one is put in front, and the size test pads to
    // four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
    for (auto rest = std::uint32_t(character); rest != 0 || digits.size() < 4; rest >>= 4)
        digits.insert(digits.begin(), Digits[rest & 0xFu]);
    return "U+" + digits;
}

} // namespace

std::string bdfText(const GlyphSet& glyphs, const BdfNaming& naming) {
    struct Written {
        std::uint32_t code;
        // Points into the caller's glyphs, which must stay unchanged while the list is in use.
        const GlyphEntry* entry;
        bool ink;
    };
    std::vector<Written> written;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool anyInk = false;
    bool fixed = true;
    std::int64_t advances = 0;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        if (!entry.asked || entry.missing)
            continue;
        const Glyph& glyph = entry.glyph;
        const bool ink = glyph.bitmap.width > 0 && glyph.bitmap.height > 0;
        written.push_back({glyphs.first + std::uint32_t(i), &entry, ink});
        if (written.size() > 1 && written.front().entry->glyph.xAdvance != glyph.xAdvance)
            fixed = false;
        advances += glyph.xAdvance;
        // A blank glyph such as a space counts for the spacing and the mean advance, but has no
        // box to add to the union.
        if (!ink)
            continue;
        const int x = glyph.xOffset;
        // With yOffset -7 and height 8 the bottom is 1 + 7 - 8 = 0: the glyph stands on the
        // baseline.
        const int y = 1 - glyph.yOffset - glyph.bitmap.height;
        // The first box sets the bounds; starting from the zeros would pull the pen's origin into
        // every union.
        if (!anyInk) {
            left = x;
            bottom = y;
            right = x + glyph.bitmap.width;
            top = y + glyph.bitmap.height;
            anyInk = true;
        }
        left = std::min(left, x);
        bottom = std::min(bottom, y);
        right = std::max(right, x + glyph.bitmap.width);
        top = std::max(top, y + glyph.bitmap.height);
    }
    // Stops here also because the mean advance below divides by the number of glyphs.
    if (written.empty())
        throw FontError("no glyphs to write");

    const std::string family = fieldText(naming.family);
    const std::string weight = naming.bold ? "Bold" : "Medium";
    const std::string slant = naming.italic ? "I" : "R";
    const auto decipoints = long(std::lround(naming.points * 10));
    const char spacing = fixed ? 'M' : 'P';
    // Advances of 6 and 7 give 13 * 10 / 2 = 65 tenths.
    const auto averageWidth = long(std::lround(double(advances) * 10 / double(written.size())));
    const std::string registry(charsetRegistry(naming.encoding));
    const std::string charset(charsetEncoding(naming.encoding));
    // Kept at 0 when the ascent exceeds the line height; a line of 15 with an ascent of 12 gives
    // 3.
    const int descent = std::max(0, glyphs.lineHeight - glyphs.ascent);

    std::string text = "STARTFONT 2.1\n";
    text += "FONT --" + family + "-" + weight + "-" + slant + "-Normal--" +
            std::to_string(naming.pixelSize) + "-" + std::to_string(decipoints) + "-" +
            std::to_string(naming.dpi) + "-" + std::to_string(naming.dpi) + "-" + spacing + "-" +
            std::to_string(averageWidth) + "-" + registry + "-" + charset + "\n";
    // SIZE gets whole points, so 9.5 is written as 10 here, while POINT_SIZE keeps it as 95
    // tenths.
    text += "SIZE " + std::to_string(std::lround(naming.points)) + " " +
            std::to_string(naming.dpi) + " " + std::to_string(naming.dpi) + "\n";
    text += "FONTBOUNDINGBOX " + std::to_string(right - left) + " " + std::to_string(top - bottom) +
            " " + std::to_string(left) + " " + std::to_string(bottom) + "\n";
    const std::vector<std::pair<std::string, std::string>> properties = {
        {"FAMILY_NAME", quoted(family)},
        {"WEIGHT_NAME", quoted(weight)},
        {"SLANT", quoted(slant)},
        {"SETWIDTH_NAME", quoted("Normal")},
        {"PIXEL_SIZE", std::to_string(naming.pixelSize)},
        {"POINT_SIZE", std::to_string(decipoints)},
        {"RESOLUTION_X", std::to_string(naming.dpi)},
        {"RESOLUTION_Y", std::to_string(naming.dpi)},
        {"SPACING", quoted(std::string(1, spacing))},
        {"AVERAGE_WIDTH", std::to_string(averageWidth)},
        {"CHARSET_REGISTRY", quoted(registry)},
        {"CHARSET_ENCODING", quoted(charset)},
        {"FONT_ASCENT", std::to_string(glyphs.ascent)},
        {"FONT_DESCENT", std::to_string(descent)},
    };
    // The count comes from the list itself, so a property added above stays in step with it.
    text += "STARTPROPERTIES " + std::to_string(properties.size()) + "\n";
    for (const auto& [key, value] : properties) {
        text += key;
        text += ' ';
        text += value;
        text += '\n';
    }
    text += "ENDPROPERTIES\n";
    text += "CHARS " + std::to_string(written.size()) + "\n";
    for (const Written& one : written) {
        const Glyph& glyph = one.entry->glyph;
        // A bitmap with only one side at zero is blank too, so both sides are written as 0 and no
        // bitmap row follows.
        const int width = one.ink ? glyph.bitmap.width : 0;
        const int height = one.ink ? glyph.bitmap.height : 0;
        const int x = one.ink ? glyph.xOffset : 0;
        const int y = one.ink ? 1 - glyph.yOffset - glyph.bitmap.height : 0;
        // The advance in thousandths of the pixel size: 8 at 16 pixels is 500. A pixel size of 0
        // gives 0 instead of a division by zero.
        const long swidth =
            naming.pixelSize > 0 ? std::lround(glyph.xAdvance * 1000.0 / naming.pixelSize) : 0;
        text += "STARTCHAR " + characterLabel(one.entry->character) + "\n";
        text += "ENCODING " + std::to_string(one.code) + "\n";
        text += "SWIDTH " + std::to_string(swidth) + " 0\n";
        text += "DWIDTH " + std::to_string(glyph.xAdvance) + " 0\n";
        text += "BBX " + std::to_string(width) + " " + std::to_string(height) + " " +
                std::to_string(x) + " " + std::to_string(y) + "\n";
        text += "BITMAP\n";
        for (int row = 0; row < height; ++row)
            text += hexRow(glyph.bitmap, row) + "\n";
        text += "ENDCHAR\n";
    }
    text += "ENDFONT\n";
    return text;
}

} // namespace font
