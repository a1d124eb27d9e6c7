#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// An image's colours averaged into a width x height grid of boxes, summed one row of boxes at a
// time, so that the sums take memory for one row of the grid whatever its height: source pixel x
// belongs to box x * width / sourceWidth, and the same down. Colours are averaged premultiplied
// by their alpha and rounded; a box without pixels, or without alpha, is 0 (clear black).
//
// Rows come top to bottom: startRow(y), then add() for each of that source row's pixels (a row may
// be started again for its next part, as when it is read in tiles); a row of a later row of boxes
// finishes the one before. averaged() finishes the last.
class ColourBoxes {
public:
    // A width x height grid over a sourceWidth x sourceHeight image; every size at least 1.
    ColourBoxes(int sourceWidth, int sourceHeight, int width, int height);

    int column(int sourceX) const;
    void startRow(int sourceY);

    // A pixel of 8-bit red, green, blue and alpha, not premultiplied, added to its box of the
    // row started.
    void add(int column, const std::uint8_t* rgba) {
        auto& sum = m_sums[std::size_t(column)];
        const std::uint64_t alpha = rgba[3];
        sum[0] += rgba[0] * alpha;
        sum[1] += rgba[1] * alpha;
        sum[2] += rgba[2] * alpha;
        sum[3] += alpha;
        ++sum[4];
    }

    // The boxes' 8-bit red, green, blue and alpha, row by row from the top; once, after the last
    // pixel.
    std::vector<std::uint8_t> averaged();

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void finishRow();

    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    // The row of boxes summed, -1 before the first.
    int m_row = -1;
    // Red, green and blue times alpha, alpha and the number of pixels, for each box of the row.
    std::vector<std::array<std::uint64_t, 5>> m_sums;
    std::vector<std::uint8_t> m_rgba;
};

} // namespace picture
