/*
 * Checks a pixel raster that is painted and read in square cells: painting, reading, resizing, and
 * the state left after a refused allocation. Rasters start from blank() or checkerboard(), are
 * changed through paintCell and resizeCells, and are read back by setCells as a set of (column,
 * row) pairs. checkerCells builds the matching expected set without touching a raster. The literal
 * pixel numbers rely on cells of 8 pixels, so 24 x 16 cells make 192 x 128 pixels.
 */
#include "picture/cells.h"
#include "picture/raster.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <set>
#include <utility>
#include <vector>

using namespace picture;

namespace {

using Cell = std::pair<int, int>;

// The set cells of a picture, read cell by cell.
std::set<Cell> setCells(const Raster& raster) {
    std::set<Cell> cells;
    // The division counts whole cells only, and a raster without width or height gives an empty
    // set.
    for (int row = 0; row < raster.height() / CellSize; ++row) {
        for (int column = 0; column < raster.width() / CellSize; ++column) {
            if (isCellSet(raster, column, row))
                cells.insert({column, row});
        }
    }
    return cells;
}

// Every pixel of every cell has the colour of the cell's top-left pixel.
bool cellsUniform(const Raster& raster) {
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            // x - x % CellSize is the left edge of the cell holding x: 13 - 5 = 8 for cells of 8.
            if (raster.pixel(x, y) != raster.pixel(x - x % CellSize, y - y % CellSize))
                return false;
        }
    }
    return true;
}

Raster blank(int columns, int rows) {
    Raster raster;
    resizeCells(raster, columns, rows);
    return raster;
}

} // namespace

TEST(Raster, FirstResizeIsAllWhite) {
    const Raster raster = blank(24, 16);
    EXPECT_EQ(raster.width(), 192);
    EXPECT_EQ(raster.height(), 128);
    EXPECT_EQ(raster.pixel(0, 0), White);
    EXPECT_EQ(raster.pixel(191, 127), White);
    EXPECT_TRUE(setCells(raster).empty());
    EXPECT_EQ(raster.drawingColor(), White);
}

TEST(Raster, PaintCoversExactlyOneCell) {
    Raster raster = blank(24, 16);
    const Rect drawn = paintCell(raster, 13, 21, Black);
    // Any pixel of the cell selects it: 13 - 5 = 8 and 21 - 5 = 16 give the corner. Right and
    // bottom are exclusive, so pixel (15, 23) is the last one painted.
    EXPECT_EQ(drawn, (Rect{8, 16, 16, 24}));
    EXPECT_EQ(setCells(raster), (std::set<Cell>{{1, 2}}));
    EXPECT_EQ(raster.pixel(8, 16), Black);
    EXPECT_EQ(raster.pixel(15, 23), Black);
    // The pixels just left of, right of and below the cell catch a square that is one pixel too
    // large.
    EXPECT_EQ(raster.pixel(7, 16), White);
    EXPECT_EQ(raster.pixel(16, 23), White);
    EXPECT_EQ(raster.pixel(15, 24), White);
    // Painting black must not leave black behind as the drawing colour.
    EXPECT_EQ(raster.drawingColor(), White);

    // A different pixel of the same cell, here its corner, clears what (13, 21) set.
    paintCell(raster, 8, 16, White);
    EXPECT_TRUE(setCells(raster).empty());
}

struct PaintCase {
    const char* name;
    std::int32_t x;
    std::int32_t y;
    // The complete set expected afterwards; empty means that the paint fell wholly outside.
    std::set<Cell> cells;
};

class PaintAt : public ::testing::TestWithParam<PaintCase> {};

// The square's corner is x - x rem 8 with the remainder truncated toward zero, so -1..-7 land in
// cell 0 and -8..-15 in cell -1 (outside); the extremes of the 32-bit range must not overflow.
TEST_P(PaintAt, TruncatingRemainderAndClipping) {
    const PaintCase& c = GetParam();
    Raster raster = blank(24, 16);
    paintCell(raster, c.x, c.y, Black);
    EXPECT_EQ(setCells(raster), c.cells);
    // A set cell alone does not show that the whole square was painted; this catches one that is
    // cut short or shifted.
    EXPECT_TRUE(cellsUniform(raster));
}

