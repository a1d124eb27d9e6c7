// The core's PNG reader and inflater (the page's) against the command line's (Qt's and zlib's),
// pixel for pixel and byte for byte: files written by Qt's writer and by hand for the kinds Qt
// does not write.
#include "picture/inflate.h"
#include "picture/pngimage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Lays out one PNG chunk: big-endian data length, four-letter type, data, CRC. The length counts
// the data alone, while the CRC covers type and data, so an empty IEND has length 0 but takes 12
// bytes.
QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    out += body;
    // CRC-32 bit by bit: the register starts as all ones, takes each byte at its low end and
    // shifts right, which is why the polynomial is in its reflected form. The final inversion is
    // done where the sum is stored.
    quint32 c = 0xFFFFFFFFU;
    for (const char byte : body) {
        c ^= std::uint8_t(byte);
        for (int k = 0; k < 8; ++k)
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    }
    QByteArray sum(4, '\0');
    qToBigEndian<quint32>(c ^ 0xFFFFFFFFU, sum.data());
    return out + sum;
}

// The 13 bytes of IHDR. Bytes 10 and 11, the compression and filter methods, stay 0, the one value
// PNG defines for each.
QByteArray header(int width, int height, int depth, int colourType, bool interlaced) {
    QByteArray data(13, '\0');
    qToBigEndian<quint32>(quint32(width), data.data());
    qToBigEndian<quint32>(quint32(height), data.data() + 4);
    data[8] = char(depth);
    data[9] = char(colourType);
    data[12] = char(interlaced ? 1 : 0);
    return chunk("IHDR", data);
}

// The samples of pixel (x, y): channels values of depth bits, varied over the whole range.
std::uint32_t sampleAt(int x, int y, int channel, int depth) {
    const std::uint32_t most = (1U << unsigned(depth)) - 1U;
    // The sum is made in int, which the small sizes used here do not overflow; the multiplication
    // is unsigned, so it wraps by definition and gives the same samples on every run.
    const std::uint32_t value =
        std::uint32_t(x * 7919 + y * 104729 + channel * 15485863) * 2654435761U;
    // The low bits of a product depend only on the low bits of its factors: without the shift,
    // 1-bit samples would be a plain checkerboard, as all three factors in the sum are odd.
    return (value >> 7) & most;
}

// A PNG written by hand, each row with filter 0 (or the passes of Adam7), extra chunks before
// the data.
QByteArray handMade(int width, int height, int depth, int colourType, int channels, bool interlaced,
                    const QByteArray& extra = {}) {
    struct Pass {
        int x, y, dx, dy;
    };
    // Each entry is a pass's first pixel and its steps across and down. A plain image is treated
    // as a single pass over every pixel, so one loop writes both kinds.
    const std::vector<Pass> passes =
        interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Pass>{{0, 0, 1, 1}};
    QByteArray raw;
    for (const Pass& pass : passes) {
        for (int y = pass.y; y < height; y += pass.dy) {
            // A pass without columns must write nothing, not even filter bytes, or the reader
            // would lose its place. In a 1 x 1 image only the first pass has a pixel: those
            // starting at x = 4, 2 and 1 stop here, and the others have no row to begin with.
            if (pass.x >= width)
                break;
            raw += '\0';
            std::uint32_t bits = 0;
            int count = 0;
            for (int x = pass.x; x < width; x += pass.dx) {
                for (int c = 0; c < channels; ++c) {
                    // Samples are packed from the high bit down, and bits already written are left
                    // above count, where the mask drops them. A 16-bit sample raises count to 16
                    // and goes out as its high byte, then its low byte, which is PNG's order.
                    bits = bits << unsigned(depth) | sampleAt(x, y, c, depth);
                    count += depth;
                    while (count >= 8) {
                        count -= 8;
                        raw += char((bits >> unsigned(count)) & 0xFFU);
                    }
                }
            }
            // Each row ends on a whole byte, with the rest padded by zeros: 29 one-bit pixels fill
            // 3 bytes and leave 5 bits, which are moved up by 3.
            if (count > 0)
                raw += char((bits << unsigned(8 - count)) & 0xFFU);
        }
    }
    // qCompress puts a four-byte length before the zlib stream, which PNG does not have. The
    // stream is then split over two IDAT chunks, so a reader has to join them before inflating.
    const QByteArray deflated = qCompress(raw).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           header(width, height, depth, colourType, interlaced) + extra +
           chunk("IDAT", deflated.left(deflated.size() / 2)) +
           chunk("IDAT", deflated.mid(deflated.size() / 2)) + chunk("IEND", {});
}

