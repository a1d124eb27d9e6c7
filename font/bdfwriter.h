#pragma once

#include "font/encoding.h"
#include "font/glyphset.h"

#include <string>

// BDF 2.1 out of a set of glyphs with their metrics: a pure function, no Qt, no FreeType.
namespace font {

// What a BDF says about the font beyond its glyphs: the XLFD fields of its name and the size it
// was drawn at.
struct BdfNaming {
    std::string family;  // "DejaVu Sans"; '-', '*', '?', '"' and controls become ' '
    bool bold = false;   // WEIGHT_NAME "Bold", else "Medium"
    bool italic = false; // SLANT "I", else "R"
    int pixelSize = 0;   // PIXEL_SIZE
    double points = 0;   // POINT_SIZE (in tenths) and SIZE
    int dpi = 72;        // RESOLUTION_X and _Y, and SIZE's
    Encoding encoding = Encoding::Unicode; // CHARSET_REGISTRY and CHARSET_ENCODING
};

// A BDF 2.1 file of the glyphs asked for that the font has, at their codes (codes not asked for
// and characters the font lacks are left out):
//
//   STARTFONT 2.1
//   FONT
//   -<foundry>-<family>-<weight>-<slant>-Normal--<px>-<pt*10>-<dpi>-<dpi>-<P|M>-<avg>-<reg>-<enc>
//   SIZE <points> <dpi> <dpi>
//   FONTBOUNDINGBOX <w> <h> <x> <y>      the union of every glyph's box
//   STARTPROPERTIES ... FONT_ASCENT <ascent> FONT_DESCENT <line height - ascent> ... ENDPROPERTIES
//   CHARS <n>
//   STARTCHAR U+0041 / ENCODING <code> / SWIDTH / DWIDTH <advance> 0 / BBX <w> <h> <x> <y>
//   BITMAP, one line of hexadecimal bytes a row (left pixel in the top bit), ENDCHAR
//   ENDFONT
//
// where a glyph's box is its bitmap, x its left edge from the pen and y its bottom row above the
// baseline (1 - yOffset - height); a glyph without ink is BBX 0 0 0 0. The foundry is left empty,
// spacing is M when every advance is the same, AVERAGE_WIDTH is the mean advance in tenths.
std::string bdfText(const GlyphSet& glyphs, const BdfNaming& naming);

} // namespace font
