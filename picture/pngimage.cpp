/*
 * Turns the bytes of a PNG file into rows of 8-bit RGBA. The work has two steps with the inflating
 * left to the caller in between: readPngChunks() checks the chunks and fills a PngImage with the
 * header, palette, transparency and joined compressed data, and decodedRgba() takes that PngImage
 * back together with the inflated bytes. The second step walks the passes (one, or seven when
 * interlaced), undoes each row's filter against the row above it, and writes the pixels to their
 * final places. inflatedSize() and decodedRgba() must agree on the pass sizes, which is why both
 * use passLength() and rowBytes(). Faults in the file are thrown as PngError.
 */
#include "picture/pngimage.h"

#include "picture/luminance.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace picture {

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The format's own limit on a side; the caller's limits on the size come first.
constexpr std::uint32_t MaxSide = 0x7FFFFFFF;

// PNG stores its integers with the high byte first. Each byte is widened before the shift, since a
// byte of 0x80 or more shifted by 24 as an int would run into the sign bit.
std::uint32_t bigEndian(const std::uint8_t* at) {
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           std::uint32_t(at[3]);
}

// The CRC's table, and three more for four bytes at a time (each entry the first's shifted by a
// byte more).
const std::array<std::array<std::uint32_t, 256>, 4>& crcTables() {
    // Built once, on the first call; the language makes the initialisation of a local static run
    // only once even when threads race for it.
    static const std::array<std::array<std::uint32_t, 256>, 4> tables = [] {
        std::array<std::array<std::uint32_t, 256>, 4> result{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            result[0][n] = c;
        }
        // Entry n of table t is the CRC step of byte n followed by t zero bytes, so each table is
        // made from the one before it and the order of t matters.
        for (std::size_t t = 1; t < 4; ++t) {
            for (std::size_t n = 0; n < 256; ++n)
                result[t][n] = result[0][result[t - 1][n] & 0xFFU] ^ (result[t - 1][n] >> 8);
        }
        return result;
    }();
    return tables;
}

// CRC-32 as PNG uses it, starting from all ones and inverted at the end. Four bytes are folded in
// at a time, and the last 0 to 3 one by one; both loops give the same result as a plain bytewise
// CRC.
std::uint32_t crc(const std::uint8_t* bytes, std::size_t size) {
    const auto& table = crcTables();
    std::uint32_t c = 0xFFFFFFFFU;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        // The bytes are put together low byte first whatever the machine's own order, because this
        // CRC is the reflected kind. The first byte ends up in the low bits and takes table 3, as
        // three more bytes follow it in the group.
        c ^= std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 |
             std::uint32_t(bytes[i + 2]) << 16 | std::uint32_t(bytes[i + 3]) << 24;
        c = table[3][c & 0xFFU] ^ table[2][(c >> 8) & 0xFFU] ^ table[1][(c >> 16) & 0xFFU] ^
            table[0][c >> 24];
    }
    for (; i < size; ++i)
        c = table[0][(c ^ bytes[i]) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

// Samples per pixel. The default stands for colour type 6; readPngChunks() has already refused
// unknown types through depthAllowed(), so for its images no other value gets here.
int channels(int colourType) {
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    default:
        return 4;
    }
}

bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// The seven passes of Adam7: first column and row, then the steps between them.
struct Pass {
    int x;
    int y;
    int dx;
    int dy;
};
// The order is part of the format: the inflated data holds the passes one after another in just
// this sequence. The last pass has a dx of 1 and so fills whole rows.
constexpr std::array<Pass, 7> Adam7 = {{{0, 0, 8, 8},
                                        {4, 0, 8, 8},
                                        {0, 4, 4, 8},
                                        {2, 0, 4, 4},
                                        {0, 2, 2, 4},
                                        {1, 0, 2, 2},
                                        {0, 1, 1, 2}}};
// A picture that is not interlaced is treated as one pass that takes in every pixel, so both kinds
// share the same code.
constexpr Pass Whole = {0, 0, 1, 1};

