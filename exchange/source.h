#pragma once

#include "exchange/imagefunctions.h"
#include "exchange/imported.h"
#include "picture/arrayreader.h"

#include <QByteArray>
#include <optional>
#include <string>

class QIODevice;

namespace exchange {

// How an input becomes a picture: an array text by the reader's options, an image by the image
// rules. The caller's own size rules go into both.
struct ReadRules {
    picture::ReadOptions text;
    ImageRules image;
    // For readPictureOrSet(): an image of two frames or more is read whole by these rules, as a
    // set, rather than by its first frame.
    std::optional<ImageRules> frames;
};

// Reads bytes that hold an image or an array text, told apart by the whole content, the same for
// files, pipes, the clipboard and drops: content that starts like an image and decodes as one
// (readImage()) is an image; anything else is an array text, read by the rules' text options, so a
// declaration that merely starts like an image signature ("BMP_icon", "P4 ...", "GIF89a...") is
// read as the text it is. Only content that mayBeImage() is shown to the image functions, so an
// array text is read on Qt Core alone. When neither reading succeeds, the error is the image's
// for binary data and for the image formats written as text (XBM, XPM), and the text's otherwise.
// A text in UTF-16 with its byte-order mark is read in the window's code page; empty content is
// an error of its own. Throws picture::ArrayTextError for a text that is no array, ImageError for
// an image that cannot be read, std::runtime_error otherwise.
ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules,
                          const ImageFunctions& images);

// The same for a device's content from its current position, read to its end (readContent(),
// exchange/content.h).
ImportedImage readPicture(QIODevice& device, const ReadRules& rules, const ImageFunctions& images);

// Reads the file named by `name` as readFileContent() does, with its errors; every error names
// the file, as "name: message", and is a std::runtime_error.
ImportedImage readFile(const QByteArray& name, const ReadRules& rules,
                       const ImageFunctions& images);

// The longest array text read, so that a stray huge file is an error and not an exhausted memory.
inline constexpr int MaxTextMegabytes = 64;
inline constexpr qint64 MaxTextBytes = qint64(MaxTextMegabytes) * 1024 * 1024;

// Reads an input as a set, told apart as readPicture() tells them: an image by
// readImageFrames(), an array text by picture::readSetText() (a three-dimensional array, the
// PackBits form, or one picture as a set of one), from which the choice then takes its frames;
// `image` says which it was.
ImportedSet readPictureSet(const QByteArray& bytes, const ReadRules& rules,
                           const FrameChoice& choice, const ImageFunctions& images);

// As readPictureSet() without a choice of frames: an image's first frame exactly as readPicture()
// reads it (inputFrames telling how many the image has), or with the rules' `frames` an image of
// two frames or more whole by those; a text's every frame. The image is opened once
// (ImageFunctions::readImageOrFrames), and its `image` says which of the two the content was
// read as, so that a caller needs to ask no further.
ImportedSet readPictureOrSet(const QByteArray& bytes, const ReadRules& rules,
                             const ImageFunctions& images);

} // namespace exchange
