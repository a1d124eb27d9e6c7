/*
 * Shrinks RGBA images to a grid of average luminances over white and hands these to toned, which
 * makes the picture. Both public functions go through reduced, which has a direct path when each
 * cell is one pixel and otherwise feeds LuminanceBoxes row by row. LuminanceBoxes keeps sums for
 * one row of boxes only, so source rows must come in order and a row is written out when the next
 * one starts or luminance is called. fittedSize stands apart and works out a grid size that keeps
 * the aspect ratio.
 */
#include "picture/luminance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace picture {

Extent fittedSize(Extent image, Extent box) {
    const int width = std::max(1, image.width);
    const int height = std::max(1, image.height);
    if (box.width <= 0 || box.height <= 0 || (width <= box.width && height <= box.height))
        return {width, height};
    // The smaller ratio makes both sides fit: 200 x 100 in a 50 x 50 box scales by 0.25 to 50 x
    // 25. The clamp keeps a thin side alive, as 1000 x 1 in 100 x 100 would round to a height of
    // 0. It needs an upper bound of at least 1, which the early return ensures.
    const double scale = std::min(double(box.width) / width, double(box.height) / height);
    const auto fit = [scale](int length, int most) {
        return std::clamp(int(std::lround(length * scale)), 1, most);
    };
    return {fit(width, box.width), fit(height, box.height)};
}

// The vectors are sized from m_width and m_height, so those members must stay declared before
// them. The grid starts at 255, which is how a box without pixels ends up white.
LuminanceBoxes::LuminanceBoxes(int sourceWidth, int sourceHeight, int width, int height)
    : m_sourceWidth(std::max(1, sourceWidth)), m_sourceHeight(std::max(1, sourceHeight)),
      m_width(std::max(1, width)), m_height(std::max(1, height)), m_sums(std::size_t(m_width), 0),
      m_counts(m_sums.size(), 0),
      m_luminance(std::size_t(m_width) * std::size_t(m_height), std::uint8_t(255)) {}

int LuminanceBoxes::column(int sourceX) const {
    // With 10 source pixels over 4 boxes, pixel 2 gives 8 / 10 = 0 and pixel 3 gives 12 / 10 = 1.
    // The 64-bit product keeps large sizes from overflowing.
    return int(std::int64_t(sourceX) * m_width / m_sourceWidth);
}

void LuminanceBoxes::startRow(int sourceY) {
    const int row = int(std::int64_t(sourceY) * m_height / m_sourceHeight);
    // Several source rows can fall into one row of boxes; their sums go on adding up.
    if (row == m_row)
        return;
    // Must come before m_row changes, since finishRow writes to the row m_row still names.
    finishRow();
    m_row = row;
}

void LuminanceBoxes::finishRow() {
    if (m_row < 0)
        return;
    // The average in thousandths, rounded to whole steps: a box is darker than half (below 128)
    // exactly when its sum is below 127.5 thousand per pixel.
    constexpr std::uint64_t Full = 255;
    std::uint8_t* out = m_luminance.data() + std::size_t(m_row) * std::size_t(m_width);
    // Half the divisor is added to round to nearest: one black and one white pixel sum to 255000,
    // and (255000 + 1000) / 2000 gives 128. A box with no count is skipped and keeps its white.
    // The sums are cleared for the next row.
    for (std::size_t i = 0; i < m_sums.size(); ++i) {
        if (m_counts[i] > 0)
            out[i] = std::uint8_t(std::min<std::uint64_t>(
                (m_sums[i] + 500 * m_counts[i]) / (1000 * m_counts[i]), Full));
        m_sums[i] = 0;
        m_counts[i] = 0;
    }
    // Makes another finishRow do nothing until startRow names a row again.
    m_row = -1;
}

std::vector<std::uint8_t> LuminanceBoxes::luminance() {
    // startRow only writes out earlier rows, so the last one is finished here. The grid is then
    // moved out, which is why this can be called only once.
    finishRow();
    return std::move(m_luminance);
}

namespace {

template <bool Premultiplied>
Picture reduced(const std::uint8_t* rgba, std::size_t size, int sourceWidth, int sourceHeight,
                Extent cells, const Tone& tone) {
    LuminanceBoxes boxes(sourceWidth, sourceHeight, cells.width, cells.height);
    const std::size_t pixels =
        std::size_t(std::max(0, sourceWidth)) * std::size_t(std::max(0, sourceHeight));
    // Dividing size avoids multiplying pixels by 4, which could overflow.
    if (rgba == nullptr || size / 4 < pixels)
        return Picture(boxes.width(), boxes.height());
    const auto covered = [](const std::uint8_t* at, int channel) {
        if constexpr (Premultiplied)
            return std::uint32_t(at[channel]);
        else
            return premultiplied(at[channel], at[3]);
    };
    if (boxes.width() == sourceWidth && boxes.height() == sourceHeight) {
        // A box a pixel: its average is its own luminance, as luminance() rounds it.
        std::vector<std::uint8_t> luminance(pixels);
        const std::uint8_t* pixel = rgba;
        for (std::size_t i = 0; i < pixels; ++i, pixel += 4) {
            const std::uint32_t white = 255U - pixel[3];
            const std::uint32_t sum = 299U * (covered(pixel, 0) + white) +
                                      587U * (covered(pixel, 1) + white) +
                                      114U * (covered(pixel, 2) + white);
            // The cap matters for premultiplied input whose colour exceeds its alpha: channels of
            // 255 with alpha 0 would give 510.
            luminance[i] = std::uint8_t(std::min<std::uint32_t>((sum + 500U) / 1000U, 255U));
        }
        return toned(luminance, sourceWidth, sourceHeight, tone);
    }
    // The mapping is the same for each source row, so its divisions are done once per column.
    std::vector<int> columns(std::size_t(std::max(0, sourceWidth)));
    for (int x = 0; x < sourceWidth; ++x)
        columns[std::size_t(x)] = boxes.column(x);
    const std::uint8_t* pixel = rgba;
    for (int y = 0; y < sourceHeight; ++y) {
        boxes.startRow(y);
        // The pixel pointer runs on across rows, so the rows must follow each other without
        // padding.
        for (int x = 0; x < sourceWidth; ++x, pixel += 4) {
            const std::uint32_t alpha = pixel[3];
            if constexpr (Premultiplied)
                boxes.addPremultiplied(columns[std::size_t(x)], pixel[0], pixel[1], pixel[2],
                                       alpha);
            else
                boxes.addPremultiplied(columns[std::size_t(x)], premultiplied(pixel[0], alpha),
                                       premultiplied(pixel[1], alpha),
                                       premultiplied(pixel[2], alpha), alpha);
        }
    }
    return toned(boxes.luminance(), boxes.width(), boxes.height(), tone);
}

} // namespace

Picture pictureFromRgba(const std::uint8_t* rgba, std::size_t size, int sourceWidth,
                        int sourceHeight, Extent cells, const Tone& tone) {
    return reduced<false>(rgba, size, sourceWidth, sourceHeight, cells, tone);
}

Picture pictureFromPremultipliedRgba(const std::uint8_t* rgba, std::size_t size, int sourceWidth,
                                     int sourceHeight, Extent cells, const Tone& tone) {
    return reduced<true>(rgba, size, sourceWidth, sourceHeight, cells, tone);
}

} // namespace picture
