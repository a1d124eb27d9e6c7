/*
 * Checks the averaging of an image into a grid of boxes against a slow reference that scans the
 * whole image for every box. One fixed image goes through averagedRgba() in a single call, and
 * pixel by pixel through ColourBoxes and LuminanceBoxes; the results must equal the reference byte
 * for byte. Both accumulators are fed in the same order: startRow(y), then pixels of that row,
 * from the top row down, and they are read after the last row.
 */
#include "picture/colourboxes.h"
#include "picture/luminance.h"
#include "picture/reduction.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using picture::Extent;

namespace {

constexpr int SourceWidth = 7;
constexpr int SourceHeight = 5;

// Every channel different, some pixels clear and some translucent.
std::vector<std::uint8_t> fixture() {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < SourceWidth * SourceHeight; ++i) {
        const auto v = std::uint8_t(i * 37 % 256);
        // Clear pixels keep a colour, so one that leaked into an average would show: pixel 4 is
        // 148, 107, 44 with alpha 0.
        rgba.insert(rgba.end(), {v, std::uint8_t(255 - v), std::uint8_t(i * 11 % 256),
                                 std::uint8_t(i % 4 == 0 ? 0 : i * 53 % 256)});
    }
    return rgba;
}

// The pixels of box (column, row) by the rule itself, one box at a time.
template <typename Visit> void forBox(Extent size, int column, int row, Visit visit) {
    for (int y = 0; y < SourceHeight; ++y) {
        for (int x = 0; x < SourceWidth; ++x) {
            // The division rounds down: at a width of 3, columns 0 to 2 fall in box 0, 3 and 4 in
            // box 1, 5 and 6 in box 2. At a width of 14, x lands in box 2x, so the odd boxes get
            // no visit.
            if (x * size.width / SourceWidth == column && y * size.height / SourceHeight == row)
                visit(std::size_t(4 * (y * SourceWidth + x)));
        }
    }
}

std::vector<std::uint8_t> boxByBoxRgba(const std::vector<std::uint8_t>& rgba, Extent size) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < size.height; ++row) {
        for (int column = 0; column < size.width; ++column) {
            std::uint64_t sums[3] = {0, 0, 0};
            std::uint64_t alpha = 0;
            std::uint64_t count = 0;
            forBox(size, column, row, [&](std::size_t i) {
                for (std::size_t c = 0; c < 3; ++c)
                    sums[c] += std::uint64_t(rgba[i + c]) * rgba[i + 3];
                alpha += rgba[i + 3];
                ++count;
            });
            // Colours are weighted by alpha and rounded to nearest. A box of no pixels also has an
            // alpha sum of 0, so this one test guards both divisions.
            for (std::size_t c = 0; c < 3; ++c)
                out.push_back(alpha == 0 ? 0 : std::uint8_t((sums[c] + alpha / 2) / alpha));
            out.push_back(alpha == 0 ? 0 : std::uint8_t((alpha + count / 2) / count));
        }
    }
    return out;
}

std::vector<std::uint8_t> boxByBoxLuminance(const std::vector<std::uint8_t>& rgba, Extent size) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < size.height; ++row) {
        for (int column = 0; column < size.width; ++column) {
            std::uint64_t sum = 0;
            std::uint64_t count = 0;
            forBox(size, column, row, [&](std::size_t i) {
                const std::uint32_t a = rgba[i + 3];
                // The channel composed over white: what alpha leaves uncovered adds 255 - a.
                const auto over = [&](std::size_t c) {
                    return picture::premultiplied(rgba[i + c], a) + 255 - a;
                };
                sum += 299 * over(0) + 587 * over(1) + 114 * over(2);
                ++count;
            });
            // The weights add up to 1000, hence the divisor, and half of it is added to round. A
            // box without pixels is white here, but transparent black in the RGBA reference.
            out.push_back(count == 0 ? 255 : std::uint8_t((sum + 500 * count) / (1000 * count)));
        }
    }
    return out;
}

} // namespace

// Summed one row of boxes at a time, each box is what its own pixels average to: boxes of several
// rows and of one, rows of boxes no pixel falls in (a grid taller or wider than the image), and
// each source row given whole or in two parts, as an image read in tiles gives it.
TEST(BoxRows, EveryBoxAveragesItsOwnPixels) {
    const std::vector<std::uint8_t> rgba = fixture();
    for (const Extent size : {Extent{3, 2}, Extent{7, 1}, Extent{1, 5}, Extent{7, 5}, Extent{2, 4},
                              Extent{3, 9}, Extent{14, 2}, Extent{10, 12}}) {
        const std::string name = std::to_string(size.width) + " x " + std::to_string(size.height);
        EXPECT_EQ(picture::averagedRgba(rgba.data(), rgba.size(), SourceWidth, SourceHeight,
                                        size.width, size.height),
                  boxByBoxRgba(rgba, size))
            << name;
        picture::ColourBoxes colours(SourceWidth, SourceHeight, size.width, size.height);
        picture::LuminanceBoxes luminance(SourceWidth, SourceHeight, size.width, size.height);
        for (int y = 0; y < SourceHeight; ++y) {
            // At a width of 3 the cut at x = 4 runs through box 1, so a second startRow() with the
            // same y must keep the sums so far.
            for (const auto& [left, right] : {std::pair{0, 4}, std::pair{4, SourceWidth}}) {
                colours.startRow(y);
                luminance.startRow(y);
                for (int x = left; x < right; ++x) {
                    const std::uint8_t* pixel = rgba.data() + 4 * (y * SourceWidth + x);
                    colours.add(colours.column(x), pixel);
                    // Luminance takes channels already multiplied by alpha, where ColourBoxes
                    // takes the pixel as stored.
                    luminance.addPremultiplied(
                        luminance.column(x), picture::premultiplied(pixel[0], pixel[3]),
                        picture::premultiplied(pixel[1], pixel[3]),
                        picture::premultiplied(pixel[2], pixel[3]), pixel[3]);
                }
            }
        }
        EXPECT_EQ(colours.averaged(), boxByBoxRgba(rgba, size)) << name;
        EXPECT_EQ(luminance.luminance(), boxByBoxLuminance(rgba, size)) << name;
    }
}
