#include "font/antialias.h"

#include "font/fonterror.h"
#include "font/writerparts.h"
#include "picture/arraytext.h"
#include "picture/namelist.h"

#include <algorithm>

namespace font {

using namespace detail;

namespace {

// Levels, one a pixel row after row, packed at bpp bits in rows of whole bytes.
std::vector<std::uint8_t> packedRows(const std::vector<std::uint8_t>& levels, int width, int height,
                                     int bpp) {
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(bpp) + 7) / 8;
    std::vector<std::uint8_t> bytes(rowBytes * std::size_t(height), 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t bit = std::size_t(column) * std::size_t(bpp);
            const unsigned shift = 8u - unsigned(bpp) - unsigned(bit % 8);
            bytes[std::size_t(row) * rowBytes + bit / 8] |= std::uint8_t(
                levels[std::size_t(row) * std::size_t(width) + std::size_t(column)] << shift);
        }
    }
    return bytes;
}

// The glyph's levels in the cell, with the pen at the cell's pen on its baseline.
std::vector<std::uint8_t> cellLevels(const Glyph& glyph, const Cell& cell, int bpp) {
    std::vector<std::uint8_t> levels(std::size_t(cell.width) * std::size_t(cell.height), 0);
    const int left = cell.pen + glyph.xOffset;
    const int top = cell.baseline + glyph.yOffset;
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        for (int column = 0; column < glyph.bitmap.width; ++column) {
            const int x = left + column;
            const int y = top + row;
            if (x >= 0 && x < cell.width && y >= 0 && y < cell.height)
                levels[std::size_t(y) * std::size_t(cell.width) + std::size_t(x)] =
                    std::uint8_t(levelAt(glyph, column, row, bpp));
        }
    }
    return levels;
}

} // namespace

bool isBitsPerPixel(int bpp) {
    return std::find(BitsPerPixel.begin(), BitsPerPixel.end(), bpp) != BitsPerPixel.end();
}

std::string bitsPerPixelList() {
    return picture::nameList(BitsPerPixel, [](int bpp) { return std::to_string(bpp); });
}

int levelAt(const Glyph& glyph, int column, int row, int bpp) {
    if (glyph.levels.empty())
        return glyph.bitmap.at(column, row) ? (1 << bpp) - 1 : 0;
    return glyph.levels[std::size_t(row) * std::size_t(glyph.bitmap.width) + std::size_t(column)];
}

std::vector<std::uint8_t> greyRows(const Glyph& glyph, int bpp) {
    std::vector<std::uint8_t> levels(std::size_t(glyph.bitmap.width) *
                                     std::size_t(glyph.bitmap.height));
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        for (int column = 0; column < glyph.bitmap.width; ++column)
            levels[std::size_t(row) * std::size_t(glyph.bitmap.width) + std::size_t(column)] =
                std::uint8_t(levelAt(glyph, column, row, bpp));
    }
    return packedRows(levels, glyph.bitmap.width, glyph.bitmap.height, bpp);
}

