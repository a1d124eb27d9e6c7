#include "exchange/imageclaim.h"

#include "picture/gifstructure.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace exchange {

namespace {

[[noreturn]] void endsEarly() {
    throw ImageError(std::string(picture::CutShort));
}

// Bounds-checked reads from the data: any read past its end means the file is cut short.
class Bytes {
public:
    explicit Bytes(QByteArrayView data) : m_data(data) {}

    qsizetype size() const { return m_data.size(); }
    // Subtracts the count from the size because offset + count could overflow for a saturated
    // count. A count above the size makes the right side negative, which no accepted offset
    // satisfies; a count of zero at the very end passes.
    bool has(qint64 offset, qint64 count) const {
        return offset >= 0 && count >= 0 && offset <= m_data.size() - count;
    }
    void need(qint64 offset, qint64 count) const {
        if (!has(offset, count))
            endsEarly();
    }
    // Goes through uint8_t so that a byte of 0x80 or more is not sign-extended, and returns 32
    // unsigned bits so that the shifts in the wider reads below stay well defined.
    std::uint32_t u8(qint64 offset) const {
        need(offset, 1);
        return std::uint8_t(m_data[offset]);
    }
    std::uint32_t be16(qint64 offset) const { return u8(offset) << 8 | u8(offset + 1); }
    std::uint32_t le16(qint64 offset) const { return u8(offset) | u8(offset + 1) << 8; }
    std::uint32_t be32(qint64 offset) const { return be16(offset) << 16 | be16(offset + 2); }
    std::uint32_t le32(qint64 offset) const { return le16(offset) | le16(offset + 2) << 16; }
    QByteArrayView view(qint64 offset, qint64 count) const {
        need(offset, count);
        return m_data.sliced(offset, count);
    }

private:
    // Only a view: the caller's data must outlive this object.
    QByteArrayView m_data;
};

// A product of lengths that saturates instead of overflowing: a count that large is never in the
// data.
qint64 times(qint64 a, qint64 b) {
    // 2^62 leaves headroom in qint64, so a caller may still add a header or table offset to a
    // saturated product without overflow.
    constexpr qint64 Most = qint64(1) << 62;
    if (a <= 0 || b <= 0)
        return 0;
    // Dividing first tests for overflow without causing it. Zero or negative lengths have already
    // returned, so b is at least 1 here.
    return a > Most / b ? Most : a * b;
}

// Clamps from above only; callers must have dealt with negative lengths before.
QSize sizeOf(std::int64_t width, std::int64_t height) {
    // Sizes beyond int are impossible for Qt anyway; clamp so that the caller's check refuses
    // them by size instead of overflowing.
    const auto clamp = [](std::int64_t length) {
        return int(std::min<std::int64_t>(length, std::numeric_limits<int>::max()));
    };
    return {clamp(width), clamp(height)};
}

// Steps from chunk to chunk by their declared lengths until IEND. Checksums are stepped over, not
// verified, and data without an IEND runs into a failing read.
void inspectPng(const Bytes& data, ImageClaim& claim) {
    constexpr qint64 Signature = 8;
    qint64 at = Signature;
    bool header = false;
    bool imageData = false;
    for (;;) {
        const qint64 length = data.be32(at);
        const QByteArrayView type = data.view(at + 4, 4);
        // Covers the chunk's data and its four-byte checksum. The length is held in 64 bits, so
        // adding to a value near 2^32 cannot wrap.
        data.need(at + 8, length + 4);
        // The fields read here reach up to byte 12 of the chunk's data, the interlace method,
        // hence at least 13 bytes.
        if (type == "IHDR" && length >= 13) {
            claim.size = sizeOf(data.be32(at + 8), data.be32(at + 12));
            claim.interlaced = data.u8(at + 8 + 12) != 0;
            header = true;
        } else if (type == "IDAT") {
            imageData = true;
        } else if (type == "IEND") {
            break;
        }
        // Length and type take 8 bytes and the checksum 4. A first chunk of 13 bytes at offset 8
        // thus puts the next one at 8 + 8 + 13 + 4 = 33.
        at += 8 + length + 4;
    }
    if (!header || !imageData)
        throw ImageError("the PNG has no header or no image data");
}

// The three markers left out lie in the same range but start no frame: 0xC4 defines Huffman
// tables, 0xC8 is reserved and 0xCC sets arithmetic coding conditions.
bool isStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(std::uint32_t marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// The coefficient buffer libjpeg keeps for a buffered (progressive or multi-scan) image: 64
// coefficients of two bytes for every block of every component, in whole MCUs.
qint64 coefficientBytes(const Bytes& data, qint64 frame, std::uint32_t width,
                        std::uint32_t height) {
    // The frame offset points at the segment's length field: the component count is at +7 and
    // three-byte component entries follow from +8. The sampling byte in each holds the horizontal
    // factor in its high half and the vertical one in its low half.
    const std::uint32_t components = data.u8(frame + 7);
    std::uint32_t maxH = 1;
    std::uint32_t maxV = 1;
    for (std::uint32_t i = 0; i < components; ++i) {
        const std::uint32_t sampling = data.u8(frame + 8 + 3 * qint64(i) + 1);
        maxH = std::max(maxH, sampling >> 4);
        maxV = std::max(maxV, sampling & 15);
    }
    // Scales a length to the component's share, rounds up to blocks of 8 samples, then up to a
    // multiple of the component's factor. For length 17, factor 2 of 2 gives 17 samples, 3 blocks,
    // rounded to 4; factor 1 of 2 gives 9 samples and 2 blocks. A factor of 0 counts as 1, which
    // avoids dividing by zero.
    const auto blocks = [](std::uint64_t length, std::uint32_t factor, std::uint32_t most) {
        const std::uint64_t samples = (length * std::max(factor, 1u) + most - 1) / most;
        const std::uint64_t count = (samples + 7) / 8;
        return (count + std::max(factor, 1u) - 1) / std::max(factor, 1u) * std::max(factor, 1u);
    };
    std::uint64_t bytes = 0;
    for (std::uint32_t i = 0; i < components; ++i) {
        const std::uint32_t sampling = data.u8(frame + 8 + 3 * qint64(i) + 1);
        bytes += blocks(width, sampling >> 4, maxH) * blocks(height, sampling & 15, maxV) * 128;
    }
    return qint64(std::min<std::uint64_t>(bytes, std::uint64_t(1) << 62));
}

// Walks the marker segments from just after the two-byte start marker to the end marker 0xD9,
// remembering the first frame header and counting scans. The coefficient buffer is worked out
// last, because only then is it known whether there was more than one scan.
void inspectJpeg(const Bytes& data, ImageClaim& claim) {
    qint64 at = 2;
    qint64 frame = -1;
    bool progressive = false;
    int scans = 0;
    for (;;) {
        if (data.u8(at) != 0xFF)
            throw ImageError("the JPEG data is corrupt: no marker where one must be");
        // A marker may be preceded by extra 0xFF fill bytes; this stops at the last of them.
        while (data.u8(at + 1) == 0xFF)
            ++at;
        const std::uint32_t marker = data.u8(at + 1);
        at += 2;
        if (marker == 0xD9)
            break;
        // Restart markers and 0x01 stand alone, with no length field to read.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        const qint64 length = data.be16(at);
        // The length counts its own two bytes, so a smaller one is invalid.
        if (length < 2)
            throw ImageError("the JPEG data is corrupt: a segment of length " +
                             std::to_string(length));
        data.need(at, length);
        if (isStartOfFrame(marker) && frame < 0 && length >= 8) {
            frame = at;
            progressive = isProgressive(marker);
            claim.size = sizeOf(data.be16(at + 5), data.be16(at + 3));
            // Makes sure the component entries are present before coefficientBytes reads them from
            // this frame.
            data.need(at, 8 + 3 * qint64(data.u8(at + 7)));
        }
        at += length;
        if (marker == 0xDA) {
            if (++scans > MaxJpegScans)
                throw ImageError("the JPEG has more than " + std::to_string(MaxJpegScans) +
                                 " scans, more than Tessarin decodes");
            // The entropy-coded data runs to the next marker that is neither a stuffed zero
            // nor a restart marker.
            for (;;) {
                if (!data.has(at, 2))
                    endsEarly();
                if (data.u8(at) == 0xFF) {
                    const std::uint32_t next = data.u8(at + 1);
                    if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                        break;
                }
                // Moves a single byte, so a run of 0xFF is followed to its last one. On leaving
                // the loop the offset is on the 0xFF of the next marker, where the outer loop
                // expects it.
                ++at;
            }
        }
    }
    if (frame < 0 || scans == 0)
        throw ImageError("the JPEG has no frame or no scan");
    if (progressive || scans > 1)
        claim.decoderBytes =
            coefficientBytes(data, frame, data.be16(frame + 5), data.be16(frame + 3));
}

// A run-length coded bitmap must reach its end-of-bitmap code inside the data.
void walkRle(const Bytes& data, qint64 at, bool fourBit) {
    for (;;) {
        const std::uint32_t count = data.u8(at);
        const std::uint32_t code = data.u8(at + 1);
        at += 2;
        // A non-zero count is a run whose second byte is its colour, so the pair is already
        // consumed. After a zero count, 0 ends a line and needs no further step either.
        if (count != 0)
            continue;
        if (code == 1)
            return;
        if (code == 2) {
            // A move of the position carries two more bytes, its horizontal and vertical distance.
            at += 2;
        } else if (code > 2) {
            // Literal pixels, padded to an even number of bytes. Code 5 takes 3 bytes at four bits
            // a pixel, padded to 4, and 5 bytes at eight bits, padded to 6.
            const qint64 bytes = fourBit ? (code + 1) / 2 : code;
            at += (bytes + 1) / 2 * 2;
        }
    }
}

// A device-independent bitmap's header at the offset, and its pixels at pixels (-1: right after
// the header and its colour table). An icon's bitmap is twice as high: the image, then its mask.
void inspectDib(const Bytes& data, qint64 header, qint64 pixels, bool icon, ImageClaim& claim) {
    const std::uint32_t headerSize = data.le32(header);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;
    std::uint32_t colourBytes = 4;
    // The old 12-byte header has 16-bit dimensions and colour table entries of three bytes instead
    // of four.
    if (headerSize == 12) {
        width = data.le16(header + 4);
        height = data.le16(header + 6);
        depth = data.le16(header + 10);
        colourBytes = 3;
    } else if (headerSize >= 40) {
        width = std::int32_t(data.le32(header + 4));
        height = std::int32_t(data.le32(header + 8));
        depth = data.le16(header + 14);
        compression = data.le32(header + 16);
        colours = data.le32(header + 32);
    } else {
        throw ImageError("the bitmap's header is of an unknown kind");
    }
    if (width < 0)
        throw ImageError("the bitmap's width is negative");
    // A negative height marks rows stored from the top down. The value is 64 bits wide, so even
    // the lowest 32-bit height can be negated.
    height = height < 0 ? -height : height;
    if (icon)
        height /= 2;
    claim.size = sizeOf(width, height);
    if (depth > 64)
        throw ImageError("the bitmap's depth is " + std::to_string(depth) + " bits");
    if (pixels < 0) {
        qint64 table = 0;
        // A colour count of zero means the full table for the depth, such as 256 entries at 8
        // bits. With a 40-byte header, compression 3 puts three four-byte channel masks after the
        // header.
        if (depth <= 8)
            table = qint64(colours ? colours : 1u << depth) * colourBytes;
        else if (compression == 3 && headerSize == 40)
            table = 12;
        pixels = header + headerSize + table;
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const qint64 stride = (width * depth + 31) / 32 * 4;
    if (compression == 1 || compression == 2) {
        walkRle(data, pixels, compression == 2);
    } else if (compression == 0 || compression == 3 || compression == 6) {
        data.need(pixels, times(stride, height));
        // The mask has one bit a pixel, with rows padded the same way, and follows the image. It
        // is not demanded at 32 bits.
        if (icon && depth != 32)
            data.need(pixels + times(stride, height), times((width + 31) / 32 * 4, height));
    }
}

// The 14-byte file header comes first and holds the pixel offset at byte 10. That offset is
// unsigned, so it never takes the -1 meaning of inspectDib.
void inspectBmp(const Bytes& data, ImageClaim& claim) {
    inspectDib(data, 14, data.le32(10), false, claim);
}

void inspectIcon(const Bytes& data, ImageClaim& claim) {
    if (data.le16(4) == 0)
        throw ImageError("the icon holds no image");
    // Qt reads the first entry; its size in the directory is only a label for the image it
    // points to, which is what is checked.
    const qint64 size = data.le32(6 + 8);
    const qint64 offset = data.le32(6 + 12);
    // Limits later reads to the entry's own bytes: an image that runs past its declared size
    // counts as cut short even if the file goes on.
    const Bytes image(data.view(offset, size));
    // The length test comes first because view would throw on an entry shorter than the signature.
    if (image.has(0, 8) && image.view(0, 8) == QByteArrayView("\x89PNG\r\n\x1a\n", 8))
        return inspectPng(image, claim);
    inspectDib(image, 0, -1, true, claim);
}

// The walk is the core's, which the page calls too.
void inspectGif(QByteArrayView data, ImageClaim& claim) {
    picture::GifStructure gif;
    try {
        picture::readGifStructure(reinterpret_cast<const std::uint8_t*>(data.data()),
                                  std::size_t(data.size()), gif);
    } catch (const std::runtime_error& error) {
        claim.fault = error.what();
    }
    if (gif.width >= 0)
        claim.size = sizeOf(gif.width, gif.height);
    claim.frames = gif.frames();
    claim.delays = gif.delays;
}

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The numbers of a netpbm header: blanks and comments between them, one blank after the last.
void inspectNetpbm(const Bytes& data, ImageClaim& claim) {
    const std::uint32_t kind = data.u8(1);
    if (kind < '4' || kind > '6')
        return; // the plain forms are read number by number, and Qt refuses them cut short
    qint64 at = 2;
    // A bitmap has only width and height; the other two kinds add a maximum sample value.
    const int count = kind == '4' ? 2 : 3;
    std::array<std::int64_t, 3> values = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        for (;;) {
            const char ch = char(data.u8(at));
            if (ch == '#') {
                while (data.u8(at) != '\n' && data.u8(at) != '\r')
                    ++at;
            } else if (isBlank(ch)) {
                ++at;
            } else {
                break;
            }
        }
        if (data.u8(at) < '0' || data.u8(at) > '9')
            throw ImageError("the netpbm header is corrupt");
        while (data.u8(at) >= '0' && data.u8(at) <= '9') {
            // The cap keeps the value from overflowing however many digits follow, and is still
            // large enough to be refused by size.
            values[std::size_t(i)] =
                std::min<std::int64_t>(values[std::size_t(i)] * 10 + (data.u8(at) - '0'), 1 << 30);
            ++at;
        }
    }
    // Steps over exactly one blank: a further byte that looks blank is already pixel data.
    ++at;
    const std::int64_t width = values[0];
    const std::int64_t height = values[1];
    // Samples with a maximum above 255 take two bytes. A 10 by 2 kind 6 image with maximum 255
    // needs 30 bytes a row, 60 in all.
    const std::int64_t sampleBytes = values[2] > 255 ? 2 : 1;
    const std::int64_t rowBytes = kind == '4'   ? (width + 7) / 8
                                  : kind == '5' ? width * sampleBytes
                                                : width * sampleBytes * 3;
    claim.size = sizeOf(width, height);
    data.need(at, times(rowBytes, height));
}

// An XBM's values: at least one byte for every eight pixels of every row, then the closing
// brace.
void inspectXbm(QByteArrayView text, ImageClaim& claim) {
    // Reads the decimal number after the first occurrence of the suffix: -1 if the suffix is
    // absent, 0 if no digit follows it.
    const auto defined = [&text](QByteArrayView suffix) -> std::int64_t {
        const qsizetype name = text.indexOf(suffix);
        if (name < 0)
            return -1;
        std::int64_t value = 0;
        qsizetype at = name + suffix.size();
        while (at < text.size() && isBlank(text[at]))
            ++at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), 1 << 30);
        return value;
    };
    const std::int64_t width = defined("_width");
    const std::int64_t height = defined("_height");
    const qsizetype open = text.indexOf('{');
    if (width < 0 || height < 0 || open < 0)
        endsEarly();
    claim.size = sizeOf(width, height);
    // A width of 10 takes 2 bytes a row, so 3 rows need 6 values.
    const std::int64_t needed = times((width + 7) / 8, height);
    std::int64_t values = 0;
    for (qsizetype at = open + 1; at < text.size(); ++at) {
        if (text[at] == '}') {
            if (values < needed)
                throw ImageError("the XBM holds " + std::to_string(values) + " of its " +
                                 std::to_string(needed) + " bytes");
            return;
        }
        // Counts the x of each hexadecimal prefix instead of parsing the numbers.
        if (text[at] == 'x' || text[at] == 'X')
            ++values;
    }
    endsEarly();
}

