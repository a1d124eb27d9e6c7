/* Made by: tessarin font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --size 8 --chars A-C --format gfx -o fuzz/corpus/fuzz_font_file/abc_gfx.h */
/* DejaVuSans8px: an Adafruit GFX font, codes 0x41 to 0x43, 3 glyphs, line height 9. GFXfont, GFXglyph and PROGMEM come from the library (gfxfont.h). */
#ifndef TESSARIN_FONT_DejaVuSans8px_H
#define TESSARIN_FONT_DejaVuSans8px_H

#include <stdint.h>

const uint8_t DejaVuSans8pxBitmaps[] PROGMEM = {
0x21, 0x14, 0xa7, 0x44, /* 0x41 'A' (U+0041) */
0xf9, 0x9e, 0x9f, /* 0x42 'B' (U+0042) */
0x76, 0x61, 0xc, 0x3c /* 0x43 'C' (U+0043) */
};

/* { bitmapOffset, width, height, xAdvance, xOffset, yOffset } */
const GFXglyph DejaVuSans8pxGlyphs[] PROGMEM = {
{ 0, 5, 6, 5, 0, -5 }, /* 0x41 'A' (U+0041) */
{ 4, 4, 6, 5, 1, -5 }, /* 0x42 'B' (U+0042) */
{ 7, 5, 6, 6, 1, -5 } /* 0x43 'C' (U+0043) */
};

const GFXfont DejaVuSans8px PROGMEM = {
(uint8_t*)DejaVuSans8pxBitmaps, (GFXglyph*)DejaVuSans8pxGlyphs, 0x41, 0x43, 9 };

#endif