QByteArray qtWritten(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// Fills every format from the same 16-bit samples; setPixelColor reduces them to what the format
// can hold, so the 64-bit formats keep low bytes that the 8-bit ones lose.
QImage qtImage(QImage::Format format, int width, int height) {
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(
                x, y,
                QColor::fromRgba64(quint16(sampleAt(x, y, 0, 16)), quint16(sampleAt(x, y, 1, 16)),
                                   quint16(sampleAt(x, y, 2, 16)), quint16(sampleAt(x, y, 3, 16))));
    }
    return image;
}

QImage qtIndexed(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 200; ++i)
        colours.push_back(qRgba(i * 37 % 256, i * 91 % 256, i * 13 % 256, i * 71 % 256));
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y) {
        // The remainder keeps each index within the 200 colours of the table set above.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x * 7 + y * 13) % 200));
    }
    return image;
}

// Builds a tRNS chunk naming the one transparent colour: a single value for grey, three for RGB.
// Each takes two bytes whatever the image's depth, so key({2}) holds 00 02 even for 2-bit grey.
QByteArray key(std::initializer_list<int> values) {
    QByteArray data;
    for (const int value : values) {
        data += char(value >> 8);
        data += char(value & 0xFF);
    }
    return chunk("tRNS", data);
}

// Makes a palette with two alphas fewer than colours, so the last two entries must come out
// opaque: for 4 colours the alphas are 0 and 67, and entries 2 and 3 have none. The count must be
// at least 2, and must cover each index the depth allows, since sampleAt uses the whole range.
// PLTE goes first, as PNG requires.
QByteArray palette(int count) {
    QByteArray colours;
    QByteArray alphas;
    for (int i = 0; i < count; ++i) {
        colours += char(i * 53);
        colours += char(i * 101);
        colours += char(i * 29);
        alphas += char(i * 67);
    }
    return chunk("PLTE", colours) + chunk("tRNS", alphas.left(count - 2));
}

struct PngCase {
    std::string name;
    // A function and not the bytes, so a file is made when its test runs and not while the cases
    // are being listed.
    std::function<QByteArray()> file;
};

void PrintTo(const PngCase& entry, std::ostream* out) {
    *out << entry.name;
}

std::vector<std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Takes a file through the core's three steps: collect the chunks, inflate the joined data up to
// the size the header implies, then turn the rows into premultiplied RGBA. Errors are thrown
// through to the caller, which refusal relies on.
std::vector<std::uint8_t> coreRgba(const QByteArray& file) {
    const picture::PngImage image = picture::readPngChunks(
        reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
    const std::vector<std::uint8_t> inflated =
        picture::inflateZlib(image.data.data(), image.data.size(), image.inflatedSize());
    return picture::pngPremultipliedRgba(image, inflated.data(), inflated.size());
}

// Gives Qt's reading in the core's layout. Both sides are compared premultiplied, where the colour
// of a fully transparent pixel no longer matters. Taking the channels out with qRed and its
// siblings makes the order R, G, B, A on any byte order.
std::vector<std::uint8_t> qtRgba(const QByteArray& file) {
    const QImage image =
        QImage::fromData(file, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            rgba.insert(rgba.end(), {std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])),
                                     std::uint8_t(qBlue(line[x])), std::uint8_t(qAlpha(line[x]))});
    }
    return rgba;
}

class SameAsQt : public testing::TestWithParam<PngCase> {};

TEST_P(SameAsQt, PixelForPixel) {
    const QByteArray file = GetParam().file();
    const std::vector<std::uint8_t> expected = qtRgba(file);
    // A file Qt cannot read gives a null image and so no bytes; stopping here shows that the case
    // itself is at fault, not the core.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(coreRgba(file), expected);
}

