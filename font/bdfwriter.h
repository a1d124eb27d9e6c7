#pragma once

#include "font/encoding.h"
#include "font/glyphset.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// One property of a BDF: its name and its value as the file spells it (a string in its quotes).
struct BdfProperty {
    std::string name;
    std::string value;
    friend bool operator==(const BdfProperty&, const BdfProperty&) = default;
};

// A glyph's own lines in a BDF read: its STARTCHAR name, and its SWIDTH for the advance it was
// read with (a glyph whose advance changed has its SWIDTH computed again).
struct BdfGlyphVerbatim {
    std::string name;   // empty: U+XXXX
    std::string swidth; // SWIDTH's values; empty: computed from the advance
    int advance = 0;
    friend bool operator==(const BdfGlyphVerbatim&, const BdfGlyphVerbatim&) = default;
};

// A COMMENT line of a BDF read (a licence, a note of the font's maker), written again where it
// stood: before a line of the font's head, before a glyph or inside it before one of its lines,
// or before ENDFONT. The comments of a glyph that is no longer there go before the next glyph
// written, or before ENDFONT.
struct BdfComment {
    enum Place { Head, BeforeGlyph, InGlyph, End };
    Place place = Head;
    // Head: the line it stood before (FONT, SIZE, FONTBOUNDINGBOX, STARTPROPERTIES or CHARS);
    // InGlyph: the glyph's line (ENCODING, SWIDTH, DWIDTH, BBX, BITMAP or ENDCHAR).
    std::string before;
    std::uint32_t code = 0; // BeforeGlyph and InGlyph: the glyph's code
    std::string text;       // what follows the keyword COMMENT, as the file has it
    friend bool operator==(const BdfComment&, const BdfComment&) = default;
};

// What a BDF read says where the writer would say otherwise, written in place of the writer's own
// so that a font from another tool keeps its names. Empty for a BDF that bdfText wrote. The
// metrics (FONTBOUNDINGBOX, FONT_ASCENT, FONT_DESCENT, CHARS, DWIDTH, BBX) are always the glyphs'.
struct BdfVerbatim {
    std::string font; // FONT's name; empty: the XLFD name of the naming
    std::string size; // SIZE's values; empty: computed
    // Each replaces the value of the writer's property of its name; those the writer does not
    // write (COPYRIGHT, FOUNDRY, ...) follow the writer's, in this order. A reader keeps them in
    // the order written: first those of the writer's names, in its order.
    std::vector<BdfProperty> properties;
    std::map<std::uint32_t, BdfGlyphVerbatim> glyphs; // by code
    std::vector<BdfComment> comments;                 // in the order of the file
    friend bool operator==(const BdfVerbatim&, const BdfVerbatim&) = default;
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
// The verbatim lines, where given, replace the writer's own (see BdfVerbatim).
std::string bdfText(const GlyphSet& glyphs, const BdfNaming& naming,
                    const BdfVerbatim& verbatim = {});

// What bdfText writes of its own for the font, before any verbatim line replaces it: the FONT
// name, SIZE's values and the properties, in the order written. A reader keeps only what differs.
struct BdfFields {
    std::string font;
    std::string size;
    std::vector<BdfProperty> properties;
};
BdfFields bdfFields(const GlyphSet& glyphs, const BdfNaming& naming);
// The naming bdfText writes: BDF readers refuse a SIZE below 1, so one without a pixel size
// takes the line height (for a font read without one, a GFX font of yAdvance 0, its glyphs'
// height), at least 1, and one without a point size that many pixels' points at its resolution.
BdfNaming bdfSizedNaming(const GlyphSet& glyphs, const BdfNaming& naming);
// STARTCHAR's name: "U+0041".
std::string bdfGlyphName(char32_t character);
// SWIDTH's values for an advance at the pixel size: "625 0".
std::string bdfSwidth(int advance, int pixelSize);
// The properties that are the glyphs' metrics, never replaced by verbatim values.
inline constexpr std::string_view BdfAscentProperty = "FONT_ASCENT";
inline constexpr std::string_view BdfDescentProperty = "FONT_DESCENT";

} // namespace font
