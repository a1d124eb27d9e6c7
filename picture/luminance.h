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

// The luminance of an image composed over white, averaged into a grid of boxes: source pixel x
// belongs to box x * width / sourceWidth, and the same down. Each box's luminance is the average
// of its pixels' (Rec. 601 weights), rounded to 0 to 255; a box without pixels is white. Summed
// one row of boxes at a time, as ColourBoxes sums colours: rows come top to bottom, startRow(y)
// before that source row's pixels (again for each further part of it), and luminance() once after
// the last, so the sums take memory for one row of the grid whatever its height.
class LuminanceBoxes {
public:
    // A width x height grid over a sourceWidth x sourceHeight image; every size at least 1.
    LuminanceBoxes(int sourceWidth, int sourceHeight, int width, int height);

    int column(int sourceX) const;
    void startRow(int sourceY);

    // A pixel whose colour is already premultiplied by its alpha, added to its box of the row
    // started.
    void addPremultiplied(int column, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                          std::uint32_t alpha) {
        // Premultiplied, so composing over white adds the uncovered part of white.
        const std::uint64_t white = 255 - alpha;
        const auto box = std::size_t(column);
        m_sums[box] +=
            RedWeight * (red + white) + GreenWeight * (green + white) + BlueWeight * (blue + white);
        ++m_counts[box];
    }

    // The boxes' luminances, row by row from the top; once, after the last pixel.
    std::vector<std::uint8_t> luminance();

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    // Luminance in thousandths, so that a whole box's sum stays an integer.
    static constexpr std::uint64_t RedWeight = 299;
    static constexpr std::uint64_t GreenWeight = 587;
    static constexpr std::uint64_t BlueWeight = 114;

    void finishRow();

    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    // The row of boxes summed, -1 before the first.
    int m_row = -1;
    // For each box of the row.
    std::vector<std::uint64_t> m_sums;
    std::vector<std::uint64_t> m_counts;
    std::vector<std::uint8_t> m_luminance;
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
