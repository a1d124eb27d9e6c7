/*
 * Prints the contents of generated picture and font headers as text, compiled together in one C
 * program. The byte arrays go through print as decimal numbers, while printTable and printGfx
 * decode a glyph into # and . marks, which shows the bit layout as well as the bytes. For the
 * u8g2, u8x8, VLW and LVGL fonts main prints only a few header values and, for some, the size.
 */
#include <stdint.h>
#include <stdio.h>

/* What Adafruit GFX's gfxfont.h declares. */
#define PROGMEM
/* These types have to stand before the include that defines tinygfx, which printGfx takes as a
   GFXfont. */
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

#include "tessarin/flat.h"
#include "tessarin/font.h"
#include "tessarin/glyph.h"
#include "tessarin/logo.h"
/* Twice: the include guard keeps the second from defining logo again. */
#include "tessarin/logo.h"
#include "tessarin/face.h"
#include "tessarin/tiny.h"
#include "tessarin/tinygfx.h"
#include "u8g2.h"
#include "tessarin/tinyu8g2.h"
#include "tessarin/tinyu8x8.h"
#include "tessarin/colour.h"
#include "tessarin/badge.h"
#include "tessarin/turned.h"
#include "tessarin/tinyvlw.h"
#include "lvgl.h"

LV_FONT_DECLARE(tinylvgl)

/* LVGL's functions that the font names, never called here. */
const void* lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t* g_dsc, lv_draw_buf_t* draw_buf) {
    (void)g_dsc;
    (void)draw_buf;
    return NULL;
}
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc_out,
                                   uint32_t unicode_letter, uint32_t unicode_letter_next) {
    (void)font;
    (void)dsc_out;
    (void)unicode_letter;
    (void)unicode_letter_next;
    return false;
}

/* Takes the address of the first byte and the size of the whole array, so a nested array prints as
   one flat run. */
static void print(const char* name, const unsigned char* bytes, size_t size) {
    printf("%s:", name);
    for (size_t i = 0; i < size; ++i)
        printf(" %u", bytes[i]);
    printf("\n");
}

/* The index of a code in the table's code list (a binary search), or -1. */
static int tinyIndex(unsigned code) {
    /* The search range is low up to but not including high: codes before low are smaller than the
       wanted one, codes from high on are not. This relies on tinyCodes being in ascending order. */
    int low = 0;
    int high = tinyCount;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (tinyCodes[middle] < code)
            low = middle + 1;
        else
            high = middle;
    }
    /* The bound is tested first, so a code above the last one, or an empty table, gives -1 without
       reading past the end. */
    return low < tinyCount && tinyCodes[low] == code ? low : -1;
}

/* The table's codes, then the glyph of 'A' (rows layout: left pixel in bit 7), one row after
   another. */
static void printTable(void) {
    printf("tiny: count %d codes", tinyCount);
    for (int i = 0; i < tinyCount; ++i)
        printf(" %u", (unsigned)tinyCodes[i]);
    printf(" cell %dx%d baseline %d:", tinyWidth, tinyHeight, tinyBaseline);
    const int a = tinyIndex('A');
    for (int row = 0; row < tinyHeight; ++row) {
        printf(" ");
        /* Each row starts on a new byte. Column 10, for example, is in byte 1, shifted right by 5. */
        for (int column = 0; column < tinyWidth; ++column)
            printf("%c", tiny[a][row][column / 8] >> (7 - column % 8) & 1 ? '#' : '.');
    }
    printf("\n");
}

/* A GFX glyph from its bit stream. */
static void printGfx(const GFXfont* font, int code) {
    /* The glyph array starts at the font's first code, so code must lie between first and last. */
    const GFXglyph* glyph = &font->glyph[code - font->first];
    printf("tinygfx %c: %dx%d advance %d offset %d,%d:", code, glyph->width, glyph->height,
           glyph->xAdvance, glyph->xOffset, glyph->yOffset);
    /* Rows follow each other without padding: in a glyph 5 pixels wide, the second row starts at
       bit 5 of the first byte. With a width of 0 the loop never runs, so the remainder below never
       divides by zero. */
    for (int bit = 0; bit < glyph->width * glyph->height; ++bit) {
        if (bit % glyph->width == 0)
            printf(" ");
        /* bitmapOffset counts bytes, so a glyph's own bits start at bit 7 of a byte. */
        const uint8_t byte = font->bitmap[glyph->bitmapOffset + bit / 8];
        printf("%c", byte >> (7 - bit % 8) & 1 ? '#' : '.');
    }
    printf("\n");
}

int main(void) {
    print("logo", &logo[0][0], sizeof logo);
    print("glyph", &glyph[0][0], sizeof glyph);
    print("font", &font[0][0], sizeof font);
    print("flat", &flat_flat[0][0], sizeof flat_flat);
    print("face", &face[0][0], sizeof face);
    printf("colour: %x %x %x %x\n", colour[0], colour[1], colour[2], colour[3]);
    print("badge", badge_index, sizeof badge_index);
    /* The casts match %lx whatever type the palette entries have. */
    printf("badge palette: %06lx %06lx\n", (unsigned long)badge_index_palette[0],
           (unsigned long)badge_index_palette[1]);
    printf("turned:");
    /* Counts elements, not bytes, so it holds for entries wider than a byte. */
    for (unsigned i = 0; i < sizeof turned / sizeof turned[0]; ++i)
        printf(" %x", turned[i]);
    printf("\n");
    printTable();
    printGfx(&tinygfx, 'g');
    printf("tinyu8g2: %u glyphs, %u bytes\n", tinyu8g2[0], (unsigned)sizeof tinyu8g2);
    printf("tinyu8x8: codes %u to %u, %u x %u tiles\n", tinyu8x8[0], tinyu8x8[1], tinyu8x8[2],
           tinyu8x8[3]);
    /* A VLW file starts with big-endian 32-bit numbers, so bytes 3 and 7 are the low bytes of the
       first two; the values print in full only below 256. */
    printf("tinyvlw: %u glyphs, version %u, %u bytes\n", tinyvlw[3], tinyvlw[7],
           (unsigned)sizeof tinyvlw);
    const lv_font_fmt_txt_dsc_t* dsc = tinylvgl.dsc;
    printf("tinylvgl: line height %d, character maps %u, bits %u\n", (int)tinylvgl.line_height,
           (unsigned)dsc->cmap_num, (unsigned)dsc->bpp);
    return 0;
}
