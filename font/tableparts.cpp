/*
 * Turns a glyph set into the C text of a glyph table: the choice of entries, their advances, the
 * enum lines, the code list and the cells. tableEntries has to come first, since the codes, the
 * advances and the cells all walk its `stored` list in one order, so that place k means the same
 * glyph in each array. Its checks for an empty table, an oversized one and advances out of range
 * therefore run before that text is built.
 */
#include "font/tableparts.h"

#include "font/fonterror.h"
#include "font/writerparts.h"

namespace font::detail {

TableEntries tableEntries(const GlyphSet& glyphs, const Cell& cell, std::int64_t cellBytes) {
    TableEntries entries;
    entries.stored.reserve(glyphs.entries.size());
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        if (glyphs.entries[i].asked)
            entries.stored.push_back(i);
    }
    if (entries.stored.empty())
        throw FontError("no glyphs to write");
    // One entry not asked for is enough to make the table sparse: 3 stored of 5 is sparse, 5 of 5
    // is dense, where a code's place is its distance from the first.
    entries.sparse = entries.stored.size() != glyphs.entries.size();
    const auto count = std::int64_t(entries.stored.size());
    if (count * cellBytes > MaxTableBytes)
        throw FontError("the table of " + thousands(count) + " cells of " +
                        std::to_string(cell.width) + " x " + std::to_string(cell.height) +
                        " pixels needs more than " + thousands(MaxTableBytes) + " bytes");
    entries.advances.reserve(entries.stored.size());
    for (const std::size_t i : entries.stored) {
        const GlyphEntry& entry = glyphs.entries[i];
        // A glyph the font lacks keeps its place with an advance of 0, so that the advances stay
        // in step with the cells; its own xAdvance is not checked.
        const bool drawn = !entry.missing;
        if (drawn)
            checkRange("advance", entry.glyph.xAdvance, 0, MaxGfxByte,
                       glyphName(glyphs.first + std::uint32_t(i), entry), "the table's");
        entries.advances.push_back(std::uint8_t(drawn ? entry.glyph.xAdvance : 0));
    }
    return entries;
}

std::string tableDrawText(const std::string& name) {
    return "Draw the cell at x - " + name + "Pen, y - " + name +
           "Baseline for the pen at (x, y) on the baseline, then add " + name + "Advances[i] to x.";
}

std::string tableConstant(const std::string& name, std::string_view suffix, std::int64_t value,
                          bool last, std::string_view end) {
    return "    " + name + std::string(suffix) + " = " + std::to_string(value) + (last ? "" : ",") +
           std::string(end);
}

std::string tableCodesAndAdvances(const GlyphSet& glyphs, const TableEntries& entries,
                                  const std::string& name, std::string_view end) {
    const std::vector<std::size_t>& stored = entries.stored;
    const std::string count = std::to_string(stored.size());
    std::string text;
    if (entries.sparse) {
        // One type serves the whole array, so a set ending past 0xFFFF widens each code to 32
        // bits.
        const bool wide = glyphs.last() > 0xFFFFu;
        text += std::string("static const ") + (wide ? "uint32_t " : "uint16_t ") + name +
                "Codes[" + count + "] = {";
        text += end;
        for (std::size_t k = 0; k < stored.size(); ++k) {
            // Eight codes to a line: of 10 codes, the line ends after k = 7 and again after k = 9,
            // the last.
            text += k % 8 == 0 ? "    " : " ";
            text += hexCode(glyphs.first + std::uint32_t(stored[k]));
            if (k + 1 < stored.size())
                text += ",";
            if (k % 8 == 7 || k + 1 == stored.size())
                text += end;
        }
        text += "};";
        text += end;
    }
    text +=
        "static const uint8_t " + name + std::string(AdvancesArray) + count + "] = { " +
        picture::valueList(entries.advances.data(), int(entries.advances.size()), picture::Dec) +
        " };";
    text += end;
    text += end;
    return text;
}

std::string tableCells(const GlyphSet& glyphs, const TableEntries& entries, std::string_view prefix,
                       const std::string& name, int lines, int lineBytes, picture::Radix radix,
                       std::string_view end,
                       const std::function<std::vector<std::uint8_t>(const Glyph&)>& bytesOf) {
    const std::vector<std::size_t>& stored = entries.stored;
    std::string declaration(prefix);
    // The search goes on behind the name just put in, so a name that itself holds {name} is not
    // filled in again.
    for (std::size_t at = declaration.find("{name}"); at != std::string::npos;
         at = declaration.find("{name}", at + name.size()))
        declaration.replace(at, 6, name);
    std::string text = declaration + "[" + std::to_string(stored.size()) + "][" +
                       std::to_string(lines) + "][" + std::to_string(lineBytes) + "]={";
    text += end;
    const Glyph blank;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const std::size_t i = stored[k];
        const GlyphEntry& entry = glyphs.entries[i];
        // bytesOf must give at least lines * lineBytes bytes, for the blank glyph too: the lines
        // below are cut from them by offset, with no check of the length.
        const std::vector<std::uint8_t> bytes = bytesOf(entry.missing ? blank : entry.glyph);
        // The comment stays on the line of the brace, where readCells looks for it when the table
        // is read back.
        text += "{ /* " + entryComment(glyphs.first + std::uint32_t(i), entry) + " */";
        text += end;
        for (int line = 0; line < lines; ++line) {
            text += "{ ";
            text += picture::valueList(bytes.data() + std::size_t(line) * std::size_t(lineBytes),
                                       lineBytes, radix);
            text += line + 1 < lines ? " }, " : " }";
            text += end;
        }
        text += k + 1 < stored.size() ? "}, " : "}";
        text += end;
    }
    text += "};";
    text += end;
    return text;
}

} // namespace font::detail
