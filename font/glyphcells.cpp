/*
 * Converts a font's glyphs to pictures of one shared cell and back. On the way out each glyph is
 * drawn at its place from the pen and baseline and its original is kept beside the picture; on the
 * way back that original is reused if it still draws the same picture with the same advance, and
 * otherwise the ink is measured anew. Pictures and glyph records are matched by index alone, so
 * both lists must keep the same order and length.
 */
#include "font/glyphcells.h"

#include "font/face.h"
#include "font/fonterror.h"
#include "font/writerparts.h"

#include <algorithm>
#include <string>

namespace font {

namespace {

// Whether the glyph's whole box lies in the cell: a smaller cell cuts what lies outside it.
bool holds(const Cell& cell, const Glyph& glyph) {
    // An empty box has no pixels to cut, so its offsets do not matter.
    if (glyph.bitmap.width == 0 || glyph.bitmap.height == 0)
        return true;
    // Summed in 64 bits so that extreme offsets cannot overflow an int. With the pen at column 1,
    // an xOffset of -1 gives left 0 and fits; -2 does not.
    const long long left = static_cast<long long>(cell.pen) + glyph.xOffset;
    const long long top = static_cast<long long>(cell.baseline) + glyph.yOffset;
    return left >= 0 && top >= 0 && left + glyph.bitmap.width <= cell.width &&
           top + glyph.bitmap.height <= cell.height;
}

} // namespace

CellFont cellFontOf(const GlyphSet& glyphs, const std::optional<Cell>& atLeast) {
    CellFont font;
    const Cell cell = cellOf(glyphs, picture::Layout::Pages, atLeast);
    font.cell = cell;
    font.lineHeight = glyphs.lineHeight;
    font.ascent = glyphs.ascent;
    font.pictures = picture::PictureSet(cell.width, cell.height);
    // Skipped entries leave no picture, so a picture's index is not its distance from the first
    // code; each record carries its code for that reason.
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        if (!entry.asked || entry.missing)
            continue;
        font.pictures.append(cellPicture(entry.glyph, cell));
        font.glyphs.push_back(CellGlyph{glyphs.first + std::uint32_t(i), entry.character,
                                        entry.glyph.xAdvance, entry.glyph});
    }
    if (font.glyphs.empty())
        throw FontError("the font holds no glyph");
    return font;
}

Glyph glyphOf(const picture::Picture& picture, const Cell& cell, int advance) {
    // The bounds start inverted, so the first ink pixel sets all four, and `right` still at -1
    // means there was no ink.
    int left = picture.width;
    int right = -1;
    int top = picture.height;
    int bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.at(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Glyph glyph;
    glyph.xAdvance = advance;
    // A blank glyph has no bitmap and no place, as the readers give it back.
    if (right < 0)
        return glyph;
    // The bounds are inclusive, hence the + 1: ink in columns 2 to 5 is 4 wide, and with the pen
    // at column 3 its xOffset is -1.
    glyph.bitmap = picture::Picture(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            glyph.bitmap.set(x - left, y - top, picture.at(x, y));
    }
    glyph.xOffset = left - cell.pen;
    glyph.yOffset = top - cell.baseline;
    return glyph;
}

GlyphSet glyphSetOf(const picture::PictureSet& pictures, const std::vector<CellGlyph>& glyphs,
                    const Cell& cell, int lineHeight, int ascent) {
    // The test for no glyphs also guards front() and back() below.
    if (glyphs.empty() || int(glyphs.size()) != pictures.size())
        throw FontError("the font holds " + std::to_string(pictures.size()) + " pictures for " +
                        std::to_string(glyphs.size()) + " glyphs");
    // Strictly ascending codes make the last the largest, so the span cannot wrap and no two
    // glyphs share an entry.
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        if (glyphs[i].code <= glyphs[i - 1].code)
            throw FontError("the glyphs' codes are not in ascending order at " +
                            characterName(glyphs[i].character));
    }
    const std::uint32_t first = glyphs.front().code;
    if (glyphs.back().code > LastFontCode)
        throw FontError(characterName(glyphs.back().character) + " at " +
                        detail::hexCode(glyphs.back().code) + ": the code is past " +
                        detail::hexCode(LastFontCode) + ", the last a font holds");
    // Codes 0x41 and 0x45 alone give a span of 5; the three entries between keep their defaults,
    // not asked for.
    const std::uint32_t span = glyphs.back().code - first + 1;
    GlyphSet set;
    set.first = first;
    set.lineHeight = lineHeight;
    set.ascent = ascent;
    set.entries.resize(span);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const CellGlyph& glyph = glyphs[i];
        GlyphEntry& entry = set.entries[glyph.code - first];
        entry.character = glyph.character;
        entry.asked = true;
        const picture::Picture& drawn = pictures.picture(int(i));
        // Takes the picture's own size, not the cell's, so the comparison is between pictures of
        // equal size.
        const Cell shown{drawn.width, drawn.height, cell.baseline, cell.pen};
        // The box must lie inside as well: an original cut by the cell's edge could draw the same
        // picture while holding pixels the cell does not show.
        if (glyph.original && glyph.original->xAdvance == glyph.advance &&
            holds(shown, *glyph.original) && cellPicture(*glyph.original, shown) == drawn)
            entry.glyph = *glyph.original;
        else
            entry.glyph = glyphOf(drawn, cell, glyph.advance);
    }
    return set;
}

} // namespace font
