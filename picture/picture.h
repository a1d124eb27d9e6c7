#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// The rows of a page: the page layouts pack this many rows of a column into a byte.
inline constexpr int PageRows = 8;

// The pages that hold height rows, the last one padded: 0 for no rows, 2 for 9 to 16.
constexpr int pagesOf(int height) {
    return height > 0 ? (height + PageRows - 1) / PageRows : 0;
}

// The height rounded up to whole pages, as the page layouts and the window keep it.
constexpr int pagedHeight(int height) {
    return pagesOf(height) * PageRows;
}

// A picture apart from any raster: width x height cells, row by row from the top, 1 for a set
// (black) cell and 0 for a clear (white) one. Undo steps, imports and the picture commands pass
// pictures; the window writes them into its raster.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;

    Picture() = default;
    // All cells clear; negative sizes count as 0.
    Picture(int width, int height);

    bool at(int column, int row) const {
        return cells[std::size_t(row) * std::size_t(width) + std::size_t(column)] != 0;
    }
    void set(int column, int row, bool on) {
        cells[std::size_t(row) * std::size_t(width) + std::size_t(column)] = on ? 1 : 0;
    }

    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace picture
