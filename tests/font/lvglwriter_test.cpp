// The LVGL writer's choices on small sets made here: the kerning's form and the character maps.
#include "font/lvglwriter.h"
#include "picture/picture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

font::GlyphSet letters(std::uint32_t first, int count) {
    font::GlyphSet set;
    set.first = first;
    set.entries.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        set.entries[std::size_t(i)].character = char32_t(first + std::uint32_t(i));
        set.entries[std::size_t(i)].asked = true;
        set.entries[std::size_t(i)].glyph.advance16 = 80;
    }
    return set;
}

} // namespace

// Ten left glyphs against ten right ones, all alike: one class each side (2 bytes a glyph and one
// value) is smaller than a hundred pairs.
TEST(LvglKerningForm, ClassesWhereSmaller) {
    font::GlyphSet set = letters('A', 20);
    for (std::uint32_t left = 'A'; left < 'A' + 10; ++left) {
        for (std::uint32_t right = 'K'; right < 'K' + 10; ++right)
            set.kerning.push_back({left, right, -16});
    }
    const font::LvglFont font = font::lvglFont(set, {}, 24);
    ASSERT_TRUE(font.kerning);
    EXPECT_TRUE(font.kerning->classes);
    EXPECT_EQ(font.kerning->leftCount, 1);
    EXPECT_EQ(font.kerning->rightCount, 1);
    EXPECT_EQ(font.kerning->values, (std::vector<std::int8_t>{-16}));
    EXPECT_EQ(font.kerning->leftClasses[1], 1);   // 'A'
    EXPECT_EQ(font.kerning->leftClasses[11], 0);  // 'K' kerns on the right only
    EXPECT_EQ(font.kerning->rightClasses[11], 1); // 'K'
}

// Three pairs of different values: pairs; a value past 127/16 pixels scales the rest.
TEST(LvglKerningForm, PairsWhereSmallerAndScaledPastAByte) {
    font::GlyphSet set = letters('A', 4);
    set.kerning = {{'B', 'A', 400}, {'A', 'B', -16}, {'C', 'D', 3}};
    const font::LvglFont font = font::lvglFont(set, {}, 24);
    ASSERT_TRUE(font.kerning);
    EXPECT_FALSE(font.kerning->classes);
    EXPECT_EQ(font.kerning->pairIds, (std::vector<std::uint32_t>{1, 2, 2, 1, 3, 4}));
    EXPECT_EQ(font.kerning->kernScale, 51);
    // Stored values times kernScale / 16 give the 1/16 pixels back, to within the scale's step.
    EXPECT_EQ(font.kerning->values, (std::vector<std::int8_t>{-5, 125, 1}));
    font::LvglOptions none;
    none.kerning = false;
    EXPECT_FALSE(font::lvglFont(set, none, 24).kerning);
}

struct CmapCase {
    const char* name;
    std::vector<std::uint32_t> codes;
    std::vector<font::LvglCmapType> types;
};

void PrintTo(const CmapCase& c, std::ostream* out) {
    *out << c.name;
}

class LvglCmaps : public ::testing::TestWithParam<CmapCase> {};

TEST_P(LvglCmaps, SmallestTypes) {
    const CmapCase& c = GetParam();
    std::vector<font::LvglCmapType> types;
    std::uint32_t id = 1;
    for (const font::LvglCmap& cmap : font::lvglCmaps(c.codes, 24)) {
        types.push_back(cmap.type);
        EXPECT_EQ(cmap.firstId, id);
        id += cmap.type == font::LvglCmapType::Format0Tiny ? cmap.length
              : cmap.type == font::LvglCmapType::SparseTiny
                  ? std::uint32_t(cmap.list.size())
                  : std::uint32_t(*std::max_element(cmap.list.begin(), cmap.list.end())) + 1;
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(id, c.codes.size() + 1);
}

using T = font::LvglCmapType;
INSTANTIATE_TEST_SUITE_P(
    Ranges, LvglCmaps,
    ::testing::Values(CmapCase{"OneRun", {1, 2, 3}, {T::Format0Tiny}},
                      // Two runs a code apart: one list of 4 bytes beats a second record.
                      CmapCase{"GapOfOne", {10, 11, 13, 14}, {T::Format0Full}},
                      CmapCase{"FarApart", {100, 5000, 9000}, {T::SparseTiny}},
                      // Past 65,535 codes apart no range can hold both.
                      CmapCase{"PastARange", {1, 70000}, {T::Format0Tiny, T::Format0Tiny}},
                      CmapCase{"LongRunsFarApart",
                               {1,    2,    3,    4,    5,    6,    7,    8,    9,
                                10,   11,   12,   13,   14,   3000, 3001, 3002, 3003,
                                3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 3012},
                               {T::Format0Tiny, T::Format0Tiny}}),
    [](const ::testing::TestParamInfo<CmapCase>& info) { return std::string(info.param.name); });

// A glyph past the small record's fields: the first comment names it and LVGL's large records,
// and an #error stops a build without them; a compressed font says LVGL needs its switch.
TEST(LvglText, LargeRecordsAndCompressionAreSaid) {
    font::GlyphSet set = letters('A', 2);
    set.bpp = 2;
    set.entries[1].glyph.advance16 = 5000;
    font::HeaderOptions header;
    header.name = "Big";
    const std::string text = font::lvglFontText(set, header, {});
    // The summary is the second line, after the command line.
    const std::size_t start = text.find('\n') + 1;
    const std::string first = text.substr(start, text.find('\n', start) - start);
    EXPECT_NE(first.find("It needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h (the glyph of 'B' (U+0042) "
                         "at 0x42: its advance of 5000/16 pixels is past 4095/16)"),
              std::string::npos)
        << first;
    EXPECT_NE(text.find("#if !LV_FONT_FMT_TXT_LARGE\n#error \"Big needs LV_FONT_FMT_TXT_LARGE 1\""),
              std::string::npos);
    EXPECT_NE(text.find(".adv_w = 5000,"), std::string::npos);
    EXPECT_EQ(text.find("LV_USE_FONT_COMPRESSED"), std::string::npos);

    set.entries[1].glyph.advance16 = 80;
    set.entries[0].glyph.bitmap = picture::Picture(2, 2);
    set.entries[0].glyph.levels = {3, 0, 0, 3};
    set.entries[0].glyph.bitmap.set(0, 0, true);
    set.entries[0].glyph.bitmap.set(1, 1, true);
    font::LvglOptions compressed;
    compressed.compress = true;
    const std::string small = font::lvglFontText(set, header, compressed);
    EXPECT_EQ(small.find("LV_FONT_FMT_TXT_LARGE"), std::string::npos);
    EXPECT_NE(small.find("LVGL needs LV_USE_FONT_COMPRESSED 1 in lv_conf.h"), std::string::npos);
    EXPECT_NE(small.find("#if !LV_USE_FONT_COMPRESSED\n#error"), std::string::npos);
    EXPECT_NE(small.find(".bitmap_format = 1,"), std::string::npos);
    set.bpp = 8;
    EXPECT_ANY_THROW(font::lvglFontText(set, header, compressed));
}
