#pragma once

#include "picture/picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// How grey becomes black and white: none compares each pixel with the threshold; the error
// diffusions (Floyd-Steinberg, Atkinson) pass each pixel's error on to its neighbours; Bayer
// compares with an 8 x 8 ordered pattern of thresholds around the threshold.
enum class Dither { None, FloydSteinberg, Atkinson, Bayer };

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

// The picture of a width x height grid of luminances, row by row from the top; the picture has
// the grid's size. The same grid gives the same picture every time.
Picture toned(const std::vector<std::uint8_t>& luminance, int width, int height, const Tone& tone);

} // namespace picture
