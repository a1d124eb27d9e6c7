/*
 * Maps the font formats to names and back, writes a glyph set in any of them, and reports what a
 * written font will run into in use. fontText checks the bit depth and hands the glyphs to one
 * writer. fontNotes works beside it: arraysOf measures the arrays of the C header without making
 * its text, and the notes are drawn from those sizes. The name and summary tables are indexed by
 * the value of FontFormat, so a new format must take the same place in each.
 */
#include "font/fontformat.h"

#include "font/antialias.h"
#include "font/fonterror.h"
#include "font/lvglbinary.h"
#include "font/u8g2writer.h"
#include "font/u8x8writer.h"
#include "font/vlwwriter.h"
#include "font/writerparts.h"
#include "picture/namelist.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace font {

namespace {

// In the order of FontFormat.
constexpr std::array<std::string_view, FontFormats.size()> FormatNames = {
    "table", "gfx", "u8g2", "u8x8", "bdf", "lvgl", "vlw"};
// Same order as the names. The size comes from FontFormats, so one summary too many does not
// compile, but one too few leaves an empty last entry without an error.
constexpr std::array<std::string_view, FontFormats.size()> FormatSummaries = {
    "a glyph table in the layout",
    "Adafruit GFX setFont()",
    "u8g2_SetFont()",
    "u8x8_SetFont(), codes up to 255",
    "BDF 2.1",
    "an LVGL font, lv_obj_set_style_text_font()",
    "a TFT_eSPI smooth font, loadFont()"};

using detail::hexCode;
using detail::thousands;

// The bytes of the array as a C header declares it: u8g2's string literal has one more, its own
// final 0, unless the last byte is that 0.
std::int64_t literalBytes(const std::vector<std::uint8_t>& bytes) {
    // Bytes 5, 7 count as 3, with the literal's own 0 added; bytes 5, 0 count as 2, since the last
    // byte already is that 0.
    return std::int64_t(bytes.size()) + (!bytes.empty() && bytes.back() == 0 ? 0 : 1);
}

// The arrays of the font's C header, by name, with their bytes.
std::vector<std::pair<std::string, std::int64_t>>
arraysOf(const GlyphSet& glyphs, FontFormat format, const FontTextOptions& options) {
    const std::string& name = options.header.name;
    const int asked = detail::askedCount(glyphs);
    switch (format) {
    case FontFormat::Gfx: {
        // Each glyph starts on a byte of its own, so its bits are rounded up before they are
        // added: 5 x 7 pixels are 35 bits and take 5 bytes. This must match the packing of
        // gfxBits.
        std::int64_t bitmaps = 0;
        for (const GlyphEntry& entry : glyphs.entries) {
            if (entry.asked && !entry.missing)
                bitmaps +=
                    (std::int64_t(entry.glyph.bitmap.width) * entry.glyph.bitmap.height + 7) / 8;
        }
        // The bitmaps come first, and fontNotes relies on that order. The glyph array has an entry
        // for each code in the range, asked for or not.
        return {{name + "Bitmaps", bitmaps},
                {name + "Glyphs", detail::GfxEntryBytes * std::int64_t(glyphs.entries.size())}};
    }
    case FontFormat::U8g2:
        // The font is built in full just to be measured, as its size is known only from the
        // finished bytes.
        return {{name, literalBytes(u8g2FontBytes(glyphs))}};
    case FontFormat::U8x8:
        return {{name, literalBytes(u8x8FontBytes(glyphs))}};
    case FontFormat::Table: {
        // Uses the same cell and shape as glyphTableText, so a minimum cell in the options is
        // counted too.
        const Cell cell = cellOf(glyphs, options.layout, options.cell);
        const picture::TableShape shape =
            picture::tableShape(options.layout, cell.width, cell.height);
        std::vector<std::pair<std::string, std::int64_t>> arrays = {
            {name, std::int64_t(asked) * shape.outer * shape.inner}};
        // The array of codes exists only where the range has gaps. Its elements take 2 bytes, or 4
        // as soon as the last code is past 0xFFFF.
        if (std::size_t(asked) != glyphs.entries.size())
            arrays.emplace_back(name + "Codes",
                                std::int64_t(asked) * (glyphs.last() > 0xFFFFu ? 4 : 2));
        return arrays;
    }
    case FontFormat::Bdf:
    case FontFormat::Lvgl:
    case FontFormat::Vlw:
        break;
    }
    return {};
}

} // namespace

std::string_view fontFormatName(FontFormat format) {
    return FormatNames[std::size_t(format)];
}

std::string_view fontFormatSummary(FontFormat format) {
    return FormatSummaries[std::size_t(format)];
}

std::optional<FontFormat> fontFormatNamed(std::string_view name) {
    // The match is exact and minds the case: "GFX" is not found.
    const auto* const found = std::find(FormatNames.begin(), FormatNames.end(), name);
    if (found == FormatNames.end())
        return std::nullopt;
    // The position in the table is the enumerator's value, which holds only while both keep the
    // same order.
    return FontFormat(found - FormatNames.begin());
}

std::string fontFormatNameList() {
    return picture::nameList(FontFormats, fontFormatName);
}

std::string_view binaryExtension(FontFormat format) {
    if (format == FontFormat::Lvgl)
        return "bin";
    if (format == FontFormat::Vlw)
        return "vlw";
    return {};
}

