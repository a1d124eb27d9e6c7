#pragma once

#include "picture/canvas.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"
#include "picture/tone.h"

#include <QSize>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What an input becomes, by which rules and within which limits: the words every part of the
// exchange and its callers share, on Qt Core alone.
namespace exchange {

// Reading an image uses at most this many megabytes in all, the program's own included: an image
// whose decoding would need more is refused before it is decoded.
inline constexpr int MaxDecodeMegabytes = 256;
// What the program holds before it reads anything (Qt, the decoders' libraries, the window).
inline constexpr int ProgramMegabytes = 32;
// The rest is the image's: the encoded data, the image at its decoded depth (four bytes a pixel
// at least) and what the decoder holds beside it (a progressive JPEG's coefficients) together.
// QImageReader's allocation limit is the same, for a format that does not announce its size or
// lies about it.
inline constexpr qint64 MaxDecodeBytes =
    qint64(MaxDecodeMegabytes - ProgramMegabytes) * 1024 * 1024;

// What an image becomes. An image larger than fit (when fit is valid) is scaled down to fit it,
// keeping its aspect ratio; then one pixel is one cell, and a picture larger than limit is
// refused ("the image is 5000 x 300 pixels; <holder> at most 4096 x 4096"). The tone makes grey
// black or white; with wholePages the height is rounded up to whole pages with clear rows.
struct ImageRules {
    QSize fit;
    QSize limit;
    std::string holder = "Tessarin takes";
    picture::Tone tone;
    bool wholePages = false;
    // Keep the colours too: the image's pixels averaged into the picture's cells, as RGBA
    // (ImportedImage::rgba), for the formats of more than one bit.
    bool colour = false;
    // A rotation, a canvas or a background: when any is asked for, the image's straight pixels
    // are arranged by picture::arranged() (fit, when valid, is the canvas's fit box, and a canvas
    // size with it is the caller's to refuse) and the picture is made of the result one pixel a
    // cell; the image then needs four bytes a pixel more while it is read. Fit, without any of
    // them, reads as it always has.
    picture::Canvas canvas;
};

// A picture made from an image, and whether the image had to be scaled down to fit: from
// sourceSize to fittedSize pixels.
struct ImportedImage {
    picture::Picture picture;
    bool scaled = false;
    QSize sourceSize;
    QSize fittedSize;
    // With ImageRules::colour, 8-bit red, green, blue and alpha of every cell, row by row; the
    // picture is then left clear.
    std::vector<std::uint8_t> rgba;
};

// Which frames of an input to take: all of them, or the indices listed (picture::frameList()).
using FrameChoice = std::optional<std::vector<int>>;

// A set made from an input, and what it came from.
struct ImportedSet {
    picture::PictureSet set;
    // The frames the input holds, whether or not all were taken.
    int inputFrames = 0;
    // The input was read as an image; false for an array text.
    bool image = false;
    bool scaled = false;
    QSize sourceSize;
    QSize fittedSize;
    // A text input's form (three-dimensional, PackBits), so that it can be written again alike.
    bool framed = false;
    picture::Compression compression = picture::Compression::None;
    // The layout a text's first comment names, which it was read in (picture::readSetText()).
    std::optional<picture::Layout> layout;
    // With ImageRules::colour, each frame's RGBA as ImportedImage::rgba, for an image's frames.
    std::vector<std::vector<std::uint8_t>> rgba;
};

} // namespace exchange
