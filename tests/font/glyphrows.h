#pragma once

#include "font/glyphset.h"
#include "picture/picture.h"

#include <string>
#include <vector>

// Glyphs drawn as rows of text in the font tests: '#' is ink, anything else blank.
namespace glyphrows {

inline picture::Picture pictureOf(const std::vector<std::string>& rows) {
    picture::Picture picture(rows.empty() ? 0 : int(rows.front().size()), int(rows.size()));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            picture.set(column, row, rows[std::size_t(row)][std::size_t(column)] == '#');
    }
    return picture;
}

// A glyph asked for, of that character, bitmap and metrics.
inline font::GlyphEntry entry(char32_t character, const std::vector<std::string>& rows, int advance,
                              int xOffset, int yOffset) {
    font::GlyphEntry entry;
    entry.character = character;
    entry.asked = true;
    entry.glyph.bitmap = pictureOf(rows);
    entry.glyph.xAdvance = advance;
    entry.glyph.xOffset = xOffset;
    entry.glyph.yOffset = yOffset;
    return entry;
}

} // namespace glyphrows
