#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace picture {

// An RGB colour as 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb Black = 0x000000;
inline constexpr Rgb White = 0xFFFFFF;

// A rectangle of pixels; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The picture as screen pixels in one buffer, rows top to bottom, each pixel stored as
// 0xFFRRGGBB (the layout of QImage::Format_RGB32, so a view can show it without a copy).
//
// Changing a dimension builds the new buffer first, fills it with the drawing colour, copies the
// old pixels in at the top left and only then swaps it in: a failed allocation throws
// std::bad_alloc and leaves the raster as it was.
class Raster {
public:
    // Rasters above this many pixels are refused with std::bad_alloc, as the system refuses a
    // bitmap it cannot hold; the largest picture the window allows is 800 x 768.
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Keep the pixels at the top left, fill any new area with the drawing colour. A value equal to
    // the current one changes nothing; a negative value counts as 0.
    void setWidth(int width);
    void setHeight(int height);

    Rgb drawingColor() const { return m_drawingColor; }
    void setDrawingColor(Rgb colour) { m_drawingColor = colour & 0xFFFFFF; }

    // Fills [left, right) x [top, bottom) with the drawing colour, clipped to the raster, and
    // returns the part that was drawn (empty when the rectangle lies wholly outside).
    Rect fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // The colour at (x, y); none outside the raster.
    std::optional<Rgb> pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return std::nullopt;
        return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] & 0xFFFFFFu;
    }

    // The pixel buffer, width() pixels a row with no padding; null while the raster is empty.
    // Valid until the next dimension change.
    const std::uint32_t* bits() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

    // Test seam: called with the byte size before every buffer is allocated; it may throw to
    // stand in for an allocation failure. Null (the default) does nothing.
    using AllocationHook = void (*)(std::size_t bytes);
    static void setAllocationHook(AllocationHook hook);

private:
    void reshape(int width, int height);

    int m_width = 0;
    int m_height = 0;
    Rgb m_drawingColor = White;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace picture
