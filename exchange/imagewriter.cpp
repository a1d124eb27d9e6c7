#include "exchange/imagewriter.h"

#include "exchange/imageclaim.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>

namespace exchange {

namespace {

// Qt's XBM writer leaves the names empty ("#define _width") when it writes to no file, and
// declares the bits char, which C++11 refuses to hold 0x80 and more: unsigned char, as XBM
// writers declare them today (Qt's reader, and this program's, take both).
QByteArray namedXbm(QByteArray xbm, const QByteArray& name) {
    xbm.replace("#define _width ", "#define " + name + "_width ");
    xbm.replace("#define _height ", "#define " + name + "_height ");
    xbm.replace("static char _bits[]", "static unsigned char " + name + "_bits[]");
    return xbm;
}

// Qt's BMP writer pads each row of a 1-bit image to 4 bytes from memory it never clears: the
// padding is made 0 here, so that the same picture gives the same file. The rows start at the
// offset the file header gives, each (width + 31) / 32 * 4 bytes, the pixels in the first
// (width + 7) / 8.
void clearBmpPadding(QByteArray& bmp, int width, int height) {
    constexpr qsizetype OffsetField = 10;
    if (bmp.size() < OffsetField + 4 || width <= 0 || height <= 0)
        return;
    const auto byte = [&bmp](qsizetype at) { return std::uint32_t(std::uint8_t(bmp[at])); };
    const std::uint32_t offset = byte(OffsetField) | byte(OffsetField + 1) << 8 |
                                 byte(OffsetField + 2) << 16 | byte(OffsetField + 3) << 24;
    const qsizetype row = qsizetype(width + 31) / 32 * 4;
    const qsizetype pixels = qsizetype(width + 7) / 8;
    for (qsizetype line = 0; line < height; ++line) {
        const qsizetype start = qsizetype(offset) + line * row;
        if (start + row > bmp.size())
            return;
        for (qsizetype at = start + pixels; at < start + row; ++at)
            bmp[at] = 0;
    }
}

} // namespace

QImage imageOf(const picture::Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_Mono);
    if (image.isNull())
        return image;
    // A new image's memory is uninitialised; the bits past each row's last pixel are written
    // too, so they must be 0, or the same picture gives other files.
    image.fill(0);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            image.setPixel(column, row, picture.at(column, row) ? 1 : 0);
    }
    return image;
}

QByteArray encodeImage(const picture::Picture& picture, const QByteArray& format,
                       const QByteArray& name) {
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(imageOf(picture)))
        throw ImageError(writer.errorString().toStdString());
    buffer.close();
    if (format == "xbm")
        content = namedXbm(content, name);
    if (format == "bmp")
        clearBmpPadding(content, picture.width, picture.height);
    return content;
}

bool isImageFormat(const QByteArray& name) {
    return QImageReader::supportedImageFormats().contains(name) ||
           QImageWriter::supportedImageFormats().contains(name);
}

} // namespace exchange
