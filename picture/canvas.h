#pragma once

#include "picture/luminance.h"
#include "picture/raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// How an image takes a canvas of another size, its aspect ratio kept but for stretch:
// none keeps the image's size; fit makes it as large as fits inside the canvas (letterboxed);
// fill as small as covers the canvas (cropped); stretch makes it the canvas's size exactly.
enum class Scale { None, Fit, Fill, Stretch };
inline constexpr std::array<Scale, 4> Scales = {Scale::None, Scale::Fit, Scale::Fill,
                                                Scale::Stretch};
// "none", "fit", "fill", "stretch".
std::string_view scaleName(Scale scale);
std::optional<Scale> scaleNamed(std::string_view name);
// "none, fit, fill or stretch".
std::string scaleNameList();
// A canvas given without a scale fits the image inside it.
inline constexpr Scale DefaultScale = Scale::Fit;

// Quarter turns clockwise.
enum class Rotation { None = 0, Quarter = 90, Half = 180, ThreeQuarters = 270 };
// The turns that can be asked for: "90", "180", "270".
inline constexpr std::array<Rotation, 3> Rotations = {Rotation::Quarter, Rotation::Half,
                                                      Rotation::ThreeQuarters};
std::string_view rotationName(Rotation rotation);
std::optional<Rotation> rotationNamed(std::string_view name);
// "90, 180 or 270".
std::string rotationNameList();

// "#RRGGBB", case-insensitive hexadecimal, and nothing else.
std::optional<Rgb> colourNamed(std::string_view text);
// "#RRGGBB" in capitals.
std::string colourName(Rgb colour);

// What happens around the picture, before it is reduced to a format.
struct Canvas {
    Rotation rotation = Rotation::None;
    // The picture's size; none: the turned image's own size (or the fitted size below).
    std::optional<Extent> size;
    Scale scale = DefaultScale;
    // Without a size: an image larger than this box (when it has an area) is scaled down to the
    // largest size of its aspect ratio that fits (fittedSize()), as the mono path's --fit does.
    Extent fit;
    // Fills the canvas the image leaves uncovered, and every pixel is composed over it, so that
    // the picture is opaque. None: the uncovered canvas is transparent (0, 0, 0, 0) and pixels
    // keep their alpha; a format without alpha then composes them over white, as it always does.
    std::optional<Rgb> background;

    // True when anything is asked for, so that the image takes this path at all: without it an
    // image reads as it always has.
    bool active() const;
};

// The size of the picture arranged() gives for an image of this size (a side below 1 counts as 1).
Extent canvasSize(Extent image, const Canvas& canvas);

// A side an image would be scaled to beyond this (filling a canvas with a sliver of an image) is
// refused (std::length_error).
inline constexpr std::int64_t MaxScaledSide = std::int64_t(1) << 30;

// The image given as 8-bit straight red, green, blue and alpha, row by row from the top, made the
// picture to reduce, canvasSize() in size, as straight RGBA, the same every time:
// 1. turned clockwise by the rotation (after the file's own orientation, which the caller has
//    applied);
// 2. scaled by the mode, fit and fill keeping the aspect ratio with the other side rounded to the
//    nearest pixel (at least 1), and only the part on the canvas ever made. Each way on its own:
//    where a side grows, canvas pixel x takes the turned pixel under its centre,
//    (2x + 1) * turned / (2 * scaled), so that pixel art doubles crisply; where it shrinks (or
//    keeps its length), turned pixel x belongs to box x * scaled / turned. When either side
//    shrinks, each box is averaged as averagedRgba() averages it (colours premultiplied by their
//    alpha and rounded; a box with no alpha is 0, 0, 0, 0), so that a picture stretched to the
//    fitted size is --fit's; else every pixel is the image's own, exactly;
// 3. placed with its left edge at floor((canvas - scaled) / 2), and its top likewise: an image
//    that cannot be centred exactly sits half a pixel left of and above the centre, whether it
//    is letterboxed (the extra column is at the right) or cropped (the extra column cut is at
//    the left);
// 4. composed over the background, when there is one.
// Fewer bytes than the size needs count as transparent pixels.
std::vector<std::uint8_t> arranged(const std::uint8_t* rgba, std::size_t size, int width,
                                   int height, const Canvas& canvas);

} // namespace picture
