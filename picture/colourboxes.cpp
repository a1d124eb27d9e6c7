/*
 * Sums one row of boxes at a time, then divides the sums into the output and clears them when the
 * row changes or the result is taken.
 */
#include "picture/colourboxes.h"

#include <algorithm>
#include <utility>

namespace picture {

ColourBoxes::ColourBoxes(int sourceWidth, int sourceHeight, int width, int height)
    : m_sourceWidth(std::max(1, sourceWidth)), m_sourceHeight(std::max(1, sourceHeight)),
      m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_sums(std::size_t(m_width), {0, 0, 0, 0, 0}),
      m_rgba(std::size_t(m_width) * std::size_t(m_height) * 4, 0) {}

int ColourBoxes::column(int sourceX) const {
    // The product needs 64 bits; with 10 pixels over 3 boxes, x = 3 falls in box 0 and x = 4 in
    // box 1.
    return int(std::int64_t(sourceX) * m_width / m_sourceWidth);
}

void ColourBoxes::startRow(int sourceY) {
    const int row = int(std::int64_t(sourceY) * m_height / m_sourceHeight);
    if (row == m_row)
        return;
    finishRow();
    m_row = row;
}

void ColourBoxes::finishRow() {
    if (m_row < 0)
        return;
    std::uint8_t* out = m_rgba.data() + std::size_t(m_row) * std::size_t(m_width) * 4;
    for (auto& sum : m_sums) {
        // Skipped boxes keep the constructor's zeros, and neither division meets a zero.
        if (sum[4] != 0 && sum[3] != 0) {
            // Adding half the divisor rounds to nearest: opaque red with one clear pixel gives red
            // (65025 + 127) / 255 = 255 and alpha (255 + 1) / 2 = 128.
            for (std::size_t c = 0; c < 3; ++c)
                out[c] = std::uint8_t((sum[c] + sum[3] / 2) / sum[3]);
            out[3] = std::uint8_t((sum[3] + sum[4] / 2) / sum[4]);
        }
        sum = {0, 0, 0, 0, 0};
        out += 4;
    }
    m_row = -1;
}

std::vector<std::uint8_t> ColourBoxes::averaged() {
    finishRow();
    return std::move(m_rgba);
}

} // namespace picture
