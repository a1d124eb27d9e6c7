// Anti-aliased glyphs: the rendering against FreeType's own 8-bit coverage under the load flags
// of LVGL's font converter reduced to the top bits, and the grey rows they are packed in.
#include "font/antialias.h"
#include "font/encoding.h"
#include "font/face.h"
#include "tests/font/greytables.h"
#include "tests/font/smoothreference.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

picture::Picture inked(int width, int height, const std::vector<std::uint8_t>& levels) {
    picture::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.set(x, y, levels[std::size_t(y * width + x)] != 0);
    }
    return picture;
}

font::Glyph greyGlyph(int width, int height, std::vector<std::uint8_t> levels) {
    font::Glyph glyph;
    glyph.bitmap = inked(width, height, levels);
    glyph.levels = std::move(levels);
    return glyph;
}

} // namespace

TEST(ReducedCoverage, KeepsTheTopBits) {
    EXPECT_EQ(font::reducedCoverage(255, 2), 3);
    EXPECT_EQ(font::reducedCoverage(64, 2), 1);
    EXPECT_EQ(font::reducedCoverage(63, 2), 0);
    EXPECT_EQ(font::reducedCoverage(0x9F, 4), 9);
    EXPECT_EQ(font::reducedCoverage(15, 4), 0);
    EXPECT_EQ(font::reducedCoverage(200, 8), 200);
}