void inspectTga(const Bytes& data, ImageClaim& claim) {
    const std::uint32_t type = data.u8(2);
    claim.size = sizeOf(data.le16(12), data.le16(14));
    // These types store pixels uncompressed, so their length follows from the header. For other
    // types just the size is reported.
    if (type == 1 || type == 2 || type == 3) {
        const qint64 colourMap = qint64(data.le16(5)) * ((data.u8(7) + 7) / 8);
        const qint64 pixelBytes = (data.u8(16) + 7) / 8;
        // The pixels follow the 18-byte header, an identification field whose length is in byte 0,
        // and the colour map. Bit depths round up to whole bytes, 15 bits to 2.
        data.need(18 + data.u8(0) + colourMap,
                  times(times(claim.size.width(), claim.size.height()), pixelBytes));
    }
}

void inspectWbmp(const Bytes& data, ImageClaim& claim) {
    qint64 at = 2;
    // Reads seven bits a byte, high part first, for as long as the top bit is set: 0x81 0x00 gives
    // 128. It advances the shared offset, so width must be read before height and the pixels start
    // where height ends.
    const auto number = [&data, &at] {
        std::int64_t value = 0;
        for (;;) {
            const std::uint32_t byte = data.u8(at++);
            value = std::min<std::int64_t>(value << 7 | (byte & 0x7F), 1 << 30);
            if (!(byte & 0x80))
                return value;
        }
    };
    const std::int64_t width = number();
    const std::int64_t height = number();
    claim.size = sizeOf(width, height);
    data.need(at, times((width + 7) / 8, height));
}

