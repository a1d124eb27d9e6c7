/*
 * Turns glyphs with grey levels, or plain bitmaps, into packed rows of bpp bits a pixel, and
 * writes a whole glyph set as the text of a C table. Both paths read pixels through levelAt(), so
 * one-bit and grey glyphs are treated alike from there on, and both end in packedRows().
 * greyRows() packs a glyph's own box, while greyTableText() first places each glyph in a cell
 * common to the set, so that all cells have the same size in bytes.
 */
#include "font/antialias.h"

#include "font/fonterror.h"
#include "font/tableparts.h"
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
    // Rounded up to whole bytes: 5 pixels at 2 bits are 10 bits, so 2 bytes.
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(bpp) + 7) / 8;
    std::vector<std::uint8_t> bytes(rowBytes * std::size_t(height), 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t bit = std::size_t(column) * std::size_t(bpp);
            // The first pixel goes to the highest bits: at 2 bits, column 5 starts at bit 10, so
            // it lies in byte 1 shifted left by 4. This needs a bpp that divides 8, or a pixel
            // would straddle two bytes and the shift would wrap below zero.
            const unsigned shift = 8u - unsigned(bpp) - unsigned(bit % 8);
            // The level is not masked, so one above (1 << bpp) - 1 would spill into its
            // neighbour's bits.
            bytes[std::size_t(row) * rowBytes + bit / 8] |= std::uint8_t(
                levels[std::size_t(row) * std::size_t(width) + std::size_t(column)] << shift);
        }
    }
    return bytes;
}

// The glyph's levels in the cell, with the pen at the cell's pen on its baseline.
std::vector<std::uint8_t> cellLevels(const Glyph& glyph, const Cell& cell, int bpp) {
    std::vector<std::uint8_t> levels(std::size_t(cell.width) * std::size_t(cell.height), 0);
    // With the pen at 1 and an xOffset of -2, left is -1 and the glyph's first column falls
    // outside the cell.
    const int left = cell.pen + glyph.xOffset;
    const int top = cell.baseline + glyph.yOffset;
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        for (int column = 0; column < glyph.bitmap.width; ++column) {
            const int x = left + column;
            const int y = top + row;
            // Pixels outside the cell are dropped; without the test on x they would land in a
            // neighbouring row.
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

// Built from the list isBitsPerPixel() searches, so the values named and those accepted stay the
// same.
std::string bitsPerPixelList() {
    return picture::nameList(BitsPerPixel, [](int bpp) { return std::to_string(bpp); });
}

int levelAt(const Glyph& glyph, int column, int row, int bpp) {
    // A glyph without levels is one-bit: a set pixel gets full coverage, 15 at 4 bits. Stored
    // levels are returned as they are, whatever bpp is, so they must already be in its range and
    // number width times height of the bitmap.
    if (glyph.levels.empty())
        return glyph.bitmap.at(column, row) ? (1 << bpp) - 1 : 0;
    return glyph.levels[std::size_t(row) * std::size_t(glyph.bitmap.width) + std::size_t(column)];
}

std::vector<std::uint8_t> glyphLevels(const Glyph& glyph, int bpp) {
    std::vector<std::uint8_t> levels(std::size_t(glyph.bitmap.width) *
                                     std::size_t(glyph.bitmap.height));
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        for (int column = 0; column < glyph.bitmap.width; ++column)
            levels[std::size_t(row) * std::size_t(glyph.bitmap.width) + std::size_t(column)] =
                std::uint8_t(levelAt(glyph, column, row, bpp));
    }
    return levels;
}

std::vector<std::uint8_t> greyRows(const Glyph& glyph, int bpp) {
    return packedRows(glyphLevels(glyph, bpp), glyph.bitmap.width, glyph.bitmap.height, bpp);
}

std::string greyTableText(const GlyphSet& glyphs, std::string_view prefix,
                          const HeaderOptions& options) {
    if (glyphs.entries.empty())
        throw FontError("no glyphs to write");
    const int bpp = glyphs.bpp;
    const std::string_view end = endOf(options.lineEnd);
    const std::string& name = options.name;
    const Cell cell = cellOf(glyphs, picture::Layout::Rows);
    // Must match the row size packedRows() computes, since the cell size and the rows written
    // below rely on it.
    const int rowBytes = (cell.width * bpp + 7) / 8;

    // The last argument is one cell's bytes: 10 x 16 pixels at 2 bits are 3 bytes a row, 48 in
    // all.
    const TableEntries entries = tableEntries(glyphs, cell, std::int64_t(cell.height) * rowBytes);
    const bool sparse = entries.sparse;
    const auto count = std::int64_t(entries.stored.size());

    const std::string form = std::to_string(cell.width) + " x " + std::to_string(cell.height) +
                             " pixels in rows of gray" + std::to_string(bpp) + " (" +
                             std::to_string(bpp) + " bits a pixel, 0 none to " +
                             std::to_string((1 << bpp) - 1) +
                             " full coverage, each row padded to whole bytes, the first pixel "
                             "in the highest bits)";
    const std::string draw = tableDrawText(name);
    // A sparse table is searched for its code, a dense one indexed: with a first code of 0x20,
    // 0x41 is entry 33.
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
        return tableConstant(name, suffix, value, last, end);
    };
    text += "enum {";
    text += end;
    // Only a dense table subtracts First to find an entry; a sparse one goes by its Codes array.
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
    text += tableCodesAndAdvances(glyphs, entries, name, end);
    text += tableCells(glyphs, entries, prefix, name, cell.height, rowBytes, options.radix, end,
                       [&](const Glyph& glyph) {
                           return packedRows(cellLevels(glyph, cell, bpp), cell.width, cell.height,
                                             bpp);
                       });
    text += headerEnd(options);
    return text;
}

} // namespace font
