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
    // An anti-aliased glyph's coverage (font/antialias.h): one level from 0 to 2^bpp - 1 for each
    // pixel of the bitmap, row after row, where the bitmap holds ink at every level above 0.
    // Empty for a glyph of one bit, whose ink is full coverage.
    std::vector<std::uint8_t> levels{};
    // An anti-aliased glyph's advance in 1/16 pixel as the font has it unhinted (LVGL's adv_w);
    // 0 for a glyph of one bit, whose advance is xAdvance alone (advance16Of).
    int advance16 = 0;
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The advance in 1/16 pixel: advance16, or for a glyph of one bit xAdvance * 16.
inline int advance16Of(const Glyph& glyph) {
    return glyph.advance16 != 0 ? glyph.advance16 : glyph.xAdvance * 16;
}

// One code of a font: its character, whether it was asked for, whether the font lacked it. A
// code not asked for, and a character the font lacks, hold a blank glyph (no bitmap, no advance).
struct GlyphEntry {
    char32_t character = 0;
    bool asked = false;
    bool missing = false;
    Glyph glyph;
};

// Kerning: the left glyph's advance changes by value16 / 16 pixels when the right one follows
// it (negative: closer). Codes as the set has them.
struct KerningPair {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    int value16 = 0;
    friend bool operator==(const KerningPair&, const KerningPair&) = default;
};

// Every code from first to first + entries.size() - 1, as the writers need them, the font's
// line height at the size (GFX's yAdvance) and the pixels of it above the baseline (the face's
// ascent, BDF's FONT_ASCENT; the rest of the line height is below it).
struct GlyphSet {
    std::uint32_t first = 0;
    std::vector<GlyphEntry> entries;
    int lineHeight = 0;
    int ascent = 0;
    // The bits of coverage of each pixel: 1, or the 2, 4 or 8 of an anti-aliased rendering.
    int bpp = 1;
    // The underline's top from the baseline (below it when negative) and its thickness, in whole
    // pixels as the font's post table gives them at the size; 0 and 0 for a font without one.
    int underlinePosition = 0;
    int underlineThickness = 0;
    // The font's pair kerning between the glyphs, by left code then right code; empty unless
    // asked for (font/kerning.h).
    std::vector<KerningPair> kerning{};

    std::uint32_t last() const { return first + std::uint32_t(entries.size()) - 1; }
};

} // namespace font