// For handMade the channel count has to suit the colour type: 1 for types 0 and 3, 3 for type 2, 2
// for type 4 and 4 for type 6. The odd widths make rows of low depth end inside a byte and leave
// the Adam7 passes uneven.
INSTANTIATE_TEST_SUITE_P(
    PngImage, SameAsQt,
    testing::Values(
        PngCase{"QtRgba64", [] { return qtWritten(qtImage(QImage::Format_RGBA64, 61, 37)); }},
        PngCase{"QtRgbx64", [] { return qtWritten(qtImage(QImage::Format_RGBX64, 61, 37)); }},
        PngCase{"QtGrey16", [] { return qtWritten(qtImage(QImage::Format_Grayscale16, 61, 37)); }},
        PngCase{"QtArgb32", [] { return qtWritten(qtImage(QImage::Format_ARGB32, 61, 37)); }},
        PngCase{"QtRgb32", [] { return qtWritten(qtImage(QImage::Format_RGB32, 61, 37)); }},
        PngCase{"QtGrey8", [] { return qtWritten(qtImage(QImage::Format_Grayscale8, 61, 37)); }},
        PngCase{"QtIndexedAlpha", [] { return qtWritten(qtIndexed(61, 37)); }},
        PngCase{"QtMono",
                [] {
                    return qtWritten(
                        qtImage(QImage::Format_RGB32, 61, 37).convertToFormat(QImage::Format_Mono));
                }},
        PngCase{"GreyAlpha16", [] { return handMade(29, 17, 16, 4, 2, false); }},
        PngCase{"GreyAlpha8", [] { return handMade(29, 17, 8, 4, 2, false); }},
        PngCase{"Grey1", [] { return handMade(29, 17, 1, 0, 1, false); }},
        PngCase{"Grey2Key", [] { return handMade(29, 17, 2, 0, 1, false, key({2})); }},
        PngCase{"Grey4", [] { return handMade(29, 17, 4, 0, 1, false); }},
        PngCase{"Grey8Key", [] { return handMade(29, 17, 8, 0, 1, false, key({100})); }},
        PngCase{
            "Grey16Key",
            [] { return handMade(29, 17, 16, 0, 1, false, key({int(sampleAt(3, 2, 0, 16))})); }},
        PngCase{"Rgb8Key",
                [] {
                    // The key is the colour of pixel (5, 1), so at least one pixel is sure to turn
                    // transparent.
                    return handMade(29, 17, 8, 2, 3, false,
                                    key({int(sampleAt(5, 1, 0, 8)), int(sampleAt(5, 1, 1, 8)),
                                         int(sampleAt(5, 1, 2, 8))}));
                }},
        PngCase{"Palette4", [] { return handMade(29, 17, 4, 3, 1, false, palette(16)); }},
        PngCase{"Palette2", [] { return handMade(29, 17, 2, 3, 1, false, palette(4)); }},
        PngCase{"InterlacedRgba16", [] { return handMade(29, 17, 16, 6, 4, true); }},
        PngCase{"InterlacedRgba8", [] { return handMade(29, 17, 8, 6, 4, true); }},
        PngCase{"InterlacedGrey1", [] { return handMade(13, 11, 1, 0, 1, true); }},
        PngCase{"InterlacedPalette8OnePixel",
                [] { return handMade(1, 1, 8, 3, 1, true, palette(256)); }},
        PngCase{"InterlacedTiny", [] { return handMade(3, 2, 8, 2, 3, true); }}),
    [](const testing::TestParamInfo<PngCase>& info) { return info.param.name; });

// Text, a fixed pseudo-random sequence and runs, at every zlib level: stored blocks (0), fixed
// and dynamic Huffman codes, long and overlapping matches.
TEST(Inflate, GivesZlibsBytes) {
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += QByteArray::number(i * 7919 % 1000) + (i % 13 == 0 ? "\n" : " words, ");
    QByteArray noise;
    std::uint32_t seed = 25;
    // 70000 bytes are more than the 65535 a stored block can hold, so level 0 has to use several
    // blocks.
    for (int i = 0; i < 70000; ++i) {
        seed = seed * 1103515245U + 12345U;
        noise += char(seed >> 24);
    }
    // A long run is coded as matches that reach one byte back and copy bytes they have just
    // written, so a copy made in one block move would go wrong. The last run can refer back across
    // the five other letters.
    const QByteArray runs = QByteArray(100000, 'a') + QByteArray(5, 'b') + QByteArray(300, 'a');
    for (const QByteArray& data : {text, noise, runs, QByteArray("x")}) {
        for (const int level : {0, 1, 6, 9}) {
            const QByteArray stream = qCompress(data, level).mid(4);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
            EXPECT_EQ(
                picture::inflateZlib(bytes, std::size_t(stream.size()), std::size_t(data.size())),
                bytesOf(data))
                << data.size() << " bytes at level " << level;
            // Made no further than asked.
            if (data.size() > 10) {
                // A limit below the full size is no error: the first 10 bytes come back, although
                // the stream goes on.
                EXPECT_EQ(picture::inflateZlib(bytes, std::size_t(stream.size()), 10),
                          bytesOf(data.left(10)));
            }
        }
    }
}

