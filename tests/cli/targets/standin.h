/* Stand-ins for the libraries the targets draw with: each function declared as its library's
 * header declares it (Adafruit GFX, TFT_eSPI, u8g2, GxEPD2, Waveshare's e-paper code), so that a
 * target's header and its drawing call compile as they would in a sketch. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#ifdef __AVR__
#include <avr/pgmspace.h>
#else
#define PROGMEM
#endif

/* The element type EPD_4IN2_4GrayDisplay takes; as an alias of uint8_t it lets an ordinary byte
   array be passed without a cast. */
typedef uint8_t UBYTE;

#ifdef __cplusplus
/* One type carries the calls of several libraries, so a drawing call compiles unchanged on the
   same object whichever of them it belongs to. The members have no bodies: that is enough to
   compile a call, while linking one needs a definition. */
struct Display {
    void drawBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h,
                    uint16_t color);
    void drawXBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h,
                     uint16_t color);
    void drawGrayscaleBitmap(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h);
    void drawRGBBitmap(int16_t x, int16_t y, const uint16_t bitmap[], int16_t w, int16_t h);
    /* Told from the overload above by its fourth argument, a mask pointer instead of a width. */
    void drawRGBBitmap(int16_t x, int16_t y, const uint16_t bitmap[], const uint8_t mask[],
                       int16_t w, int16_t h);
    uint8_t* getBuffer(void);
    void drawImage(const uint8_t* black, const uint8_t* color, int16_t x, int16_t y, int16_t w,
                   int16_t h, bool invert, bool mirror_y, bool pgm);
    void drawNative(const uint8_t* data1, const uint8_t* data2, int16_t x, int16_t y, int16_t w,
                    int16_t h, bool invert, bool mirror_y, bool pgm);
};
/* Here the size comes before the data and the coordinates are 32-bit, unlike in drawRGBBitmap. */
struct TftEspi {
    void pushImage(int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* data);
};
struct U8g2 {
    void drawXBMP(uint16_t x, uint16_t y, uint16_t w, uint16_t h, const uint8_t* bitmap);
};
#else
/* C has no members: the same calls through pointers of the functions' types. */
#include <stdbool.h>
/* A call such as display.drawBitmap(...) is spelt the same through a pointer member, and its
   arguments are still checked against the parameter types. */
struct Display {
    void (*drawBitmap)(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h,
                       uint16_t color);
    void (*drawXBitmap)(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w, int16_t h,
                        uint16_t color);
    void (*drawGrayscaleBitmap)(int16_t x, int16_t y, const uint8_t bitmap[], int16_t w,
                                int16_t h);
#ifdef WITH_MASK
    /* C cannot overload, and a struct cannot hold two members of one name, so WITH_MASK has to be
       defined before this header is included for the masked form to compile. */
    void (*drawRGBBitmap)(int16_t x, int16_t y, const uint16_t bitmap[], const uint8_t mask[],
                          int16_t w, int16_t h);
#else
    void (*drawRGBBitmap)(int16_t x, int16_t y, const uint16_t bitmap[], int16_t w, int16_t h);
#endif
    uint8_t* (*getBuffer)(void);
    void (*drawImage)(const uint8_t* black, const uint8_t* color, int16_t x, int16_t y,
                      int16_t w, int16_t h, bool invert, bool mirror_y, bool pgm);
    void (*drawNative)(const uint8_t* data1, const uint8_t* data2, int16_t x, int16_t y,
                       int16_t w, int16_t h, bool invert, bool mirror_y, bool pgm);
};
struct TftEspi {
    void (*pushImage)(int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* data);
};
struct U8g2 {
    void (*drawXBMP)(uint16_t x, uint16_t y, uint16_t w, uint16_t h, const uint8_t* bitmap);
};
#endif

/* The struct keyword is needed in C, where a tag alone is not a type name; C++ accepts it too. */
extern struct Display display;
extern struct TftEspi tft;
extern struct U8g2 u8g2;
#ifdef __cplusplus
extern "C" {
#endif
/* C linkage keeps the name unmangled, so C and C++ callers refer to the same symbol. */
void oledWriteData(const uint8_t* data, size_t size);
void EPD_4IN2_4GrayDisplay(const UBYTE* Image);
#ifdef __cplusplus
}
#endif
