#pragma once

#include "picture/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <initializer_list>
#include <string>
#include <string_view>

// Test pictures and images: written as rows of text ('#' a black pixel or set cell, '.' a white
// or clear one), and crafted files.
namespace testimages {

inline QImage image(std::initializer_list<std::string_view> rows) {
    const int height = int(rows.size());
    const int width = height ? int(rows.begin()->size()) : 0;
    QImage result(width, height, QImage::Format_RGB32);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < width; ++x)
            result.setPixel(x, y, row[std::size_t(x)] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        ++y;
    }
    return result;
}

inline picture::Picture picture(std::initializer_list<std::string_view> rows) {
    const int height = int(rows.size());
    const int width = height ? int(rows.begin()->size()) : 0;
    picture::Picture result(width, height);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < width; ++x)
            result.set(x, y, row[std::size_t(x)] == '#');
        ++y;
    }
    return result;
}

// The rows of a picture, one string each, for readable failure messages.
inline std::string rowsOf(const picture::Picture& picture) {
    std::string text;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            text += picture.at(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The image as PNG file bytes.
inline QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

inline quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(crc32(type + data));
}

// A valid PNG header and end that claims 30000 x 30000 RGBA pixels (3.6 GB decoded).
inline QByteArray hugePng() {
    const QByteArray header =
        bigEndian32(30000) + bigEndian32(30000) + QByteArray("\x08\x06\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray("\x78\x9c\x03\0\0\0\0\x01", 8)) + pngChunk("IEND", {});
}

} // namespace testimages
