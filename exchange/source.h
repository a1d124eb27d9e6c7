#pragma once

#include "exchange/image.h"

#include <QByteArray>

class QIODevice;
class QMimeData;

namespace exchange {

// Reads bytes that hold an image or an array text, told apart by content: an image as
// readImage(), anything else as an array text with flatWidth for a flat list of values. Throws
// picture::ArrayTextError for a text that is no array, std::runtime_error otherwise.
ImportedImage readPicture(const QByteArray& bytes, int flatWidth);

// The same from a device read from its current position: an image is decoded straight from it,
// a text is read whole, up to MaxTextMegabytes MiB.
ImportedImage readPicture(QIODevice& device, int flatWidth);

// The longest array text read, so that a stray huge file is an error and not an exhausted memory.
inline constexpr int MaxTextMegabytes = 64;
inline constexpr qint64 MaxTextBytes = qint64(MaxTextMegabytes) * 1024 * 1024;

// The picture a clipboard or a drop offers: image data first, else the first local file among
// its URLs (an image or a text file), else its text. Throws as readPicture(), and
// std::runtime_error when the data holds none of these.
ImportedImage pictureFromMime(const QMimeData& data, int flatWidth);

// The picture as image data (one pixel per cell, black on white) for the clipboard.
QMimeData* mimeOf(const picture::Picture& picture);

} // namespace exchange