// For y = 100 the remainder is 4, so the corner is 96 and the row 12. INT32_MAX rem 8 is 7, which
// makes INT32_MAX - 7 a cell corner already; adding 8 to it for the far edge would pass the 32-bit
// maximum.
INSTANTIATE_TEST_SUITE_P(Coordinates, PaintAt,
                         ::testing::Values(PaintCase{"SmallNegativesInCellZero", -3, -5, {{0, 0}}},
                                           PaintCase{"MinusSevenInColumnZero", -7, 100, {{0, 12}}},
                                           PaintCase{"MinusEightLeftOfTheRaster", -8, 4, {}},
                                           PaintCase{"MinusEightAboveTheRaster", 4, -8, {}},
                                           PaintCase{"MinusFifteenOutside", -15, -15, {}},
                                           PaintCase{"RightOfTheLastColumn", 192, 0, {}},
                                           PaintCase{"BelowTheLastRow", 0, 128, {}},
                                           PaintCase{"LastPixel", 191, 127, {{23, 15}}},
                                           PaintCase{"Int32MaxBoth", INT32_MAX, INT32_MAX, {}},
                                           PaintCase{"Int32MinBoth", INT32_MIN, INT32_MIN, {}},
                                           PaintCase{"Int32MinX", INT32_MIN, 0, {}},
                                           PaintCase{"Int32MaxY", 0, INT32_MAX, {}},
                                           PaintCase{"Int32MaxCellCorner", INT32_MAX - 7, 3, {}}),
                         [](const auto& info) { return info.param.name; });

TEST(Raster, ReadsOutsideArePlainFalse) {
    Raster raster = blank(24, 16);
    // Every cell is set first, so a false below can come only from the position being outside, not
    // from a white cell.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 24; ++column)
            paintCell(raster, column * 8, row * 8, Black);
    }
    EXPECT_FALSE(isCellSet(raster, 24, 0));
    EXPECT_FALSE(isCellSet(raster, 0, 16));
    EXPECT_FALSE(isCellSet(raster, INT_MAX, INT_MAX));
    EXPECT_FALSE(isCellSet(raster, -1, 0));
    // Far negative cells must not wrap around onto cell (0, 0).
    EXPECT_FALSE(isCellSet(raster, -536870912, 0));
    // -536870912 * 8 is -2^32, whose low 32 bits are zero, so a product cut to 32 bits would land
    // on pixel 0, which is black here.
    EXPECT_FALSE(isCellSet(raster, 0, -536870912));
    EXPECT_FALSE(isCellSet(raster, INT_MIN, INT_MIN));
    EXPECT_FALSE(raster.pixel(-1, 0).has_value());
    // The last cell inside still reads true, so the limits are not one too tight.
    EXPECT_TRUE(isCellSet(raster, 23, 15));
}

TEST(Raster, NeverPaintedRasterReadsFalse) {
    Raster raster;
    EXPECT_FALSE(isCellSet(raster, 0, 0));
    // Painting without any pixels reports an empty rectangle and must not create a buffer.
    EXPECT_TRUE(paintCell(raster, 0, 0, Black).isEmpty());
    EXPECT_EQ(raster.bits(), nullptr);
}

// A checkerboard of set cells, to see which cells a resize keeps.
Raster checkerboard(int columns, int rows) {
    Raster raster = blank(columns, rows);
    for (int row = 0; row < rows; ++row) {
        // Odd rows start at column 1, so a cell is set exactly when column + row is even.
        for (int column = (row % 2); column < columns; column += 2)
            paintCell(raster, column * CellSize, row * CellSize, Black);
    }
    return raster;
}

std::set<Cell> checkerCells(int columns, int rows) {
    std::set<Cell> cells;
    // Whether a cell is set depends on its position alone, so checkerCells(10, 16) is also what
    // remains of a wider board cut to 10 columns.
    for (int row = 0; row < rows; ++row) {
        for (int column = (row % 2); column < columns; column += 2)
            cells.insert({column, row});
    }
    return cells;
}

struct ResizeCase {
    const char* name;
    std::vector<std::pair<int, int>> sizes; // in cells, applied in turn after a 24 x 16 board
    // The smallest width and height passed through, counting the 24 x 16 start: 24 to 10 and back
    // to 24 keeps 10 columns.
    int keptColumns;
    int keptRows;
};

class Resize : public ::testing::TestWithParam<ResizeCase> {};

// Pixels inside both the old and the new size keep their colours; all others are white.
TEST_P(Resize, KeepsTopLeftAndAddsWhite) {
    const ResizeCase& c = GetParam();
    Raster raster = checkerboard(24, 16);
    for (auto [columns, rows] : c.sizes)
        resizeCells(raster, columns, rows);
    // The last size alone decides the dimensions, so sizes must not be empty.
    const auto [columns, rows] = c.sizes.back();
    EXPECT_EQ(raster.width(), columns * CellSize);
    EXPECT_EQ(raster.height(), rows * CellSize);
    EXPECT_EQ(setCells(raster), checkerCells(c.keptColumns, c.keptRows));
    EXPECT_TRUE(cellsUniform(raster));
    EXPECT_EQ(raster.drawingColor(), White);
}

