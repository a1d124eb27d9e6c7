#include "font/face.h"
#include "font/fonterror.h"
#include "font/glyphcells.h"
#include "font/glyphset.h"
#include "picture/picture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A font as pictures of one cell, and back: the glyphs as they came while nothing changed, their
// boxes from the set cells once something did.

namespace {

picture::Picture drawn(const std::vector<std::string>& rows) {
    picture::Picture p(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            p.set(x, y, rows[std::size_t(y)][std::size_t(x)] == '#');
    }
    return p;
}

font::GlyphEntry entry(char32_t c, font::Glyph glyph) {
    font::GlyphEntry e;
    e.character = c;
    e.asked = true;
    e.glyph = std::move(glyph);
    return e;
}

// A space without ink, a "g" below the baseline, an "f" wider than its advance and reaching left
// of the pen, and an "i" whose box has a blank row under its ink; 'h' is not asked for.
font::GlyphSet sample() {
    font::GlyphSet set;
    set.first = U'e';
    set.lineHeight = 9;
    set.ascent = 7;
    set.entries.push_back(entry(U'e', {picture::Picture(), 3, 0, 1}));
    set.entries.push_back(
        entry(U'f', {drawn({"..##", ".#..", "####", ".#..", "#..."}), 2, -1, -4}));
    set.entries.push_back(entry(U'g', {drawn({"###", "#.#", "###", "..#", "##."}), 4, 0, -2}));
    set.entries.emplace_back();
    set.entries.back().character = U'h';
    set.entries.push_back(entry(U'i', {drawn({"#", ".", "#", "#", "."}), 2, 0, -3}));
    return set;
}

void expectSame(const font::GlyphSet& got, const font::GlyphSet& want) {
    EXPECT_EQ(got.first, want.first);
    EXPECT_EQ(got.lineHeight, want.lineHeight);
    EXPECT_EQ(got.ascent, want.ascent);
    ASSERT_EQ(got.entries.size(), want.entries.size());
    for (std::size_t i = 0; i < got.entries.size(); ++i) {
        EXPECT_EQ(got.entries[i].asked, want.entries[i].asked) << i;
        if (!want.entries[i].asked)
            continue;
        EXPECT_EQ(got.entries[i].character, want.entries[i].character) << i;
        EXPECT_EQ(got.entries[i].glyph, want.entries[i].glyph) << i;
    }
}

TEST(GlyphCells, EveryGlyphAskedForIsAPictureOfOneCellOnOneBaseline) {
    const font::CellFont cells = font::cellFontOf(sample());
    ASSERT_EQ(cells.pictures.size(), 4);
    ASSERT_EQ(cells.glyphs.size(), 4u);
    EXPECT_EQ(cells.glyphs[3].code, std::uint32_t(U'i'));
    // The pen one column in for f's overhang; the baseline under f's top, g's descent below.
    EXPECT_EQ(cells.cell.pen, 1);
    EXPECT_EQ(cells.cell.baseline, 4);
    EXPECT_EQ(cells.cell.height, 8);
    EXPECT_EQ(cells.pictures.height(), 8);
    EXPECT_EQ(cells.pictures.width(), 5);
    EXPECT_EQ(cells.pictures.picture(2),
              drawn({".....", ".....", ".###.", ".#.#.", ".###.", "...#.", ".##..", "....."}));
}

TEST(GlyphCells, AFontLeftAsItWasComesBackAsItCame) {
    const font::GlyphSet glyphs = sample();
    const font::CellFont cells = font::cellFontOf(glyphs);
    expectSame(
        font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, cells.lineHeight, cells.ascent),
        glyphs);
}

