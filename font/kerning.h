#pragma once

#include "font/face.h"
#include "font/glyphset.h"

#include <cstddef>
#include <vector>

// A font's pair kerning between the glyphs of a set, as the font's GPOS table (or its older kern
// table) applies it: read through HarfBuzz, which FreeType's FT_Get_Kerning is not (it reads the
// kern table alone).
namespace font {

// The glyphs kerned at the most: each pair is shaped, so the time grows with the square.
inline constexpr std::size_t MaxKernedGlyphs = 1024;

// Whether this build reads kerning (it needs HarfBuzz).
bool readsKerning();

// Every pair of the set's glyphs whose kerning at the face's size is not 0, in 1/16 pixel, by
// left code then right code: the advance HarfBuzz gives the left glyph followed by the right one,
// with the kern feature on and ligatures and contextual forms off, less its own advance. Empty
// for a set of more than MaxKernedGlyphs glyphs, or a face HarfBuzz cannot read.
std::vector<KerningPair> pairKerning(const Face& face, const GlyphSet& glyphs);

} // namespace font
