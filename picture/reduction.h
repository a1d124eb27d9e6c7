#pragma once

#include "picture/pixelformat.h"
#include "picture/tone.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// How colours become a format's values.
struct Reduction {
    PixelFormat format = PixelFormat::Mono;
    Dither dither = Dither::None;
    // Grey levels reversed, colours' channels reversed (255 - v): black and white swapped.
    bool invert = false;
    // Mono only, as Tone's.
    int threshold = 128;
    // The indexed formats' and planes' palette; empty: chosen from the image (quantized()) for the
    // indices, bwr for planes.
    std::vector<Rgb> palette;
};

// The picture of a width x height image given as 8-bit red, green, blue and alpha per pixel (not
// premultiplied), row by row from the top, in the reduction's format, the same every time:
// - A format without alpha composes each pixel over white, as mono does; argb8888 and rgb565a8
//   keep the colour and its alpha as they are.
// - A channel of n bits takes the nearest of its levels, (v * (2^n - 1) + 127) / 255.
// - Grey takes the luminance mono uses (Rec. 601, over white, rounded), then the nearest level.
// - alpha8 takes the pixel's alpha when the image has any pixel that is not opaque, else its
//   darkness, 255 - luminance, so that black ink on white is full coverage.
// - An index (and planes) takes the nearest palette colour by colourDistance().
// - Mono is toned() exactly as the window's images are.
// The dithers: error diffusion per channel in sixteenths of a level (Floyd-Steinberg, Atkinson),
// against the palette's colours for the indexed formats; Bayer adds its 8 x 8 pattern's offset,
// (k + 1/2) / 64 - 1/2 of a level's step, before the nearest level. Fewer bytes than the size
// needs give a picture of value 0.
PixelPicture reduced(const std::uint8_t* rgba, std::size_t size, int width, int height,
                     const Reduction& reduction);

// The image scaled to width x height by averaging boxes, as the mono path's luminance boxes do:
// source pixel x belongs to box x * width / sourceWidth; colours are averaged premultiplied by
// their alpha and rounded. Every size at least 1.
std::vector<std::uint8_t> averagedRgba(const std::uint8_t* rgba, std::size_t size, int sourceWidth,
                                       int sourceHeight, int width, int height);

} // namespace picture
