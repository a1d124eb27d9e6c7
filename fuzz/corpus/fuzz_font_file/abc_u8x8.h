/* Made by: tessarin font --size 8 --chars A-C --format u8x8 --name abc DejaVuSans.ttf */
/* abc: a u8x8 font for u8x8_SetFont(), codes 0x41 to 0x43, 3 glyphs, 1 x 1 tiles a glyph. U8X8_FONT_SECTION comes from u8x8.h (or u8g2.h). */
#ifndef TESSARIN_FONT_abc_H
#define TESSARIN_FONT_abc_H

#include <stdint.h>

const uint8_t abc[28] U8X8_FONT_SECTION("abc") =
  "AC\1\1 \34\23\34 \0\0\0\0\77))\67\0\0\0\0\36\63!!\42\0";

#endif
