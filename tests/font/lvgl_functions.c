/* LVGL's two functions that the fonts name, for linking the fonts compiled against the stand-in
 * headers: the tests read the fonts' data themselves and call neither. */
#include "lvgl.h"

#if LVGL_VERSION_MAJOR == 8
const uint8_t* lv_font_get_bitmap_fmt_txt(const lv_font_t* font, uint32_t letter) {
    (void)font;
    (void)letter;
    return NULL;
}
#else
const void* lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t* g_dsc, lv_draw_buf_t* draw_buf) {
    (void)g_dsc;
    (void)draw_buf;
    return NULL;
}
#endif

bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc_out,
                                   uint32_t unicode_letter, uint32_t unicode_letter_next) {
    (void)font;
    (void)dsc_out;
    (void)unicode_letter;
    (void)unicode_letter_next;
    return false;
}