struct RowsCase {
    const char* name;
    int bpp;
    int width;
    std::vector<std::uint8_t> levels; // two rows
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

class GreyRows : public ::testing::TestWithParam<RowsCase> {};

// Each row padded to whole bytes, the first pixel in the highest bits.
TEST_P(GreyRows, PackedRowByRow) {
    const RowsCase& c = GetParam();
    EXPECT_EQ(font::greyRows(greyGlyph(c.width, 2, c.levels), c.bpp), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Packing, GreyRows,
    ::testing::Values(
        RowsCase{"Gray2FivePixels", 2, 5, {3, 2, 1, 0, 3, 1, 1, 1, 1, 2}, {0xE4, 0xC0, 0x55, 0x80}},
        RowsCase{"Gray4ThreePixels", 4, 3, {0xF, 0x1, 0x8, 0, 0xA, 0x5}, {0xF1, 0x80, 0x0A, 0x50}},
        RowsCase{"Gray8", 8, 2, {200, 1, 0, 255}, {200, 1, 0, 255}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// A glyph of one bit (a bitmap font's) is full coverage at any depth.
TEST(GreyRows, OneBitGlyphIsFullCoverage) {
    font::Glyph glyph;
    glyph.bitmap = picture::Picture(3, 1);
    glyph.bitmap.set(0, 0, true);
    glyph.bitmap.set(2, 0, true);
    EXPECT_EQ(font::greyRows(glyph, 2), (std::vector<std::uint8_t>{0xCC}));
    EXPECT_EQ(font::greyRows(glyph, 4), (std::vector<std::uint8_t>{0xF0, 0xF0}));
}

// The cell's rows of gray2, the glyph placed at the pen on the baseline.
TEST(GreyTable, CellsInRowsOfGray) {
    font::GlyphSet set;
    set.first = 'A';
    set.bpp = 2;
    set.entries.resize(1);
    set.entries[0].character = U'A';
    set.entries[0].asked = true;
    set.entries[0].glyph = greyGlyph(2, 2, {3, 1, 2, 0});
    set.entries[0].glyph.xAdvance = 3;
    set.entries[0].glyph.yOffset = -1;
    font::HeaderOptions options;
    options.name = "G";
    const std::string text = font::greyTableText(set, "const uint8_t {name}", options);
    EXPECT_NE(text.find("    GBpp = 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    GWidth = 3,\n    GHeight = 2,\n    GBaseline = 1,\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("const uint8_t G[1][2][1]={\n{ /* 0x41 'A' (U+0041) */\n{ 0xd0 }, \n"
                        "{ 0x80 }\n}\n};\n"),
              std::string::npos)
        << text;
}

#ifdef DEJAVU_FONT
class SmoothGlyphs : public ::testing::TestWithParam<int> {};

// Every printable ASCII glyph at 12 and 16 pixels: FreeType's bitmap as it is, each pixel its
// coverage's top bits, the unhinted advance in 1/16 pixel.
TEST_P(SmoothGlyphs, AreFreeTypesCoverageReducedToTheTopBits) {
    const int bpp = GetParam();
    for (const int pixels : {12, 16}) {
        font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
        face.setPixelSize(pixels);
        face.setBitsPerPixel(bpp);
        const reference::SmoothFont reference(DEJAVU_FONT, pixels);
        for (char32_t c = 33; c <= 126; ++c) {
            SCOPED_TRACE(std::to_string(pixels) + " px, code " + std::to_string(c));
            const std::optional<font::Glyph> glyph = face.render(c);
            ASSERT_TRUE(glyph);
            const FT_GlyphSlot slot = reference.render(c);
            ASSERT_NE(slot, nullptr);
            ASSERT_EQ(glyph->bitmap.width, int(slot->bitmap.width));
            ASSERT_EQ(glyph->bitmap.height, int(slot->bitmap.rows));
            EXPECT_EQ(glyph->xOffset, slot->bitmap_left);
            EXPECT_EQ(glyph->yOffset, 1 - slot->bitmap_top);
            EXPECT_EQ(glyph->advance16, reference::SmoothFont::advance16(slot));
            for (int y = 0; y < glyph->bitmap.height; ++y) {
                for (int x = 0; x < glyph->bitmap.width; ++x)
                    ASSERT_EQ(font::levelAt(*glyph, x, y, bpp),
                              reference::SmoothFont::coverage(slot, x, y) >> (8 - bpp))
                        << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, SmoothGlyphs, ::testing::Values(2, 4, 8));

// DejaVu Sans' '!' at 16 pixels and 4 bits, as LVGL's converter gives it: a box of 2 x 12 at
// (2, 0) from the pen on the baseline, advance 103/16.
TEST(SmoothGlyph, ExclamationMarkAtSixteenPixels) {
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    face.setPixelSize(16);
    face.setBitsPerPixel(4);
    const std::optional<font::Glyph> glyph = face.render(U'!');
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->advance16, 103);
    EXPECT_EQ(glyph->xOffset, 2);
    EXPECT_EQ(glyph->yOffset, 1 - 12);
    EXPECT_EQ(font::greyRows(*glyph, 4),
              (std::vector<std::uint8_t>{0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x8F, 0x8E, 0x6D, 0x00, 0x00,
                                         0x9F, 0x9F}));
}
#endif

#ifdef DEJAVU_FONT
// The grey tables generated at 16 pixels, compiled as C: each cell FreeType's coverage reduced,
// placed at the pen on the baseline, in rows of whole bytes with the first pixel highest; the
// advances rounded from the unhinted ones.
TEST(GreyTables, EveryCellIsFreeTypesCoverage) {
    const reference::SmoothFont reference(DEJAVU_FONT, 16);
    ASSERT_EQ(GreyTableCount, 3);
    for (int t = 0; t < GreyTableCount; ++t) {
        const GreyTable& table = GreyTables[t];
        SCOPED_TRACE("gray" + std::to_string(table.bpp));
        EXPECT_EQ(table.first, 32);
        EXPECT_EQ(table.count, 95);
        EXPECT_EQ(table.rowBytes, (table.width * table.bpp + 7) / 8);
        for (int i = 0; i < table.count; ++i) {
            const FT_GlyphSlot slot = reference.render(char32_t(table.first + i));
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(table.advances[i], (reference::SmoothFont::advance16(slot) + 8) / 16);
            const std::uint8_t* cell =
                table.cells + std::size_t(i) * std::size_t(table.height * table.rowBytes);
            for (int y = 0; y < table.height; ++y) {
                for (int x = 0; x < table.width; ++x) {
                    const int bit = x * table.bpp;
                    const int level =
                        (cell[y * table.rowBytes + bit / 8] >> (8 - table.bpp - bit % 8)) &
                        ((1 << table.bpp) - 1);
                    const int gx = x - table.pen - slot->bitmap_left;
                    const int gy = y - table.baseline + slot->bitmap_top - 1;
                    const bool inside = gx >= 0 && gx < int(slot->bitmap.width) && gy >= 0 &&
                                        gy < int(slot->bitmap.rows);
                    ASSERT_EQ(level, inside ? reference::SmoothFont::coverage(slot, gx, gy) >>
                                                  (8 - table.bpp)
                                            : 0)
                        << "code " << table.first + i << " at " << x << ", " << y;
                }
            }
        }
    }
}
#endif
