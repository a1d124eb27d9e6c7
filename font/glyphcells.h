#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "picture/picture.h"
#include "picture/pictureset.h"

#include <cstdint>
#include <optional>
#include <vector>

// A font as pictures of one cell, as the window edits it: every glyph drawn in the one cell at
// its place on a shared baseline, with its code, character and advance beside the picture. Pure
// functions, no Qt.
namespace font {

// One glyph of a cell font, beside its picture.
struct CellGlyph {
    std::uint32_t code = 0;
    char32_t character = 0;
    int advance = 0;
    // The glyph as the font had it: a glyph whose picture and advance are left as they were is
    // written back as it came, blank rows of its box included, which the cells cannot show.
    std::optional<Glyph> original;
    friend bool operator==(const CellGlyph&, const CellGlyph&) = default;
};

struct CellFont {
    // The pen's column and the baseline's row in every picture; width and height are the
    // pictures' size.
    Cell cell;
    picture::PictureSet pictures;
    // One per picture, in ascending order of code.
    std::vector<CellGlyph> glyphs;
    int lineHeight = 0;
    int ascent = 0;
};

// Every glyph asked for that the font has, in the one cell that holds them all (cellOf, its
// height whole pages), and at least `atLeast` (a table's own cell). Throws FontError when there
// is none.
CellFont cellFontOf(const GlyphSet& glyphs, const std::optional<Cell>& atLeast = std::nullopt);

// The glyph a cell's picture holds: its box the set cells, its place from the pen and the
// baseline; a picture without ink gives an empty bitmap, offsets 0.
Glyph glyphOf(const picture::Picture& picture, const Cell& cell, int advance);

// The glyphs of the pictures, at their codes, as the writers take them: `pictures` and `glyphs`
// of one length, codes ascending, unique and up to LastFontCode (FontError otherwise); codes
// between them are not
// asked for. A glyph left as it was, its box wholly in the cell, is its original.
GlyphSet glyphSetOf(const picture::PictureSet& pictures, const std::vector<CellGlyph>& glyphs,
                    const Cell& cell, int lineHeight, int ascent);

} // namespace font
