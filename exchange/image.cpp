#include "exchange/image.h"

#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace exchange {

namespace {

// Pixels converted to 32 bits at a time while an image is reduced to cells: the image itself
// stays in the format it was decoded in, so its memory is never multiplied by four.
constexpr int TilePixels = 1 << 16;

// Luminance in thousandths (Rec. 601 weights), so that a whole cell's sum stays an integer.
constexpr std::uint64_t RedWeight = 299;
constexpr std::uint64_t GreenWeight = 587;
constexpr std::uint64_t BlueWeight = 114;
constexpr std::uint64_t FullLuminance = std::uint64_t(255) * 1000;

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

int roundUpToPages(int height) {
    return std::max(picture::MinHeight,
                    (height + picture::PageRows - 1) / picture::PageRows * picture::PageRows);
}

// Sums the luminance of the image composed over white into a cells.width() x cells.height()
// grid of boxes (source pixel x belongs to cell x * cells / size, the same each way), then sets
// every cell whose box averages darker than half. Works tile by tile, so only TilePixels
// pixels are ever held in 32 bits.
picture::Picture reduce(const QImage& image, QSize cells) {
    const int sourceWidth = image.width();
    const int sourceHeight = image.height();
    const int width = cells.width();
    const int height = cells.height();
    std::vector<std::uint64_t> sums(std::size_t(width) * std::size_t(height), 0);
    std::vector<std::uint64_t> counts(sums.size(), 0);

    std::vector<int> cellColumn;
    const int tileWidth = std::min(sourceWidth, TilePixels);
    const int tileRows = std::max(1, TilePixels / tileWidth);
    for (int left = 0; left < sourceWidth; left += tileWidth) {
        const int columns = std::min(tileWidth, sourceWidth - left);
        cellColumn.resize(std::size_t(columns));
        for (int x = 0; x < columns; ++x)
            cellColumn[std::size_t(x)] = int(std::int64_t(left + x) * width / sourceWidth);
        for (int top = 0; top < sourceHeight; top += tileRows) {
            const int rows = std::min(tileRows, sourceHeight - top);
            const QImage tile = image.copy(QRect(left, top, columns, rows))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (tile.isNull())
                throw std::runtime_error("not enough memory to read the image");
            for (int y = 0; y < rows; ++y) {
                const auto row = std::size_t(std::int64_t(top + y) * height / sourceHeight);
                std::uint64_t* rowSums = sums.data() + row * std::size_t(width);
                std::uint64_t* rowCounts = counts.data() + row * std::size_t(width);
                const auto* pixels = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                for (int x = 0; x < columns; ++x) {
                    const QRgb pixel = pixels[x];
                    // Premultiplied, so composing over white adds the uncovered part of white.
                    const auto white = std::uint64_t(255 - qAlpha(pixel));
                    const std::uint64_t luminance = RedWeight * (qRed(pixel) + white) +
                                                    GreenWeight * (qGreen(pixel) + white) +
                                                    BlueWeight * (qBlue(pixel) + white);
                    const auto cell = std::size_t(cellColumn[std::size_t(x)]);
                    rowSums[cell] += luminance;
                    ++rowCounts[cell];
                }
            }
        }
    }

    picture::Picture result(width, roundUpToPages(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t i = std::size_t(row) * std::size_t(width) + std::size_t(column);
            result.set(column, row, 2 * sums[i] < counts[i] * FullLuminance);
        }
    }
    return result;
}

bool decodesToFullColour(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QSize fittedSize(QSize imageSize) {
    const int width = std::max(1, imageSize.width());
    const int height = std::max(1, imageSize.height());
    if (width <= picture::MaxWidth && height <= picture::MaxHeight)
        return {width, height};
    const double scale =
        std::min(double(picture::MaxWidth) / width, double(picture::MaxHeight) / height);
    const auto fit = [scale](int length, int most) {
        return std::clamp(int(std::lround(length * scale)), 1, most);
    };
    return {fit(width, picture::MaxWidth), fit(height, picture::MaxHeight)};
}

ImportedImage pictureFromImage(const QImage& image) {
    if (image.isNull())
        throw std::runtime_error("the image is empty");
    const QSize cells = fittedSize(image.size());
    return ImportedImage{reduce(image, cells), cells != image.size(), image.size()};
}

ImportedImage readImage(QIODevice& device) {
    QImageReader::setAllocationLimit(MaxDecodeMegabytes);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        throw std::runtime_error("not an image in a format Tessarin reads");

    // The size in the header is only a claim, but it costs nothing to check and stops the
    // common case of a small file that would decode to gigabytes; the allocation limit
    // catches a format that does not announce its size or lies about it.
    const QSize announced = reader.size();
    if (announced.isValid() && qint64(announced.width()) * announced.height() > MaxDecodePixels)
        throw std::runtime_error("the image is " + sizeText(announced) +
                                 " pixels, more than Tessarin reads (" +
                                 std::to_string(MaxDecodeMegabytes) + " MB decoded)");

    // Handlers that decode to 32 bits can scale while they decode (JPEG through its DCT, PNG
    // row by row); the rest decode in their own compact format and are reduced tile by tile.
    if (announced.isValid() && fittedSize(announced) != announced &&
        reader.supportsOption(QImageIOHandler::ScaledSize) &&
        (reader.format() == "jpeg" || decodesToFullColour(reader.imageFormat())))
        reader.setScaledSize(fittedSize(announced));

    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("cannot decode the image: " + reader.errorString().toStdString());
    ImportedImage imported = pictureFromImage(image);
    if (announced.isValid()) {
        imported.sourceSize = announced;
        imported.scaled = fittedSize(announced) != announced;
    }
    return imported;
}

bool isImage(QIODevice& device) {
    const qint64 position = device.pos();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const bool readable = reader.canRead();
    if (!device.isSequential())
        device.seek(position);
    return readable;
}

QImage imageOf(const picture::Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_Mono);
    if (image.isNull())
        return image;
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            image.setPixel(column, row, picture.at(column, row) ? 1 : 0);
    }
    return image;
}

} // namespace exchange
