/*
 * Turns the text of a C header that declares a GFXfont into a FontFile. A survey of the
 * declarations finds the font's initialiser, whose references name the bitmap and glyph arrays,
 * and each of the three is then read by a scanner of its own, started at the declaration's brace.
 * The font's code range has to come first, since it fixes how many glyph entries the array must
 * hold. Numbers stay 64-bit until they are range-checked, and only then are they narrowed or used
 * to index the bitmap bytes.
 */
#include "font/gfxreader.h"

#include "font/face.h"
#include "font/glyphcells.h"
#include "font/headerscanner.h"
#include "font/readerparts.h"
#include "font/writerparts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>

namespace font::detail {

namespace {

// GFXglyph's fields: bitmapOffset, width, height, xAdvance, xOffset, yOffset.
constexpr std::size_t GlyphFields = 6;

// One GFXglyph as written, its fields not yet range-checked and so kept at 64 bits. The line is
// that of its opening brace, for messages; the note keeps its default when no comment follows the
// entry.
struct GfxEntry {
    std::array<std::int64_t, GlyphFields> fields{};
    std::int64_t line = 0;
    EntryNote note;
};

// The two names are views into the header's text, which therefore has to outlive this struct.
struct GfxFontFields {
    std::string_view bitmaps;
    std::string_view glyphs;
    Scanner::Value first;
    Scanner::Value last;
    Scanner::Value yAdvance;
    std::int64_t line = 0;
};

// "(uint8_t *)NameBitmaps", "&NameGlyphs[0]": the array's name.
std::string_view arrayReference(Scanner& scanner, std::string_view what) {
    // Casts come before the name and are skipped as whole groups, however many there are; a '&' is
    // accepted only after them.
    Token token = scanner.next();
    while (token.is('(')) {
        scanner.skipGroup(token, '(', ')');
        token = scanner.next();
    }
    if (token.is('&'))
        token = scanner.next();
    if (token.kind != Kind::Identifier)
        scanner.fail(token,
                     "expected the name of the " + std::string(what) + ", not " + describe(token));
    if (scanner.peek().is('[')) {
        const Token opening = scanner.next();
        scanner.skipGroup(opening, '[', ']');
    }
    return token.text;
}

// Reads the five fields in their declared order, so a font with fewer fails at the comma or value
// that is missing. Nothing is range-checked here; readGfxHeader does that with the line returned.
GfxFontFields readFontFields(std::string_view text, const std::string& input,
                             const Declaration& font) {
    Scanner scanner(text, input);
    scanner.seek(font.brace);
    GfxFontFields fields;
    fields.line = scanner.expect('{', "to open the GFXfont").line;
    fields.bitmaps = arrayReference(scanner, "bitmap array");
    scanner.expect(',', "after the GFXfont's bitmaps");
    fields.glyphs = arrayReference(scanner, "GFXglyph array");
    scanner.expect(',', "after the GFXfont's glyphs");
    fields.first = scanner.value("the first code");
    scanner.expect(',', "after the GFXfont's first code");
    fields.last = scanner.value("the last code");
    scanner.expect(',', "after the GFXfont's last code");
    fields.yAdvance = scanner.value("the line height (yAdvance)");
    // C allows a comma after the last initialiser, so one is let through but not required.
    scanner.take(',');
    scanner.expect('}', "to close the GFXfont");
    return fields;
}

// Besides the bytes, hands back the first value as it was spelled, from which readGfxHeader takes
// the radix. An empty list leaves firstSpelling untouched.
std::vector<std::uint8_t> readBitmaps(std::string_view text, const std::string& input,
                                      const Declaration& array, std::string& firstSpelling) {
    Scanner scanner(text, input);
    scanner.seek(array.brace);
    std::vector<std::uint8_t> bytes;
    scanner.list("bitmap bytes", [&](const Scanner::Value& value) {
        if (value.value < 0 || value.value > 255)
            scanner.fail(value.token, describe(value.token) + " does not fit in a byte");
        if (bytes.empty())
            firstSpelling = std::string(value.token.text);
        bytes.push_back(std::uint8_t(value.value));
    });
    return bytes;
}

// Reads exactly `count` entries; their place is their code, entry i standing for first + i. For
// the codes 0x20 to 0x7E the count is 95, and both a 96th entry and an end after 94 are refused.
std::vector<GfxEntry> readGlyphEntries(std::string_view text, const std::string& input,
                                       const Declaration& array, std::int64_t count,
                                       std::uint32_t first) {
    Scanner scanner(text, input);
    scanner.seek(array.brace);
    const Token opening = scanner.expect('{', "to open the GFXglyph array");
    std::vector<GfxEntry> entries;
    while (!scanner.take('}')) {
        // Tested before the entry is parsed, so an overlong array stops here instead of growing
        // the vector.
        if (std::int64_t(entries.size()) >= count)
            scanner.fail(opening, "the GFXglyph array " + std::string(array.name) +
                                      " has more glyphs than the " + thousands(count) +
                                      " of the GFXfont's codes");
        GfxEntry entry;
        entry.line = scanner.expect('{', "to open a GFXglyph").line;
        for (std::size_t field = 0; field < GlyphFields; ++field) {
            if (field > 0)
                scanner.expect(',', "between a GFXglyph's fields");
            entry.fields[field] = scanner.value("a GFXglyph's field").value;
        }
        scanner.take(',');
        Token closing = scanner.expect('}', "after a GFXglyph's six fields");
        // An entry's comment stands after its comma, or straight after the brace when the last
        // entry has none, so `closing` moves to whichever token comes last. In the other branch
        // the expect is bound to fail and is there for its message.
        if (scanner.peek().is(','))
            closing = scanner.next();
        else if (!scanner.peek().is('}'))
            scanner.expect(',', "between the GFXglyphs");
        // The entry is not yet in the vector, so the vector's size is still its index and first +
        // size its code.
        if (const std::optional<std::string_view> comment =
                commentAfter(text, scanner.endOf(closing)))
            entry.note = entryNoteOf(*comment, first + std::uint32_t(entries.size()));
        entries.push_back(entry);
    }
    if (std::int64_t(entries.size()) != count)
        scanner.fail(opening, "the GFXglyph array " + std::string(array.name) + " has " +
                                  thousands(std::int64_t(entries.size())) +
                                  " glyphs; the GFXfont's codes take " + thousands(count));
    return entries;
}

// Both limits are inclusive. The value is compared at 64 bits, so a huge number is reported as
// written instead of wrapping into the range; after the check the casts to int lose nothing.
void checkField(const std::string& input, std::int64_t line, const std::string& subject,
                std::string_view what, std::int64_t value, int low, int high) {
    if (value < low || value > high)
        failAt(input, line,
               subject + ": " + std::string(what) + " " + std::to_string(value) +
                   " is outside GFX's " + thousands(low) + " ... " + thousands(high));
}

} // namespace

FontFile readGfxHeader(std::string_view text, const std::string& input) {
    const Survey survey = surveyOf(text, input);
    // Takes the first GFXfont that is not an array; later ones are not looked at.
    const auto fontAt =
        std::find_if(survey.declarations.begin(), survey.declarations.end(),
                     [](const Declaration& one) { return one.fontType && one.sizes.empty(); });
    if (fontAt == survey.declarations.end())
        failAt(input, 0, "declares no GFXfont with an initialiser");
    const Declaration& font = *fontAt;
    const GfxFontFields fields = readFontFields(text, input, font);
    // Both array pointers point into `survey`, which has to stay alive until the glyphs are read.
    const Declaration* bitmapArray = declarationNamed(survey, fields.bitmaps);
    if (bitmapArray == nullptr)
        failAt(input, fields.line,
               "the GFXfont's bitmaps " + std::string(fields.bitmaps) +
                   " are declared nowhere with their values");
    const Declaration* glyphArray = declarationNamed(survey, fields.glyphs);
    if (glyphArray == nullptr)
        failAt(input, fields.line,
               "the GFXfont's glyphs " + std::string(fields.glyphs) +
                   " are declared nowhere with their values");
    const std::int64_t first = fields.first.value;
    const std::int64_t last = fields.last.value;
    // The range checks come before the casts to 32 bits, and with the order check below they keep
    // the glyph count, last - first + 1, at 1 or more.
    checkField(input, fields.line, "the GFXfont", "first code", first, 0, int(MaxGfxCode));
    checkField(input, fields.line, "the GFXfont", "last code", last, 0, int(MaxGfxCode));
    checkField(input, fields.line, "the GFXfont", "line height", fields.yAdvance.value, 0,
               MaxGfxByte);
    if (last < first)
        failAt(input, fields.line,
               "the GFXfont's last code " + hexCode(std::uint32_t(last)) + " is before its first " +
                   hexCode(std::uint32_t(first)));

    std::string firstSpelling;
    const std::vector<std::uint8_t> bitmaps = readBitmaps(text, input, *bitmapArray, firstSpelling);
    const std::vector<GfxEntry> entries =
        readGlyphEntries(text, input, *glyphArray, last - first + 1, std::uint32_t(first));

    FontFile result;
    result.form = FontForm::Gfx;
    result.header.name = std::string(font.name);
    // The command line has to be set before charactersOf reads it below; a header that records
    // none gets an empty one.
    result.header.commandLine = madeByOf(survey.head).value_or("");
    result.header.lineEnd = lineEndOf(text);
    const CodeCharacters characters = charactersOf(result.header.commandLine);
    GlyphSet& glyphs = result.glyphs;
    glyphs.first = std::uint32_t(first);
    glyphs.lineHeight = int(fields.yAdvance.value);
    glyphs.entries.resize(entries.size());
    bool anyBits = false;
    // Glyphs may share their bits: the pixels they unfold to are bounded, not only the bytes.
    std::int64_t pixels = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GfxEntry& read = entries[i];
        const std::uint32_t code = glyphs.first + std::uint32_t(i);
        const std::string subject = "the glyph at " + hexCode(code);
        const auto& [offset, width, height, advance, xOffset, yOffset] = read.fields;
        // Every entry is checked, also those that turn out not asked for and whose bitmap is never
        // unfolded.
        checkField(input, read.line, subject, "bitmap offset", offset, 0, MaxGfxBitmapBytes);
        checkField(input, read.line, subject, "width", width, 0, MaxGfxByte);
        checkField(input, read.line, subject, "height", height, 0, MaxGfxByte);
        checkField(input, read.line, subject, "advance", advance, 0, MaxGfxByte);
        checkField(input, read.line, subject, "x offset", xOffset, MinGfxOffset, MaxGfxOffset);
        checkField(input, read.line, subject, "y offset", yOffset, MinGfxOffset, MaxGfxOffset);
        // Rounds the bits up to whole bytes: a 5 x 7 glyph has 35 bits, and (35 + 7) / 8 gives 5
        // bytes. An empty box needs 0, so its offset may equal the size of the array.
        const std::int64_t bytes = (width * height + 7) / 8;
        if (offset + bytes > std::int64_t(bitmaps.size()))
            failAt(input, read.line,
                   subject + ": its " + thousands(bytes) + " bitmap bytes from offset " +
                       thousands(offset) + " pass the end of the " +
                       thousands(std::int64_t(bitmaps.size())) + " bytes of " +
                       std::string(bitmapArray->name));

        GlyphEntry& entry = glyphs.entries[i];
        // The bitmap offset is left out of the test, since an entry without pixels can carry any
        // offset.
        const bool blank = std::all_of(read.fields.begin() + 1, read.fields.end(),
                                       [](std::int64_t field) { return field == 0; });
        // The entry's comment decides when it was understood. For a foreign one the fields decide:
        // all zero means not asked for, while a space, with an advance but no pixels, still counts
        // as a glyph.
        switch (read.note.kind) {
        case EntryNote::Asked:
            entry.asked = true;
            entry.missing = read.note.missing;
            entry.character = read.note.character;
            break;
        case EntryNote::Blank:
            break;
        case EntryNote::Foreign:
            entry.asked = !blank;
            entry.character = entry.asked ? characters.characterOf(code) : 0;
            break;
        }
        // What is skipped here keeps the default glyph, with no bitmap and no advance, as
        // GlyphEntry requires.
        if (!entry.asked || entry.missing)
            continue;
        // Added up and tested before the picture is allocated, so the limit also bounds the memory
        // taken.
        pixels += width * height;
        if (pixels > MaxGlyphPixels)
            failAt(input, read.line,
                   subject + ": the glyphs' bitmaps pass " + thousands(MaxGlyphPixels) + " pixels");
        Glyph& glyph = entry.glyph;
        glyph.xAdvance = int(advance);
        glyph.xOffset = int(xOffset);
        glyph.yOffset = int(yOffset);
        glyph.bitmap = picture::Picture(int(width), int(height));
        anyBits = anyBits || bytes > 0;
        // The count runs on across row ends, as rows are not padded: in a glyph 5 wide at offset
        // 0, row 1 starts at bit 5, which is byte 0 shifted right by 7 - 5 = 2. Only the next
        // glyph starts on a byte again, through its own offset.
        std::int64_t bit = offset * 8;
        for (int row = 0; row < glyph.bitmap.height; ++row) {
            for (int column = 0; column < glyph.bitmap.width; ++column, ++bit)
                glyph.bitmap.set(column, row,
                                 ((bitmaps[std::size_t(bit / 8)] >> (7 - bit % 8)) & 1u) != 0);
        }
    }
    // A font of blanks has one byte that no glyph uses, written alike in every radix.
    if (anyBits)
        result.header.radix = radixOf(firstSpelling);
    // GFX has no field for the ascent, so it is taken from the glyphs and has to wait until the
    // loop has filled them.
    glyphs.ascent = highestInk(glyphs);
    return result;
}

} // namespace font::detail
