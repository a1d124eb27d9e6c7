#pragma once

#include "picture/picture.h"
#include "picture/raster.h"

#include <cstdint>

namespace picture {

// A cell, one pixel of the picture, is a block of CellSize x CellSize screen pixels.
inline constexpr int CellSize = 8;

// Sizes the raster to columns x rows cells (width first, then height), then sets the drawing
// colour to white. Cells beyond the new size are lost; new cells are white.
void resizeCells(Raster& raster, int columns, int rows);

// Fills the cell-sized square whose corner is (x - x rem 8, y - y rem 8), the remainder taken
// with truncation toward zero, so -1 to -7 fall in cell 0 and -8 to -15 in cell -1. Any 32-bit
// coordinates are valid; the square is clipped to the raster. The drawing colour is white again
// afterwards. Returns the pixels that were drawn.
Rect paintCell(Raster& raster, std::int32_t x, std::int32_t y, Rgb colour);

// True when the top-left pixel of the cell is black; false outside the raster. Inline: the array
// text asks it for every cell.
inline bool isCellSet(const Raster& raster, int column, int row) {
    const std::int64_t x = std::int64_t{column} * CellSize;
    const std::int64_t y = std::int64_t{row} * CellSize;
    if (x < 0 || y < 0 || x > INT32_MAX || y > INT32_MAX)
        return false;
    return raster.pixel(int(x), int(y)) == Black;
}

// The first columns x rows cells of the raster, read by isCellSet.
Picture cellsOf(const Raster& raster, int columns, int rows);
// Every whole cell of the raster.
inline Picture cellsOf(const Raster& raster) {
    return cellsOf(raster, raster.width() / CellSize, raster.height() / CellSize);
}

// Paints every cell of the picture into the raster, black or white, from the top left; cells of
// the raster beyond the picture stay as they are. The drawing colour is white afterwards.
void setCells(Raster& raster, const Picture& picture);

} // namespace picture
