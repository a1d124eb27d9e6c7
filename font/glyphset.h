#pragma once

#include "picture/picture.h"

#include <cstdint>
#include <vector>

namespace font {

// One character as the font draws it, in Adafruit GFX terms: the bitmap as rendered (black is
// ink), the pen's advance, and the bitmap's top-left corner from the pen on the baseline row
// (yOffset = 1 - the bitmap's top above the baseline, so the baseline row is the cursor's row).
struct Glyph {
    picture::Picture bitmap;
    int xAdvance = 0;
    int xOffset = 0;
    int yOffset = 0;
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

// One code of a font: its character, whether it was asked for, whether the font lacked it. A
// code not asked for, and a character the font lacks, hold a blank glyph (no bitmap, no advance).
struct GlyphEntry {
    char32_t character = 0;
    bool asked = false;
    bool missing = false;
    Glyph glyph;
};

// Every code from first to first + entries.size() - 1, as the writers need them, the font's
// line height at the size (GFX's yAdvance) and the pixels of it above the baseline (the face's
// ascent, BDF's FONT_ASCENT; the rest of the line height is below it).
struct GlyphSet {
    std::uint32_t first = 0;
    std::vector<GlyphEntry> entries;
    int lineHeight = 0;
    int ascent = 0;

    std::uint32_t last() const { return first + std::uint32_t(entries.size()) - 1; }
};

} // namespace font
