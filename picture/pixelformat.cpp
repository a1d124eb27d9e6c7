/*
 * Packs pictures of the supported pixel formats into bytes, unpacks such bytes again, and turns
 * pixel values into display colours. One constant table, indexed by format, answers the simple
 * questions about a format; the switches handle what a table row cannot express. pixelBytes() and
 * pixelPictureOfBytes() mirror each other: mono leaves early for the layout functions, whole words
 * and byte triples are copied one by one, and the rest goes through a shared pair of bit packers.
 * Both directions take row sizes, bit positions and plane order from the same helpers, so a change
 * to one of these helpers changes writing and reading together.
 */
#include "picture/pixelformat.h"

#include "picture/namelist.h"

#include <algorithm>
#include <stdexcept>

namespace picture {

namespace {

// One row of the format table, read through infoOf().
struct FormatInfo {
    std::string_view name;
    PixelKind kind;
    // For rgb565a8 this counts the colour plane alone, and for planes a single plane, so
    // rowBytes() has cases of its own for those two.
    int bits;
    // 1 where byte order has no effect: rgb888 has 24 bits but is stored as three separate bytes
    // in a fixed order.
    int wordBytes;
    int paletteCapacity;
    std::string_view summary;
    std::string_view packing;
};

// The rows must stand in the order of the PixelFormat enumerators, since infoOf() uses the
// enumerator's value as the index. A new format needs its row at the same position here, in the
// enum and in PixelFormats, whose size fixes the length of this table.
constexpr std::array<FormatInfo, PixelFormats.size()> Formats = {{
    {"mono", PixelKind::Mono, 1, 1, 0, "1 bit, black set", "the five layouts"},
    {"gray2", PixelKind::Grey, 2, 1, 0, "2 bits of luminance", "rows, padded to whole bytes"},
    {"gray4", PixelKind::Grey, 4, 1, 0, "4 bits of luminance", "rows, padded to whole bytes"},
    {"gray8", PixelKind::Grey, 8, 1, 0, "8 bits of luminance", "one byte"},
    {"rgb332", PixelKind::Colour, 8, 1, 0, "R 3, G 3, B 2 bits", "one byte"},
    {"rgb565", PixelKind::Colour, 16, 2, 0, "R 5, G 6, B 5 bits (R in bits 15-11)",
     "one 16-bit word"},
    {"rgb888", PixelKind::Colour, 24, 1, 0, "8 bits each of R, G, B", "three bytes R, G, B"},
    {"argb8888", PixelKind::Colour, 32, 4, 0, "alpha and 8 bits each of R, G, B",
     "one 32-bit word, A in bits 31-24"},
    {"xrgb8888", PixelKind::Colour, 32, 4, 0, "an unused byte and 8 bits each of R, G, B",
     "one 32-bit word, X (0xFF) in bits 31-24"},
    {"alpha8", PixelKind::Alpha, 8, 1, 0, "8 bits of coverage (alpha)", "one byte"},
    {"rgb565a8", PixelKind::Colour, 16, 2, 0, "rgb565 and 8 bits of alpha",
     "the rgb565 plane, then the alpha8 plane"},
    {"index1", PixelKind::Index, 1, 1, 2, "an index into at most 2 colours",
     "rows, padded to whole bytes"},
    {"index2", PixelKind::Index, 2, 1, 4, "an index into at most 4 colours",
     "rows, padded to whole bytes"},
    {"index4", PixelKind::Index, 4, 1, 16, "an index into at most 16 colours",
     "rows, padded to whole bytes"},
    {"index8", PixelKind::Index, 8, 1, 256, "an index into at most 256 colours", "one byte"},
    {"planes", PixelKind::Planes, 1, 1, 256,
     "one 1-bit plane per ink of a palette, set where that ink is",
     "each plane in rows, plane after plane"},
}};

// A value outside the enum falls back to the first row, mono, instead of reading past the table. A
// negative value becomes a huge std::size_t and is caught by the same test.
const FormatInfo& infoOf(PixelFormat format) {
    const auto index = std::size_t(format);
    return Formats[index < Formats.size() ? index : 0];
}

// A value and its text form, the entry type of the small option tables below, which nameIn(),
// valueIn() and namesIn() search.
template <typename Value> struct Named {
    Value value;
    std::string_view name;
};

constexpr std::array<Named<PixelOrder>, 2> PixelOrderNames = {
    {{PixelOrder::Msb, "msb"}, {PixelOrder::Lsb, "lsb"}}};
constexpr std::array<Named<ByteOrder>, 2> ByteOrderNames = {
    {{ByteOrder::Little, "little"}, {ByteOrder::Big, "big"}}};
constexpr std::array<Named<SetBit>, 2> SetBitNames = {
    {{SetBit::Ink, "ink"}, {SetBit::Paper, "paper"}}};

// Linear search by value; a value missing from the table gets the first entry's name, so the table
// must not be empty.
template <typename Table, typename Value> std::string_view nameIn(const Table& table, Value value) {
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.name;
    }
    return table[0].name;
}

// The reverse of nameIn(), by exact, case-sensitive match. The decltype yields the member's
// declared type, so the result is an optional of the plain enum even though the table is const.
template <typename Table>
auto valueIn(const Table& table, std::string_view name) -> std::optional<decltype(table[0].value)> {
    for (const auto& entry : table) {
        if (entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

template <typename Table> std::string namesIn(const Table& table) {
    return nameList(table, [](const auto& entry) { return entry.name; });
}

// The highest value of a pixel of that many bits, which also serves as its bit mask: 2 bits give
// 3, 8 bits give 255. The shift is done in int, so bits must stay below 31; the callers here pass
// at most 8.
int maxLevel(int bits) {
    return (1 << bits) - 1;
}

// Scales a level to 0 to 255, adding half the divisor to round to nearest. With 2 bits, levels 0
// to 3 become 0, 85, 170 and 255; with 5 bits, 16 becomes (4080 + 15) / 31 = 132. Eight-bit levels
// come out unchanged.
std::uint32_t spread(std::uint32_t level, int bits) {
    const auto top = std::uint32_t(maxLevel(bits));
    return (level * 255 + top / 2) / top;
}

// An opaque colour; each part must already be within 0 to 255, or it would run into its neighbour.
std::uint32_t argb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::uint32_t rgb565Argb(std::uint32_t value) {
    return argb(spread(value >> 11 & 31, 5), spread(value >> 5 & 63, 6), spread(value & 31, 5));
}

// Rows with the lowest bit first are what the layout code knows as Xbm. The other layouts are
// returned as they are, so the pixel order has no effect on them.
Layout monoLayout(const Packing& packing) {
    if (packing.layout == Layout::Rows && packing.order == PixelOrder::Lsb)
        return Layout::Xbm;
    return packing.layout;
}

// Sub-byte pixels: where pixel x of a row of `bits`-bit pixels sits in its byte.
int shiftOf(int x, int bits, PixelOrder order) {
    // The pixel's first bit within its byte, counted from the leftmost pixel. For x = 5 and 2
    // bits, 10 % 8 = 2, so the shift is 8 - 2 - 2 = 4 in Msb order and 2 in Lsb order. With 8 bits
    // both orders give 0.
    const int offset = x * bits % 8;
    return order == PixelOrder::Msb ? 8 - bits - offset : offset;
}

// Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 3 pixels of 4 bits
// also 2. The product is formed in std::size_t, after a negative width has become 0.
std::size_t packedRowBytes(int width, int bits) {
    return (std::size_t(std::max(width, 0)) * std::size_t(bits) + 7) / 8;
}

// Appends the low size bytes of the word; 0x1234 with size 2 gives 34 12 in little order and 12 34
// in big.
void appendWord(std::vector<std::uint8_t>& bytes, std::uint32_t word, int size, ByteOrder order) {
    for (int i = 0; i < size; ++i) {
        const int byte = order == ByteOrder::Little ? i : size - 1 - i;
        bytes.push_back(std::uint8_t(word >> (8 * byte)));
    }
}

// The inverse of appendWord(); the caller must make sure that size bytes can be read.
std::uint32_t wordAt(const std::uint8_t* bytes, int size, ByteOrder order) {
    std::uint32_t word = 0;
    for (int i = 0; i < size; ++i) {
        const int byte = order == ByteOrder::Little ? i : size - 1 - i;
        // Widened before the shift, because a byte of 0x80 or more shifted by 24 would not fit in
        // a signed int.
        word |= std::uint32_t(bytes[i]) << (8 * byte);
    }
    return word;
}

// Converts between luminance and the stored level of a grey format. Subtracting from the top level
// is its own inverse, so writing and reading both call this: with darkLevels, gray2 level 1 is
// stored as 2, and 2 is read back as 1.
std::uint32_t storedLevel(PixelFormat format, std::uint32_t value, const Packing& packing) {
    if (pixelKind(format) == PixelKind::Grey && packing.darkLevels)
        return std::uint32_t(maxLevel(pixelBits(format))) - value;
    return value;
}

// Rows of sub-byte (or whole-byte) pixels, the value of each given by valueOf(x, y).
template <typename ValueOf>
void appendPacked(std::vector<std::uint8_t>& bytes, int width, int height, int bits,
                  PixelOrder order, ValueOf&& valueOf) {
    const std::size_t row = packedRowBytes(width, bits);
    for (int y = 0; y < height; ++y) {
        const std::size_t start = bytes.size();
        // The new row starts as zeros because the pixels are merged in with |=; the padding bits
        // after the last pixel therefore stay 0. Starting at the current end lets several planes
        // be appended one after another.
        bytes.resize(start + row, 0);
        for (int x = 0; x < width; ++x) {
            // Masked so that a value too large for its bits cannot spill into neighbouring pixels
            // of the byte.
            const std::uint32_t value = valueOf(x, y) & std::uint32_t(maxLevel(bits));
            bytes[start + std::size_t(x) * std::size_t(bits) / 8] |=
                std::uint8_t(value << shiftOf(x, bits, order));
        }
    }
}

// The counterpart of appendPacked(): calls store(x, y, value) for each pixel and skips the padding
// bits. It does no bounds check, so bytes must hold height full rows.
template <typename Store>
void readPacked(const std::uint8_t* bytes, int width, int height, int bits, PixelOrder order,
                Store&& store) {
    const std::size_t row = packedRowBytes(width, bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = bytes + std::size_t(y) * row;
        for (int x = 0; x < width; ++x)
            store(x, y,
                  std::uint32_t(line[std::size_t(x) * std::size_t(bits) / 8] >>
                                shiftOf(x, bits, order)) &
                      std::uint32_t(maxLevel(bits)));
    }
}

} // namespace

// The members are initialised in their declared order, so width and height are already clamped
// when values is sized. this-> is needed there, as the plain names mean the unclamped parameters.
PixelPicture::PixelPicture(PixelFormat format, int width, int height)
    : format(format), width(std::max(width, 0)), height(std::max(height, 0)),
      values(std::size_t(this->width) * std::size_t(this->height), 0) {}

std::string_view pixelFormatName(PixelFormat format) {
    return infoOf(format).name;
}

std::string_view pixelFormatSummary(PixelFormat format) {
    return infoOf(format).summary;
}

std::string_view pixelFormatPacking(PixelFormat format) {
    return infoOf(format).packing;
}

std::optional<PixelFormat> pixelFormatNamed(std::string_view name) {
    return itemNamed(PixelFormats, pixelFormatName, name);
}

std::string pixelFormatNameList() {
    return nameList(PixelFormats, pixelFormatName);
}

PixelKind pixelKind(PixelFormat format) {
    return infoOf(format).kind;
}

int pixelBits(PixelFormat format) {
    return infoOf(format).bits;
}

int wordBytes(PixelFormat format) {
    return infoOf(format).wordBytes;
}

bool isWordFormat(PixelFormat format) {
    return format == PixelFormat::Rgb565 || format == PixelFormat::Argb8888 ||
           format == PixelFormat::Xrgb8888;
}

// Holds for planes as well as mono, since the table gives the bits of one plane.
bool hasPixelOrder(PixelFormat format) {
    return pixelBits(format) < 8;
}

int paletteCapacity(PixelFormat format) {
    return infoOf(format).paletteCapacity;
}

bool hasPalette(PixelFormat format) {
    return paletteCapacity(format) > 0;
}

std::string_view pixelOrderName(PixelOrder order) {
    return nameIn(PixelOrderNames, order);
}
std::optional<PixelOrder> pixelOrderNamed(std::string_view name) {
    return valueIn(PixelOrderNames, name);
}
std::string pixelOrderNameList() {
    return namesIn(PixelOrderNames);
}
std::string_view byteOrderName(ByteOrder order) {
    return nameIn(ByteOrderNames, order);
}
std::optional<ByteOrder> byteOrderNamed(std::string_view name) {
    return valueIn(ByteOrderNames, name);
}
std::string byteOrderNameList() {
    return namesIn(ByteOrderNames);
}
std::string_view setBitName(SetBit bit) {
    return nameIn(SetBitNames, bit);
}
std::optional<SetBit> setBitNamed(std::string_view name) {
    return valueIn(SetBitNames, name);
}
std::string setBitNameList() {
    return namesIn(SetBitNames);
}

int paperIndex(const std::vector<Rgb>& palette) {
    int paper = 0;
    std::uint32_t lightest = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb colour = palette[i];
        // Rec. 601 weights scaled by 1000, which keeps the sum in integers: white gives 255000,
        // pure red 76245.
        const std::uint32_t luminance =
            299 * (colour >> 16 & 0xFF) + 587 * (colour >> 8 & 0xFF) + 114 * (colour & 0xFF);
        // The strict comparison keeps the first of equally light colours. Writer and reader both
        // derive the paper from the palette, so changing this rule would change which planes
        // exist.
        if (i == 0 || luminance > lightest) {
            lightest = luminance;
            paper = int(i);
        }
    }
    return paper;
}

// This order is the order of the planes in the bytes. For the palette black, white, red the paper
// is 1 and the inks are 0 and 2; an empty palette has no inks.
std::vector<int> inkIndices(const std::vector<Rgb>& palette) {
    std::vector<int> inks;
    const int paper = paperIndex(palette);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (int(i) != paper)
            inks.push_back(int(i));
    }
    return inks;
}

// Here palette is the number of colours, not an index.
std::size_t rowBytes(PixelFormat format, int width, std::size_t palette, const Packing& packing) {
    switch (format) {
    case PixelFormat::Mono: {
        const Layout layout = monoLayout(packing);
        return layout == Layout::Rows || layout == Layout::Xbm ? packedRowBytes(width, 1) : 0;
    }
    case PixelFormat::Rgb565A8:
        // Two bytes of colour and one of alpha per pixel, though the two lie in separate planes.
        return std::size_t(std::max(width, 0)) * 3;
    case PixelFormat::Planes:
        // One plane fewer than there are colours: width 10 with 3 colours gives 2 * 2 = 4 bytes.
        // The test for 0 keeps the unsigned subtraction from wrapping.
        return packedRowBytes(width, 1) * (palette > 0 ? palette - 1 : 0);
    default:
        return packedRowBytes(width, pixelBits(format));
    }
}

std::vector<std::uint8_t> pixelBytes(const PixelPicture& picture, const Packing& packing) {
    const PixelFormat format = picture.format;
    const int width = picture.width;
    const int height = picture.height;
    std::vector<std::uint8_t> bytes;
    if (format == PixelFormat::Mono)
        return layoutBytes(monoPicture(picture), monoLayout(packing));
    // The final size is known up front, so the appends below need no reallocation. A planes
    // picture without inks gives 0 and produces no bytes.
    bytes.reserve(rowBytes(format, width, picture.palette.size(), packing) * std::size_t(height));
    const auto valueAt = [&picture](int x, int y) { return picture.at(x, y); };
    switch (format) {
    case PixelFormat::Rgb565:
    case PixelFormat::Argb8888:
    case PixelFormat::Xrgb8888:
        for (const std::uint32_t value : picture.values)
            appendWord(bytes, value, wordBytes(format), packing.bytes);
        break;
    case PixelFormat::Rgb888:
        for (const std::uint32_t value : picture.values) {
            bytes.push_back(std::uint8_t(value >> 16));
            bytes.push_back(std::uint8_t(value >> 8));
            bytes.push_back(std::uint8_t(value));
        }
        break;
    case PixelFormat::Rgb565A8:
        // Two passes, because the whole colour plane comes before the alpha plane. The byte order
        // applies to the colour words; the alpha is taken from bits 23-16 of the same values.
        for (const std::uint32_t value : picture.values)
            appendWord(bytes, value & 0xFFFF, 2, packing.bytes);
        for (const std::uint32_t value : picture.values)
            bytes.push_back(std::uint8_t(value >> 16));
        break;
    case PixelFormat::Planes:
        for (const int ink : inkIndices(picture.palette)) {
            const bool inkSet = packing.setBit == SetBit::Ink;
            // Past the last pixel, a row holds paper: clear bits, or set ones where paper is set.
            const int padded = int(packedRowBytes(width, 1)) * 8;
            // The row is packed at its padded width so that the filler bits pass through the
            // callback too; appendPacked() would otherwise leave them 0, which means ink when the
            // paper is the set bit. For width 10, x runs to 15.
            appendPacked(bytes, padded, height, 1, packing.order, [&](int x, int y) {
                // Must come before at(), which would otherwise read a pixel of the next row or
                // past the end.
                if (x >= width)
                    return inkSet ? 0u : 1u;
                // Comparing the two truths flips the bit when paper is set: an ink pixel gives 1
                // with SetBit::Ink and 0 with SetBit::Paper. A value that matches none of the inks
                // is written as paper in all the planes.
                return (picture.at(x, y) == std::uint32_t(ink)) == inkSet ? 1u : 0u;
            });
        }
        break;
    default:
        appendPacked(bytes, width, height, pixelBits(format), packing.order,
                     [&](int x, int y) { return storedLevel(format, valueAt(x, y), packing); });
        break;
    }
    return bytes;
}

std::optional<int> heightOfBytes(PixelFormat format, int width, std::size_t palette,
                                 const Packing& packing, std::size_t size) {
    // Also keeps the modulo below from dividing by zero.
    if (width <= 0)
        return std::nullopt;
    // Mono without a row size means a page layout, where one byte covers one column of a page. 96
    // bytes at width 32 are 3 pages, hence 3 * PageRows pixels high.
    if (format == PixelFormat::Mono && rowBytes(format, width, palette, packing) == 0) {
        if (size % std::size_t(width) != 0)
            return std::nullopt;
        return int(std::min<std::size_t>(size / std::size_t(width) * PageRows, INT32_MAX));
    }
    const std::size_t row = rowBytes(format, width, palette, packing);
    // A row of 0 bytes arises for planes with fewer than two colours: no height can be told from
    // the size. Zero bytes with a real row size give height 0, not none.
    if (row == 0 || size % row != 0)
        return std::nullopt;
    // Capped before the cast, so that a huge input does not overflow the int.
    return int(std::min<std::size_t>(size / row, INT32_MAX));
}

PixelPicture pixelPictureOfBytes(const std::uint8_t* bytes, std::size_t size, PixelFormat format,
                                 int width, int height, const std::vector<Rgb>& palette,
                                 const Packing& packing) {
    // Clamped before the size check, so a negative size behaves like an empty picture and matches
    // only zero bytes.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (format == PixelFormat::Mono) {
        const Layout layout = monoLayout(packing);
        const TableShape shape = tableShape(layout, width, height);
        // Compared before pictureOfBytes() gets the pointer, which carries no length of its own.
        if (std::size_t(shape.outer) * std::size_t(shape.inner) != size)
            throw std::invalid_argument(std::to_string(size) + " bytes are no " +
                                        std::to_string(width) + " x " + std::to_string(height) +
                                        " picture");
        return pixelPictureOf(pictureOfBytes(bytes, shape, layout, width));
    }
    const std::size_t row = rowBytes(format, width, palette.size(), packing);
    // The reads below rely on this check: they index bytes without testing size again.
    if (row * std::size_t(height) != size)
        throw std::invalid_argument(std::to_string(size) + " bytes are no " +
                                    std::to_string(width) + " x " + std::to_string(height) + " " +
                                    std::string(pixelFormatName(format)) + " picture");
    PixelPicture picture(format, width, height);
    if (hasPalette(format))
        picture.palette = palette;
    const auto store = [&picture](int x, int y, std::uint32_t value) {
        picture.values[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = value;
    };
    const std::size_t pixels = picture.values.size();
    switch (format) {
    case PixelFormat::Rgb565:
    case PixelFormat::Argb8888:
    case PixelFormat::Xrgb8888: {
        const int word = wordBytes(format);
        for (std::size_t i = 0; i < pixels; ++i)
            picture.values[i] = wordAt(bytes + i * std::size_t(word), word, packing.bytes);
        break;
    }
    case PixelFormat::Rgb888:
        for (std::size_t i = 0; i < pixels; ++i)
            picture.values[i] = std::uint32_t(bytes[3 * i]) << 16 |
                                std::uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
        break;
    case PixelFormat::Rgb565A8:
        // The alpha plane starts after two bytes per pixel. A 4 x 2 picture has 8 pixels, so
        // colours fill bytes 0 to 15 and alpha bytes 16 to 23, the 24 bytes that rowBytes() *
        // height demands.
        for (std::size_t i = 0; i < pixels; ++i)
            picture.values[i] = wordAt(bytes + 2 * i, 2, packing.bytes) |
                                std::uint32_t(bytes[2 * pixels + i]) << 16;
        break;
    case PixelFormat::Planes: {
        const std::vector<int> inks = inkIndices(palette);
        const auto paper = std::uint32_t(paperIndex(palette));
        // Pixels that no plane claims keep this value, so paper needs no plane of its own.
        std::fill(picture.values.begin(), picture.values.end(), paper);
        const std::size_t plane = packedRowBytes(width, 1) * std::size_t(height);
        // The first plane whose ink is there gives the pixel its colour.
        for (std::size_t p = inks.size(); p-- > 0;) {
            const bool inkSet = packing.setBit == SetBit::Ink;
            readPacked(bytes + p * plane, width, height, 1, packing.order,
                       [&](int x, int y, std::uint32_t bit) {
                           if ((bit != 0) == inkSet)
                               store(x, y, std::uint32_t(inks[p]));
                       });
        }
        break;
    }
    default:
        readPacked(bytes, width, height, pixelBits(format), packing.order,
                   [&](int x, int y, std::uint32_t value) {
                       store(x, y, storedLevel(format, value, packing));
                   });
        break;
    }
    return picture;
}

// Expects values as a PixelPicture holds them, so grey is luminance here whatever darkLevels was
// in the bytes.
std::uint32_t argbOf(const PixelPicture& picture, std::uint32_t value) {
    const PixelFormat format = picture.format;
    switch (format) {
    case PixelFormat::Mono:
        return value != 0 ? argb(0, 0, 0) : argb(255, 255, 255);
    case PixelFormat::Gray2:
    case PixelFormat::Gray4:
    case PixelFormat::Gray8: {
        const std::uint32_t level = spread(value, pixelBits(format));
        return argb(level, level, level);
    }
    case PixelFormat::Rgb332:
        // Blue has just 2 bits, so it moves in steps of 85 while red and green have 8 levels: 0xE0
        // is pure red, 0x03 pure blue.
        return argb(spread(value >> 5 & 7, 3), spread(value >> 2 & 7, 3), spread(value & 3, 2));
    case PixelFormat::Rgb565:
        return rgb565Argb(value);
    case PixelFormat::Rgb888:
    case PixelFormat::Xrgb8888:
        // The top byte is replaced by full alpha, so whatever an xrgb8888 value has there does not
        // show.
        return 0xFF000000u | (value & 0xFFFFFF);
    case PixelFormat::Argb8888:
        return value;
    case PixelFormat::Alpha8:
        return (value & 0xFF) << 24;
    case PixelFormat::Rgb565A8:
        // The opaque alpha from rgb565Argb() is dropped first, or the OR would leave it at 0xFF:
        // 0x80F800 becomes 0x80FF0000.
        return (rgb565Argb(value & 0xFFFF) & 0xFFFFFF) | (value >> 16 & 0xFF) << 24;
    default:
        // Indexed formats and planes. The bounds test matters because a value may exceed the
        // palette, for instance when the palette is shorter than the format allows.
        return value < picture.palette.size() ? 0xFF000000u | picture.palette[value]
                                              : argb(0, 0, 0);
    }
}

// Alpha moves from the top byte of the colour to the last byte of the pixel: 0x80FF0000 becomes FF
// 00 00 80.
std::vector<std::uint8_t> rgbaOf(const PixelPicture& picture) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(picture.values.size() * 4);
    for (const std::uint32_t value : picture.values) {
        const std::uint32_t colour = argbOf(picture, value);
        rgba.push_back(std::uint8_t(colour >> 16));
        rgba.push_back(std::uint8_t(colour >> 8));
        rgba.push_back(std::uint8_t(colour));
        rgba.push_back(std::uint8_t(colour >> 24));
    }
    return rgba;
}

// Does not look at the format: any nonzero value becomes a black cell. The loop stops at the
// shorter of the two vectors, since values is public and may have been resized.
Picture monoPicture(const PixelPicture& picture) {
    Picture mono(picture.width, picture.height);
    for (std::size_t i = 0; i < mono.cells.size() && i < picture.values.size(); ++i)
        mono.cells[i] = picture.values[i] != 0 ? 1 : 0;
    return mono;
}

// Nonzero cells are normalised to 1, so pictures that differ only in their nonzero cell values
// compare equal afterwards. The cells must number no more than width x height, the size values was
// given.
PixelPicture pixelPictureOf(const Picture& picture) {
    PixelPicture pixels(PixelFormat::Mono, picture.width, picture.height);
    for (std::size_t i = 0; i < picture.cells.size(); ++i)
        pixels.values[i] = picture.cells[i] != 0 ? 1 : 0;
    return pixels;
}

} // namespace picture