// How many of the positions first, first + step, ... lie below size, rounding up. For size 10,
// first 4 and step 8 it is (10 - 4 + 7) / 8 = 1, the column 4 alone; for size 4 it is 0, and the
// pass has no columns.
int passLength(int size, int first, int step) {
    return size > first ? (size - first + step - 1) / step : 0;
}

// Bytes of one row without its filter byte. Pixels are packed across bytes but each row starts on
// a new one, hence the rounding up: 3 grey pixels of 4 bits are 12 bits, so 2 bytes.
std::size_t rowBytes(const PngImage& image, int width) {
    return (std::size_t(width) * std::size_t(channels(image.colourType)) *
                std::size_t(image.depth) +
            7) /
           8;
}

// The Paeth predictor: of left (a), above (b) and above left (c), the one nearest to a + b - c.
// The three distances are simplified so that the estimate itself is not needed. Ties go to a, then
// b, then c, and this order must stay, as the encoder made the same choice. With a = 10, b = 20, c
// = 12 the distances are 8, 2 and 6, so the result is 20.
std::uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// The filters that read the byte to the left, for a pixel of Step bytes known to the compiler
// (0: the step is pixelBytes), the first pixel already done.
template <std::size_t Step>
void unfilterLeft(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size,
                  std::size_t pixelBytes) {
    // For a non-zero Step this is a constant, so the loops below are compiled for that distance.
    // They must run upwards, since row[i - step] has to be unfiltered already.
    const std::size_t step = Step != 0 ? Step : pixelBytes;
    switch (filter) {
    case 1:
        for (std::size_t i = step; i < size; ++i)
            row[i] = std::uint8_t(row[i] + row[i - step]);
        return;
    case 3:
        for (std::size_t i = step; i < size; ++i)
            row[i] = std::uint8_t(row[i] + ((row[i - step] + above[i]) >> 1));
        return;
    default:
        for (std::size_t i = step; i < size; ++i)
            row[i] = std::uint8_t(row[i] + paeth(row[i - step], above[i], above[i - step]));
        return;
    }
}

// Undoes a row's filter in place, given the row above already unfiltered (zeros for the first).
void unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size,
              std::size_t pixelBytes) {
    // The first pixel has no left neighbour, which counts as zero. It is handled here so that
    // unfilterLeft() can start one pixel in without a test for each byte.
    const std::size_t first = std::min(pixelBytes, size);
    switch (filter) {
    case 0:
        return;
    case 1:
        // With a left neighbour of zero the first pixel's bytes are already right, so filter 1
        // needs nothing done before unfilterLeft().
        break;
    case 2:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = std::uint8_t(row[i] + above[i]);
        return;
    case 3:
        for (std::size_t i = 0; i < first; ++i)
            row[i] = std::uint8_t(row[i] + (above[i] >> 1));
        break;
    case 4:
        // The first pixel has no left neighbour: the predictor is the byte above.
        for (std::size_t i = 0; i < first; ++i)
            row[i] = std::uint8_t(row[i] + above[i]);
        break;
    default:
        throw PngError("a row of the image has an unknown filter (" + std::to_string(filter) + ")");
    }
    // Three bytes is 8-bit RGB; four is 8-bit RGBA or 16-bit grey with alpha. The other sizes take
    // the general version, with the same result.
    switch (pixelBytes) {
    case 3:
        unfilterLeft<3>(filter, row, above, size, pixelBytes);
        return;
    case 4:
        unfilterLeft<4>(filter, row, above, size, pixelBytes);
        return;
    default:
        unfilterLeft<0>(filter, row, above, size, pixelBytes);
        return;
    }
}

// A 16-bit sample to 8 bits, rounded to the nearest: value / 257.
std::uint32_t eightBits(std::uint32_t value) {
    // Divides by 257 without a division. The ends map exactly: 65535 gives (65663 - 256) >> 8 =
    // 255. The step from 0 to 1 lies at the half: 128 gives 255 >> 8 = 0 and 129 gives 256 >> 8 =
    // 1.
    return (value + 128 - ((value + 128) >> 8)) >> 8;
}

// One pixel from its samples, written as premultiplied RGBA, or straight.
class PixelWriter {
public:
    PixelWriter(const PngImage& image, bool straight) : m_image(image), m_straight(straight) {}

