/*
 * Packs a glyph set into equal cells of 8 x 8 pixel tiles behind a four-byte header, either as raw
 * bytes or as a C string literal. The byte function checks its limits in turn (codes, then tiles a
 * glyph, then total size) before it builds any output, so a set that does not fit throws with
 * nothing written. The text function runs the byte function first and takes the tile counts for
 * its summary from that header.
 */
#include "font/u8x8writer.h"

#include "font/fonterror.h"
#include "font/writerparts.h"
#include "picture/layout.h"

#include <cstddef>
#include <string_view>

namespace font {

using namespace detail;

namespace {

constexpr std::string_view U8x8 = "u8x8's";

} // namespace

std::vector<std::uint8_t> u8x8FontBytes(const GlyphSet& glyphs,
                                        const std::optional<Cell>& atLeast) {
    // Comes first because entries.back() below needs at least one entry.
    if (glyphs.entries.empty())
        throw FontError("no glyphs to write");
    if (glyphs.last() > MaxU8x8Code) {
        const GlyphEntry& entry = glyphs.entries.back();
        throw FontError(glyphName(glyphs.last(), entry) + ": the code is past " +
                        std::to_string(MaxU8x8Code) + ", " + std::string(U8x8) + " last");
    }
    Cell cell = cellOf(glyphs, picture::Layout::Pages, atLeast);
    // Rounds the width up to whole tiles: 5 becomes 8, 9 becomes 16 and 8 stays. The height is
    // only divided below, so it must already be in whole pages, which is why the cell is asked for
    // in the Pages layout.
    cell.width = (cell.width + 7) / 8 * 8;
    const int columns = cell.width / 8;
    const int rows = cell.height / 8;
    if (std::int64_t(columns) * rows > MaxU8x8Tiles)
        throw FontError("the cell of " + std::to_string(cell.width) + " x " +
                        std::to_string(cell.height) + " pixels needs " +
                        std::to_string(columns * rows) + " tiles, past " + std::string(U8x8) + " " +
                        std::to_string(MaxU8x8Tiles) + " for one glyph");
    // Three glyphs of 1 x 1 tiles take 4 + 3 * 8 = 28 bytes; the header counts towards the limit.
    const std::int64_t size = 4 + std::int64_t(glyphs.entries.size()) * columns * rows * 8;
    if (size > MaxU8x8Bytes)
        throw FontError("the font takes " + thousands(size) + " bytes, past " + std::string(U8x8) +
                        " " + thousands(MaxU8x8Bytes));

    std::vector<std::uint8_t> bytes = {std::uint8_t(glyphs.first), std::uint8_t(glyphs.last()),
                                       std::uint8_t(columns), std::uint8_t(rows)};
    bytes.reserve(std::size_t(size));
    const Glyph blank;
    for (const GlyphEntry& entry : glyphs.entries) {
        // A code that was not asked for or is missing still gets a full blank cell. The format
        // stores no code beside a glyph, so dropping one would shift all the later ones.
        const bool drawn = entry.asked && !entry.missing;
        const std::vector<std::uint8_t> pages = picture::layoutBytes(
            cellPicture(drawn ? entry.glyph : blank, cell), picture::Layout::Pages);
        // Pages are [rows][width]; a tile is 8 columns of one page.
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // With a cell 16 wide, row 1 and column 1 start at byte 16 + 8 = 24. The rounded
                // width keeps the 8 bytes inside one page.
                const auto from =
                    pages.begin() + std::ptrdiff_t(row) * cell.width + std::ptrdiff_t(column) * 8;
                bytes.insert(bytes.end(), from, from + 8);
            }
        }
    }
    return bytes;
}

std::string u8x8FontText(const GlyphSet& glyphs, const HeaderOptions& options,
                         const std::optional<Cell>& atLeast) {
    const std::vector<std::uint8_t> bytes = u8x8FontBytes(glyphs, atLeast);
    return literalText(bytes, options.name, "U8X8_FONT_SECTION", options,
                       options.name + ": a u8x8 font for u8x8_SetFont(), codes " +
                           hexCode(glyphs.first) + " to " + hexCode(glyphs.last()) + ", " +
                           countText(glyphs) + ", " + std::to_string(bytes[2]) + " x " +
                           std::to_string(bytes[3]) +
                           " tiles a glyph. U8X8_FONT_SECTION comes from u8x8.h (or u8g2.h).");
}

} // namespace font
