/*
 * Checks how pictures of black and white cells are written as C array text in five layouts and
 * read back. A small drawn picture with bytes worked out by hand fixes the bit order of the
 * layouts, and random pictures then pass through writer and reader at uneven sizes. A further
 * table holds array texts the reader must refuse, with the full message expected. The page and
 * column layouts pack eight rows into a byte, so a picture read back from them has its height
 * rounded up to a multiple of 8, and the expected pictures are built taller to match.
 */
#include "picture/arrayreader.h"
#include "picture/cells.h"
#include "picture/layout.h"
#include "tests/support/drawn.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace picture;

namespace {

// The example of the documentation: 10 x 3.
const Picture Example = drawn({
    "#........#",
    ".#......#.",
    "##########",
});

// The bytes are kept as numbers, grouped as the inner braces group them, so one table serves the
// three radixes and both line endings. The declaration holds just the brackets that follow the
// array's name.
struct ExampleCase {
    const char* name;
    Layout layout;
    const char* declaration;
    std::vector<std::vector<unsigned>> lines;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the struct as raw bytes.
void PrintTo(const ExampleCase& c, std::ostream* out) {
    *out << c.name;
}

// The expected text, spelled out with printf rather than the writer's tables.
std::string expectedText(const ExampleCase& c, Radix radix, const char* lineEnd) {
    std::string text = std::string("const char out") + c.declaration + "={" + lineEnd;
    for (std::size_t line = 0; line < c.lines.size(); ++line) {
        text += "{ ";
        for (std::size_t i = 0; i < c.lines[line].size(); ++i) {
            const unsigned value = c.lines[line][i];
            char spelled[16];
            if (radix == Hex) {
                // Hex is not padded to two digits: 5 is expected as 0x5 and 160 as 0xa0, in lower
                // case.
                std::snprintf(spelled, sizeof spelled, "0x%x", value);
            } else if (radix == Dec) {
                std::snprintf(spelled, sizeof spelled, "%u", value);
            } else {
                // Binary is spelled with all eight digits, high bit first, so 5 becomes
                // 0b00000101. Those ten characters and the terminator fit the 16-byte buffer.
                std::string bits = "0b";
                for (int bit = 7; bit >= 0; --bit)
                    bits += char('0' + ((value >> bit) & 1));
                std::snprintf(spelled, sizeof spelled, "%s", bits.c_str());
            }
            text += (i ? ", " : "") + std::string(spelled);
        }
        // The comma goes between inner lists and not after the last one, while the line end
        // follows each of them.
        text +=
            line + 1 < c.lines.size() ? std::string(" }, ") + lineEnd : std::string(" }") + lineEnd;
    }
    return text + "};";
}

class WorkedExample : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(WorkedExample, EveryRadixWritesAndReadsBack) {
    const ExampleCase& c = GetParam();
    for (const Radix radix : {Hex, Bin, Dec}) {
        for (const LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf}) {
            const std::string text = arrayText(Example, c.layout, "const char out", radix, lineEnd);
            // An assertion rather than an expectation, since reading back a text that is already
            // wrong would add only noise.
            ASSERT_EQ(text, expectedText(c, radix, lineEnd == LineEnd::CrLf ? "\r\n" : "\n"))
                << "radix " << radix;
            ReadOptions options{c.layout, 10, false, {4096, 4096}};
            const Picture read = readArrayText(text, options);
            // Rows and Xbm store one row after another and so keep the height of 3. In the other
            // layouts a byte covers eight rows, and the five rows that were not in the example
            // come back white.
            const Picture expected =
                c.layout == Layout::Rows || c.layout == Layout::Xbm
                    ? Example
                    : drawn({"#........#", ".#......#.", "##########", "..........", "..........",
                             "..........", "..........", ".........."});
            EXPECT_EQ(read, expected) << text;
        }
    }
}

// Column 0 is black in rows 0 and 2. With the top row in bit 0 that is 1 + 4 = 5, and with the top
// row in bit 7 it is 0x80 + 0x20 = 0xA0. In the row layouts, column 9 is the second cell of the
// second byte: 0x40 counted from the high bit, 0x02 counted from the low bit.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WorkedExample,
    ::testing::Values(
        ExampleCase{"Pages", Layout::Pages, "[1][10]", {{5, 6, 4, 4, 4, 4, 4, 4, 6, 5}}},
        ExampleCase{"PagesMsb",
                    Layout::PagesMsb,
                    "[1][10]",
                    {{0xA0, 0x60, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x60, 0xA0}}},
        ExampleCase{"Columns",
                    Layout::Columns,
                    "[10][1]",
                    {{5}, {6}, {4}, {4}, {4}, {4}, {4}, {4}, {6}, {5}}},
        ExampleCase{"Rows", Layout::Rows, "[3][2]", {{0x80, 0x40}, {0x40, 0x80}, {0xFF, 0xC0}}},
        ExampleCase{"Xbm", Layout::Xbm, "[3][2]", {{0x01, 0x02}, {0x02, 0x01}, {0xFF, 0x03}}}),
    [](const auto& info) { return info.param.name; });

