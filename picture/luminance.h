#pragma once

#include "picture/picture.h"
#include "picture/tone.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// A size in cells or pixels.
struct Extent {
    int width = 0;
    int height = 0;

    friend bool operator==(const Extent&, const Extent&) = default;
};

// The number of cells an image of this size becomes: the size itself when it fits the box (or the
// box has no area), else the largest size of the same aspect ratio that does (at least one cell
// each way). A side below 1 counts as 1.
Extent fittedSize(Extent image, Extent box);

// One colour channel premultiplied by its alpha, rounded to the nearest step.
inline std::uint32_t premultiplied(std::uint32_t channel, std::uint32_t alpha) {
    const std::uint32_t product = channel * alpha;
    return (product + (product >> 8) + 0x80) >> 8;
}

// The luminance of an image composed over white, summed into a grid of boxes: source pixel x
// belongs to box x * width / sourceWidth, and the same down. Each box's luminance is the average
// of its pixels' (Rec. 601 weights), rounded to 0 to 255; a box without pixels is white.
class LuminanceBoxes {
public:
    // A width x height grid over a sourceWidth x sourceHeight image; every size at least 1.
    LuminanceBoxes(int sourceWidth, int sourceHeight, int width, int height);

    int column(int sourceX) const;
    int row(int sourceY) const;

    // A pixel whose colour is already premultiplied by its alpha, added to box (column, row).
    void addPremultiplied(int column, int row, std::uint32_t red, std::uint32_t green,
                          std::uint32_t blue, std::uint32_t alpha) {
        // Premultiplied, so composing over white adds the uncovered part of white.
        const std::uint64_t white = 255 - alpha;
        const std::size_t box = std::size_t(row) * std::size_t(m_width) + std::size_t(column);
        m_sums[box] +=
            RedWeight * (red + white) + GreenWeight * (green + white) + BlueWeight * (blue + white);
        ++m_counts[box];
    }

    // The boxes' luminances, row by row from the top.
    std::vector<std::uint8_t> luminance() const;

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    // Luminance in thousandths, so that a whole box's sum stays an integer.
    static constexpr std::uint64_t RedWeight = 299;
    static constexpr std::uint64_t GreenWeight = 587;
    static constexpr std::uint64_t BlueWeight = 114;

    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    std::vector<std::uint64_t> m_sums;
    std::vector<std::uint64_t> m_counts;
};

// The picture of a sourceWidth x sourceHeight image given as 8-bit red, green, blue and alpha per
// pixel (not premultiplied), row by row from the top: reduced to cells.width x cells.height boxes
// as above and toned. Fewer bytes than the size needs give a clear picture of that size.
Picture pictureFromRgba(const std::uint8_t* rgba, std::size_t size, int sourceWidth,
                        int sourceHeight, Extent cells, const Tone& tone);
// The same for pixels already premultiplied by their alpha (pngPremultipliedRgba()'s).
Picture pictureFromPremultipliedRgba(const std::uint8_t* rgba, std::size_t size, int sourceWidth,
                                     int sourceHeight, Extent cells, const Tone& tone);

} // namespace picture