    // The index counts pixels within the row of the current pass, not columns of the picture; the
    // caller works out where out points. Four bytes are written there.
    void write(const std::uint8_t* row, int index, std::uint8_t* out) const {
        const int depth = m_image.depth;
        if (depth == 16) {
            writeWide(row + std::size_t(index) * std::size_t(channels(m_image.colourType)) * 2,
                      out);
            return;
        }
        const auto count = std::size_t(channels(m_image.colourType));
        std::array<std::uint32_t, 4> samples = {0, 0, 0, 255};
        for (std::size_t c = 0; c < count; ++c)
            samples[c] = sample(row, std::size_t(index) * count + c, depth);
        std::uint32_t red = 0;
        std::uint32_t green = 0;
        std::uint32_t blue = 0;
        std::uint32_t alpha = 255;
        switch (m_image.colourType) {
        case 0:
            // The key is compared with the raw sample, before scaling, because tRNS gives it in
            // the image's own depth: a 4-bit key of 3 matches the sample 3, which is only
            // afterwards scaled to 51.
            alpha = m_image.keyed && samples[0] == m_image.key[0] ? 0 : 255;
            red = green = blue = scaled(samples[0], depth);
            break;
        case 3: {
            const std::size_t entry = std::size_t(samples[0]) * 4;
            // The palette holds four bytes an entry, so index 20 in a palette of 16 colours asks
            // for bytes 80 to 83 of 64. Breaking out here leaves the black, opaque values set
            // above.
            if (entry + 4 > m_image.palette.size()) {
                // Past the palette: black, as the command line's reader shows it.
                break;
            }
            red = m_image.palette[entry];
            green = m_image.palette[entry + 1];
            blue = m_image.palette[entry + 2];
            alpha = m_image.palette[entry + 3];
            break;
        }
        case 2:
            red = samples[0];
            green = samples[1];
            blue = samples[2];
            alpha = m_image.keyed && red == m_image.key[0] && green == m_image.key[1] &&
                            blue == m_image.key[2]
                        ? 0
                        : 255;
            break;
        case 4:
            red = green = blue = samples[0];
            alpha = samples[1];
            break;
        default:
            red = samples[0];
            green = samples[1];
            blue = samples[2];
            alpha = samples[3];
            break;
        }
        // Qt reads grey of fewer than 8 bits as a palette whose keyed entry is clear black.
        if (m_straight && alpha == 0 && m_image.colourType == 0 && depth < 8)
            red = green = blue = 0;
        if (!m_straight) {
            red = premultiplied(red, alpha);
            green = premultiplied(green, alpha);
            blue = premultiplied(blue, alpha);
        }
        out[0] = std::uint8_t(red);
        out[1] = std::uint8_t(green);
        out[2] = std::uint8_t(blue);
        out[3] = std::uint8_t(alpha);
    }

private:
    static std::uint32_t sample(const std::uint8_t* row, std::size_t index, int depth) {
        if (depth == 8)
            return row[index];
        // Samples of less than a byte are packed from the high bits down. At depth 2, sample 5
        // starts at bit 10, that is in byte 1 with a shift of 6 - 2 = 4. As 1, 2 and 4 divide 8, a
        // sample never straddles two bytes.
        const std::size_t bit = index * std::size_t(depth);
        const unsigned shift = unsigned(8 - depth) - unsigned(bit % 8);
        return (std::uint32_t(row[bit / 8]) >> shift) & ((1U << unsigned(depth)) - 1U);
    }

    // The factors take the largest sample to 255: 1 x 255, 3 x 85 and 15 x 17. Only grey comes
    // through here; palette indices must not be scaled.
    static std::uint32_t scaled(std::uint32_t value, int depth) {
        switch (depth) {
        case 1:
            return value * 255;
        case 2:
            return value * 85;
        case 4:
            return value * 17;
        default:
            return value;
        }
    }

