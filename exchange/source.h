#pragma once

#include "exchange/image.h"
#include "picture/arrayreader.h"

#include <QByteArray>
#include <string>

class QIODevice;
class QMimeData;

namespace exchange {

// How an input becomes a picture: an array text by the reader's options, an image by the image
// rules. The caller's own size rules go into both.
struct ReadRules {
    picture::ReadOptions text;
    ImageRules image;
};

// Reads bytes that hold an image or an array text, told apart by the whole content, the same for
// files, pipes, the clipboard and drops: content that starts like an image and decodes as one
// (readImage()) is an image; anything else is an array text, read by the rules' text options, so a
// declaration that merely starts like an image signature ("BMP_icon", "P4 ...", "GIF89a...") is
// read as the text it is. When neither reading succeeds, the error is the image's for binary data
// and for the image formats written as text (XBM, XPM), and the text's otherwise. A text in UTF-16
// with its byte-order mark is read in the window's code page; empty content is an error of its own.
// Throws picture::ArrayTextError for a text that is no array, ImageError for an image that cannot
// be read, std::runtime_error otherwise.
ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules);

// The same for a device's content from its current position, read to its end (readContent()).
ImportedImage readPicture(QIODevice& device, const ReadRules& rules);

// Reads the file named by `name`, the bytes the system knows it by, so that a name that is no
// UTF-8 is found. Only a regular file is read: a folder, a pipe, a socket or a device is refused
// before it is opened, and nothing here waits for a writer. Every error names the file, as
// "name: message" (shownName()), and is a std::runtime_error.
ImportedImage readFile(const QByteArray& name, const ReadRules& rules);

// The whole content of the file named by `name`, opened as readFile() opens it, with its errors.
QByteArray readFileContent(const QByteArray& name);

// A file's name for a message: its bytes as UTF-8, with U+FFFD for what is no UTF-8.
std::string shownName(const QByteArray& name);

// The longest array text read, so that a stray huge file is an error and not an exhausted memory.
inline constexpr int MaxTextMegabytes = 64;
inline constexpr qint64 MaxTextBytes = qint64(MaxTextMegabytes) * 1024 * 1024;

// The picture a clipboard or a drop offers, every choice read by readPicture(): image data
// first, else the first local file among its URLs (an image or a text file, read by readFile()),
// else its text, where a text that is one file:// URL, or one absolute path that exists, stands
// for the file it names. Throws as readPicture(), and
// std::runtime_error when the data holds none of these or only URLs of remote files.
ImportedImage pictureFromMime(const QMimeData& data, const ReadRules& rules);

// The name of the local file pictureFromMime() would read from the data, by its bytes; empty when
// it would read image data, a text, or nothing.
QByteArray fileNamedBy(const QMimeData& data);

// The picture as image data (one pixel per cell, black on white) for the clipboard.
QMimeData* mimeOf(const picture::Picture& picture);

// Reads an input as a set, told apart as readPicture() tells them: an image by
// readImageFrames(), an array text by picture::readSetText() (a three-dimensional array, the
// PackBits form, or one picture as a set of one), from which the choice then takes its frames.
ImportedSet readPictureSet(const QByteArray& bytes, const ReadRules& rules,
                           const FrameChoice& choice);

// As readPictureSet() without a choice of frames: an image's first frame exactly as readPicture()
// reads it (inputFrames telling how many the image has), a text's every frame.
ImportedSet readPictureOrSet(const QByteArray& bytes, const ReadRules& rules);

} // namespace exchange
