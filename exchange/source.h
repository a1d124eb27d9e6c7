#pragma once

#include "exchange/image.h"
#include "picture/arrayreader.h"

#include <QByteArray>

class QIODevice;
class QMimeData;

namespace exchange {

// How an input becomes a picture: an array text by the reader's options, an image by the image
// rules. The caller's own size rules go into both.
struct ReadRules {
    picture::ReadOptions text;
    ImageRules image;
};

// Reads bytes that hold an image or an array text, told apart by content: an image as
// readImage(), anything else as an array text. Throws picture::ArrayTextError for a text that is
// no array, std::runtime_error otherwise.
ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules);

// The same from a device read from its current position: an image is decoded straight from it,
// a text is read whole, up to MaxTextMegabytes MiB.
ImportedImage readPicture(QIODevice& device, const ReadRules& rules);

// The longest array text read, so that a stray huge file is an error and not an exhausted memory.
inline constexpr int MaxTextMegabytes = 64;
inline constexpr qint64 MaxTextBytes = qint64(MaxTextMegabytes) * 1024 * 1024;

// The picture a clipboard or a drop offers: image data first, else the first local file among
// its URLs (an image or a text file), else its text. Throws as readPicture(), and
// std::runtime_error when the data holds none of these.
ImportedImage pictureFromMime(const QMimeData& data, const ReadRules& rules);

// The picture as image data (one pixel per cell, black on white) for the clipboard.
QMimeData* mimeOf(const picture::Picture& picture);

} // namespace exchange