    // The 16-bit path. Key test and premultiplication both work on the full samples, and rounding
    // to 8 bits comes last; rounding sooner would let colours close to the key match it and would
    // add a second rounding error.
    void writeWide(const std::uint8_t* at, std::uint8_t* out) const {
        const auto wide = [at](std::size_t c) {
            return std::uint32_t(at[2 * c]) << 8 | std::uint32_t(at[2 * c + 1]);
        };
        std::uint32_t red = 0;
        std::uint32_t green = 0;
        std::uint32_t blue = 0;
        std::uint32_t alpha = 0xFFFF;
        switch (m_image.colourType) {
        case 0:
            red = green = blue = wide(0);
            if (m_image.keyed && red == m_image.key[0])
                alpha = 0;
            break;
        case 2:
            red = wide(0);
            green = wide(1);
            blue = wide(2);
            if (m_image.keyed && red == m_image.key[0] && green == m_image.key[1] &&
                blue == m_image.key[2])
                alpha = 0;
            break;
        case 4:
            red = green = blue = wide(0);
            alpha = wide(1);
            break;
        default:
            red = wide(0);
            green = wide(1);
            blue = wide(2);
            alpha = wide(3);
            break;
        }
        if (alpha != 0xFFFF && !m_straight) {
            const auto times = [alpha](std::uint32_t channel) {
                // Divides the product by 65535, rounded, within 32 bits: even 65535 x 65535 plus
                // both additions stays below 2^32. A channel of 0xFFFF at alpha 0x8000 gives
                // 0x80007FFF >> 16 = 0x8000.
                const std::uint32_t product = channel * alpha;
                return (product + (product >> 16) + 0x8000U) >> 16;
            };
            red = times(red);
            green = times(green);
            blue = times(blue);
        }
        out[0] = std::uint8_t(eightBits(red));
        out[1] = std::uint8_t(eightBits(green));
        out[2] = std::uint8_t(eightBits(blue));
        out[3] = std::uint8_t(eightBits(alpha));
    }

    // Held by reference, so the image must outlive the writer.
    const PngImage& m_image;
    bool m_straight;
};

// A whole row of 8-bit grey, RGB or RGBA samples without tRNS, the common kinds, written in one
// loop; false for every other kind.
bool writeEightBitRow(const PngImage& image, const std::uint8_t* row, int columns,
                      std::uint8_t* out, bool straight) {
    // A keyed image needs a comparison for every pixel and is left to PixelWriter. Returning false
    // means that nothing has been written to out.
    if (image.depth != 8 || image.keyed)
        return false;
    switch (image.colourType) {
    case 0:
        for (int x = 0; x < columns; ++x, out += 4) {
            out[0] = out[1] = out[2] = row[x];
            out[3] = 255;
        }
        return true;
    case 2:
        for (int x = 0; x < columns; ++x, row += 3, out += 4) {
            out[0] = row[0];
            out[1] = row[1];
            out[2] = row[2];
            out[3] = 255;
        }
        return true;
    case 6:
        for (int x = 0; x < columns; ++x, row += 4, out += 4) {
            // Straight output passes 255 in place of the pixel's alpha, counting on
            // premultiplied() to return a channel unchanged at 255. The real alpha is still stored
            // below.
            const std::uint32_t alpha = straight ? 255 : row[3];
            out[0] = std::uint8_t(premultiplied(row[0], alpha));
            out[1] = std::uint8_t(premultiplied(row[1], alpha));
            out[2] = std::uint8_t(premultiplied(row[2], alpha));
            out[3] = row[3];
        }
        return true;
    default:
        return false;
    }
}

} // namespace

std::size_t PngImage::inflatedSize() const {
    std::size_t total = 0;
    const auto add = [&](const Pass& pass) {
        const int columns = passLength(width, pass.x, pass.dx);
        const int rows = passLength(height, pass.y, pass.dy);
        // A pass without columns has no rows in the data, not even their filter bytes, so it must
        // add nothing. An interlaced 1 x 1 picture of 8-bit grey has only its first pass: one
        // filter byte and one sample, 2 bytes.
        if (columns > 0)
            total += std::size_t(rows) * (1 + rowBytes(*this, columns));
    };
    if (interlaced) {
        for (const Pass& pass : Adam7)
            add(pass);
    } else {
        add(Whole);
    }
    return total;
}

