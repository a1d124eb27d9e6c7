#include "exchange/colourimage.h"

#include "exchange/imageclaim.h"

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
    const int sourceWidth = std::max(1, image.width());
    const int sourceHeight = std::max(1, image.height());
    const int width = std::max(1, cells.width());
    const int height = std::max(1, cells.height());
    const std::size_t boxes = std::size_t(width) * std::size_t(height);
    const int tileWidth = std::min(sourceWidth, TilePixels);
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
    // The sums only where boxes are averaged: at one cell a pixel they would take ten times the
    // pixels' own memory.
    std::vector<std::array<std::uint64_t, 5>> sums(boxes, {0, 0, 0, 0, 0});
    std::vector<std::size_t> columnOf(static_cast<std::size_t>(tileWidth));
    for (int left = 0; left < sourceWidth; left += tileWidth) {
        const int columns = std::min(tileWidth, sourceWidth - left);
        for (int x = 0; x < columns; ++x)
            columnOf[std::size_t(x)] = std::size_t(std::int64_t(left + x) * width / sourceWidth);
        for (int top = 0; top < sourceHeight; top += tileRows) {
            const int rows = std::min(tileRows, sourceHeight - top);
            const QImage tile = image.copy(QRect(left, top, columns, rows))
                                    .convertToFormat(QImage::Format_RGBA8888);
            if (tile.isNull())
                throw std::runtime_error("not enough memory to read the image");
            for (int y = 0; y < rows; ++y) {
                const auto row = std::size_t(std::int64_t(top + y) * height / sourceHeight);
                const uchar* pixel = tile.constScanLine(y);
                for (int x = 0; x < columns; ++x, pixel += 4) {
                    auto& sum = sums[row * std::size_t(width) + columnOf[std::size_t(x)]];
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] += std::uint64_t(pixel[c]) * pixel[3];
                    sum[3] += pixel[3];
                    ++sum[4];
                }
            }
        }
    }
    std::vector<std::uint8_t> rgba(boxes * 4, 0);
    for (std::size_t i = 0; i < boxes; ++i) {
        const auto& sum = sums[i];
        if (sum[4] == 0 || sum[3] == 0)
            continue;
        for (std::size_t c = 0; c < 3; ++c)
            rgba[4 * i + c] = std::uint8_t((sum[c] + sum[3] / 2) / sum[3]);
        rgba[4 * i + 3] = std::uint8_t((sum[3] + sum[4] / 2) / sum[4]);
    }
    return rgba;
}

QByteArray encodeColourImage(const std::vector<std::uint8_t>& rgba, int width, int height,
                             const QByteArray& format) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        throw ImageError("no pixels to write");
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        opaque = opaque && rgba[i] == 255;
    QImage image(width, height, opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (image.isNull())
        throw ImageError("not enough memory for the image");
    for (int y = 0; y < height; ++y) {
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