TEST(Inflate, RefusesWhatIsNoStream) {
    const QByteArray good = qCompress(QByteArray(5000, 'q') + "tail", 9).mid(4);
    // The first two bytes of a zlib stream, read as a big-endian number, must divide by 31: 0x789A
    // leaves 29, while 0x78BB divides but has the dictionary bit 0x20 set. A stored block gives
    // its length and then the complement: 05 00 goes with FA FF, so that case fails only for want
    // of its five bytes, and FB FF is the wrong complement.
    const struct {
        QByteArray stream;
        std::string message;
    } cases[] = {
        {QByteArray("\x78\x9a", 2) + good.mid(2), "the image data is not a zlib stream"},
        {QByteArray("\x78\xbb", 2) + good.mid(2), "the image data needs a preset dictionary"},
        {good.left(good.size() / 2), "the image data ends early"},
        {QByteArray("\x78\x01\x07", 3), "the image data has a block of an unknown kind"},
        // A fixed block whose first code is a match 1 byte back, with nothing before it.
        {QByteArray("\x78\x01\x03\x02", 4), "the image data refers to bytes before its start"},
        {QByteArray("\x78\x01\x01\x05\x00\xfa\xff", 7), "the image data ends early"},
        {QByteArray("\x78\x01\x01\x05\x00\xfb\xff", 7),
         "the image data has a stored block of a wrong length"},
    };
    for (const auto& entry : cases) {
        try {
            // The limit is well above the 5004 bytes of the whole stream, so the halved one runs
            // out of input before it could reach the limit.
            picture::inflateZlib(reinterpret_cast<const std::uint8_t*>(entry.stream.constData()),
                                 std::size_t(entry.stream.size()), 100000);
            ADD_FAILURE() << "inflated: " << entry.message;
        } catch (const picture::InflateError& error) {
            EXPECT_EQ(error.what(), entry.message);
        }
    }
}

// Returns "read" when nothing is thrown, so a file accepted by mistake shows up as a mismatch with
// the expected message.
std::string refusal(const QByteArray& file) {
    try {
        coreRgba(file);
    } catch (const picture::PngError& error) {
        return error.what();
    }
    return "read";
}

TEST(PngImage, RefusesWhatTheCommandLineRefuses) {
    const QByteArray good = handMade(9, 5, 8, 2, 3, false);
    QByteArray badCrc = good;
    // Byte 29 is the first of IHDR's CRC: 8 bytes of signature, 4 of length, 4 of type and 13 of
    // data come before it.
    badCrc[29] = char(badCrc[29] ^ 1);
    // The last 20 bytes are the 12 of IEND and 8 of the second IDAT, its CRC and 4 bytes of data,
    // so the file stops inside that chunk.
    const QByteArray cut = good.left(good.size() - 20);
    const QByteArray noPalette = handMade(9, 5, 8, 3, 1, false);
    // The chunks and the zlib stream are sound here, but 5 rows of 1 + 9 x 3 bytes need 140 bytes
    // and the stream holds 20.
    QByteArray shortData = QByteArray("\x89PNG\r\n\x1a\n", 8) + header(9, 5, 8, 2, false) +
                           chunk("IDAT", qCompress(QByteArray(20, '\0')).mid(4)) +
                           chunk("IEND", {});
    const struct {
        QByteArray file;
        std::string message;
    } cases[] = {
        {badCrc, "a chunk's CRC is wrong (IHDR)"}, {cut, "the file ends inside a chunk"},
        {noPalette, "the image has no palette"},   {shortData, "the image data ends early"},
        {QByteArray("GIF89a"), "not a PNG file"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(refusal(entry.file), entry.message);
        // Qt must refuse the same file, which it shows by a null image; its reason is not
        // compared.
        EXPECT_TRUE(QImage::fromData(entry.file, "png").isNull()) << entry.message;
    }
}

} // namespace