bool isPng(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && size >= Signature.size() &&
           std::equal(Signature.begin(), Signature.end(), bytes);
}

// Walks the chunks until IEND; anything after it is not looked at. Each turn either throws or
// moves on by at least 12 bytes, so the loop ends on any input.
PngImage readPngChunks(const std::uint8_t* bytes, std::size_t size) {
    if (!isPng(bytes, size))
        throw PngError("not a PNG file");
    PngImage image;
    bool header = false;
    bool ended = false;
    std::vector<std::uint8_t> transparency;
    bool transparencySeen = false;
    std::size_t at = Signature.size();
    while (!ended) {
        // The smallest chunk is 12 bytes: length, type and CRC of 4 each, with no data. The
        // subtraction cannot wrap, because the check on length below keeps at from passing size.
        if (size - at < 12)
            throw PngError("the file ends inside a chunk");
        const std::uint32_t length = bigEndian(bytes + at);
        const std::uint8_t* type = bytes + at + 4;
        // Compared by subtraction rather than by adding to at, so a huge length from the file
        // cannot overflow. It has to come before the CRC is read at data + length.
        if (length > size - at - 12)
            throw PngError("the file ends inside a chunk");
        const std::uint8_t* data = type + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // from type.
        if (crc(type, std::size_t(length) + 4) != bigEndian(data + length))
            throw PngError("a chunk's CRC is wrong (" + std::string(type, type + 4) + ")");
        const std::string name(type, type + 4);
        if (!header && name != "IHDR")
            throw PngError("the file does not start with its header");
        if (name == "IHDR") {
            if (header || length != 13)
                throw PngError("the header is not one of 13 bytes");
            const std::uint32_t width = bigEndian(data);
            const std::uint32_t height = bigEndian(data + 4);
            image.depth = data[8];
            image.colourType = data[9];
            // The upper limit also makes the conversion of both sides to int below keep their
            // values.
            if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
                throw PngError("the header gives a size of " + std::to_string(width) + " x " +
                               std::to_string(height));
            if (!depthAllowed(image.colourType, image.depth))
                throw PngError("the header gives colour type " + std::to_string(image.colourType) +
                               " at " + std::to_string(image.depth) + " bits");
            if (data[10] != 0 || data[11] != 0 || data[12] > 1)
                throw PngError("the header gives an unknown compression, filter or interlace");
            image.width = int(width);
            image.height = int(height);
            image.interlaced = data[12] == 1;
            header = true;
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length == 0 || length > 3 * 256)
                throw PngError("the palette is not of 1 to 256 colours");
            // A later PLTE replaces an earlier one. Entries start opaque; tRNS is applied after
            // the loop.
            image.palette.clear();
            for (std::uint32_t i = 0; i < length; i += 3)
                image.palette.insert(image.palette.end(), {data[i], data[i + 1], data[i + 2], 255});
        } else if (name == "tRNS") {
            // Only kept for now: what the bytes mean depends on the colour type, and for a palette
            // image they need the palette in place, so they are applied once all chunks are read.
            transparency.assign(data, data + length);
            transparencySeen = true;
        } else if (name == "IDAT") {
            // The compressed stream may be split at any byte, so the pieces are joined in file
            // order and mean nothing singly.
            image.data.insert(image.data.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20U) == 0) {
            throw PngError("the file has a chunk this reader does not know (" + name + ")");
        }
        at += std::size_t(length) + 12;
    }
    if (image.colourType == 3 && image.palette.empty())
        throw PngError("the image has no palette");
    if (image.data.empty())
        throw PngError("the file has no image data");
    if (transparencySeen) {
        if (image.colourType == 3) {
            // The list may be shorter than the palette, and the remaining entries then keep alpha
            // 255. Values beyond the palette are ignored.
            for (std::size_t i = 0; i < transparency.size() && 4 * i + 3 < image.palette.size();
                 ++i)
                image.palette[4 * i + 3] = transparency[i];
        } else if ((image.colourType == 0 && transparency.size() >= 2) ||
                   (image.colourType == 2 && transparency.size() >= 6)) {
            image.keyed = true;
            // Each key sample takes two bytes, high byte first, at every depth: a 4-bit grey key
            // of 3 is stored as 0, 3. Colour types with an alpha channel of their own do not get
            // here.
            for (std::size_t c = 0; c < (image.colourType == 0 ? 1U : 3U); ++c)
                image.key[c] = std::uint16_t(transparency[2 * c] << 8 | transparency[2 * c + 1]);
        }
    }
    return image;
}