// The 1 x 8 case keeps only column 0 of the even rows: cells (0, 0), (0, 2), (0, 4) and (0, 6).
INSTANTIATE_TEST_SUITE_P(
    Sizes, Resize,
    ::testing::Values(
        ResizeCase{"Unchanged", {{24, 16}}, 24, 16}, ResizeCase{"GrowWidth", {{30, 16}}, 24, 16},
        ResizeCase{"ShrinkThenGrowWidth", {{10, 16}, {24, 16}}, 10, 16},
        ResizeCase{"GrowHeight", {{24, 24}}, 24, 16}, ResizeCase{"ShrinkHeight", {{24, 8}}, 24, 8},
        ResizeCase{"ShrinkHeightThenGrow", {{24, 8}, {24, 16}}, 24, 8},
        ResizeCase{"Largest", {{100, 96}}, 24, 16}, ResizeCase{"Smallest", {{1, 8}}, 1, 8}),
    [](const auto& info) { return info.param.name; });

TEST(Raster, ResizeFillsNewAreaWhiteWhateverWasLastPainted) {
    Raster raster = blank(2, 8);
    paintCell(raster, 0, 0, Black);
    // Grows both ways straight after a black paint, so the new columns and the new rows would both
    // show a leftover colour.
    resizeCells(raster, 4, 16);
    EXPECT_EQ(setCells(raster), (std::set<Cell>{{0, 0}}));
}

namespace {
// How many of the next hook calls throw. Each throw takes one off, and at zero allocations go
// through.
int s_allocationsToFail = 0;
void failingAllocation(std::size_t) {
    if (s_allocationsToFail > 0) {
        --s_allocationsToFail;
        throw std::bad_alloc();
    }
}
} // namespace

// A setting that cannot get its buffer leaves the raster exactly as it was before that setting.
TEST(Raster, FailedAllocationKeepsTheRaster) {
    Raster raster = checkerboard(24, 16);
    Raster::setAllocationHook(failingAllocation);
    s_allocationsToFail = 1;
    // The first refused buffer ends the resize, so neither dimension may have changed.
    EXPECT_THROW(resizeCells(raster, 30, 24), std::bad_alloc);
    EXPECT_EQ(raster.width(), 192);
    EXPECT_EQ(raster.height(), 128);
    EXPECT_EQ(setCells(raster), checkerCells(24, 16));

    // Width done, height refused: the width stays set, the pixels are kept.
    s_allocationsToFail = 0;
    // setWidth takes pixels, not cells: 240 is 30 columns.
    raster.setWidth(240);
    s_allocationsToFail = 1;
    EXPECT_THROW(raster.setHeight(192), std::bad_alloc);
    EXPECT_EQ(raster.width(), 240);
    EXPECT_EQ(raster.height(), 128);
    EXPECT_EQ(setCells(raster), checkerCells(24, 16));
    // The hook is set on the class, not on one raster, so it would otherwise stay in force for
    // later tests.
    Raster::setAllocationHook(nullptr);

    // After both refusals the raster can still be resized, and the height that failed before now
    // succeeds.
    resizeCells(raster, 30, 24);
    EXPECT_EQ(setCells(raster), checkerCells(24, 16));
}

// No pixels, however many rows: resizing it is immediate.
TEST(Raster, EmptyRasterOfAnyHeight) {
    Raster raster = blank(24, 16);
    raster.setWidth(0);
    raster.setHeight(INT_MAX);
    raster.setHeight(INT_MAX - 8);
    EXPECT_EQ(raster.height(), INT_MAX - 8);
    EXPECT_FALSE(isCellSet(raster, 0, 0));
    // 8 pixels across INT_MAX - 8 rows would be about 17 thousand million pixels, so the request
    // is refused and the width stays 0.
    EXPECT_THROW(raster.setWidth(8), std::bad_alloc);
    EXPECT_EQ(raster.width(), 0);
}

TEST(Raster, RefusesARasterLargerThanItCanHold) {
    Raster raster = blank(24, 16);
    // INT_MAX columns of 8 pixels do not fit an int; the request must fail rather than wrap to a
    // small width.
    EXPECT_THROW(resizeCells(raster, INT_MAX, 16), std::bad_alloc);
    EXPECT_EQ(raster.width(), 192);
    // A negative column count is not an error: it ends as width 0.
    resizeCells(raster, -5, 16);
    EXPECT_EQ(raster.width(), 0);
}
