#pragma once

#include "picture/picture.h"

#include <QSize>

class QIODevice;
class QImage;

namespace exchange {

// Images whose decoded size would pass this many megabytes are refused before decoding
// (QImageReader's allocation limit), whatever the file claims.
inline constexpr int MaxDecodeMegabytes = 256;
// The largest image read at all, in pixels: the decoding limit at four bytes a pixel. A size the
// reader announces beyond it is refused before anything is decoded.
inline constexpr qint64 MaxDecodePixels = qint64(MaxDecodeMegabytes) * 1024 * 1024 / 4;

// A picture made from an image, and whether the image had to be scaled down to fit the editor.
struct ImportedImage {
    picture::Picture picture;
    bool scaled = false;
    QSize sourceSize;
};

// Alpha composed over white, a pixel darker than 50 % luminance is a set cell. Up to
// MaxWidth x MaxHeight one pixel is one cell; a larger image is scaled down to fit, keeping its
// aspect ratio. The height is rounded up to whole pages with clear rows below.
ImportedImage pictureFromImage(const QImage& image);

// The number of cells an image of this size becomes before the height is rounded up: the size
// itself when it fits MaxWidth x MaxHeight, else the largest size of the same aspect ratio that
// does (at least one cell each way).
QSize fittedSize(QSize imageSize);

// Decodes an image by its content (not its name) and makes its picture as above; a large image is
// scaled while it is read, so the full-size image is never held as 32-bit pixels. Throws
// std::runtime_error with a plain message when the data is no image Qt reads, or too large.
ImportedImage readImage(QIODevice& device);

// True when the device's content starts like an image Qt can read; the device's position is kept.
bool isImage(QIODevice& device);

// One pixel per cell, black on white.
QImage imageOf(const picture::Picture& picture);

} // namespace exchange
