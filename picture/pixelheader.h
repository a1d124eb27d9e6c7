#pragma once

#include "picture/arraytext.h"
#include "picture/pixelformat.h"

#include <optional>
#include <string>
#include <string_view>

namespace picture {

// The first comment of every text written for a format other than mono, or for a target: the
// key "tessarin pixels" on its first line, then one "key: value" a line, in this order, each
// written only where it says something:
//
//     /* tessarin pixels
//      * format: rgb565
//      * size: 320 x 240
//      * layout: rows              (mono only)
//      * pixel-order: msb          (formats of several pixels a byte)
//      * bytes: little             (a 16- or 32-bit format written as bytes; words: uint16_t else)
//      * words: uint16_t
//      * set-bit: ink              (planes)
//      * planes: 0, 2              (planes: the palette index of each plane's ink)
//      * levels: dark              (grey levels counting darkness, 0 white)
//      * palette: 3                (the colours of NAME_palette)
//      * mask: NAME_mask
//      * frames: 12                (a set: the frames' values one after the other)
//      * compression: packbits     (each frame's bytes one PackBits stream, NAME_offsets beside)
//      * target: tft-espi-pushimage
//      * draw: tft.pushImage(x, y, 320, 240, logo);
//      * note: ...
//      */
//
// A reader takes what it knows and passes over keys it does not know.
struct PixelHeader {
    PixelFormat format = PixelFormat::Mono;
    int width = 0;
    int height = 0;
    Packing packing;
    bool words = false;
    int paletteSize = 0;
    bool mask = false;
    std::string target;
    int frames = 1;
    bool packBits = false;
};

std::string pixelHeaderText(const PixelHeader& header, std::string_view draw, std::string_view note,
                            LineEnd lineEnd);

// The header of a text that starts (after blanks) with one, or none. Throws ArrayTextError for a
// header that names an unknown format or order, or a size out of 1 to maxSide.
std::optional<PixelHeader> readPixelHeader(std::string_view text, int maxSide);

} // namespace picture
