#pragma once

#include "picture/picture.h"

#include <QSize>

class QIODevice;
class QImage;

namespace exchange {

// Images whose decoded size would pass this many megabytes are refused before decoding
// (QImageReader's allocation limit), whatever the file claims.
inline constexpr int MaxDecodeMegabytes = 256;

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

// Decodes an image by its content (not its name) and makes its picture as above; a large image is
// scaled while it is read, so the full-size image is never held as 32-bit pixels. Throws
// std::runtime_error with a plain message when the data is no image Qt reads, or too large.
ImportedImage readImage(QIODevice& device);

// True when the device's content starts like an image Qt can read; the device's position is kept.
bool isImage(QIODevice& device);

// One pixel per cell, black on white.
QImage imageOf(const picture::Picture& picture);

} // namespace exchange
