/*
 * Checks the text that arrayText builds for a C array: a braced line for each page of eight rows,
 * a value for each column, and CR LF line ends. The tests before the raster ones go through
 * textOf, which answers the generator's cell queries from a set, so their expected text follows
 * from a few coordinates. The raster tests call the overload that takes a Raster, and RasterText
 * holds it against the callback overload run over the same raster. That comparison relies on the
 * literal texts checked earlier.
 */
#include "picture/arraytext.h"
#include "picture/cells.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

using namespace picture;

namespace {

using Cells = std::set<std::pair<int, int>>;

std::string textOf(int width, int height, const Cells& cells, Radix radix,
                   std::string_view prefix = "const char out") {
    // A coordinate missing from the set is a clear cell, so {} stands for a blank picture of any
    // size.
    return arrayText(width, height, prefix, radix, [&cells](int column, int row) {
        return cells.count({column, row}) > 0;
    });
}

std::string repeat(const std::string& item, const std::string& separator, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? separator : "") + item;
    return text;
}

} // namespace

TEST(ArrayText, BlankDefaultPictureInHex) {
    // Sixteen rows make two pages, both blank, so the same line is expected twice.
    const std::string line = "{ " + repeat("0x0", ", ", 24) + " }";
    EXPECT_EQ(textOf(24, 16, {}, Hex),
              "const char out[2][24]={\r\n" + line + ", \r\n" + line + "\r\n};");
}

struct ValueCase {
    const char* name;
    Cells cells; // of a 1 x 8 picture
    const char* hex;
    const char* bin;
    const char* dec;
};

class ColumnValue : public ::testing::TestWithParam<ValueCase> {};

// The top cell is bit 0; hex is lowercase without leading zeros, bin always eight digits.
TEST_P(ColumnValue, EveryRadix) {
    const ValueCase& c = GetParam();
    const auto expected = [](const char* value) {
        return std::string("const char out[1][1]={\r\n{ ") + value + " }\r\n};";
    };
    EXPECT_EQ(textOf(1, 8, c.cells, Hex), expected(c.hex));
    EXPECT_EQ(textOf(1, 8, c.cells, Bin), expected(c.bin));
    EXPECT_EQ(textOf(1, 8, c.cells, Dec), expected(c.dec));
    // A Radix outside the three named values writes nothing for the value, and the two spaces
    // inside the braces remain.
    EXPECT_EQ(textOf(1, 8, c.cells, Radix(3)), expected(""));
}

// Mixed sets rows 0, 1, 3, 5 and 7: 1 + 2 + 8 + 32 + 128 = 171, or 0xab.
INSTANTIATE_TEST_SUITE_P(
    Values, ColumnValue,
    ::testing::Values(
        ValueCase{"Blank", {}, "0x0", "0b00000000", "0"},
        ValueCase{"Top", {{0, 0}}, "0x1", "0b00000001", "1"},
        ValueCase{"Bottom", {{0, 7}}, "0x80", "0b10000000", "128"},
        ValueCase{"Mixed", {{0, 0}, {0, 1}, {0, 3}, {0, 5}, {0, 7}}, "0xab", "0b10101011", "171"},
        ValueCase{"TwoDigitDec", {{0, 1}, {0, 3}}, "0xa", "0b00001010", "10"},
        ValueCase{"Full",
                  {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}},
                  "0xff",
                  "0b11111111",
                  "255"}),
    [](const auto& info) { return info.param.name; });

TEST(ArrayText, PagesAndColumns) {
    // Row 9 lies on page 9 / 8 = 1 at bit 9 % 8 = 1, so the third value of the second line is 2.
    EXPECT_EQ(textOf(3, 16, {{2, 9}}, Hex),
              "const char out[2][3]={\r\n{ 0x0, 0x0, 0x0 }, \r\n{ 0x0, 0x0, 0x2 }\r\n};");

    Cells all;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 16; ++row)
            all.insert({column, row});
    }
    EXPECT_EQ(textOf(2, 16, all, Dec),
              "const char out[2][2]={\r\n{ 255, 255 }, \r\n{ 255, 255 }\r\n};");
}

TEST(ArrayText, PrefixIsVerbatim) {
    EXPECT_EQ(textOf(1, 8, {}, Hex, ""), "[1][1]={\r\n{ 0x0 }\r\n};");
    EXPECT_EQ(textOf(1, 8, {}, Hex, " static const uint8_t img[]{\"'} "),
              " static const uint8_t img[]{\"'} [1][1]={\r\n{ 0x0 }\r\n};");
    // The explicit length keeps the bytes from the NUL on; without it the string would end after
    // "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(textOf(1, 8, {}, Dec, withNul), withNul + "[1][1]={\r\n{ 0 }\r\n};");
}

TEST(ArrayText, UnknownRadixKeepsSeparators) {
    EXPECT_EQ(textOf(3, 16, {{0, 0}}, Radix(-1)),
              "const char out[2][3]={\r\n{ , ,  }, \r\n{ , ,  }\r\n};");
}

