/*
 * Writes a glyph set as BDF 2.1 text. A survey first collects the glyphs to write with their
 * common box and advances; from it and the naming come the missing sizes and then the computed
 * FONT, SIZE and properties. bdfText joins these with the verbatim values and comments of a font
 * read earlier, where a kept value generally wins unless it depends on a metric that may have
 * changed. bdfFields and bdfSizedNaming offer the same computation without the text, so that a
 * reader can find out which of its values differ.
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
    // Each such byte becomes one blank, so "A-B" becomes "A B" and the count of fields in the name
    // stays right. Bytes from 0x80 up pass unchanged.
    std::string field;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        field += byte < 0x20 || byte == 0x7F || ch == '-' || ch == '*' || ch == '?' || ch == '"'
                     ? ' '
                     : ch;
    }
    return field;
}

// Quotes inside the text are not doubled, so it must hold none; fieldText sees to that for the
// family.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string hexRow(const picture::Picture& bitmap, int row) {
    constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string text;
    for (int byteStart = 0; byteStart < bitmap.width; byteStart += 8) {
        unsigned value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int column = byteStart + bit;
            // Columns past the width add 0 bits, which pads the last byte: a row of 3 inked pixels
            // is 11100000, written E0.
            value = (value << 1) | (column < bitmap.width && bitmap.at(column, row) ? 1u : 0u);
        }
        text += Digits[value >> 4];
        text += Digits[value & 0xFu];
    }
    return text;
}

// The glyphs written, at their codes, and the union of their boxes.
struct Written {
    // The entry points into the GlyphSet surveyed, which must outlive the survey and keep its
    // entries where they are.
    std::uint32_t code;
    const GlyphEntry* entry;
    bool ink;
};

// The box has y upwards, with right and top one past the last pixel, so differences are sizes. It
// stays all 0 when no glyph has ink. `advances` is the sum over the written glyphs, for the
// average width.
struct Survey {
    std::vector<Written> written;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool fixed = true;
    std::int64_t advances = 0;
};

Survey surveyOf(const GlyphSet& glyphs) {
    Survey survey;
    bool anyInk = false;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        // Entries not asked for or without a glyph are left out here, and so from the counts, the
        // averages and the text.
        if (!entry.asked || entry.missing)
            continue;
        const Glyph& glyph = entry.glyph;
        const bool ink = glyph.bitmap.width > 0 && glyph.bitmap.height > 0;
        survey.written.push_back({glyphs.first + std::uint32_t(i), &entry, ink});
        // Comparing with the first glyph is enough to find out whether all advances are equal.
        // Glyphs without ink count too.
        if (survey.written.size() > 1 &&
            survey.written.front().entry->glyph.xAdvance != glyph.xAdvance)
            survey.fixed = false;
        survey.advances += glyph.xAdvance;
        if (!ink)
            continue;
        const int x = glyph.xOffset;
        // From the top row's offset, downwards, to the bottom row, upwards: an offset of -7 and a
        // height of 10 give 1 + 7 - 10 = -2, the reverse of what the BDF reader does.
        const int y = 1 - glyph.yOffset - glyph.bitmap.height;
        // The first box with ink sets the bounds; starting from the zeros would stretch the union
        // to the origin.
        if (!anyInk) {
            survey.left = x;
            survey.bottom = y;
            survey.right = x + glyph.bitmap.width;
            survey.top = y + glyph.bitmap.height;
            anyInk = true;
        }
        survey.left = std::min(survey.left, x);
        survey.bottom = std::min(survey.bottom, y);
        survey.right = std::max(survey.right, x + glyph.bitmap.width);
        survey.top = std::max(survey.top, y + glyph.bitmap.height);
    }
    return survey;
}

// The line height the BDF says: the font's, or for a font read without one (a GFX font of
// yAdvance 0) the height of its glyphs' box.
int lineHeightOf(const Survey& survey, const GlyphSet& glyphs) {
    return glyphs.lineHeight > 0 ? glyphs.lineHeight : survey.top - survey.bottom;
}

// bdfSizedNaming(); X's bdftopcf, for one, says "SIZE values must be > 0".
BdfNaming sizedNaming(BdfNaming naming, const Survey& survey, const GlyphSet& glyphs) {
    // The pixel size is settled first, as the points may be derived from it. At least 1 keeps it
    // usable when there is neither a line height nor ink.
    if (naming.pixelSize < 1)
        naming.pixelSize = std::max(1, lineHeightOf(survey, glyphs));
    // Written as a negation so that a NaN is replaced too. 16 pixels at 96 dpi make 16 * 72 / 96 =
    // 12 points; without a resolution a pixel counts as a point.
    if (!(naming.points > 0))
        naming.points = naming.dpi > 0 ? naming.pixelSize * 72.0 / naming.dpi : naming.pixelSize;
    return naming;
}

// Expects a naming that has been through sizedNaming.
BdfFields fieldsOf(const Survey& survey, const GlyphSet& glyphs, const BdfNaming& naming) {
    const std::string family = fieldText(naming.family);
    const std::string weight = naming.bold ? "Bold" : "Medium";
    const std::string slant = naming.italic ? "I" : "R";
    // The name and POINT_SIZE have tenths of a point: 12 points are 120.
    const auto decipoints = long(std::lround(naming.points * 10));
    const char spacing = survey.fixed ? 'M' : 'P';
    // In tenths of a pixel: 3 glyphs with advances of 5, 6 and 7 sum to 18 and give 60. Without
    // glyphs it is 0, which avoids dividing by zero.
    const auto averageWidth =
        survey.written.empty()
            ? 0L
            : long(std::lround(double(survey.advances) * 10 / double(survey.written.size())));
    const std::string registry(charsetRegistry(naming.encoding));
    const std::string charset(charsetEncoding(naming.encoding));
    // What the line height leaves below the ascent, 16 - 12 = 4 for example, but not below 0.
    const int descent = std::max(0, lineHeightOf(survey, glyphs) - glyphs.ascent);

    BdfFields fields;
    // The foundry and the added style are empty fields, hence the double dashes; with them the
    // name has the 14 fields that the reader asks for.
    fields.font = "--" + family + "-" + weight + "-" + slant + "-Normal--" +
                  std::to_string(naming.pixelSize) + "-" + std::to_string(decipoints) + "-" +
                  std::to_string(naming.dpi) + "-" + std::to_string(naming.dpi) + "-" + spacing +
                  "-" + std::to_string(averageWidth) + "-" + registry + "-" + charset;
    // Rounding could turn a size under half a point into 0, so 1 is the least.
    fields.size = std::to_string(std::max(1L, std::lround(naming.points))) + " " +
                  std::to_string(naming.dpi) + " " + std::to_string(naming.dpi);
    // bdfText writes them in this order, and the reader sorts the values it keeps by it.
    fields.properties = {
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
        {std::string(BdfAscentProperty), std::to_string(glyphs.ascent)},
        {std::string(BdfDescentProperty), std::to_string(descent)},
    };
    return fields;
}

// The pointer goes into the vector passed in, and holds until that vector changes.
const BdfProperty* propertyNamed(const std::vector<BdfProperty>& properties,
                                 std::string_view name) {
    const auto found = std::find_if(properties.begin(), properties.end(),
                                    [&](const BdfProperty& one) { return one.name == name; });
    return found == properties.end() ? nullptr : &*found;
}

std::string propertyLine(const BdfProperty& property) {
    // A property without a value gets no blank after its name.
    return property.value.empty() ? property.name + "\n"
                                  : property.name + " " + property.value + "\n";
}

} // namespace

std::string bdfGlyphName(char32_t character) {
    constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string digits;
    // At least four digits, more when needed: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
    for (auto rest = std::uint32_t(character); rest != 0 || digits.size() < 4; rest >>= 4)
        digits.insert(digits.begin(), Digits[rest & 0xFu]);
    return "U+" + digits;
}

std::string bdfSwidth(int advance, int pixelSize) {
    // Thousandths of the pixel size: an advance of 6 at 12 pixels gives 500.
    const long swidth = pixelSize > 0 ? std::lround(advance * 1000.0 / pixelSize) : 0;
    return std::to_string(swidth) + " 0";
}

BdfNaming bdfSizedNaming(const GlyphSet& glyphs, const BdfNaming& naming) {
    return sizedNaming(naming, surveyOf(glyphs), glyphs);
}

BdfFields bdfFields(const GlyphSet& glyphs, const BdfNaming& naming) {
    const Survey survey = surveyOf(glyphs);
    return fieldsOf(survey, glyphs, sizedNaming(naming, survey, glyphs));
}

std::string bdfText(const GlyphSet& glyphs, const BdfNaming& given, const BdfVerbatim& verbatim) {
    const Survey survey = surveyOf(glyphs);
    // Stops before any text is made; an empty survey has no glyph to describe.
    if (survey.written.empty())
        throw FontError("no glyphs to write");
    const BdfNaming naming = sizedNaming(given, survey, glyphs);
    const BdfFields fields = fieldsOf(survey, glyphs, naming);

    // The comments where they stood: those of the head before their line; those of the glyphs,
    // in the order of their codes, each before its glyph or its line there.
    std::vector<const BdfComment*> ofGlyphs;
    for (const BdfComment& comment : verbatim.comments) {
        if (comment.place == BdfComment::BeforeGlyph || comment.place == BdfComment::InGlyph)
            ofGlyphs.push_back(&comment);
    }
    // The sort has to be stable: comments of one code keep the order they were read in, those
    // before the glyph ahead of those inside it, and the loops below rely on that.
    std::stable_sort(ofGlyphs.begin(), ofGlyphs.end(),
                     [](const BdfComment* a, const BdfComment* b) { return a->code < b->code; });
    // Moves forward through ofGlyphs along with the glyphs, which are in code order too, so each
    // comment is written once.
    std::size_t nextOfGlyphs = 0;
    std::string text = "STARTFONT 2.1\n";
    const auto comment = [&text](const BdfComment& one) { text += "COMMENT" + one.text + "\n"; };
    const auto comments = [&](BdfComment::Place place, std::string_view before) {
        for (const BdfComment& one : verbatim.comments) {
            if (one.place == place && one.before == before)
                comment(one);
        }
    };
    comments(BdfComment::Head, "FONT");
    text += "FONT " + (verbatim.font.empty() ? fields.font : verbatim.font) + "\n";
    comments(BdfComment::Head, "SIZE");
    text += "SIZE " + (verbatim.size.empty() ? fields.size : verbatim.size) + "\n";
    comments(BdfComment::Head, "FONTBOUNDINGBOX");
    text += "FONTBOUNDINGBOX " + std::to_string(survey.right - survey.left) + " " +
            std::to_string(survey.top - survey.bottom) + " " + std::to_string(survey.left) + " " +
            std::to_string(survey.bottom) + "\n";
    std::vector<BdfProperty> properties;
    for (const BdfProperty& property : fields.properties) {
        const BdfProperty* kept = propertyNamed(verbatim.properties, property.name);
        const bool metric =
            property.name == BdfAscentProperty || property.name == BdfDescentProperty;
        // A kept value takes the place of the computed one. Ascent and descent are the exception:
        // they follow the glyph set as it is now.
        properties.push_back(kept != nullptr && !metric ? *kept : property);
    }
    for (const BdfProperty& property : verbatim.properties) {
        if (propertyNamed(fields.properties, property.name) == nullptr)
            properties.push_back(property);
    }
    comments(BdfComment::Head, "STARTPROPERTIES");
    // The count covers the kept properties as well, which is why the list is completed before this
    // line.
    text += "STARTPROPERTIES " + std::to_string(properties.size()) + "\n";
    for (const BdfProperty& property : properties)
        text += propertyLine(property);
    text += "ENDPROPERTIES\n";
    comments(BdfComment::Head, "CHARS");
    text += "CHARS " + std::to_string(survey.written.size()) + "\n";
    for (const Written& one : survey.written) {
        const Glyph& glyph = one.entry->glyph;
        // A glyph without ink gets a box of zeros and no rows, whatever offsets it has.
        const int width = one.ink ? glyph.bitmap.width : 0;
        const int height = one.ink ? glyph.bitmap.height : 0;
        const int x = one.ink ? glyph.xOffset : 0;
        const int y = one.ink ? 1 - glyph.yOffset - glyph.bitmap.height : 0;
        const auto kept = verbatim.glyphs.find(one.code);
        const BdfGlyphVerbatim* own = kept == verbatim.glyphs.end() ? nullptr : &kept->second;
        const std::string name =
            own != nullptr && !own->name.empty() ? own->name : bdfGlyphName(one.entry->character);
        // A kept SWIDTH holds only as long as the advance it was read with; after a change it is
        // computed again.
        const std::string swidth =
            own != nullptr && !own->swidth.empty() && own->advance == glyph.xAdvance
                ? own->swidth
                : bdfSwidth(glyph.xAdvance, naming.pixelSize);
        // Those of glyphs no longer there, and this one's own before it.
        for (; nextOfGlyphs < ofGlyphs.size(); ++nextOfGlyphs) {
            const BdfComment& own = *ofGlyphs[nextOfGlyphs];
            // Comments of lower codes that were not written, inside ones included, come out here
            // ahead of this glyph. The first comment inside this glyph stops the loop.
            if (own.code > one.code || (own.code == one.code && own.place == BdfComment::InGlyph))
                break;
            comment(own);
        }
        std::vector<const BdfComment*> inside;
        // What is left for this code belongs inside the glyph, and `before` sets it in front of
        // its line.
        for (; nextOfGlyphs < ofGlyphs.size() && ofGlyphs[nextOfGlyphs]->code == one.code;
             ++nextOfGlyphs)
            inside.push_back(ofGlyphs[nextOfGlyphs]);
        const auto before = [&](std::string_view line) {
            for (const BdfComment* own : inside) {
                if (own->before == line)
                    comment(*own);
            }
        };
        text += "STARTCHAR " + name + "\n";
        before("ENCODING");
        text += "ENCODING " + std::to_string(one.code) + "\n";
        before("SWIDTH");
        text += "SWIDTH " + swidth + "\n";
        before("DWIDTH");
        text += "DWIDTH " + std::to_string(glyph.xAdvance) + " 0\n";
        before("BBX");
        text += "BBX " + std::to_string(width) + " " + std::to_string(height) + " " +
                std::to_string(x) + " " + std::to_string(y) + "\n";
        before("BITMAP");
        text += "BITMAP\n";
        for (int row = 0; row < height; ++row)
            text += hexRow(glyph.bitmap, row) + "\n";
        before("ENDCHAR");
        text += "ENDCHAR\n";
    }
    // Comments of glyphs past the last one written are kept by putting them after it.
    for (; nextOfGlyphs < ofGlyphs.size(); ++nextOfGlyphs)
        comment(*ofGlyphs[nextOfGlyphs]);
    comments(BdfComment::End, "ENDFONT");
    text += "ENDFONT\n";
    return text;
}

} // namespace font