TEST(Layout, NamesAreTheirOwnInverse) {
    for (const Layout layout : Layouts)
        EXPECT_EQ(layoutNamed(layoutName(layout)), layout);
    // Names are matched exactly, so a capital letter is enough to make the lookup come back empty.
    EXPECT_EQ(layoutNamed("Pages"), std::nullopt);
    EXPECT_EQ(layoutNamed(""), std::nullopt);
    EXPECT_EQ(layoutNameList(), "pages, pages-msb, columns, rows or xbm");
}

// The window's own text comes from its raster; the same picture through the layout writer gives
// the same bytes.
TEST(Layout, PagesTextIsTheRastersText) {
    Raster raster;
    // A height of 24 is three whole pages, so neither side has a partly filled page.
    resizeCells(raster, 13, 24);
    Picture picture(13, 24);
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 13; ++column) {
            const bool on = random() % 3 == 0;
            picture.set(column, row, on);
            // The raster is painted in pixels, so the cell position is scaled by CellSize, while
            // the picture is addressed in cells.
            paintCell(raster, column * CellSize, row * CellSize, on ? Black : White);
        }
    }
    for (const Radix radix : {Hex, Bin, Dec}) {
        // The raster overload is called here without a line end, which also pins its default to
        // CrLf.
        EXPECT_EQ(arrayText(picture, Layout::Pages, "x", radix, LineEnd::CrLf),
                  arrayText(13, 24, "x", radix, raster));
        EXPECT_EQ(arrayText(picture, Layout::Pages, "x", radix, LineEnd::Lf),
                  arrayText(13, 24, "x", radix, raster, LineEnd::Lf));
    }
}

// Every layout and radix reads back the picture it wrote, at sizes that leave part of a byte
// empty at the right or the bottom; the page layouts come back with whole pages.
TEST(Layout, RandomPicturesRoundTrip) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + int(random() % 300);
        const int height = 1 + int(random() % 200);
        Picture picture(width, height);
        // A density of 0 gives an all-white picture, and 3 blackens about three cells in four.
        const unsigned density = random() % 4;
        for (auto& cell : picture.cells)
            cell = random() % 4 < density ? 1 : 0;
        for (const Layout layout : Layouts) {
            Picture expected = picture;
            if (layout != Layout::Rows && layout != Layout::Xbm) {
                // Height 13 becomes 16 and height 200 stays 200, so the rounding cannot pass the
                // limit of 200 given to the reader below. The added rows stay white.
                expected = Picture(width, (height + 7) / 8 * 8);
                for (int row = 0; row < height; ++row) {
                    for (int column = 0; column < width; ++column)
                        expected.set(column, row, picture.at(column, row));
                }
            }
            for (const Radix radix : {Hex, Bin, Dec}) {
                const std::string text = arrayText(picture, layout, "u8 p", radix, LineEnd::Lf);
                ReadOptions options{layout, width, false, {300, 200}};
                ASSERT_EQ(readArrayText(text, options), expected)
                    << layoutName(layout) << " " << width << " x " << height << " radix " << radix;
            }
        }
    }
}

