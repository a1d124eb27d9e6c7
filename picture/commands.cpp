/*
 * Edits a picture's cells in place, taking the vector as rows of width cells laid end to end, row
 * r starting at r * width. The vector must hold width * height cells, since the iterator ranges
 * are built from those sizes.
 */
#include "picture/commands.h"

#include <algorithm>
#include <cstdint>

namespace picture {

namespace {

// The amount as a rotation within [0, size): any int, INT_MIN included, wraps correctly.
std::size_t wrapped(int amount, int size) {
    // The remainder takes the sign of amount: for size 128, -3 stays -3 and becomes 125, while 130
    // becomes 2. size must be above 0.
    const std::int64_t rest = std::int64_t{amount} % size;
    return std::size_t(rest < 0 ? rest + size : rest);
}

} // namespace

void invert(Picture& picture) {
    for (std::uint8_t& cell : picture.cells)
        cell = cell != 0 ? 0 : 1;
}

void flipLeftRight(Picture& picture) {
    const auto width = std::ptrdiff_t(picture.width);
    for (int row = 0; row < picture.height; ++row) {
        const auto begin = picture.cells.begin() + row * width;
        std::reverse(begin, begin + width);
    }
}

void flipTopBottom(Picture& picture) {
    const auto width = std::ptrdiff_t(picture.width);
    // The middle row of an odd height stays where it is.
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(picture.cells.begin() + top * width,
                         picture.cells.begin() + (top + 1) * width,
                         picture.cells.begin() + bottom * width);
    }
}

void shift(Picture& picture, int columns, int rows) {
    // Without this, an empty picture would make wrapped divide by zero.
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const auto width = std::ptrdiff_t(picture.width);
    // A move right by n is a rotation of each row that brings its last n cells to the front.
    const auto right = std::ptrdiff_t(wrapped(columns, picture.width));
    if (right != 0) {
        for (int row = 0; row < picture.height; ++row) {
            const auto begin = picture.cells.begin() + row * width;
            std::rotate(begin, begin + (width - right), begin + width);
        }
    }
    const auto down = std::ptrdiff_t(wrapped(rows, picture.height));
    if (down != 0) {
        const auto end = picture.cells.begin() + std::ptrdiff_t(picture.height) * width;
        // Rotating the whole vector by down * width cells moves whole rows, so the last down rows
        // come to the top and columns stay aligned.
        std::rotate(picture.cells.begin(), end - down * width, end);
    }
}

void clear(Picture& picture) {
    std::fill(picture.cells.begin(), picture.cells.end(), std::uint8_t{0});
}

} // namespace picture