TEST(GlyphCells, AChangedGlyphTakesItsSetCellsAsItsBox) {
    font::CellFont cells = font::cellFontOf(sample());
    // "i" loses the blank row of its box as soon as it is painted; a new pixel right of "g" widens
    // it; clearing f's left column moves its box right.
    picture::Picture i = cells.pictures.picture(3);
    i.set(2, 7, true);
    cells.pictures.setPicture(3, i);
    picture::Picture f = cells.pictures.picture(1);
    f.set(0, 2, false);
    f.set(0, 4, false);
    cells.pictures.setPicture(1, f);
    cells.glyphs[2].advance = 6;
    const font::GlyphSet got =
        font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, cells.lineHeight, cells.ascent);
    const font::Glyph& newI = got.entries[4].glyph;
    EXPECT_EQ(newI.bitmap, drawn({"#.", "..", "#.", "#.", "..", "..", ".#"}));
    EXPECT_EQ(newI.xOffset, 0);
    EXPECT_EQ(newI.yOffset, -3);
    const font::Glyph& newF = got.entries[1].glyph;
    EXPECT_EQ(newF.xOffset, 0);
    EXPECT_EQ(newF.bitmap.width, 3);
    // Only the advance changed: the same bitmap, placed as before.
    const font::Glyph& newG = got.entries[2].glyph;
    EXPECT_EQ(newG.xAdvance, 6);
    EXPECT_EQ(newG.bitmap, sample().entries[2].glyph.bitmap);
    EXPECT_EQ(newG.yOffset, -2);
    // A glyph cleared of its ink is blank.
    cells.pictures.setPicture(2, picture::Picture(cells.pictures.width(), cells.pictures.height()));
    const font::Glyph blank =
        font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, cells.lineHeight, cells.ascent)
            .entries[2]
            .glyph;
    EXPECT_EQ(blank, (font::Glyph{picture::Picture(), 6, 0, 0}));
}

// A smaller cell cuts what lies outside it: the glyphs are written as their cells show them, not
// as they came.
TEST(GlyphCells, AGlyphCutByASmallerCellIsWrittenAsItsCellShowsIt) {
    const auto cut = [](int width, int height) {
        font::CellFont cells = font::cellFontOf(sample());
        cells.pictures.resize(width, height);
        return font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, cells.lineHeight,
                                cells.ascent);
    };
    // Three columns cut f's right column and g's.
    const font::GlyphSet narrow = cut(3, 8);
    EXPECT_EQ(narrow.entries[1].glyph,
              (font::Glyph{drawn({"..#", ".#.", "###", ".#.", "#.."}), 2, -1, -4}));
    EXPECT_EQ(narrow.entries[2].glyph,
              (font::Glyph{drawn({"##", "#.", "##", "..", "##"}), 4, 0, -2}));
    // Five rows cut g's descent and i's blank row; f is whole.
    const font::GlyphSet low = cut(5, 5);
    EXPECT_EQ(low.entries[1].glyph, sample().entries[1].glyph);
    EXPECT_EQ(low.entries[2].glyph, (font::Glyph{drawn({"###", "#.#", "###"}), 4, 0, -2}));
    EXPECT_EQ(low.entries[4].glyph, (font::Glyph{drawn({"#", ".", "#", "#"}), 2, 0, -3}));
    // A larger cell cuts nothing: every glyph as it came.
    expectSame(cut(7, 16), sample());
}

TEST(GlyphCells, CodesOutOfOrderOrPastUnicodeAreRefused) {
    font::CellFont cells = font::cellFontOf(sample());
    std::swap(cells.glyphs[0].code, cells.glyphs[1].code);
    EXPECT_THROW(font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, 9, 7), font::FontError);
    // Codes any distance apart make one set; past Unicode's last none.
    cells = font::cellFontOf(sample());
    cells.glyphs.back().code = 0x30000;
    EXPECT_EQ(font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, 9, 7).last(), 0x30000u);
    cells.glyphs.back().code = font::LastFontCode + 1;
    EXPECT_THROW(font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, 9, 7), font::FontError);
    cells.glyphs.pop_back();
    EXPECT_THROW(font::glyphSetOf(cells.pictures, cells.glyphs, cells.cell, 9, 7), font::FontError);
}

} // namespace
