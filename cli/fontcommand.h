#pragma once

// `tessarin font`: a TrueType, OpenType or bitmap font (PCF, BDF) to the C header of a display
// font, an Adafruit GFX font or a fixed-cell glyph table in any byte layout, or to a preview sheet
// of its glyphs. Runs on a QCoreApplication only, so it needs no display.
//
// Exit status: 0 when the font was written (characters the font lacks are noted on standard
// error and stored blank), 1 for a font or character problem or an output that could not be
// written (nothing is written then), 2 for a usage error.
namespace exchange {
struct ImageFunctions;
}

namespace cli {

// argv[0] is the program and argv[1] "font"; a preview sheet is written with the image functions
// given.
int fontCommand(int argc, char** argv, const exchange::ImageFunctions& images);

} // namespace cli
