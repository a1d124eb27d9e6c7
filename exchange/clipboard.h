#pragma once

#include "exchange/source.h"

class QMimeData;

namespace exchange {

// The picture a clipboard or a drop offers, every choice read by readPicture() with Qt Gui's
// image functions (imageFunctions()): image data first, else the first local file among its URLs
// (an image or a text file, read by readFile()), else its text, where a text that is one file://
// URL, or one absolute path that exists, stands for the file it names. Throws as readPicture(),
// and std::runtime_error when the data holds none of these or only URLs of remote files.
ImportedImage pictureFromMime(const QMimeData& data, const ReadRules& rules);

// The name of the local file pictureFromMime() would read from the data, by its bytes; empty when
// it would read image data, a text, or nothing.
QByteArray fileNamedBy(const QMimeData& data);

// The picture as image data (one pixel per cell, black on white) for the clipboard.
QMimeData* mimeOf(const picture::Picture& picture);

} // namespace exchange
