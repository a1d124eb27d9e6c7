/*
 * Prints an LVGL font as C source. lvglFontText has lvglFont build the model, then appends to one
 * string: a comment and version guards, the bitmaps, glyph records, character maps and kerning,
 * and last the descriptor and the font that point to them. C needs a name declared before its
 * address is taken, so each array comes before the structure that refers to it. The arrays' names
 * are built from header.name plus a suffix and have to agree between definition and use.
 */
#include "font/lvglwriter.h"

#include "font/writerparts.h"
#include "picture/layout.h"

#include <algorithm>

namespace font {

using namespace detail;

namespace {

// lv_font_fmt_txt_cmap_t on a 32-bit target: range_start, range_length, glyph_id_start, two
// pointers, list_length and the type (an enum, 4 bytes), padded.
constexpr int CmapRecordBytes = 24;

// Sixteen values a row, with a comma after each but the last of the list: 17 values give a full
// row ending in a comma, then a row of one. An empty list gives no text at all, so callers have to
// avoid an empty initializer themselves.
std::string numberList(const std::vector<long long>& values, std::string_view end) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += i % 16 == 0 ? "    " : " ";
        text += std::to_string(values[i]);
        if (i + 1 < values.size())
            text += ",";
        if (i % 16 == 15 || i + 1 == values.size())
            text += end;
    }
    return text;
}

// Lets the one numberList print the model's int8_t, uint8_t, uint16_t and uint32_t lists alike, as
// numbers and not as characters.
template <typename Values> std::vector<long long> widened(const Values& values) {
    return std::vector<long long>(values.begin(), values.end());
}

std::string_view cmapTypeName(LvglCmapType type) {
    switch (type) {
    case LvglCmapType::Format0Full:
        return "LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL";
    case LvglCmapType::SparseFull:
        return "LV_FONT_FMT_TXT_CMAP_SPARSE_FULL";
    case LvglCmapType::Format0Tiny:
        return "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY";
    // Leaves the switch for the return below, so the function returns a name on every path.
    // Without a default label, a compiler can still warn of an enumerator that has no case.
    case LvglCmapType::SparseTiny:
        break;
    }
    return "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY";
}

} // namespace

