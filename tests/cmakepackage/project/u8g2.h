/* A stand-in for u8g2's own u8g2.h: the section macros its font files use, nothing else. */
#ifndef U8G2_STAND_IN_H
#define U8G2_STAND_IN_H
#define U8X8_FONT_SECTION(name)
#define U8G2_FONT_SECTION(name)
#endif
