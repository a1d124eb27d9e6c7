/* A stand-in for LVGL 8's lvgl.h: the font structs as LVGL 8.3's public headers declare them
 * (src/font/lv_font.h, src/font/lv_font_fmt_txt.h) with lv_conf.h's defaults, so that the fonts
 * Tessarin writes are compiled against LVGL 8's layout too. */
#ifndef TESSARIN_TEST_LVGL8_H
#define TESSARIN_TEST_LVGL8_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#define LVGL_VERSION_MAJOR 8
#define LVGL_VERSION_MINOR 3
#define LVGL_VERSION_PATCH 11
#define LV_FONT_FMT_TXT_LARGE 0
#define LV_USE_FONT_COMPRESSED 1
#define LV_USE_USER_DATA 1
#define LV_ATTRIBUTE_LARGE_CONST

typedef int16_t lv_coord_t;

/* The tag is declared first because the glyph descriptor points to a font before the font struct
   is complete. */
struct _lv_font_t;
typedef struct {
    const struct _lv_font_t* resolved_font;
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
    uint8_t bpp : 4;
    uint8_t is_placeholder : 1;
} lv_font_glyph_dsc_t;

/* The values run from 0 to 3, so they fit the two bits of subpx; the uint8_t typedef keeps the
   type itself to one byte. */
enum {
    LV_FONT_SUBPX_NONE,
    LV_FONT_SUBPX_HOR,
    LV_FONT_SUBPX_VER,
    LV_FONT_SUBPX_BOTH,
};
typedef uint8_t lv_font_subpx_t;

typedef struct _lv_font_t {
    bool (*get_glyph_dsc)(const struct _lv_font_t*, lv_font_glyph_dsc_t*, uint32_t letter,
                          uint32_t letter_next);
    const uint8_t* (*get_glyph_bitmap)(const struct _lv_font_t*, uint32_t);
    lv_coord_t line_height;
    lv_coord_t base_line;
    uint8_t subpx : 2;
    int8_t underline_position;
    int8_t underline_thickness;
    /* Untyped, so the compiler accepts any object pointer here; the fmt_txt functions expect an
       lv_font_fmt_txt_dsc_t behind it. */
    const void* dsc;
    const struct _lv_font_t* fallback;
#if LV_USE_USER_DATA
    void* user_data;
#endif
} lv_font_t;

#define LV_FONT_DECLARE(font_name) extern const lv_font_t font_name;

enum {
    LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL,
    LV_FONT_FMT_TXT_CMAP_SPARSE_FULL,
    LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY,
    LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
};
typedef uint8_t lv_font_fmt_txt_cmap_type_t;

#include "lvgl_records.h"

typedef struct {
    uint32_t last_letter;
    uint32_t last_glyph_id;
} lv_font_fmt_txt_glyph_cache_t;

typedef struct {
    const uint8_t* glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t* glyph_dsc;
    const lv_font_fmt_txt_cmap_t* cmaps;
    const void* kern_dsc;
    uint16_t kern_scale;
    /* The four bit-fields take 9 + 4 + 1 + 2 = 16 bits, which fit one uint16_t. cmap_num therefore
       reaches at most 511. */
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
    /* Not a pointer to const: the descriptor can be constant while the lookup result it points to
       is overwritten. */
    lv_font_fmt_txt_glyph_cache_t* cache;
} lv_font_fmt_txt_dsc_t;

/* Both signatures match the function pointers in lv_font_t, so a font can name these functions in
   its initializer without a cast. */
const uint8_t* lv_font_get_bitmap_fmt_txt(const lv_font_t* font, uint32_t letter);
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc_out,
                                   uint32_t unicode_letter, uint32_t unicode_letter_next);

#endif