std::string lvglFontText(const GlyphSet& glyphs, const HeaderOptions& header,
                         const LvglOptions& options) {
    // The record size weighs on the cut: the larger it is, the more a long list pays off against
    // another range.
    const LvglFont font = lvglFont(glyphs, options, CmapRecordBytes);
    const std::string_view end = endOf(header.lineEnd);
    const std::string& name = header.name;

    std::string summary =
        name + ": an LVGL font (LVGL 8 and 9), " + countText(glyphs) + " at " +
        std::to_string(font.bpp) + (font.bpp == 1 ? " bit" : " bits") + " a pixel, line height " +
        std::to_string(font.lineHeight) + ", " + std::to_string(font.cmaps.size()) +
        (font.cmaps.size() == 1 ? " character map" : " character maps") +
        (font.kerning ? font.kerning->classes ? ", kerning by classes" : ", kerning by pairs"
                      : "") +
        ". LV_FONT_DECLARE(" + name + ") where it is used.";
    if (font.compressed)
        summary += " Its bitmaps are compressed: LVGL needs LV_USE_FONT_COMPRESSED 1 in "
                   "lv_conf.h.";
    if (font.large)
        summary += " It needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h (" + font.largeReason + ").";
    std::string text;
    // madeByOf in font/readerparts.cpp reads this comment back: it looks for MadeByOpening and
    // takes the text up to one blank before the closing. Changing the opening, the blank or the
    // closing here breaks that.
    text += std::string(MadeByOpening) + commentSafe(header.commandLine) + " */";
    text += end;
    text += "/* " + commentSafe(summary) + " */";
    text += end;
    text += end;
    text += "#ifdef LV_LVGL_H_INCLUDE_SIMPLE";
    text += end;
    text += "#include \"lvgl.h\"";
    text += end;
    text += "#else";
    text += end;
    text += "#include \"lvgl/lvgl.h\"";
    text += end;
    text += "#endif";
    text += end;
    text += end;
    // The guards have to follow the include, which brings the macros in. The preprocessor takes an
    // undefined name as 0, so a missing version or setting also ends in the #error.
    text += "#if LVGL_VERSION_MAJOR < 8";
    text += end;
    text += "#error \"" + name + " is a font for LVGL 8 or 9\"";
    text += end;
    text += "#endif";
    text += end;
    if (font.compressed) {
        text += "#if !LV_USE_FONT_COMPRESSED";
        text += end;
        text += "#error \"" + name + " has compressed bitmaps: set LV_USE_FONT_COMPRESSED 1\"";
        text += end;
        text += "#endif";
        text += end;
    }
    if (font.large) {
        text += "#if !LV_FONT_FMT_TXT_LARGE";
        text += end;
        text += "#error \"" + name + " needs LV_FONT_FMT_TXT_LARGE 1\"";
        text += end;
        text += "#endif";
        text += end;
    }
    text += end;

    // The bitmaps, each glyph's bytes after a comment naming it.
    text += "static LV_ATTRIBUTE_LARGE_CONST const uint8_t " + name + "_bitmaps[] = {";
    text += end;
    for (std::size_t id = 1; id < font.glyphs.size(); ++id) {
        const LvglGlyph& glyph = font.glyphs[id];
        // The model stores no byte count, so a glyph ends where the next one starts, and the last
        // at the end of the bitmaps. With indexes 0, 12 and 12, the first glyph has 12 bytes and
        // the second none, and is skipped.
        const std::uint32_t next = id + 1 < font.glyphs.size() ? font.glyphs[id + 1].bitmapIndex
                                                               : std::uint32_t(font.bitmaps.size());
        if (next == glyph.bitmapIndex)
            continue;
        text += "    /* " + entryComment(glyph.code, *glyph.entry) + " */";
        text += end;
        for (std::uint32_t at = glyph.bitmapIndex; at < next; at += 16) {
            const std::uint32_t length = std::min<std::uint32_t>(16, next - at);
            text +=
                "    " + picture::valueList(font.bitmaps.data() + at, int(length), header.radix);
            // Compared with the end of all bitmaps and not of this glyph: the last row of a glyph
            // still needs its comma when another glyph's bytes follow.
            text += at + length < font.bitmaps.size() ? "," : "";
            text += end;
        }
    }
    // Standard C has no empty initializer list for an array of unstated size, so a font of blank
    // glyphs alone gets one unused byte.
    if (font.bitmaps.empty()) {
        text += "    0";
        text += end;
    }
    text += "};";
    text += end;
    text += end;

    text += "static const lv_font_fmt_txt_glyph_dsc_t " + name + "_glyphs[] = {";
    text += end;
    // Starts at 0, unlike the loop over the bitmaps: LVGL uses the glyph id as the index into this
    // array, so the blank record has to hold place 0.
    for (std::size_t id = 0; id < font.glyphs.size(); ++id) {
        const LvglGlyph& glyph = font.glyphs[id];
        text += "    {.bitmap_index = " + std::to_string(glyph.bitmapIndex) +
                ", .adv_w = " + std::to_string(glyph.advance16) +
                ", .box_w = " + std::to_string(glyph.boxWidth) +
                ", .box_h = " + std::to_string(glyph.boxHeight) +
                ", .ofs_x = " + std::to_string(glyph.xOffset) +
                ", .ofs_y = " + std::to_string(glyph.yOffset) + "}";
        text += id + 1 < font.glyphs.size() ? "," : "";
        // Glyph 0 has a null entry, so it gets a fixed comment and its entry is not dereferenced.
        text +=
            id == 0 ? " /* id 0: none */" : " /* " + entryComment(glyph.code, *glyph.entry) + " */";
        text += end;
    }
    text += "};";
    text += end;
    text += end;

    for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
        const LvglCmap& cmap = font.cmaps[k];
        if (cmap.list.empty())
            continue;
        // The tests for two types suffice, as lvglCmaps makes no SparseFull range. Full offsets
        // fit uint8_t because such a range holds at most 256 glyphs; sparse codes need uint16_t,
        // as a span may reach 65,535.
        const bool sparse = cmap.type == LvglCmapType::SparseTiny;
        text += std::string("static const ") + (sparse ? "uint16_t " : "uint8_t ") + name +
                (sparse ? "_codes" : "_offsets") + std::to_string(k) + "[] = {";
        text += end;
        text += numberList(widened(cmap.list), end);
        text += "};";
        text += end;
    }
    text += "static const lv_font_fmt_txt_cmap_t " + name + "_cmaps[] = {";
    text += end;
    for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
        const LvglCmap& cmap = font.cmaps[k];
        const bool sparse = cmap.type == LvglCmapType::SparseTiny;
        const bool full = cmap.type == LvglCmapType::Format0Full;
        // Has to give the same name as the loop above. The number is the map's own index and not a
        // count of lists, so with lists for maps 0 and 2 alone no name carries a 1. For a
        // Format0Tiny map no such array exists, and both pointers below become NULL.
        const std::string list = name + (sparse ? "_codes" : "_offsets") + std::to_string(k);
        text += "    {.range_start = " + std::to_string(cmap.start) +
                ", .range_length = " + std::to_string(cmap.length) +
                ", .glyph_id_start = " + std::to_string(cmap.firstId) +
                ", .unicode_list = " + (sparse ? list : "NULL") +
                ", .glyph_id_ofs_list = " + (full ? list : "NULL") +
                ", .list_length = " + std::to_string(cmap.list.size()) +
                ", .type = " + std::string(cmapTypeName(cmap.type)) + "}";
        text += k + 1 < font.cmaps.size() ? "," : "";
        text += end;
    }
    text += "};";
    text += end;
    text += end;

    // Stays NULL for a font without kerning, which also gets a kern_scale and kern_classes of 0 in
    // the descriptor.
    std::string kernDsc = "NULL";
    if (font.kerning) {
        const LvglKerning& kerning = *font.kerning;
        if (kerning.classes) {
            // One row for each left class and one column for each right class, both without class
            // 0. The two mapping arrays that follow have an entry for each glyph id, 0 included,
            // so LVGL can index them by id.
            text += "static const int8_t " + name + "_kern_values[] = {";
            text += end;
            text += numberList(widened(kerning.values), end);
            text += "};";
            text += end;
            text += "static const uint8_t " + name + "_kern_left[] = {";
            text += end;
            text += numberList(widened(kerning.leftClasses), end);
            text += "};";
            text += end;
            text += "static const uint8_t " + name + "_kern_right[] = {";
            text += end;
            text += numberList(widened(kerning.rightClasses), end);
            text += "};";
            text += end;
            text += "static const lv_font_fmt_txt_kern_classes_t " + name + "_kerning = {";
            text += end;
            text += "    .class_pair_values = " + name +
                    "_kern_values, .left_class_mapping = " + name +
                    "_kern_left, .right_class_mapping = " + name +
                    "_kern_right, .left_class_cnt = " + std::to_string(kerning.leftCount) +
                    ", .right_class_cnt = " + std::to_string(kerning.rightCount);
        } else {
            // Has to use the bound by which kerningOf weighed the pairs. The choice shows up
            // twice, in the array's element type and in glyph_ids_size, and LVGL reads the ids
            // wrongly if the two disagree.
            const bool wide = font.glyphs.size() > 256;
            text += std::string("static const ") + (wide ? "uint16_t " : "uint8_t ") + name +
                    "_kern_ids[] = {";
            text += end;
            text += numberList(widened(kerning.pairIds), end);
            text += "};";
            text += end;
            text += "static const int8_t " + name + "_kern_values[] = {";
            text += end;
            text += numberList(widened(kerning.values), end);
            text += "};";
            text += end;
            text += "static const lv_font_fmt_txt_kern_pair_t " + name + "_kerning = {";
            text += end;
            // The pair count comes from the values, one a pair; pairIds is twice as long.
            text += "    .glyph_ids = " + name + "_kern_ids, .values = " + name +
                    "_kern_values, .pair_cnt = " + std::to_string(kerning.values.size()) +
                    ", .glyph_ids_size = " + (wide ? "1" : "0");
        }
        // Ends the last initializer line of either branch, as both leave theirs open.
        text += end;
        text += "};";
        text += end;
        text += end;
        kernDsc = "&" + name + "_kerning";
    }

    // LVGL 8 writes its last lookup into this cache, so it is the one object here that is not
    // const. LVGL 9 has no such field, so the guard has to match the one around .cache below.
    text += "#if LVGL_VERSION_MAJOR == 8";
    text += end;
    text += "static lv_font_fmt_txt_glyph_cache_t " + name + "_cache;";
    text += end;
    text += "#endif";
    text += end;
    text += "static const lv_font_fmt_txt_dsc_t " + name + "_dsc = {";
    text += end;
    text += "    .glyph_bitmap = " + name + "_bitmaps,";
    text += end;
    text += "    .glyph_dsc = " + name + "_glyphs,";
    text += end;
    text += "    .cmaps = " + name + "_cmaps,";
    text += end;
    text += "    .kern_dsc = " + kernDsc + ",";
    text += end;
    text += "    .kern_scale = " + std::to_string(font.kerning ? font.kerning->kernScale : 0) + ",";
    text += end;
    text += "    .cmap_num = " + std::to_string(font.cmaps.size()) + ",";
    text += end;
    text += "    .bpp = " + std::to_string(font.bpp) + ",";
    text += end;
    text +=
        "    .kern_classes = " + std::string(font.kerning && font.kerning->classes ? "1" : "0") +
        ",";
    text += end;
    text += "    .bitmap_format = " + std::string(font.compressed ? "1" : "0") + ",";
    text += end;
    text += "#if LVGL_VERSION_MAJOR == 8";
    text += end;
    text += "    .cache = &" + name + "_cache,";
    text += end;
    text += "#endif";
    text += end;
    text += "};";
    text += end;
    text += end;
    // The only definition without static: LV_FONT_DECLARE refers to it from other source files,
    // while the arrays stay private to this one.
    text += "const lv_font_t " + name + " = {";
    text += end;
    text += "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,";
    text += end;
    text += "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,";
    text += end;
    text += "    .line_height = " + std::to_string(font.lineHeight) + ",";
    text += end;
    text += "    .base_line = " + std::to_string(font.baseLine) + ",";
    text += end;
    text += "    .subpx = LV_FONT_SUBPX_NONE,";
    text += end;
    text += "    .underline_position = " + std::to_string(font.underlinePosition) + ",";
    text += end;
    text += "    .underline_thickness = " + std::to_string(font.underlineThickness) + ",";
    text += end;
    text += "    .dsc = &" + name + "_dsc,";
    text += end;
    text += "};";
    text += end;
    return text;
}

} // namespace font
