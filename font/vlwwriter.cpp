/*
 * Writes a glyph set as a big-endian smooth font, and wraps the same bytes in a C array. A first
 * pass picks the glyphs to store and measures ascent and descent, since the header goes out before
 * any glyph. The metrics records and the bitmaps then follow in two separate passes over that one
 * list, and the name trailer closes the data.
 */
#include "font/vlwwriter.h"

#include "font/antialias.h"
#include "font/fonterror.h"
#include "font/writerparts.h"
#include "picture/layout.h"

#include <algorithm>
#include <cmath>

namespace font {

using namespace detail;

namespace {

void putInt(std::vector<std::uint8_t>& bytes, std::int64_t value) {
    // Going through an unsigned word stores negatives as two's complement, so an offset of -2
    // becomes FF FF FF FE.
    const auto word = std::uint32_t(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(word >> unsigned(shift)));
}

// Java's writeUTF, as Processing saves the names: a 16-bit length, then the bytes.
void putName(std::vector<std::uint8_t>& bytes, const std::string& name) {
    // Cut to 65,535 bytes so that the 16-bit length always equals the number of bytes that follow.
    const std::string text = name.substr(0, 0xFFFF);
    bytes.push_back(std::uint8_t(text.size() >> 8));
    bytes.push_back(std::uint8_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace

std::vector<std::uint8_t> vlwFont(const GlyphSet& glyphs, const BdfNaming& naming) {
    // Indices into entries, not codes: the code is glyphs.first + i. Count, records and bitmaps
    // all come from this list, which keeps them in step.
    std::vector<std::size_t> written;
    int ascent = 0;
    int descent = 0;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        // Gaps can be left out because each record carries its own code. Skipping comes before the
        // range check, so only glyphs that would be stored can be refused.
        if (!entry.asked || entry.missing)
            continue;
        const auto code = glyphs.first + std::uint32_t(i);
        if (code > MaxVlwCode)
            throw FontError(glyphName(code, entry) + ": the code is past 0xFFFF, the last that " +
                            "TFT_eSPI's smooth fonts hold (it reads 16 bits)");
        written.push_back(i);
        // The baseline row is yOffset 0. A glyph with yOffset -3 and height 6 reaches 1 + 3 = 4
        // rows up and -3 + 6 - 1 = 2 rows down. Glyphs without ink do not count, and neither value
        // drops below 0.
        if (hasInk(entry)) {
            ascent = std::max(ascent, 1 - entry.glyph.yOffset);
            descent = std::max(descent, entry.glyph.yOffset + entry.glyph.bitmap.height - 1);
        }
    }
    // Also reached when the set has entries but none of them is both asked for and present.
    if (written.empty())
        throw FontError("no glyphs to write");
    std::vector<std::uint8_t> bytes;
    putInt(bytes, std::int64_t(written.size()));
    putInt(bytes, VlwVersion);
    putInt(bytes, std::lround(naming.points > 0 ? naming.points : naming.pixelSize));
    putInt(bytes, 0);
    putInt(bytes, ascent);
    putInt(bytes, descent);
    for (const std::size_t i : written) {
        const Glyph& glyph = glyphs.entries[i].glyph;
        putInt(bytes, glyphs.first + std::uint32_t(i));
        putInt(bytes, glyph.bitmap.height);
        putInt(bytes, glyph.bitmap.width);
        putInt(bytes, glyph.xAdvance);
        putInt(bytes, 1 - glyph.yOffset);
        putInt(bytes, glyph.xOffset);
        putInt(bytes, 0);
    }
    const int top = (1 << glyphs.bpp) - 1;
    // The records hold no offset to a bitmap, so the bitmaps must follow in record order, each
    // exactly height * width bytes.
    for (const std::size_t i : written) {
        const Glyph& glyph = glyphs.entries[i].glyph;
        for (int row = 0; row < glyph.bitmap.height; ++row) {
            // Multiplying before the integer division keeps the middle levels: at 2 bits, level 2
            // gives 510 / 3 = 170, while 2 / 3 first would give 0.
            for (int column = 0; column < glyph.bitmap.width; ++column)
                bytes.push_back(std::uint8_t(levelAt(glyph, column, row, glyphs.bpp) * 255 / top));
        }
    }
    std::string name = naming.family;
    std::string style = std::string(naming.bold ? "Bold" : "") + (naming.italic ? "Italic" : "");
    std::string postScript;
    // Spaces are stripped before the style is added to the name, as the two spell it differently:
    // "Some Sans" in bold italic becomes "Some Sans Bold Italic" and "SomeSans-BoldItalic".
    for (const char c : name) {
        if (c != ' ')
            postScript += c;
    }
    if (!style.empty()) {
        name += " " + std::string(naming.bold ? "Bold" : "") +
                (naming.bold && naming.italic ? " " : "") + (naming.italic ? "Italic" : "");
        postScript += "-" + style;
    }
    putName(bytes, name);
    putName(bytes, postScript);
    bytes.push_back(glyphs.bpp > 1 ? 1 : 0);
    return bytes;
}

std::string vlwFontText(const GlyphSet& glyphs, const BdfNaming& naming,
                        const HeaderOptions& options) {
    const std::vector<std::uint8_t> bytes = vlwFont(glyphs, naming);
    const std::string_view end = endOf(options.lineEnd);
    const std::string& name = options.name;
    std::string text = headerStart(
        options, name + ": a TFT_eSPI smooth font (.vlw), " + countText(glyphs) + ", " +
                     thousands(std::int64_t(bytes.size())) + " bytes, for tft.loadFont(" + name +
                     "). PROGMEM comes from the Arduino core.");
    text += "const uint8_t " + name + "[] PROGMEM = {";
    text += end;
    // Sixteen values a line, with a comma only between lines: 40 bytes give lines of 16, 16 and 8,
    // the last without one.
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t length = std::min<std::size_t>(16, bytes.size() - at);
        text += picture::valueList(bytes.data() + at, int(length), options.radix);
        text += at + length < bytes.size() ? "," : "";
        text += end;
    }
    text += "};";
    text += end;
    text += headerEnd(options);
    return text;
}

} // namespace font
