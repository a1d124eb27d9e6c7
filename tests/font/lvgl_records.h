/* The records of lv_font_fmt_txt.h that LVGL 8.3 and LVGL 9.5 declare alike, field for field: a
 * glyph's description, a character map, and kerning by pairs and by classes. Each stand-in
 * (lvgl8/lvgl.h, lvgl9/lvgl.h) includes it where LVGL declares them, after its own
 * lv_font_fmt_txt_cmap_type_t, which the two versions declare differently; everything else is
 * the version's own. */
#ifndef TESSARIN_TEST_LVGL_RECORDS_H
#define TESSARIN_TEST_LVGL_RECORDS_H

typedef struct {
#if LV_FONT_FMT_TXT_LARGE == 0
    uint32_t bitmap_index : 20;
    uint32_t adv_w : 12;
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
#else
    uint32_t bitmap_index;
    uint32_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
#endif
} lv_font_fmt_txt_glyph_dsc_t;

typedef struct {
    uint32_t range_start;
    uint16_t range_length;
    uint16_t glyph_id_start;
    const uint16_t* unicode_list;
    const void* glyph_id_ofs_list;
    uint16_t list_length;
    lv_font_fmt_txt_cmap_type_t type;
} lv_font_fmt_txt_cmap_t;

typedef struct {
    const void* glyph_ids;
    const int8_t* values;
    uint32_t pair_cnt : 30;
    uint32_t glyph_ids_size : 2;
} lv_font_fmt_txt_kern_pair_t;

typedef struct {
    const int8_t* class_pair_values;
    const uint8_t* left_class_mapping;
    const uint8_t* right_class_mapping;
    uint8_t left_class_cnt;
    uint8_t right_class_cnt;
} lv_font_fmt_txt_kern_classes_t;

#endif
