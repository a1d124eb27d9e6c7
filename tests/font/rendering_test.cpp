// Headers the built program generated from DejaVu Sans, compiled as C (generated_fonts.c), read
// back and compared with FreeType's own rendering under the settings Adafruit's converter uses:
// the TrueType interpreter version 35, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO.
#include "picture/layout.h"
#include "tests/font/freetypereference.h"
#include "tests/font/gfxlayout.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Reference = reference::Glyph;

// A pixel size, or 0 for 9 points at 141 dpi set as fontconvert sets them.
class FreeTypeFont : public reference::FreeTypeFont {
public:
    // Walks the generated fonts and tables by index, turns their bytes back into rows of '#' and
    // '.', and compares these with a reference glyph rendered for the same code. The GFX tests
    // decode the bit stream themselves, while the table test reads cells through the picture
    // library and draws the expected cell from the reference's bitmap and metrics. asked() tells
    // both which codes should hold a glyph, so it has to agree with the characters the headers
    // were generated for.
    explicit FreeTypeFont(int pixels)
        : reference::FreeTypeFont(DEJAVU_FONT, pixels, pixels > 0 ? 0 : 9) {}
};

// The characters of RENDERED_CHARS: printable ASCII and the basic Cyrillic letters.
bool asked(unsigned long code) {
    // Both ranges include their ends, 95 and 64 characters. The codes between them, 0x7F to 0x40F,
    // are the gap that a GFX font has to fill with blank entries.
    return (code >= 32 && code <= 126) || (code >= 0x410 && code <= 0x44F);
}

std::string hex(unsigned long code) {
    char text[16];
    // At least four digits, so 0x41 reads U+0041; snprintf cuts a longer text to the buffer
    // instead of writing past it.
    std::snprintf(text, sizeof text, "U+%04lX", code);
    return text;
}