namespace {

std::vector<std::uint8_t> decodedRgba(const PngImage& image, const std::uint8_t* inflated,
                                      std::size_t size, bool straight) {
    if (image.width <= 0 || image.height <= 0)
        throw PngError("the image is empty");
    // This check carries the whole loop below, which moves next forward without testing for the
    // end. It holds only while inflatedSize() counts the same passes and rows.
    if (inflated == nullptr || size < image.inflatedSize())
        throw PngError("the image data ends early");
    std::vector<std::uint8_t> rgba(std::size_t(image.width) * std::size_t(image.height) * 4);
    // The distance to the left neighbour that the filters use, in bytes. Pixels smaller than a
    // byte count as one: 1-bit grey gives 1 / 8 = 0, raised to 1.
    const std::size_t pixelBytes = std::max<std::size_t>(
        1, std::size_t(channels(image.colourType)) * std::size_t(image.depth) / 8);
    const PixelWriter writer(image, straight);
    std::vector<std::uint8_t> above;
    std::vector<std::uint8_t> row;
    const std::uint8_t* next = inflated;
    const auto pass = [&](const Pass& step) {
        const int columns = passLength(image.width, step.x, step.dx);
        const int rows = passLength(image.height, step.y, step.dy);
        if (columns == 0 || rows == 0)
            return;
        const std::size_t length = rowBytes(image, columns);
        // Each pass is filtered as a picture of its own, so its first row has zeros above it.
        // Keeping the last row of the previous pass would spoil the prediction.
        above.assign(length, 0);
        row.resize(length);
        for (int r = 0; r < rows; ++r) {
            const int filter = *next++;
            // Copied out because the filter is undone in place and the inflated data is read-only.
            std::memcpy(row.data(), next, length);
            next += length;
            unfilter(filter, row.data(), above.data(), length, pixelBytes);
            const auto y = std::size_t(step.y) + std::size_t(r) * std::size_t(step.dy);
            // With a dx of 1 the pass starts at column 0 and its pixels are adjacent in the
            // output, as the row writer needs. Other passes leave gaps and go pixel by pixel.
            if (step.dx == 1 &&
                writeEightBitRow(image, row.data(), columns,
                                 rgba.data() + y * std::size_t(image.width) * 4, straight)) {
                // The unfiltered row becomes the one above the next, and the old buffer is reused,
                // being overwritten in full by the copy. Both ways out of the loop body need this
                // swap.
                std::swap(row, above);
                continue;
            }
            for (int c = 0; c < columns; ++c) {
                // In the pass {2, 0, 4, 4}, row 1 and column 2 land at y = 0 + 1 x 4 = 4 and x = 2
                // + 2 x 4 = 10.
                const auto x = std::size_t(step.x) + std::size_t(c) * std::size_t(step.dx);
                writer.write(row.data(), c, rgba.data() + (y * std::size_t(image.width) + x) * 4);
            }
            std::swap(row, above);
        }
    };
    if (image.interlaced) {
        for (const Pass& step : Adam7)
            pass(step);
    } else {
        pass(Whole);
    }
    return rgba;
}

} // namespace

std::vector<std::uint8_t> pngPremultipliedRgba(const PngImage& image, const std::uint8_t* inflated,
                                               std::size_t size) {
    return decodedRgba(image, inflated, size, false);
}

// The same decoding without the multiplication by alpha, so a partly transparent pixel keeps its
// full colour.
std::vector<std::uint8_t> pngRgba(const PngImage& image, const std::uint8_t* inflated,
                                  std::size_t size) {
    return decodedRgba(image, inflated, size, true);
}

} // namespace picture
