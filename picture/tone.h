#pragma once

#include "picture/picture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// How grey becomes black and white: none compares each pixel with the threshold; the error
// diffusions (Floyd-Steinberg, Atkinson) pass each pixel's error on to its neighbours; Bayer
// compares with an 8 x 8 ordered pattern of thresholds around the threshold.
enum class Dither { None, FloydSteinberg, Atkinson, Bayer };
inline constexpr std::array<Dither, 4> Dithers = {Dither::None, Dither::FloydSteinberg,
                                                  Dither::Atkinson, Dither::Bayer};

// "none", "floyd-steinberg", "atkinson", "bayer".
std::string_view ditherName(Dither dither);
std::optional<Dither> ditherNamed(std::string_view name);
// "none, floyd-steinberg, atkinson or bayer".
std::string ditherNameList();

// The window's rule, darker than half: the threshold of the command line and the page unless told.
inline constexpr int DefaultThreshold = 128;

struct Tone {
    // A pixel whose luminance (0 to 255, alpha composed over white) is below it is black; 0 makes
    // every pixel white, 256 every pixel black.
    int threshold = DefaultThreshold;
    // Black and white swapped after the rest.
    bool invert = false;
    Dither dither = Dither::None;
};

// The error diffusions' shares, for every reduction that diffuses: a share of weight / divisor of a
// pixel's error goes to the pixel (dx, dy) from it. Empty for the dithers that diffuse nothing.
struct DiffusionShare {
    int dx;
    int dy;
    int weight;
};
inline constexpr std::array<DiffusionShare, 4> FloydSteinbergShares = {
    {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
inline constexpr int FloydSteinbergDivisor = 16;
// Atkinson passes on only 6/8 of the error, which keeps highlights and shadows clean.
inline constexpr std::array<DiffusionShare, 6> AtkinsonShares = {
    {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
inline constexpr int AtkinsonDivisor = 8;
std::span<const DiffusionShare> diffusionShares(Dither dither);
int diffusionDivisor(Dither dither);
// The 8 x 8 Bayer index, 0 to 63, at (x, y) of a picture.
int bayerIndex(int x, int y);

// The picture of a width x height grid of luminances, row by row from the top; the picture has
// the grid's size. The same grid gives the same picture every time.
Picture toned(const std::vector<std::uint8_t>& luminance, int width, int height, const Tone& tone);

} // namespace picture
