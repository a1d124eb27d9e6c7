/* Made by: tessarin font --size 8 --chars A-C --format u8g2 --name abc DejaVuSans.ttf */
/* abc: a u8g2 font for u8g2_SetFont(), codes 0x41 to 0x43, 3 glyphs, 60 bytes. U8G2_FONT_SECTION comes from u8g2.h. */
#ifndef TESSARIN_FONT_abc_H
#define TESSARIN_FONT_abc_H

#include <stdint.h>

const uint8_t abc[60] U8G2_FONT_SECTION("abc") =
  "\3\0\2\2\3\3\2\1\4\6\6\0\0\6\0\6\0\0\0\0\0\0\37A\12\265\333\214r\212)\256"
  "\34B\11\364\233!\345Hq\10C\12\365\275%\65\312H\243\21\0\0\0\4\377\377\0";

#endif
