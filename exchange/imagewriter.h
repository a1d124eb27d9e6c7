#pragma once

#include "picture/picture.h"

#include <QByteArray>
#include <QImage>

// Pictures to images and image files, on Qt Gui (the exchange_images library, with
// exchange/image.h).
namespace exchange {

// One pixel per cell, black on white.
QImage imageOf(const picture::Picture& picture);

// The picture as an image file in the format Qt writes by that name ("png", "bmp", "pbm", "xbm"),
// one pixel per cell, black on white, the same bytes for the same picture every time; an XBM's
// names are made of `name` ("logo" gives logo_width, logo_height and logo_bits). Throws ImageError
// with the writer's message when it cannot be written.
QByteArray encodeImage(const picture::Picture& picture, const QByteArray& format,
                       const QByteArray& name);

// True when Qt reads or writes images in the format of that name or extension ("jpg", "tiff"),
// its plugins' formats included.
bool isImageFormat(const QByteArray& name);

} // namespace exchange
