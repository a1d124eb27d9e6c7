/* Made by: tessarin font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --size 6 --chars 32-40 --format table --radix bin -o fuzz/corpus/fuzz_font_file/dense_table.h */
/* DejaVuSans6px: codes 0x20 to 0x28, 9 entries, each in a cell of 6 x 8 pixels in the layout pages; code c is DejaVuSans6px[i] with i = c - DejaVuSans6pxFirst. Draw the cell at x - DejaVuSans6pxPen, y - DejaVuSans6pxBaseline for the pen at (x, y) on the baseline, then add DejaVuSans6pxAdvances[i] to x. */
#ifndef TESSARIN_FONT_DejaVuSans6px_H
#define TESSARIN_FONT_DejaVuSans6px_H

#include <stdint.h>

enum {
    DejaVuSans6pxFirst = 32,
    DejaVuSans6pxCount = 9,
    DejaVuSans6pxWidth = 6,
    DejaVuSans6pxHeight = 8,
    DejaVuSans6pxBaseline = 4,
    DejaVuSans6pxPen = 0
};

static const uint8_t DejaVuSans6pxAdvances[9] = { 2, 2, 3, 5, 4, 6, 5, 2, 2 };

const uint8_t DejaVuSans6px[9][1][6]={
{ /* 0x20 ' ' (U+0020) */
{ 0b00000000, 0b00000000, 0b00000000, 0b00000000, 0b00000000, 0b00000000 }
}, 
{ /* 0x21 '!' (U+0021) */
{ 0b00000000, 0b00010110, 0b00000000, 0b00000000, 0b00000000, 0b00000000 }
}, 
{ /* 0x22 '"' (U+0022) */
{ 0b00000000, 0b00000110, 0b00000000, 0b00000110, 0b00000000, 0b00000000 }
}, 
{ /* 0x23 '#' (U+0023) */
{ 0b00000000, 0b00001100, 0b00001110, 0b00011100, 0b00001100, 0b00000000 }
}, 
{ /* 0x24 '$' (U+0024) */
{ 0b00000000, 0b00010110, 0b00111111, 0b00011110, 0b00000000, 0b00000000 }
}, 
{ /* 0x25 '%' (U+0025) */
{ 0b00000000, 0b00000110, 0b00010110, 0b00001100, 0b00011010, 0b00011000 }
}, 
{ /* 0x26 '&' (U+0026) */
{ 0b00000000, 0b00011000, 0b00011110, 0b00011010, 0b00011000, 0b00000000 }
}, 
{ /* 0x27 ''' (U+0027) */
{ 0b00000000, 0b00000110, 0b00000000, 0b00000000, 0b00000000, 0b00000000 }
}, 
{ /* 0x28 '(' (U+0028) */
{ 0b00000000, 0b00001110, 0b00000000, 0b00000000, 0b00000000, 0b00000000 }
}
};

#endif
