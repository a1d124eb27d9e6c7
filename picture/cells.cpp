#include "picture/cells.h"

namespace picture {

void resizeCells(Raster& raster, int columns, int rows) {
    const auto toPixels = [](int cells) {
        const std::int64_t pixels = std::int64_t{cells} * CellSize;
        return pixels > INT32_MAX ? INT32_MAX : static_cast<int>(pixels);
    };
    raster.setWidth(toPixels(columns));
    raster.setHeight(toPixels(rows));
    raster.setDrawingColor(White);
}

Rect paintCell(Raster& raster, std::int32_t x, std::int32_t y, Rgb colour) {
    // 64-bit edges: x0 + CellSize would overflow near INT32_MAX.
    const std::int64_t x0 = std::int64_t{x} - x % CellSize;
    const std::int64_t y0 = std::int64_t{y} - y % CellSize;
    raster.setDrawingColor(colour);
    const Rect drawn = raster.fillRect(x0, y0, x0 + CellSize, y0 + CellSize);
    raster.setDrawingColor(White);
    return drawn;
}

Picture cellsOf(const Raster& raster, int columns, int rows) {
    Picture picture(columns, rows);
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            picture.set(column, row, isCellSet(raster, column, row));
    }
    return picture;
}

void setCells(Raster& raster, const Picture& picture) {
    // One fill for each run of like cells in a row of cells: an import or an undo step rewrites
    // the whole picture, and a fill per pixel would be far slower than the regeneration after it.
    for (int row = 0; row < picture.height; ++row) {
        const std::int64_t top = std::int64_t{row} * CellSize;
        int column = 0;
        while (column < picture.width) {
            const bool on = picture.at(column, row);
            int end = column + 1;
            while (end < picture.width && picture.at(end, row) == on)
                ++end;
            raster.setDrawingColor(on ? Black : White);
            raster.fillRect(std::int64_t{column} * CellSize, top, std::int64_t{end} * CellSize,
                            top + CellSize);
            column = end;
        }
    }
    raster.setDrawingColor(White);
}

} // namespace picture
