/* Made by: tessarin font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --size 8 --chars A,g --format table --layout rows -o fuzz/corpus/fuzz_font_file/ag_table.h */
/* DejaVuSans8px: 2 glyphs of codes 0x41 to 0x67, 2 entries, each in a cell of 5 x 8 pixels in the layout rows; the codes are not contiguous, so DejaVuSans8pxCodes[] lists them in ascending order and code c is DejaVuSans8px[i] where DejaVuSans8pxCodes[i] == c (a binary search). Draw the cell at x - DejaVuSans8pxPen, y - DejaVuSans8pxBaseline for the pen at (x, y) on the baseline, then add DejaVuSans8pxAdvances[i] to x. */
#ifndef TESSARIN_FONT_DejaVuSans8px_H
#define TESSARIN_FONT_DejaVuSans8px_H

#include <stdint.h>

enum {
    DejaVuSans8pxCount = 2,
    DejaVuSans8pxWidth = 5,
    DejaVuSans8pxHeight = 8,
    DejaVuSans8pxBaseline = 5,
    DejaVuSans8pxPen = 0
};

static const uint16_t DejaVuSans8pxCodes[2] = {
    0x41, 0x67
};
static const uint8_t DejaVuSans8pxAdvances[2] = { 5, 5 };

const uint8_t DejaVuSans8px[2][8][1]={
{ /* 0x41 'A' (U+0041) */
{ 0x20 }, 
{ 0x20 }, 
{ 0x50 }, 
{ 0x50 }, 
{ 0x70 }, 
{ 0x88 }, 
{ 0x0 }, 
{ 0x0 }
}, 
{ /* 0x67 'g' (U+0067) */
{ 0x0 }, 
{ 0x0 }, 
{ 0x38 }, 
{ 0x48 }, 
{ 0x48 }, 
{ 0x38 }, 
{ 0x8 }, 
{ 0x30 }
}
};

#endif
