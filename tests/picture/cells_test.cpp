/*
 * Checks the copying of a Picture into a Raster with setCells and back with cellsOf, where a cell
 * is a square of CellSize pixels. The rasters start black, so a clear cell shows up only if
 * setCells really paints it white. The sizes differ on purpose in each test, to pin down what
 * happens to cells that one side has and the other lacks.
 */
#include "picture/cells.h"

#include <gtest/gtest.h>

using namespace picture;

namespace {

// A fixed pattern with runs of both colours of every length from 1 to 4.
Picture patterned(int width, int height) {
    Picture picture(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            picture.set(column, row, (row * 7 + column * 3) % 5 < 2);
    }
    return picture;
}

Raster allBlack(int columns, int rows) {
    Raster raster;
    resizeCells(raster, columns, rows);
    // The drawing colour is still black after the fill, so a later White shows that setCells
    // changed it.
    raster.setDrawingColor(Black);
    raster.fillRect(0, 0, raster.width(), raster.height());
    return raster;
}

} // namespace

TEST(Cells, SetCellsThenCellsOfGivesThePictureBack) {
    Raster raster = allBlack(20, 24);
    const Picture picture = patterned(13, 16);
    setCells(raster, picture);

    EXPECT_EQ(cellsOf(raster, 13, 16), picture);
    EXPECT_EQ(raster.drawingColor(), White);
    // Whole cells, every pixel, in both colours.
    for (int y = 0; y < 16 * CellSize; ++y) {
        for (int x = 0; x < 13 * CellSize; ++x) {
            // An assertion ends the test at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(raster.pixel(x, y), picture.at(x / CellSize, y / CellSize) ? Black : White)
                << x << ", " << y;
        }
    }
    // Cells beyond the picture, right and below, keep their colour.
    EXPECT_EQ(raster.pixel(13 * CellSize, 0), Black);
    EXPECT_EQ(raster.pixel(0, 16 * CellSize), Black);
    EXPECT_EQ(raster.pixel(20 * CellSize - 1, 24 * CellSize - 1), Black);
}

TEST(Cells, PictureLargerThanTheRasterIsClipped) {
    Raster raster = allBlack(4, 8);
    const Picture picture = patterned(10, 16);
    setCells(raster, picture);
    // The expected picture is the top left 4 x 8 part, neither scaled nor moved.
    Picture expected(4, 8);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 4; ++column)
            expected.set(column, row, picture.at(column, row));
    }
    EXPECT_EQ(cellsOf(raster, 4, 8), expected);
}

TEST(Cells, CellsOfReadsOutsideTheRasterAsClear) {
    Raster raster = allBlack(2, 8);
    const Picture read = cellsOf(raster, 3, 16);
    // Cell (1, 7) is the last one inside the raster; the next two are the first past its right and
    // bottom edges.
    EXPECT_TRUE(read.at(1, 7));
    EXPECT_FALSE(read.at(2, 0));
    EXPECT_FALSE(read.at(0, 8));
}