// A width of 0 stands for no width from the caller, which leaves the size to the array itself.
struct RefusalCase {
    const char* name;
    Layout layout;
    const char* text;
    int width;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class LayoutRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LayoutRefusal, SaysWhy) {
    const RefusalCase& c = GetParam();
    try {
        // The last member of the limits is the phrase that the size messages carry, as in
        // "tessarin takes at most 128 x 64".
        readArrayText(c.text, ReadOptions{c.layout, c.width, false, {128, 64, "tessarin takes"}});
        // Reached only when the reader accepts the text. An exception of another type is not
        // caught here and fails the test through GoogleTest.
        FAIL() << "read";
    } catch (const ArrayTextError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Columns in the messages count from 1: column 5 of "x[2][2]" is the second bracket, and column 15
// in the uneven case is the brace of the short row. A row layout's size is reported with the
// smallest width its bytes allow, so 17 bytes are 16 * 8 + 1 = 129 cells. The size cases list a
// single value, yet the declared size is what gets refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutRefusal,
    ::testing::Values(
        RefusalCase{"RowsWidthBeyondTheLastByte", Layout::Rows, "x[2][2]={1,2,3,4};", 17,
                    "line 1, column 5: a width of 17 does not fit rows of 2 values (9 to 16 "
                    "cells)"},
        RefusalCase{"XbmWidthShortOfTheLastByte", Layout::Xbm, "x[2][2]={1,2,3,4};", 8,
                    "line 1, column 5: a width of 8 does not fit rows of 2 values (9 to 16 "
                    "cells)"},
        RefusalCase{"PagesWidthOtherThanDeclared", Layout::Pages, "x[1][3]={1,2,3};", 4,
                    "line 1, column 5: a width of 4 does not fit pages of 3 values"},
        RefusalCase{"ColumnsWidthOtherThanListed", Layout::Columns, "x[]={{1},{2},{3}};", 2,
                    "line 1, column 5: a width of 2 does not fit 3 columns"},
        RefusalCase{"RowsUnevenLines", Layout::Rows, "x[][2]={{1,2},{3}};", 0,
                    "line 1, column 15: this row has 1 value; the array declares 2"},
        RefusalCase{"ColumnsFlatListNoWhole", Layout::Columns, "x[]={1,2,3};", 2,
                    "3 values do not split into 2 columns"},
        RefusalCase{"RowsFlatListNoWhole", Layout::Rows, "x[]={1,2,3};", 16,
                    "3 values do not fill rows of 2 values"},
        RefusalCase{"RowsTooTall", Layout::Rows, "x[65][1]={0};", 0,
                    "the array is 1 x 65; tessarin takes at most 128 x 64"},
        RefusalCase{"XbmTooWide", Layout::Xbm, "x[1][17]={0};", 0,
                    "the array is 129 x 1; tessarin takes at most 128 x 64"},
        RefusalCase{"ColumnsTooTall", Layout::Columns, "x[1][9]={0};", 0,
                    "the array is 1 x 72; tessarin takes at most 128 x 64"},
        RefusalCase{"PagesMsbTooWide", Layout::PagesMsb, "x[1][129]={0};", 0,
                    "the array is 129 x 8; tessarin takes at most 128 x 64"}),
    [](const auto& info) { return info.param.name; });

// A row layout's width: the caller's where it lies in the last byte, else the bytes' full width;
// a default width (the window's) gives way instead of refusing.
TEST(Layout, RowWidthFromTheCaller) {
    const char* text = "x[1][2]={0xff, 0xff};";
    EXPECT_EQ(readArrayText(text, ReadOptions{Layout::Rows, 0, false, {100, 96}}).width, 16);
    EXPECT_EQ(readArrayText(text, ReadOptions{Layout::Rows, 9, false, {100, 96}}).width, 9);
    // Two bytes hold 9 to 16 cells. The flag marks the width as a default, so 24 is dropped for
    // the full 16, while 12 fits and is kept.
    EXPECT_EQ(readArrayText(text, ReadOptions{Layout::Xbm, 24, true, {100, 96}}).width, 16);
    EXPECT_EQ(readArrayText(text, ReadOptions{Layout::Xbm, 12, true, {100, 96}}).width, 12);
    // A flat list without a declaration: the width gives the bytes of a row.
    const Picture flat =
        readArrayText("{0x80, 0x00, 0x00, 0x80}", ReadOptions{Layout::Rows, 9, false, {100, 96}});
    // Nine cells need two bytes, so the four values make two rows. The 0x80 in the second byte of
    // the last row is column 8.
    EXPECT_EQ(flat, drawn({"#........", "........#"}));
}

} // namespace
