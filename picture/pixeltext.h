#pragma once

#include "picture/arraytext.h"
#include "picture/pixelformat.h"
#include "picture/pixelheader.h"
#include "picture/targets.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A picture of any pixel format as C source and back: the writers in pixeltext.cpp, the reader in
// pixelreader.cpp, the first comment both share in picture/pixelheader.h.
namespace picture {

// How a picture of any format is written as text.
struct PixelTextForm {
    Packing packing;
    Radix radix = Hex;
    LineEnd lineEnd = LineEnd::Lf;
    // The 16- and 32-bit formats as arrays of their word (uint16_t, uint32_t); false: as bytes in
    // the packing's byte order. Every other format is bytes.
    bool words = true;
    // The target the text is for, or none.
    const Target* target = nullptr;
};

// The C source of a picture in the form, its first comment the header of picture/pixelheader.h:
//
//     <prefix>[N]={
//     v, v, ... v,           (16 values a line)
//     v, v, ... v
//     };
//
// then, for an indexed or planes picture, "const uint32_t NAME_palette[n]={ 0xRRGGBB, ... };" and
// for a mask "const uint8_t NAME_mask[n]={ ... };" (rows, set where alpha is 128 or more), NAME
// being setName(prefix) and the companions PROGMEM when the prefix is. A mono picture's values
// are its layout's bytes, flat. The line end follows every line but the last "};".
std::string pixelText(const PixelPicture& picture, std::string_view prefix,
                      const PixelTextForm& form, const Picture* mask = nullptr);

// The C declaration of a picture's array: the target's own when it has one, else const uint8_t,
// or the word's type (const uint16_t, const uint32_t) for a word format written as words.
std::string pixelDeclaration(const Target* target, PixelFormat format, bool words);

// The drawing call or note of a target with its names filled in.
std::string filledCall(std::string_view call, std::string_view name, const PixelPicture& picture,
                       const Packing& packing);

// What the reader is told where the text does not say it.
struct PixelTextRules {
    // The format of a text without a header; mono for none.
    std::optional<PixelFormat> format;
    int width = 0;
    Packing packing;
    std::optional<ByteOrder> bytes; // a 16- or 32-bit format's values are bytes in this order
    std::vector<Rgb> palette;
    int maxSide = 4096;
};

struct PixelReading {
    PixelPicture picture;
    PixelHeader header;
    std::optional<Picture> mask;
    // Every frame of a set (the first is picture), and the delays in milliseconds when the text
    // gives NAME_delays.
    std::vector<PixelPicture> frames;
    std::vector<int> delays;
};

// Reads a text pixelText() wrote back to the same picture: its format, size and orders from the
// header, or from the rules for a text without one (the width then given, the height taken from
// the count of values). Values are C integer constants, as picture/arrayreader.h reads them; each
// must fit its word or byte. A palette array beside the values gives the palette. Throws
// ArrayTextError.
PixelReading readPixelText(std::string_view text, const PixelTextRules& rules);

// A set of pictures of one size and format as one text: the header says "frames: N", the array
// holds every frame's values (or, when packed, each frame's bytes as one PackBits stream, and
// then "const uint32_t NAME_offsets[N + 1]" says where each starts), and when delays are given,
// "const uint16_t NAME_delays[N]" follows in milliseconds. readPixelText() reads it back. A
// PackBits set is always bytes.
std::string pixelSetText(const std::vector<PixelPicture>& frames, const std::vector<int>& delays,
                         std::string_view prefix, const PixelTextForm& form, bool packed);

// The tiles of a picture, width x height each, left to right, then top to bottom; a picture whose
// size is no multiple of the tile's gives none.
std::vector<PixelPicture> pixelTiles(const PixelPicture& picture, int width, int height);

// The MicroPython module of a picture, as the mono one of picture/settext.h:
//
//     import framebuf
//     NAME = b'\x..\x..'
//     NAME_width = W
//     NAME_height = H
//     NAME_format = framebuf.GS4_HMSB      (None when no framebuf format draws the bytes)
//     NAME_palette = (0xRRGGBB, ...)       (an indexed picture's)
//
// its bytes pixelBytes() in the packing.
std::string pixelPythonText(const PixelPicture& picture, std::string_view name,
                            const Packing& packing, LineEnd lineEnd);

} // namespace picture
