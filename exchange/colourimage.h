#pragma once

#include <QByteArray>
#include <QSize>
#include <cstdint>
#include <vector>

class QImage;

// The colours of images, for the pixel formats of more than one bit (on Qt Gui, in
// exchange_images).
namespace exchange {

// The image's pixels averaged into a cells.width() x cells.height() grid of boxes as
// picture::averagedRgba() does, as 8-bit red, green, blue and alpha, row by row. Works tile by
// tile, so the image is never converted whole.
std::vector<std::uint8_t> averagedColours(const QImage& image, QSize cells);

// An image file of the format ("png", "bmp") from 8-bit red, green, blue and alpha pixels, the
// same bytes for the same pixels. Throws ImageError with the writer's message.
QByteArray encodeColourImage(const std::vector<std::uint8_t>& rgba, int width, int height,
                             const QByteArray& format);

} // namespace exchange
