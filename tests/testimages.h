#pragma once

#include "picture/picture.h"
#include "tests/support/drawn.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// The image as file bytes of the format ("png", "jpg", "bmp", ...).
inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline QByteArray png(const QImage& image) {
    return encoded(image, "png");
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

// A valid PNG header and end with almost no data: RGBA pixels of the depth, stored in passes
// when interlaced.
inline QByteArray pngClaim(quint32 width, quint32 height, char depth = 8, bool interlaced = false) {
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += depth;
    header += QByteArray("\x06\0\0", 3);
    header += char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray("\x78\x9c\x03\0\0\0\0\x01", 8)) + pngChunk("IEND", {});
}

// Claims 30000 x 30000 RGBA pixels (3.6 GB decoded).
inline QByteArray hugePng() {
    return pngClaim(30000, 30000);
}

inline QByteArray bigEndian16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The frame and scan headers of a JPEG of three components sampled as "sampling" (0x11 for
// 4:4:4), progressive or baseline, with one byte of scan data: what a decoder would allocate is
// told by these alone.
inline QByteArray jpegClaim(quint16 width, quint16 height, bool progressive, char sampling = 0x11) {
    QByteArray frame =
        QByteArray(1, 8) + bigEndian16(height) + bigEndian16(width) + QByteArray(1, 3);
    for (char id = 1; id <= 3; ++id)
        frame +=
            QByteArray(1, id) + QByteArray(1, id == 1 ? sampling : char(0x11)) + QByteArray(1, 0);
    const QByteArray scan = QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00", 10);
    return QByteArray("\xFF\xD8", 2) + QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2) +
           bigEndian16(quint16(frame.size() + 2)) + frame + QByteArray("\xFF\xDA", 2) +
           bigEndian16(quint16(scan.size() + 2)) + scan + QByteArray(1, 0) +
           QByteArray("\xFF\xD9", 2);
}

// A bitmap file of the header's claim (bits per pixel, compression) and the given pixel data.
inline QByteArray bmpClaim(qint32 width, qint32 height, quint16 depth, quint32 compression,
                           const QByteArray& palette, const QByteArray& pixels) {
    const quint32 offset = 14 + 40 + quint32(palette.size());
    QByteArray info = littleEndian32(40) + littleEndian32(quint32(width)) +
                      littleEndian32(quint32(height)) + littleEndian16(1) + littleEndian16(depth) +
                      littleEndian32(compression) + littleEndian32(quint32(pixels.size())) +
                      littleEndian32(2835) + littleEndian32(2835) +
                      littleEndian32(quint32(palette.size() / 4)) + littleEndian32(0);
    return "BM" + littleEndian32(offset + quint32(pixels.size())) + littleEndian32(0) +
           littleEndian32(offset) + info + palette + pixels;
}

// An icon whose one directory entry says width x height (0 meaning 256) over the image.
inline QByteArray icoOf(quint8 width, quint8 height, const QByteArray& image) {
    QByteArray entry = QByteArray(1, char(width)) + QByteArray(1, char(height)) +
                       QByteArray(2, '\0') + littleEndian16(1) + littleEndian16(32) +
                       littleEndian32(quint32(image.size())) + littleEndian32(6 + 16);
    return QByteArray("\0\0\1\0\1\0", 6) + entry + image;
}

// The JPEG with an EXIF segment right after its start that gives only its orientation (1 to 8,
// 6 being a phone held upright: the stored image is turned a quarter clockwise to be shown).
inline QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation) {
    const QByteArray tiff = QByteArray("MM\0*", 4) + bigEndian32(8) + bigEndian16(1) +
                            bigEndian16(0x0112) + bigEndian16(3) + bigEndian32(1) +
                            bigEndian16(orientation) + bigEndian16(0) + bigEndian32(0);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    return jpeg.left(2) + "\xFF\xE1" + bigEndian16(quint16(exif.size() + 2)) + exif + jpeg.mid(2);
}

// A TIFF of several pages, each a bilevel picture ('#' black) stored without compression in
// one strip, as tiffcp joins single-page files.
inline QByteArray tiffPages(const std::vector<std::vector<std::string_view>>& pages) {
    QByteArray tiff = QByteArray("II*\0", 4) + littleEndian32(0);
    qsizetype link = 4; // where the offset of the next page's directory goes
    for (const std::vector<std::string_view>& rows : pages) {
        const auto height = quint16(rows.size());
        const auto width = quint16(rows.empty() ? 0 : rows.front().size());
        const qsizetype rowBytes = (width + 7) / 8;
        const auto strip = quint32(tiff.size());
        for (const std::string_view row : rows) {
            QByteArray bytes(rowBytes, '\0');
            for (std::size_t x = 0; x < row.size(); ++x) {
                if (row[x] == '#')
                    bytes[qsizetype(x / 8)] = char(bytes[qsizetype(x / 8)] | (0x80 >> (x % 8)));
            }
            tiff += bytes;
        }
        if (tiff.size() % 2 != 0)
            tiff += '\0';
        const QByteArray directory = littleEndian32(quint32(tiff.size()));
        tiff.replace(link, 4, directory);
        const auto entry = [](quint16 tag, quint16 type, quint32 value) {
            return littleEndian16(tag) + littleEndian16(type) + littleEndian32(1) +
                   (type == 3 ? littleEndian16(quint16(value)) + littleEndian16(0)
                              : littleEndian32(value));
        };
        constexpr quint16 Short = 3;
        constexpr quint16 Long = 4;
        tiff += littleEndian16(9);
        tiff += entry(256, Short, width) + entry(257, Short, height) + entry(258, Short, 1) +
                entry(259, Short, 1) + entry(262, Short, 0) + entry(273, Long, strip) +
                entry(277, Short, 1) + entry(278, Short, height) +
                entry(279, Long, quint32(rowBytes * height));
        link = tiff.size();
        tiff += littleEndian32(0);
    }
    return tiff;
}

} // namespace testimages
