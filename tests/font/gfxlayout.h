/* Adafruit GFX's font structs as the library's gfxfont.h lays them out, for the C file that
   compiles the generated headers and the C++ tests that read them back. */
#ifndef TESSARIN_TESTS_GFXLAYOUT_H
#define TESSARIN_TESTS_GFXLAYOUT_H

#include <stdint.h>

#define PROGMEM

typedef struct {
    uint16_t bitmapOffset;
    uint8_t width;
    uint8_t height;
    uint8_t xAdvance;
    int8_t xOffset;
    int8_t yOffset;
} GFXglyph;

typedef struct {
    uint8_t* bitmap;
    GFXglyph* glyph;
    uint16_t first;
    uint16_t last;
    uint8_t yAdvance;
} GFXfont;

/* One generated glyph table with its constants and code list, the sizes taken from its
   declaration. */
typedef struct {
    const char* layout;
    const uint8_t* bytes;
    int count;
    int outer;
    int inner;
    const uint16_t* codes;
    int codeCount;
    int width;
    int height;
    int baseline;
    int pen;
    const uint8_t* advances;
} GlyphTable;

#ifdef __cplusplus
extern "C" {
#endif

/* Defined by generated_fonts.c: the GFX fonts at GfxSizes pixels (0: 9 points at 141 dpi), and
   the tables. */
extern const int GfxFontCount;
extern const int GfxSizes[];
extern const GFXfont* const GfxFonts[];
extern const int GlyphTableCount;
extern const GlyphTable GlyphTables[];

#ifdef __cplusplus
}
#endif

#endif
