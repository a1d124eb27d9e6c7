/*
 * Reads a C header with a glyph table back into a glyph set and the settings it was written with.
 * readGlyphTable surveys the declarations, takes the name and constants from them and the layout
 * from the opening comment, then reads the codes, the advances and the bytes of the cells, and at
 * last cuts each glyph out of its cell. Each step leans on those before it: the constants bound
 * the lists, and with the layout they give the shape that readCells holds the table to.
 */
#include "font/tablereader.h"

#include "font/face.h"
#include "font/glyphcells.h"
#include "font/headerscanner.h"
#include "font/readerparts.h"
#include "font/writerparts.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace font::detail {

namespace {

constexpr std::string_view NamePlaceholder = "{name}";

// Cell k has its bytes from k * outer * inner on and its note in notes[k], in the order of the
// codes. firstSpelling keeps the first byte as it was written, from which the radix is told.
struct CellBytes {
    std::vector<std::uint8_t> bytes;
    std::vector<EntryNote> notes;
    std::vector<std::int64_t> lines;
    std::string firstSpelling;
};

// The table "[count][outer][inner]={ { /* comment */ { v, ... }, ... }, ... };".
CellBytes readCells(std::string_view text, const std::string& input, const Declaration& table,
                    const std::vector<std::uint32_t>& codes, picture::TableShape shape) {
    Scanner scanner(text, input);
    scanner.seek(table.brace);
    const Token opening = scanner.expect('{', "to open the table");
    CellBytes cells;
    const auto count = std::int64_t(codes.size());
    // The caller has held the count times the cell's bytes to MaxTableBytes before this, which
    // bounds the reservation.
    cells.bytes.reserve(std::size_t(count) * std::size_t(shape.outer) * std::size_t(shape.inner));
    while (!scanner.take('}')) {
        // The notes read so far number the cell, and codes[index] is the code its comment is read
        // against; the test of the index comes first to keep that inside the list.
        const auto index = std::int64_t(cells.notes.size());
        if (index >= count)
            scanner.fail(opening, "the table has more cells than its " + thousands(count));
        const Token cell = scanner.expect('{', "to open a cell");
        const std::optional<std::string_view> comment = commentAfter(text, scanner.endOf(cell));
        cells.notes.push_back(comment ? entryNoteOf(*comment, codes[std::size_t(index)])
                                      : EntryNote());
        cells.lines.push_back(cell.line);
        for (int line = 0; line < shape.outer; ++line) {
            if (line > 0)
                scanner.expect(',', "between the lines of a cell");
            int values = 0;
            const Token lineStart = scanner.peek();
            scanner.list("cell bytes", [&](const Scanner::Value& value) {
                if (value.value < 0 || value.value > 255)
                    scanner.fail(value.token, describe(value.token) + " does not fit in a byte");
                // Counted while reading, so a line that is too long fails at its first value too
                // many; a short one shows after the list and is reported where the line starts.
                if (++values > shape.inner)
                    scanner.fail(value.token, "a line of the cell has more than its " +
                                                  std::to_string(shape.inner) + " values");
                if (cells.firstSpelling.empty())
                    cells.firstSpelling = std::string(value.token.text);
                cells.bytes.push_back(std::uint8_t(value.value));
            });
            if (values != shape.inner)
                scanner.fail(lineStart, "a line of the cell holds " + std::to_string(values) +
                                            " of its " + std::to_string(shape.inner) + " values");
        }
        // A comma after the last line of a cell is allowed. With a line too many, the comma is
        // taken here and the '{' after it fails the test for '}'.
        scanner.take(',');
        const Token closing = scanner.next();
        if (!closing.is('}'))
            scanner.fail(closing, "a cell has more than its " + std::to_string(shape.outer) +
                                      " lines, or no '}' after them");
        // The comma may be left out before the table's '}' and nowhere else; one written there
        // passes as well, as in C.
        if (!scanner.peek().is('}'))
            scanner.expect(',', "between the cells");
    }
    if (std::int64_t(cells.notes.size()) != count)
        scanner.fail(opening, "the table has " + thousands(std::int64_t(cells.notes.size())) +
                                  " cells, not " + thousands(count));
    return cells;
}

// The values of a one-dimensional array, refused at the first one past `limit`. A shorter list is
// given back as it is, and the caller compares its size with the count.
std::vector<std::int64_t> readValues(std::string_view text, const std::string& input,
                                     const Declaration& array, std::int64_t limit) {
    Scanner scanner(text, input);
    scanner.seek(array.brace);
    std::vector<std::int64_t> values;
    scanner.list("values of " + std::string(array.name), [&](const Scanner::Value& value) {
        if (std::int64_t(values.size()) >= limit)
            scanner.fail(value.token, std::string(array.name) + " has more values than the " +
                                          thousands(limit) + " of the table");
        values.push_back(value.value);
    });
    return values;
}

// The table's declaration in front of the sizes, the name in it given back as {name}: where the
// table's own identifier is the name, or holds it (its last place).
std::string prefixOf(std::string_view text, const Declaration& table, const std::string& name) {
    std::string prefix(text.substr(table.start, table.bracket - table.start));
    std::size_t end = prefix.size();
    while (end > 0 && (prefix[end - 1] == ' ' || prefix[end - 1] == '\t'))
        --end;
    std::size_t start = end;
    while (start > 0 && picture::isIdentifierPart(static_cast<unsigned char>(prefix[start - 1])))
        --start;
    const std::string_view identifier = std::string_view(prefix).substr(start, end - start);
    // With the name "tiny", "static const uint8_t tinyTable" becomes "static const uint8_t
    // {name}Table", which tableCells can fill in again. An empty name is passed over, since rfind
    // would find it at the end of any identifier; an identifier without the name leaves the prefix
    // unchanged.
    const std::size_t at = identifier.rfind(name);
    if (!name.empty() && at != std::string_view::npos)
        prefix.replace(start + at, name.size(), NamePlaceholder);
    return prefix;
}

// The writer's enum: <name>First (the dense form only), Count, Width, Height, Baseline, Pen.
struct Constants {
    std::string name;
    // The pointers lead into the survey's constants, so the survey has to outlive them.
    const EnumConstant* first = nullptr;
    const EnumConstant* count = nullptr;
    const EnumConstant* width = nullptr;
    const EnumConstant* height = nullptr;
    const EnumConstant* baseline = nullptr;
    const EnumConstant* pen = nullptr;
};

// A one-dimensional array "tinyAdvances" proposes the name "tiny", which holds if tinyCount and
// the other four constants exist; otherwise the next such array is tried. A missing First does not
// rule a name out, since <name>Codes may give the codes instead.
std::optional<Constants> constantsOf(const Survey& survey) {
    const auto find = [&](const std::string& name) -> const EnumConstant* {
        for (const EnumConstant& constant : survey.constants) {
            if (constant.name == name)
                return &constant;
        }
        return nullptr;
    };
    constexpr std::string_view Advances = "Advances";
    for (const Declaration& declaration : survey.declarations) {
        if (declaration.sizes.size() != 1 || !declaration.name.ends_with(Advances))
            continue;
        Constants constants;
        constants.name =
            std::string(declaration.name.substr(0, declaration.name.size() - Advances.size()));
        constants.first = find(constants.name + "First");
        constants.count = find(constants.name + "Count");
        constants.width = find(constants.name + "Width");
        constants.height = find(constants.name + "Height");
        constants.baseline = find(constants.name + "Baseline");
        constants.pen = find(constants.name + "Pen");
        if (constants.count != nullptr && constants.width != nullptr &&
            constants.height != nullptr && constants.baseline != nullptr &&
            constants.pen != nullptr)
            return constants;
    }
    return std::nullopt;
}

// The layout's name runs from the end of LayoutNote over lower-case letters and hyphens, up to the
// first other character. Without the note there is no layout, which the caller treats as an error.
std::optional<picture::Layout> layoutOf(std::string_view head) {
    const std::size_t at = head.find(LayoutNote);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + LayoutNote.size();
    std::size_t end = start;
    while (end < head.size() && ((head[end] >= 'a' && head[end] <= 'z') || head[end] == '-'))
        ++end;
    return picture::layoutNamed(head.substr(start, end - start));
}

} // namespace