std::string greyTableText(const GlyphSet& glyphs, std::string_view prefix,
                          const HeaderOptions& options) {
    if (glyphs.entries.empty())
        throw FontError("no glyphs to write");
    const int bpp = glyphs.bpp;
    const std::string_view end = endOf(options.lineEnd);
    const std::string& name = options.name;
    const Cell cell = cellOf(glyphs, picture::Layout::Rows);
    const int rowBytes = (cell.width * bpp + 7) / 8;

    std::vector<std::size_t> stored;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        if (glyphs.entries[i].asked)
            stored.push_back(i);
    }
    if (stored.empty())
        throw FontError("no glyphs to write");
    const bool sparse = stored.size() != glyphs.entries.size();
    const auto count = std::int64_t(stored.size());
    if (count * cell.height * rowBytes > MaxTableBytes)
        throw FontError("the table of " + thousands(count) + " cells of " +
                        std::to_string(cell.width) + " x " + std::to_string(cell.height) +
                        " pixels needs more than " + thousands(MaxTableBytes) + " bytes");

    std::vector<std::uint8_t> advances;
    for (const std::size_t i : stored) {
        const GlyphEntry& entry = glyphs.entries[i];
        if (!entry.missing)
            checkRange("advance", entry.glyph.xAdvance, 0, MaxGfxByte,
                       glyphName(glyphs.first + std::uint32_t(i), entry), "the table's");
        advances.push_back(std::uint8_t(entry.missing ? 0 : entry.glyph.xAdvance));
    }

    const std::string form = std::to_string(cell.width) + " x " + std::to_string(cell.height) +
                             " pixels in rows of gray" + std::to_string(bpp) + " (" +
                             std::to_string(bpp) + " bits a pixel, 0 none to " +
                             std::to_string((1 << bpp) - 1) +
                             " full coverage, each row padded to whole bytes, the first pixel "
                             "in the highest bits)";
    const std::string draw = "Draw the cell at x - " + name + "Pen, y - " + name +
                             "Baseline for the pen at (x, y) on the baseline, then add " + name +
                             "Advances[i] to x.";
    const std::string summary =
        sparse
            ? name + ": " + countText(glyphs) + " of codes " + hexCode(glyphs.first) + " to " +
                  hexCode(glyphs.last()) + ", each in a cell of " + form + "; code c is " + name +
                  "[i] where " + name + "Codes[i] == c (ascending). " + draw
            : name + ": codes " + hexCode(glyphs.first) + " to " + hexCode(glyphs.last()) + ", " +
                  thousands(count) + (count == 1 ? " entry" : " entries") + ", each in a cell of " +
                  form + "; code c is " + name + "[i] with i = c - " + name + "First. " + draw;
    std::string text = headerStart(options, summary);
    const auto constant = [&](std::string_view suffix, std::int64_t value, bool last) {
        return "    " + name + std::string(suffix) + " = " + std::to_string(value) +
               (last ? "" : ",") + std::string(end);
    };
    text += "enum {";
    text += end;
    if (!sparse)
        text += constant("First", glyphs.first, false);
    text += constant("Count", count, false);
    text += constant("Width", cell.width, false);
    text += constant("Height", cell.height, false);
    text += constant("Baseline", cell.baseline, false);
    text += constant("Pen", cell.pen, false);
    text += constant("Bpp", bpp, true);
    text += "};";
    text += end;
    text += end;
    if (sparse) {
        text += std::string("static const ") +
                (glyphs.last() > 0xFFFFu ? "uint32_t " : "uint16_t ") + name + "Codes[" +
                std::to_string(count) + "] = {";
        text += end;
        for (std::size_t k = 0; k < stored.size(); ++k) {
            text += k % 8 == 0 ? "    " : " ";
            text += hexCode(glyphs.first + std::uint32_t(stored[k]));
            text += k + 1 < stored.size() ? "," : "";
            if (k % 8 == 7 || k + 1 == stored.size())
                text += end;
        }
        text += "};";
        text += end;
    }
    text += "static const uint8_t " + name + std::string(AdvancesArray) + std::to_string(count) +
            "] = { " + picture::valueList(advances.data(), int(advances.size()), picture::Dec) +
            " };";
    text += end;
    text += end;

    std::string declaration(prefix);
    for (std::size_t at = declaration.find("{name}"); at != std::string::npos;
         at = declaration.find("{name}", at + name.size()))
        declaration.replace(at, 6, name);
    text += declaration + "[" + std::to_string(count) + "][" + std::to_string(cell.height) + "][" +
            std::to_string(rowBytes) + "]={";
    text += end;
    const Glyph blank;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const GlyphEntry& entry = glyphs.entries[stored[k]];
        const std::vector<std::uint8_t> bytes =
            packedRows(cellLevels(entry.missing ? blank : entry.glyph, cell, bpp), cell.width,
                       cell.height, bpp);
        text += "{ /* " + entryComment(glyphs.first + std::uint32_t(stored[k]), entry) + " */";
        text += end;
        for (int row = 0; row < cell.height; ++row) {
            text += "{ ";
            text += picture::valueList(bytes.data() + std::size_t(row) * std::size_t(rowBytes),
                                       rowBytes, options.radix);
            text += row + 1 < cell.height ? " }, " : " }";
            text += end;
        }
        text += k + 1 < stored.size() ? "}, " : "}";
        text += end;
    }
    text += "};";
    text += end;
    text += headerEnd(options);
    return text;
}

} // namespace font
