#pragma once

// The tiny bitmap font the tests read, through FreeType or the BDF reader: 8 pixels, ascent 6,
// descent 2, Unicode; 'A' on the baseline, 'g' two rows below it.
namespace testfonts {

inline constexpr const char* TinyBdf = R"(STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 5 8 0 -2
STARTPROPERTIES 5
PIXEL_SIZE 8
FONT_ASCENT 6
FONT_DESCENT 2
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 6 0
BBX 5 6 0 0
BITMAP
20
50
88
F8
88
88
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 625 0
DWIDTH 5 0
BBX 4 6 0 -2
BITMAP
70
90
90
70
10
E0
ENDCHAR
ENDFONT
)";

} // namespace testfonts