// The longest text: bin at 100 x 96 is 14,485 characters plus the prefix; only the values
// change with the radix.
TEST(ArrayText, LargestPictureInEveryRadix) {
    const std::string bin = textOf(100, 96, {}, Bin);
    // A page line takes 2 + 100 * 10 + 99 * 2 + 2 = 1202 characters. The opening 13, 12 * 1202, 11
    // * 4 between pages and the final 4 add up to 14485; the other 14 are the default prefix.
    EXPECT_EQ(bin.size(), 14485u + 14u);
    EXPECT_EQ(bin.substr(0, 25), "const char out[12][100]={");
    EXPECT_EQ(bin.substr(bin.size() - 4), "\r\n};");
    const std::string hex = textOf(100, 96, {}, Hex);
    EXPECT_EQ(hex.substr(0, 27), bin.substr(0, 27));
    // A blank hex value has three characters instead of ten. The CR LF after a page is counted
    // inside the parentheses here, which leaves 2 for each of the 11 commas with their space and 2
    // for the closing "};".
    EXPECT_EQ(hex.size(), 14u + 13 + 12 * (2 + 100 * 3 + 99 * 2 + 2 + 2) + 11 * 2 + 2);
}

// The generator is total: sizes outside the window's rules still give a well-formed text.
TEST(ArrayText, SizesOutsideTheRules) {
    EXPECT_EQ(textOf(0, 8, {}, Hex), "const char out[1][0]={\r\n{  }\r\n};");
    // The page count is height / 8 cut toward zero, so 7 gives 0 and -16 gives -2. Neither writes
    // a page line, yet both sizes are printed as they are.
    EXPECT_EQ(textOf(5, 7, {}, Hex), "const char out[0][5]={\r\n};");
    EXPECT_EQ(textOf(-3, -16, {}, Hex), "const char out[-2][-3]={\r\n};");
    EXPECT_EQ(textOf(INT_MIN, 8, {}, Hex), "const char out[1][-2147483648]={\r\n{  }\r\n};");
}

TEST(ArrayText, ReadsTheRasterCells) {
    Raster raster;
    resizeCells(raster, 3, 16);
    // The point is inside cell (2, 9) but off its corner, so paintCell has to find the cell from a
    // pixel.
    paintCell(raster, 2 * CellSize + 5, 9 * CellSize + 1, Black);
    EXPECT_EQ(arrayText(3, 16, "x", Hex, raster),
              "x[2][3]={\r\n{ 0x0, 0x0, 0x0 }, \r\n{ 0x0, 0x0, 0x2 }\r\n};");
}

struct RasterCase {
    const char* name;
    int rasterColumns; // the raster's size in cells
    int rasterRows;
    int width; // the text's
    int height;
};

class RasterText : public ::testing::TestWithParam<RasterCase> {};

// The raster's own reader gives the text that the cells give through isCellSet, also when the
// raster and the text disagree on the size, as after a resize that failed.
TEST_P(RasterText, MatchesTheCellReader) {
    const RasterCase& c = GetParam();
    Raster raster;
    resizeCells(raster, c.rasterColumns, c.rasterRows);
    for (int row = 0; row < c.rasterRows; ++row) {
        for (int column = 0; column < c.rasterColumns; ++column) {
            const int x = column * CellSize;
            const int y = row * CellSize;
            // In row 0 this sets columns 0 and 2 of the first five; the last row is black
            // throughout.
            if ((row * 7 + column * 3) % 5 < 2 || row == c.rasterRows - 1) {
                paintCell(raster, x, y, Black);
            } else {
                // Black everywhere but at the corner, which alone decides.
                raster.setDrawingColor(Black);
                // The first rectangle leaves out the cell's left pixel column and the second fills
                // that column below the corner, so pixel (x, y) alone stays unpainted.
                raster.fillRect(x + 1, y, x + CellSize, y + CellSize);
                raster.fillRect(x, y + 1, x + 1, y + CellSize);
            }
        }
    }
    for (Radix radix : {Hex, Bin, Dec, Radix(3)}) {
        const std::string expected =
            arrayText(c.width, c.height, "u8 p", radix,
                      [&raster](int column, int row) { return isCellSet(raster, column, row); });
        EXPECT_EQ(arrayText(c.width, c.height, "u8 p", radix, raster), expected)
            << "radix " << int(radix);
    }
}

// RasterNarrowerAndShorter asks for columns 10 and 11 and for rows 8 to 23, which the raster does
// not have; both readers must agree on them.
INSTANTIATE_TEST_SUITE_P(Sizes, RasterText,
                         ::testing::Values(RasterCase{"Largest", 100, 96, 100, 96},
                                           RasterCase{"Default", 24, 16, 24, 16},
                                           RasterCase{"RasterNarrowerAndShorter", 10, 8, 12, 24},
                                           RasterCase{"RasterWiderAndTaller", 30, 32, 12, 16},
                                           RasterCase{"HeightNotWholePages", 5, 20, 5, 20},
                                           RasterCase{"EmptyRaster", 0, 0, 4, 16},
                                           RasterCase{"NoPages", 4, 8, 4, 7},
                                           RasterCase{"NegativeSizes", 4, 8, -4, -16}),
                         [](const auto& info) { return info.param.name; });
