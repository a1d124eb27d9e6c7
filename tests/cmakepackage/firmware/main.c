/* Reads a picture and a font out of program memory, as a display driver would. */
#include <stdint.h>

#ifdef __AVR__
#include <avr/pgmspace.h>
#define READ_BYTE(address) pgm_read_byte(address)
#else
#define PROGMEM
#define READ_BYTE(address) (*(address))
#endif

/* What Adafruit GFX's gfxfont.h declares. */
typedef struct {
    uint16_t bitmapOffset;
    uint8_t width, height, xAdvance;
    int8_t xOffset, yOffset;
} GFXglyph;
typedef struct {
    uint8_t* bitmap;
    GFXglyph* glyph;
    uint16_t first, last;
    uint8_t yAdvance;
} GFXfont;

#include "tessarin/logo.h"
#include "tessarin/tiny.h"

volatile uint8_t sink;

int main(void) {
    for (unsigned i = 0; i < sizeof logo[0]; ++i)
        sink = READ_BYTE(&logo[0][i]);
    for (unsigned i = 0; i < sizeof tinyBitmaps; ++i)
        sink = READ_BYTE(&tinyBitmaps[i]);
    sink = READ_BYTE(&tinyGlyphs[0].width);
    for (;;) {
    }
}