FontFile readGlyphTable(std::string_view text, const std::string& input) {
    const Survey survey = surveyOf(text, input);
    const std::optional<Constants> found = constantsOf(survey);
    if (!found)
        failAt(input, 0,
               "is no glyph table: no <name>Advances[] with the constants <name>Count, "
               "Width, Height, Baseline and Pen");
    const Constants& c = *found;
    const std::optional<picture::Layout> layout = layoutOf(survey.head);
    if (!layout)
        failAt(input, 0,
               "its comment names no layout (\"in the layout " + picture::layoutNameList() + "\")");
    const auto inRange = [&](const EnumConstant* constant, std::int64_t low, std::int64_t high) {
        if (constant->value < low || constant->value > high)
            failAt(input, constant->line,
                   std::string(constant->name) + " " + std::to_string(constant->value) +
                       " is outside " + thousands(low) + " ... " + thousands(high));
        return constant->value;
    };
    const std::int64_t count = inRange(c.count, 1, MaxCodeSpan);
    const std::int64_t width = inRange(c.width, 1, MaxGlyphPixels);
    const std::int64_t height = inRange(c.height, 1, MaxGlyphPixels);
    // Each side alone may reach MaxGlyphPixels, so the product is checked too, before the shape is
    // worked out.
    if (width * height > MaxGlyphPixels)
        failAt(input, c.height->line,
               "the cell of " + thousands(width) + " x " + thousands(height) +
                   " pixels is larger than " + thousands(MaxGlyphPixels));
    // The baseline is a row of the cell, counted from 0, while the pen may stand at the width
    // itself, one past the last column.
    const std::int64_t baseline = inRange(c.baseline, 0, height - 1);
    const std::int64_t pen = inRange(c.pen, 0, width);
    const picture::TableShape shape = picture::tableShape(*layout, int(width), int(height));
    const std::int64_t cellBytes = std::int64_t(shape.outer) * shape.inner;
    // Bytes and pixels are bounded separately, and before any list or cell is read, so that the
    // count sizes no buffer unchecked.
    if (count * cellBytes > MaxTableBytes || count * width * height > MaxGlyphPixels)
        failAt(input, c.count->line,
               "the table of " + thousands(count) + " cells of " + thousands(width) + " x " +
                   thousands(height) + " pixels is larger than Tessarin reads");

    std::vector<std::uint32_t> codes;
    if (const Declaration* array = declarationNamed(survey, c.name + "Codes")) {
        const std::vector<std::int64_t> values = readValues(text, input, *array, count);
        if (std::int64_t(values.size()) != count)
            failAt(input, array->line,
                   c.name + "Codes holds " + thousands(std::int64_t(values.size())) + " of its " +
                       thousands(count) + " codes");
        for (const std::int64_t code : values) {
            // Strictly rising codes rule out duplicates and make front() and back() the lowest and
            // highest, on which the size of the set rests below: 0x20, 0x41 passes, 0x41, 0x41
            // does not.
            if (code < 0 || code > LastCodePoint || (!codes.empty() && code <= codes.back()))
                failAt(input, array->line,
                       c.name + "Codes: " + std::to_string(code) +
                           " is no code past the one before it, up to " + hexCode(LastCodePoint));
            codes.push_back(std::uint32_t(code));
        }
    } else if (c.first != nullptr) {
        // The upper bound leaves room for the last code: with a count of 95, First may be at most
        // 0x10FFFF - 94.
        const std::int64_t first = inRange(c.first, 0, LastCodePoint - (count - 1));
        for (std::int64_t k = 0; k < count; ++k)
            codes.push_back(std::uint32_t(first + k));
    } else {
        failAt(input, c.count->line,
               "neither " + c.name + "First nor " + c.name + "Codes[] gives the codes");
    }

    // Not null, as constantsOf took the name from an array called this.
    const Declaration* advanceArray = declarationNamed(survey, c.name + "Advances");
    const std::vector<std::int64_t> advances = readValues(text, input, *advanceArray, count);
    if (std::int64_t(advances.size()) != count)
        failAt(input, advanceArray->line,
               c.name + "Advances holds " + thousands(std::int64_t(advances.size())) + " of its " +
                   thousands(count) + " values");

    // The first three-dimensional array that starts after the advances is taken, whatever its
    // name; prefixOf keeps that name.
    const auto tableAt = std::find_if(
        survey.declarations.begin(), survey.declarations.end(), [&](const Declaration& one) {
            return one.sizes.size() == 3 && one.start > advanceArray->brace;
        });
    if (tableAt == survey.declarations.end())
        failAt(input, advanceArray->line,
               "no table [count][outer][inner] follows " + c.name + "Advances");
    const Declaration& table = *tableAt;
    const std::array<std::int64_t, 3> expected = {count, shape.outer, shape.inner};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A size left out between its brackets is accepted, as readCells counts the cells, lines
        // and values itself.
        if (table.sizes[i] && *table.sizes[i] != expected[i])
            failAt(input, table.line,
                   "the table's size " + std::to_string(*table.sizes[i]) + " is not the " +
                       std::to_string(expected[i]) + " its constants and layout give");
    }
    const CellBytes cells = readCells(text, input, table, codes, shape);

    FontFile result;
    result.form = FontForm::Table;
    result.layout = *layout;
    result.header.name = c.name;
    result.header.commandLine = madeByOf(survey.head).value_or("");
    result.header.lineEnd = lineEndOf(text);
    result.header.radix = radixOf(cells.firstSpelling);
    result.prefix = prefixOf(text, table, c.name);
    result.cell = Cell{int(width), int(height), int(baseline), int(pen)};
    const CodeCharacters characters = charactersOf(result.header.commandLine);
    GlyphSet& glyphs = result.glyphs;
    glyphs.first = codes.front();
    // The set spans the lowest to the highest code: 0x20 and 0x41 alone make 34 entries, of which
    // the loop marks two as asked for.
    glyphs.entries.resize(std::size_t(codes.back() - codes.front()) + 1);
    glyphs.lineHeight = int(height);
    // The baseline counts rows from 0 and the ascent includes its row: baseline 7 gives an ascent
    // of 8.
    glyphs.ascent = int(baseline) + 1;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        GlyphEntry& entry = glyphs.entries[codes[k] - glyphs.first];
        const EntryNote& note = cells.notes[k];
        entry.asked = true;
        entry.missing = note.kind == EntryNote::Asked && note.missing;
        // What the comment beside the cell says of the character goes before what the command line
        // implies for the code.
        entry.character =
            note.kind == EntryNote::Asked ? note.character : characters.characterOf(codes[k]);
        const std::int64_t advance = advances[k];
        if (advance < 0 || advance > MaxGfxByte)
            failAt(input, advanceArray->line,
                   c.name + "Advances: " + std::to_string(advance) +
                       " is outside the table's 0 ... " + std::to_string(MaxGfxByte));
        // A missing glyph's advance is still checked, but its cell is passed over, so the entry
        // keeps an untouched glyph.
        if (entry.missing)
            continue;
        const picture::Picture picture = picture::pictureOfBytes(
            cells.bytes.data() + k * std::size_t(cellBytes), shape, *layout, int(width));
        // The glyph is the ink of its cell (its rows past the cell's height, padding to whole
        // pages, left out), placed from the pen on the baseline.
        picture::Picture cell(picture.width, std::min(picture.height, int(height)));
        // Both pictures have the same width, so copying the leading pixels keeps whole rows: of 16
        // rows for a height of 10, the first 10.
        std::copy_n(picture.cells.begin(), cell.cells.size(), cell.cells.begin());
        entry.glyph =
            glyphOf(cell, Cell{cell.width, cell.height, int(baseline), int(pen)}, int(advance));
    }
    return result;
}

} // namespace font::detail