bool takesBitsPerPixel(FontFormat format) {
    return format == FontFormat::Table || format == FontFormat::Lvgl || format == FontFormat::Vlw;
}

std::string bitsPerPixelFormatList() {
    std::vector<FontFormat> taking;
    std::copy_if(FontFormats.begin(), FontFormats.end(), std::back_inserter(taking),
                 takesBitsPerPixel);
    return picture::nameList(taking, fontFormatName);
}

std::string fontText(const GlyphSet& glyphs, FontFormat format, const FontTextOptions& options) {
    // Checked before any writer runs, so the error names the formats that would do instead of a
    // limit of one writer.
    if (glyphs.bpp > 1 && !takesBitsPerPixel(format))
        throw FontError(std::string(fontFormatName(format)) + " fonts are of 1 bit a pixel; " +
                        bitsPerPixelFormatList() + " take more");
    switch (format) {
    case FontFormat::Gfx:
        return gfxFontText(glyphs, options.header);
    case FontFormat::U8g2:
        return u8g2FontText(glyphs, options.header);
    case FontFormat::U8x8:
        return u8x8FontText(glyphs, options.header);
    case FontFormat::Bdf:
        return bdfText(glyphs, options.naming);
    case FontFormat::Lvgl: {
        if (!options.binary)
            return lvglFontText(glyphs, options.header, options.lvgl);
        const std::vector<std::uint8_t> bytes = lvglBinaryFont(glyphs, options.lvgl);
        // The string is only a container of bytes here: it may hold zeros and must be written out
        // by its size, with no line end conversion.
        return std::string(bytes.begin(), bytes.end());
    }
    case FontFormat::Vlw: {
        // A font that names no family is named as its C names are.
        BdfNaming naming = options.naming;
        if (naming.family.empty())
            naming.family = options.header.name;
        if (!options.binary)
            return vlwFontText(glyphs, naming, options.header);
        const std::vector<std::uint8_t> bytes = vlwFont(glyphs, naming);
        return std::string(bytes.begin(), bytes.end());
    }
    case FontFormat::Table:
        // Grey glyphs go to a writer that takes neither the layout nor the minimum cell. A table
        // of 1 bit leaves the switch and is written by the last line.
        if (glyphs.bpp > 1)
            return greyTableText(glyphs, options.prefix, options.header);
        break;
    }
    return glyphTableText(glyphs, options.layout, options.prefix, options.header, options.cell);
}

} // namespace font

namespace font {

std::vector<std::string> fontNotes(const GlyphSet& glyphs, FontFormat format,
                                   const FontTextOptions& options) {
    std::vector<std::string> notes;
    std::vector<std::pair<std::string, std::int64_t>> arrays;
    // Measuring builds some fonts and can meet a limit. The error is dropped here and no notes are
    // given, because fontText reports the same problem when the font is written.
    try {
        arrays = arraysOf(glyphs, format, options);
    } catch (const FontError&) {
        return notes;
    }
    if (format == FontFormat::Gfx) {
        const auto entries = std::int64_t(glyphs.entries.size());
        const int asked = detail::askedCount(glyphs);
        // With only 0x41 and 0x410 asked for there are 976 entries, 974 of them blank. Their bytes
        // are weighed against the asked glyphs' bitmaps and entries together, and equal sizes give
        // no note.
        const std::int64_t blank = detail::GfxEntryBytes * (entries - asked);
        const std::int64_t own =
            arrays.front().second + std::int64_t(detail::GfxEntryBytes) * asked;
        if (blank > own)
            notes.push_back(
                "codes " + hexCode(glyphs.first) + " to " + hexCode(glyphs.last()) + " take " +
                thousands(entries) + " GFX entries for " + detail::countText(glyphs) + ": the " +
                thousands(entries - asked) + " blank ones between them take " + thousands(blank) +
                " bytes, more than the glyphs' own " + thousands(own) +
                " (GFX cannot skip a code); --format table or u8g2 stores only the codes asked "
                "for, and ranges of nearby codes, one font each, need no blank entries");
        std::uint32_t past = 0;
        // Goes down from the last code and stops at 255, so what remains in past is the lowest
        // code asked for above 255. Zero can stand for none, since such a code is at least 256.
        // The test comes before the decrement, which keeps the unsigned index from wrapping.
        for (std::size_t i = glyphs.entries.size(); i-- > 0;) {
            const std::uint32_t code = glyphs.first + std::uint32_t(i);
            if (code <= 255)
                break;
            if (glyphs.entries[i].asked)
                past = code;
        }
        if (past != 0)
            notes.push_back("Adafruit GFX's print() and write() take a byte, so they reach codes "
                            "up to 255 only, not " +
                            hexCode(past) + " to " + hexCode(glyphs.last()) +
                            ": --encoding with a code page (cp1251, koi8-r, ...) stores the "
                            "characters at its bytes");
    }
    // The limit holds for one object, so each array is compared by itself and not their sum. An
    // array of exactly 32,767 bytes still passes.
    for (const auto& [name, bytes] : arrays) {
        if (bytes > MaxAvrObjectBytes)
            notes.push_back(name + " takes " + thousands(bytes) + " bytes, past the " +
                            thousands(MaxAvrObjectBytes) +
                            " of AVR's largest object: avr-gcc refuses it (\"size of variable "
                            "is too large\"); fewer characters or a smaller size fit");
    }
    return notes;
}

} // namespace font
