/*
 * Keeps the pixel buffer in step with the two dimensions and paints rectangles into it. Both
 * dimension setters end in one private reshape, which touches no member until the new buffer is
 * complete. Filling clips its rectangle once and then writes whole row spans, so the loop needs no
 * check per pixel.
 */
#include "picture/raster.h"

#include <algorithm>
#include <new>

namespace picture {

namespace {

Raster::AllocationHook s_allocationHook = nullptr;

// Sets the top byte to FF; the colour must have it clear, which setDrawingColor's mask sees to.
constexpr std::uint32_t stored(Rgb colour) {
    return 0xFF000000u | colour;
}

std::int64_t clampTo(std::int64_t value, int limit) {
    return std::clamp<std::int64_t>(value, 0, limit);
}

} // namespace

void Raster::setAllocationHook(AllocationHook hook) {
    s_allocationHook = hook;
}

void Raster::setWidth(int width) {
    reshape(std::max(width, 0), m_height);
}

void Raster::setHeight(int height) {
    reshape(m_width, std::max(height, 0));
}

void Raster::reshape(int width, int height) {
    if (width == m_width && height == m_height)
        return;
    // Widened before multiplying: 65536 x 65536 would overflow an int, but here gives 2^32, which
    // the limit refuses.
    const std::int64_t count = std::int64_t{width} * height;
    if (count > MaxPixels)
        throw std::bad_alloc();
    const auto size = static_cast<std::size_t>(count);
    if (s_allocationHook)
        s_allocationHook(size * sizeof(std::uint32_t));

    std::vector<std::uint32_t> pixels(size, stored(m_drawingColor));
    const int keepWidth = std::min(width, m_width);
    // With nothing to keep in a row, skip the rows: a raster 0 pixels wide may be very tall.
    const int keepHeight = keepWidth > 0 ? std::min(height, m_height) : 0;
    for (int y = 0; y < keepHeight; ++y) {
        const auto* from = m_pixels.data() + std::size_t(y) * std::size_t(m_width);
        std::copy(from, from + keepWidth, pixels.data() + std::size_t(y) * std::size_t(width));
    }
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
}

Rect Raster::fillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
    // Clamped in 64 bits, so the casts lose nothing. In a raster 10 wide, -5 to 20 becomes 0 to
    // 10, and 12 to 20 becomes 10 to 10, which is empty.
    const Rect drawn{int(clampTo(left, m_width)), int(clampTo(top, m_height)),
                     int(clampTo(right, m_width)), int(clampTo(bottom, m_height))};
    if (drawn.isEmpty())
        return {};
    const std::uint32_t value = stored(m_drawingColor);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        auto* row = m_pixels.data() + std::size_t(y) * std::size_t(m_width);
        std::fill(row + drawn.left, row + drawn.right, value);
    }
    return drawn;
}

} // namespace picture