// The signatures written in text characters: data that starts with one may be an image although it
// holds no control character.
constexpr std::array<std::string_view, 6> TextSignatures = {"BM",     "GIF8", "\xFF\xD8",
                                                            "/* XPM", "RIFF", "icns"};

bool startsLikeImage(QByteArrayView data) {
    // A Netpbm image starts with 'P' and its type, '1' to '6'.
    if (data.size() > 1 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
        return true;
    return std::any_of(
        TextSignatures.begin(), TextSignatures.end(), [data](std::string_view signature) {
            return data.startsWith(QByteArrayView(signature.data(), qsizetype(signature.size())));
        });
}

// Qt's SVG reader reads the first characters, blanks and a byte-order mark left out, for the
// start of a tag. Every byte beyond ASCII is passed over too, as if it were part of a blank.
bool startsWithTag(QByteArrayView data) {
    for (const char ch : data) {
        const auto byte = std::uint8_t(ch);
        if (byte != ' ' && (byte < '\t' || byte > '\r') && byte < 0x80)
            return byte == '<';
    }
    return false;
}

// Qt's XBM reader reads lines (ended by LF) until one starts with '#', and reads that one and the
// next as "#define NAME_width W" and "#define NAME_height H".
bool firstDirectiveDefines(QByteArrayView data) {
    for (qsizetype at = 0; at < data.size();) {
        if (data[at] == '#')
            return data.sliced(at).startsWith("#define");
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            return false;
        at = end + 1;
    }
    return false;
}

} // namespace

