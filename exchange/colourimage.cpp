/*
 * Converts between images and plain 8-bit RGBA arrays. averagedColours() converts the image piece
 * by piece and either copies the pixels out or feeds them to picture::ColourBoxes.
 * encodeColourImage() goes the other way: it checks such an array, copies it into a QImage and has
 * QImageWriter encode that in memory. The arrays hold straight, not premultiplied, alpha, in rows
 * without padding.
 */
#include "exchange/colourimage.h"

#include "exchange/imageclaim.h"
#include "picture/colourboxes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRect>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace exchange {

namespace {

constexpr int TilePixels = 1 << 16;

} // namespace

std::vector<std::uint8_t> averagedColours(const QImage& image, QSize cells) {
    // A null image is 0 x 0; raising its sides to 1 keeps the division by tileWidth below from
    // dividing by zero.
    const int sourceWidth = std::max(1, image.width());
    const int sourceHeight = std::max(1, image.height());
    const int width = std::max(1, cells.width());
    const int height = std::max(1, cells.height());
    const int tileWidth = std::min(sourceWidth, TilePixels);
    // An image 1000 pixels wide gets bands of 65536 / 1000 = 65 rows. One 100000 wide gets bands
    // of one row, which the summing loop splits into tiles of 65536 and 34464 pixels.
    const int tileRows = std::max(1, TilePixels / tileWidth);
    if (width == sourceWidth && height == sourceHeight) {
        // One cell a pixel: the pixels themselves, converted a tile at a time.
        std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
        for (int top = 0; top < sourceHeight; top += tileRows) {
            const int rows = std::min(tileRows, sourceHeight - top);
            const QImage tile = image.copy(QRect(0, top, sourceWidth, rows))
                                    .convertToFormat(QImage::Format_RGBA8888);
            if (tile.isNull())
                throw std::runtime_error("not enough memory to read the image");
            for (int y = 0; y < rows; ++y)
                std::copy_n(tile.constScanLine(y), std::size_t(width) * 4,
                            rgba.data() + std::size_t(top + y) * std::size_t(width) * 4);
        }
        return rgba;
    }
    // The boxes summed a band of rows at a time, so that they are summed top to bottom (an image
    // wider than a tile has bands of one row).
    picture::ColourBoxes sums(sourceWidth, sourceHeight, width, height);
    // A pixel column falls in the same box column in every row, so it is looked up once.
    std::vector<int> columnOf(static_cast<std::size_t>(sourceWidth));
    for (int x = 0; x < sourceWidth; ++x)
        columnOf[std::size_t(x)] = sums.column(x);
    for (int top = 0; top < sourceHeight; top += tileRows) {
        const int rows = std::min(tileRows, sourceHeight - top);
        for (int left = 0; left < sourceWidth; left += tileWidth) {
            const int columns = std::min(tileWidth, sourceWidth - left);
            const QImage tile = image.copy(QRect(left, top, columns, rows))
                                    .convertToFormat(QImage::Format_RGBA8888);
            if (tile.isNull())
                throw std::runtime_error("not enough memory to read the image");
            for (int y = 0; y < rows; ++y) {
                // Several tiles share a band only when it is one row high, so the row given here
                // may repeat but never goes back.
                sums.startRow(top + y);
                const uchar* pixel = tile.constScanLine(y);
                const int* column = columnOf.data() + left;
                for (int x = 0; x < columns; ++x, pixel += 4)
                    sums.add(column[x], pixel);
            }
        }
    }
    return sums.averaged();
}

QByteArray encodeColourImage(const std::vector<std::uint8_t>& rgba, int width, int height,
                             const QByteArray& format) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        throw ImageError("no pixels to write");
    bool opaque = true;
    // Alpha is every fourth byte, from index 3. A single value below 255 keeps the alpha channel
    // for the whole image.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        opaque = opaque && rgba[i] == 255;
    QImage image(width, height, opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (image.isNull())
        throw ImageError("not enough memory for the image");
    for (int y = 0; y < height; ++y) {
        // QImage pads its lines to a multiple of 4 bytes: 3 opaque pixels fill 9 bytes of a
        // 12-byte line, so each row is placed through scanLine().
        uchar* line = image.scanLine(y);
        const std::uint8_t* pixel = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const int channels = opaque ? 3 : 4;
            std::copy(pixel, pixel + channels, line + std::ptrdiff_t(x) * channels);
        }
    }
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw ImageError(writer.errorString().toStdString());
    return content;
}

} // namespace exchange
