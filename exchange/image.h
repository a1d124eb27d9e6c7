#pragma once

#include "exchange/imageclaim.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"
#include "picture/tone.h"

#include <QByteArray>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

class QIODevice;
class QImage;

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
};

// A picture made from an image, and whether the image had to be scaled down to fit: from
// sourceSize to fittedSize pixels.
struct ImportedImage {
    picture::Picture picture;
    bool scaled = false;
    QSize sourceSize;
    QSize fittedSize;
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
// ImageError with a plain message when the data is no image Qt reads, is cut short or corrupt
// (the structure checks of inspectImage(), and any warning the decoder gives while it decodes),
// or needs more than MaxDecodeBytes. The same data gives the same picture every time.
ImportedImage readImage(const QByteArray& bytes, const ImageRules& rules);

// The same for a device's content from its current position, read to its end first.
ImportedImage readImage(QIODevice& device, const ImageRules& rules);

// A device's content from its current position to its end, read until the end even from a pipe
// that delivers it in parts. Throws std::runtime_error when the device reports an error ("cannot
// read: ...") or holds more than MaxDecodeBytes: no input is larger than the largest image read.
QByteArray readContent(QIODevice& device);

// The name of the image format the content starts like ("png", "jpeg", ...), or empty when it
// starts like no image Qt reads: a claim to be checked by decoding.
QByteArray imageFormat(const QByteArray& bytes);

// The same for a device's content; the device's position is kept.
QByteArray imageFormat(QIODevice& device);

// True when the device's content starts like an image Qt can read; the device's position is kept.
bool isImage(QIODevice& device);

// One pixel per cell, black on white.
QImage imageOf(const picture::Picture& picture);

// The picture as a file of that image format ("png", "bmp", "pbm", "xbm"), one pixel per cell,
// black on white, the same bytes for the same picture. Throws std::runtime_error with Qt's
// reason when it cannot be encoded.
QByteArray encodedImage(const picture::Picture& picture, const QByteArray& format);

// Which frames of an input to take: all of them, or the indices listed (picture::frameList()).
using FrameChoice = std::optional<std::vector<int>>;

// A set made from an input, and what it came from.
struct ImportedSet {
    picture::PictureSet set;
    // The frames the input holds, whether or not all were taken.
    int inputFrames = 0;
    bool scaled = false;
    QSize sourceSize;
    QSize fittedSize;
    // A text input's form (three-dimensional, PackBits), so that it can be written again alike.
    bool framed = false;
    picture::Compression compression = picture::Compression::None;
};

// The chosen frames of an image, each composed as it is shown (Qt's readers apply a GIF's
// disposal and partial frames, a WebP's blending; a TIFF's pages are its frames), made into
// pictures by the rules as readImage() does, with their delays when the format animates (GIF,
// WebP; a delay beyond picture::MaxDelay is cut to it). Frames are decoded in order up to the
// last one chosen. Every frame must have the first one's size.
//
// Bounded before and while it decodes: the frames decoded times the image's size may hold at most
// picture::MaxSetCells pixels, the set's pictures as many cells, and the set at most
// picture::MaxFrames frames, so a hostile image (65,535 frames of 4096 x 4096) is refused at
// once. Throws ImageError as readImage() does, and std::out_of_range for a frame past the end
// (picture::selectFrames()'s message).
ImportedSet readImageFrames(const QByteArray& bytes, const ImageRules& rules,
                            const FrameChoice& choice);

// The number of frames of an image (a GIF's, a WebP's, a TIFF's pages), 1 for a still image,
// 0 for data that is no image.
int imageFrameCount(const QByteArray& bytes);

} // namespace exchange
