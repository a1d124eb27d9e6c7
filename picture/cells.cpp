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

} // namespace picture