// A GFX glyph's bit stream as rows of '#' and '.'.
std::vector<std::string> gfxRows(const GFXfont& font, const GFXglyph& glyph) {
    std::vector<std::string> rows;
    // The bit count runs on from row to row, because rows are not padded: in a glyph 3 wide, the
    // second row starts at bit 3 of the first byte.
    int bit = 0;
    for (int row = 0; row < glyph.height; ++row) {
        std::string line;
        for (int column = 0; column < glyph.width; ++column, ++bit) {
            const std::uint8_t byte = font.bitmap[glyph.bitmapOffset + bit / 8];
            // The leftmost pixel is the top bit: bit 0 is shifted down by 7, bit 7 by 0.
            line += (byte >> (7 - bit % 8)) & 1 ? '#' : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

} // namespace

class GfxFont : public ::testing::TestWithParam<int> {};

TEST_P(GfxFont, EveryGlyphIsFreeTypes) {
    const int index = GetParam();
    const int pixels = GfxSizes[index];
    const GFXfont& font = *GfxFonts[index];
    const FreeTypeFont reference(pixels);

    EXPECT_EQ(font.first, 32);
    EXPECT_EQ(font.last, 0x44F);
    EXPECT_EQ(font.yAdvance, reference.lineHeight());
    // The counter is wider than the 16-bit last, so the loop would end even for a font that
    // reaches 0xFFFF.
    for (unsigned long code = font.first; code <= font.last; ++code) {
        SCOPED_TRACE(hex(code) + " at " + std::to_string(pixels) + " px");
        const GFXglyph& glyph = font.glyph[code - font.first];
        if (!asked(code)) {
            EXPECT_EQ(glyph.width, 0);
            EXPECT_EQ(glyph.height, 0);
            EXPECT_EQ(glyph.xAdvance, 0);
            continue;
        }
        const Reference expected = reference.render(code);
        // render() returns an empty glyph for a character the font lacks; stopping here keeps that
        // from passing as a blank one.
        ASSERT_TRUE(expected.present);
        EXPECT_EQ(glyph.width, expected.width);
        EXPECT_EQ(glyph.height, expected.height);
        EXPECT_EQ(glyph.xAdvance, expected.advance);
        EXPECT_EQ(glyph.xOffset, expected.left);
        // FreeType counts top upwards from the baseline, GFX counts yOffset downwards from the
        // baseline row. A top of 3 becomes -2, and a top of 0 becomes 1.
        EXPECT_EQ(glyph.yOffset, 1 - expected.top);
        EXPECT_EQ(gfxRows(font, glyph), expected.rows);
    }
}

TEST_P(GfxFont, BitmapsFollowOneAnotherPaddedToBytes) {
    const GFXfont& font = *GfxFonts[GetParam()];
    int offset = 0;
    for (unsigned long code = font.first; code <= font.last; ++code) {
        const GFXglyph& glyph = font.glyph[code - font.first];
        // A blank glyph must carry the running offset too, although it has no bytes of its own.
        EXPECT_EQ(glyph.bitmapOffset, offset) << hex(code);
        // Rounds up to whole bytes: 3 x 3 pixels take 2 bytes and an empty glyph takes none.
        offset += (glyph.width * glyph.height + 7) / 8;
    }
}

INSTANTIATE_TEST_SUITE_P(DejaVuSans, GfxFont, ::testing::Range(0, GfxFontCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int pixels = GfxSizes[info.param];
                             // Test names may hold only letters, digits and underscores, so the
                             // size given as 0 gets a written-out name.
                             return pixels > 0 ? std::to_string(pixels) + "px"
                                               : std::string("9pt141dpi");
                         });

class Table : public ::testing::TestWithParam<int> {};

// Each glyph's cell, read back through the core's reader of its layout, holds FreeType's pixels
// with the bitmap's corner at (pen + left, baseline + 1 - top), and nothing else.
TEST_P(Table, EveryGlyphOnOneBaseline) {
    const GlyphTable& table = GlyphTables[GetParam()];
    const std::optional<picture::Layout> layout = picture::layoutNamed(table.layout);
    // Ends the test for an unknown layout name, before the optional is read below.
    ASSERT_TRUE(layout);
    const FreeTypeFont reference(16);
    EXPECT_EQ(table.first, 32);
    EXPECT_EQ(table.count, 0x44F - 32 + 1);
    const picture::TableShape shape = picture::tableShape(*layout, table.width, table.height);
    EXPECT_EQ(table.outer, shape.outer);
    EXPECT_EQ(table.inner, shape.inner);
    const bool pages = *layout == picture::Layout::Pages || *layout == picture::Layout::PagesMsb ||
                       *layout == picture::Layout::Columns;
    if (pages) {
        EXPECT_EQ(table.height % 8, 0);
    }

    int above = 0;
    int below = 0;
    int widest = 0;
    for (int i = 0; i < table.count; ++i) {
        const unsigned long code = static_cast<unsigned long>(table.first + i);
        SCOPED_TRACE(hex(code) + " in " + table.layout);
        const std::uint8_t* bytes =
            table.bytes + std::size_t(i) * std::size_t(shape.outer) * std::size_t(shape.inner);
        const picture::Picture cell = picture::pictureOfBytes(bytes, shape, *layout, table.width);
        Reference expected;
        if (asked(code))
            expected = reference.render(code);
        EXPECT_EQ(table.advances[i], expected.advance);
        std::vector<std::string> rows(std::size_t(table.height),
                                      std::string(std::size_t(table.width), '.'));
        // Moves the reference's metrics into cell coordinates: with the baseline at row 2, a top
        // of 3 starts at row 0.
        const int left = table.pen + expected.left;
        const int top = table.baseline + 1 - expected.top;
        for (int row = 0; row < expected.height; ++row) {
            for (int column = 0; column < expected.width; ++column) {
                if (expected.rows[std::size_t(row)][std::size_t(column)] != '#')
                    continue;
                // Has to come before the write below, which would otherwise index outside the
                // rows.
                ASSERT_TRUE(left + column >= 0 && left + column < table.width && top + row >= 0 &&
                            top + row < table.height)
                    << "ink outside the cell";
                rows[std::size_t(top + row)][std::size_t(left + column)] = '#';
            }
        }
        std::vector<std::string> actual;
        for (int row = 0; row < table.height; ++row) {
            std::string line;
            for (int column = 0; column < table.width; ++column)
                line += cell.at(column, row) ? '#' : '.';
            actual.push_back(line);
        }
        EXPECT_EQ(actual, rows);
        if (expected.height > 0) {
            above = std::max(above, expected.top);
            // Rows below the baseline: a glyph 2 high with a top of 1 has one. A glyph that floats
            // above the baseline gives a negative number, which max() ignores.
            below = std::max(below, expected.height - expected.top);
        }
        // The cell must hold the advance as well as the ink, since either can end further right.
        widest = std::max(widest, std::max(table.pen + expected.advance,
                                           table.pen + expected.left + expected.width));
    }
    // Just large enough: the tallest ink above and below the baseline, the widest glyph.
    EXPECT_EQ(table.baseline + 1, above);
    const int rows = above + below;
    // Page layouts round up to whole bytes of 8 rows: 19 rows become 24.
    EXPECT_EQ(table.height, pages ? (rows + 7) / 8 * 8 : rows);
    EXPECT_EQ(table.width, widest);
}

INSTANTIATE_TEST_SUITE_P(DejaVuSans16px, Table, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = GlyphTables[info.param].layout;
                             // GoogleTest does not accept a hyphen in a test name, so pages-msb
                             // becomes pages_msb.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