bool isBinary(QByteArrayView data) {
    return std::any_of(data.begin(), data.end(), [](char ch) {
        const auto byte = std::uint8_t(ch);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
               byte != '\r';
    });
}

bool mayBeImage(QByteArrayView data) {
    return isBinary(data) || startsLikeImage(data) || startsWithTag(data) ||
           firstDirectiveDefines(data);
}

ImageClaim inspectImage(QByteArrayView data, const QByteArray& format) {
    const Bytes bytes(data);
    ImageClaim claim;
    try {
        if (format == "png")
            inspectPng(bytes, claim);
        else if (format == "jpeg" || format == "jpg")
            inspectJpeg(bytes, claim);
        else if (format == "bmp")
            inspectBmp(bytes, claim);
        else if (format == "ico" || format == "cur")
            inspectIcon(bytes, claim);
        else if (format == "gif")
            inspectGif(data, claim);
        else if (format == "pbm" || format == "pgm" || format == "ppm")
            inspectNetpbm(bytes, claim);
        else if (format == "xbm")
            inspectXbm(data, claim);
        else if (format == "tga")
            inspectTga(bytes, claim);
        else if (format == "wbmp")
            inspectWbmp(bytes, claim);
    } catch (const ImageError& error) {
        claim.fault = error.what();
    }
    return claim;
}

} // namespace exchange
