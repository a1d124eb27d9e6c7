/*
 * Reduces 8-bit luminance to a picture of black and white cells, by a fixed threshold, an ordered
 * Bayer pattern or error diffusion. toned() does the work: it picks the method, hands the two
 * diffusing ones to diffuse(), and inverts the finished cells last. The other functions give out
 * the same names, shares and matrix that toned() relies on, so other code can follow the same
 * rules.
 */
#include "picture/tone.h"

#include "picture/namelist.h"

#include <array>
#include <cstddef>

namespace picture {

namespace {

struct DitherInfo {
    Dither dither;
    std::string_view name;
};

// None must stay first, because ditherName() falls back to the first entry for a value not in the
// table.
constexpr std::array<DitherInfo, 4> DitherNames = {{
    {Dither::None, "none"},
    {Dither::FloydSteinberg, "floyd-steinberg"},
    {Dither::Atkinson, "atkinson"},
    {Dither::Bayer, "bayer"},
}};

using Share = DiffusionShare;

// The 8 x 8 Bayer index matrix, 0 to 63.
constexpr std::array<std::array<int, 8>, 8> BayerIndex = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Error diffusion in integers (sixteenths of a luminance step), row by row from the left, so the
// result does not depend on floating point.
template <std::size_t N>
void diffuse(std::vector<int>& values, int width, int height, int threshold,
             const std::array<Share, N>& shares, int divisor, Picture& picture) {
    // The caller must have multiplied the values by this same 16, as toned() does; the threshold
    // and white are scaled here to match.
    constexpr int Scale = 16;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const int value = values[i];
            const bool black = value < threshold * Scale;
            picture.set(x, y, black);
            // With threshold 128, luminance 100 is 1600, below 2048, so it turns black and passes
            // on 1600; luminance 200 is 3200, turns white and passes on 3200 - 4080 = -880.
            const int error = value - (black ? 0 : 255 * Scale);
            for (const Share& share : shares) {
                const int nx = x + share.dx;
                const int ny = y + share.dy;
                // Error that falls outside the picture is dropped. There is no test for ny below
                // 0, so shares must point only to pixels not yet visited: further right or in
                // later rows.
                if (nx < 0 || nx >= width || ny >= height)
                    continue;
                values[std::size_t(ny) * std::size_t(width) + std::size_t(nx)] +=
                    error * share.weight / divisor;
            }
        }
    }
}

} // namespace

std::string_view ditherName(Dither dither) {
    for (const DitherInfo& info : DitherNames) {
        if (info.dither == dither)
            return info.name;
    }
    return DitherNames[0].name;
}

std::optional<Dither> ditherNamed(std::string_view name) {
    for (const DitherInfo& info : DitherNames) {
        if (info.name == name)
            return info.dither;
    }
    return std::nullopt;
}

std::span<const DiffusionShare> diffusionShares(Dither dither) {
    switch (dither) {
    case Dither::FloydSteinberg:
        return FloydSteinbergShares;
    case Dither::Atkinson:
        return AtkinsonShares;
    default:
        return {};
    }
}

// None and Bayer get the Floyd-Steinberg divisor too; it has no meaning there, as their shares are
// empty.
int diffusionDivisor(Dither dither) {
    return dither == Dither::Atkinson ? AtkinsonDivisor : FloydSteinbergDivisor;
}

// Coordinates must not be negative, since % would keep the sign. For x = 9, y = 2 the result is
// row 2, column 1: 44.
int bayerIndex(int x, int y) {
    return BayerIndex[std::size_t(y % 8)][std::size_t(x % 8)];
}

std::string ditherNameList() {
    return picture::nameList(DitherNames, [](const DitherInfo& info) { return info.name; });
}

Picture toned(const std::vector<std::uint8_t>& luminance, int width, int height, const Tone& tone) {
    Picture picture(width, height);
    const std::size_t count = picture.cells.size();
    // Too few values give the picture as constructed, without inversion.
    if (luminance.size() < count)
        return picture;
    switch (tone.dither) {
    case Dither::FloydSteinberg:
    case Dither::Atkinson: {
        std::vector<int> values(count);
        for (std::size_t i = 0; i < count; ++i)
            values[i] = int(luminance[i]) * 16;
        if (tone.dither == Dither::FloydSteinberg)
            diffuse(values, width, height, tone.threshold, FloydSteinbergShares,
                    FloydSteinbergDivisor, picture);
        else
            diffuse(values, width, height, tone.threshold, AtkinsonShares, AtkinsonDivisor,
                    picture);
        break;
    }
    case Dither::Bayer:
        // Thresholds spread evenly over a 256-step range centred on the threshold: index k
        // stands for threshold - 128 + 4 * k + 2.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int k = BayerIndex[std::size_t(y % 8)][std::size_t(x % 8)];
                const int value =
                    int(luminance[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
                // With threshold 128 the limits run from 2 to 254. Luminance 100 is black where k
                // is 25 or more, in 39 cells of 64.
                picture.set(x, y, value < tone.threshold - 128 + 4 * k + 2);
            }
        }
        break;
    case Dither::None:
    default:
        // A value equal to the threshold stays white: at 128, 127 gives 1 and 128 gives 0.
        for (std::size_t i = 0; i < count; ++i)
            picture.cells[i] = luminance[i] < tone.threshold ? 1 : 0;
        break;
    }
    if (tone.invert) {
        for (auto& cell : picture.cells)
            cell = cell ? 0 : 1;
    }
    return picture;
}

} // namespace picture
