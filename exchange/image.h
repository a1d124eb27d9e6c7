#pragma once

#include "exchange/tone.h"
#include "picture/picture.h"

#include <QByteArray>
#include <QSize>
#include <string>

class QIODevice;
class QImage;

namespace exchange {

// Images whose decoded size would pass this many megabytes are refused before decoding
// (QImageReader's allocation limit), whatever the file claims.
inline constexpr int MaxDecodeMegabytes = 256;
// The largest image read at all, in pixels: the decoding limit at four bytes a pixel. A size the
// reader announces beyond it is refused before anything is decoded.
inline constexpr qint64 MaxDecodePixels = qint64(MaxDecodeMegabytes) * 1024 * 1024 / 4;

// What an image becomes. An image larger than fit (when fit is valid) is scaled down to fit it,
// keeping its aspect ratio; then one pixel is one cell, and a picture larger than limit is
// refused ("the image is 5000 x 300 pixels; <holder> at most 4096 x 4096"). The tone makes grey
// black or white; with wholePages the height is rounded up to whole pages with clear rows.
struct ImageRules {
    QSize fit;
    QSize limit;
    std::string holder = "Tessarin takes";
    Tone tone;
    bool wholePages = false;
};

// A picture made from an image, and whether the image had to be scaled down to fit.
struct ImportedImage {
    picture::Picture picture;
    bool scaled = false;
    QSize sourceSize;
};

// Alpha composed over white, each cell's luminance (the average of its pixels, rounded to 0 to
// 255) toned by the rules: by default a cell darker than half is set.
ImportedImage pictureFromImage(const QImage& image, const ImageRules& rules);

// The number of cells an image of this size becomes before the height is rounded up: the size
// itself when it fits the box (or the box is invalid), else the largest size of the same aspect
// ratio that does (at least one cell each way).
QSize fittedSize(QSize imageSize, QSize box);

// Decodes an image by its content (not its name) and makes its picture as above; a large image is
// scaled while it is read, so the full-size image is never held as 32-bit pixels. Throws
// std::runtime_error with a plain message when the data is no image Qt reads, or too large.
ImportedImage readImage(QIODevice& device, const ImageRules& rules);

// The name of the image format the device's content starts like ("png", "jpeg", ...), or empty
// when it is no image Qt reads; the device's position is kept.
QByteArray imageFormat(QIODevice& device);

// True when the device's content starts like an image Qt can read; the device's position is kept.
bool isImage(QIODevice& device);

// One pixel per cell, black on white.
QImage imageOf(const picture::Picture& picture);

} // namespace exchange
