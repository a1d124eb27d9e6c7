#pragma once

#include "picture/layout.h"
#include "picture/raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// What a pixel is and how pixels are packed into bytes. Mono is today's picture, a set bit for a
// black cell, in the five layouts of picture/layout.h; every other format is packed in rows, top
// to bottom, each row padded to whole bytes:
//
//   Gray2, Gray4, Gray8   2, 4 or 8 bits of luminance, 0 black, the highest level white.
//   Rgb332                one byte, red in bits 7-5, green in 4-2, blue in 1-0.
//   Rgb565                one 16-bit word, red in bits 15-11, green in 10-5, blue in 4-0.
//   Rgb888                three bytes, red, green, blue.
//   Argb8888, Xrgb8888    one 32-bit word, alpha (or an unused byte, written 0xFF) in bits 31-24,
//                         then red, green, blue.
//   Alpha8                one byte of coverage, 0 clear, 255 full.
//   Rgb565A8              the Rgb565 words of every pixel, then a plane of Alpha8 bytes.
//   Index1 ... Index8     an index into a palette of at most 2, 4, 16 or 256 colours.
//   Planes                one 1-bit plane in rows for each ink of a palette (its colours but the
//                         paper, the lightest one), a set bit where that ink is, plane after plane.
//
// The pixels of a byte: the first (leftmost) in the highest bits unless the order is Lsb. The bytes
// of a word: the least significant first unless the byte order is Big.
enum class PixelFormat : int {
    Mono,
    Gray2,
    Gray4,
    Gray8,
    Rgb332,
    Rgb565,
    Rgb888,
    Argb8888,
    Xrgb8888,
    Alpha8,
    Rgb565A8,
    Index1,
    Index2,
    Index4,
    Index8,
    Planes,
};

inline constexpr std::array<PixelFormat, 16> PixelFormats = {
    PixelFormat::Mono,     PixelFormat::Gray2,  PixelFormat::Gray4,    PixelFormat::Gray8,
    PixelFormat::Rgb332,   PixelFormat::Rgb565, PixelFormat::Rgb888,   PixelFormat::Argb8888,
    PixelFormat::Xrgb8888, PixelFormat::Alpha8, PixelFormat::Rgb565A8, PixelFormat::Index1,
    PixelFormat::Index2,   PixelFormat::Index4, PixelFormat::Index8,   PixelFormat::Planes,
};

// What kind of value a pixel holds, which decides how a colour is reduced to it.
enum class PixelKind { Mono, Grey, Colour, Alpha, Index, Planes };

// The format's name everywhere: "mono", "gray2", ..., "planes".
std::string_view pixelFormatName(PixelFormat format);
// "a pixel is" in a few words, for help and documentation.
std::string_view pixelFormatSummary(PixelFormat format);
// How the pixels are packed, in a few words.
std::string_view pixelFormatPacking(PixelFormat format);
std::optional<PixelFormat> pixelFormatNamed(std::string_view name);
// "mono, gray2, ... or planes".
std::string pixelFormatNameList();

PixelKind pixelKind(PixelFormat format);
// The bits of one pixel in its first plane: 1 for mono and planes, 16 for rgb565 and rgb565a8.
int pixelBits(PixelFormat format);
// The bytes of a word the byte order applies to: 2 or 4 for the 16- and 32-bit formats (rgb565a8's
// colour plane included), else 1.
int wordBytes(PixelFormat format);
// Whether a pixel is one 16- or 32-bit word, which a C text may hold as an array of words:
// rgb565, argb8888, xrgb8888 (not rgb565a8, whose alpha plane is bytes).
bool isWordFormat(PixelFormat format);
// Whether the format has several pixels to a byte, so that the pixel order applies.
bool hasPixelOrder(PixelFormat format);
// The most colours the format's palette holds: 2, 4, 16, 256 for the indices, 256 for planes (one
// paper and its inks), 0 for a format without a palette.
int paletteCapacity(PixelFormat format);
// Whether a picture of the format has a palette (paletteCapacity above 0): the indices and planes.
bool hasPalette(PixelFormat format);

enum class PixelOrder { Msb, Lsb };
enum class ByteOrder { Little, Big };
// Which planes' bit is set: where the ink is (as in mono), or where the paper is.
enum class SetBit { Ink, Paper };
inline constexpr std::array<PixelOrder, 2> PixelOrders = {PixelOrder::Msb, PixelOrder::Lsb};
inline constexpr std::array<ByteOrder, 2> ByteOrders = {ByteOrder::Little, ByteOrder::Big};
inline constexpr std::array<SetBit, 2> SetBits = {SetBit::Ink, SetBit::Paper};

std::string_view pixelOrderName(PixelOrder order); // "msb", "lsb"
std::optional<PixelOrder> pixelOrderNamed(std::string_view name);
std::string pixelOrderNameList();
std::string_view byteOrderName(ByteOrder order); // "little", "big"
std::optional<ByteOrder> byteOrderNamed(std::string_view name);
std::string byteOrderNameList();
std::string_view setBitName(SetBit bit); // "ink", "paper"
std::optional<SetBit> setBitNamed(std::string_view name);
std::string setBitNameList();

// How a picture's values become bytes, beyond its format.
struct Packing {
    PixelOrder order = PixelOrder::Msb;
    ByteOrder bytes = ByteOrder::Little;
    SetBit setBit = SetBit::Ink;
    // Grey levels that count darkness instead of luminance (0 white, the highest level black), as
    // 4-grey e-paper memories hold them.
    bool darkLevels = false;
    // Mono only: the layout of its bytes.
    Layout layout = Layout::Rows;

    friend bool operator==(const Packing&, const Packing&) = default;
};

// A picture of any format: width x height values, row by row from the top, each the pixel as its
// format holds it (a level, a packed colour, an index), and the palette of the indexed formats and
// of planes. A mono value is 1 for black; rgb888 is 0xRRGGBB, argb8888 and xrgb8888 0xAARRGGBB,
// rgb565a8 alpha << 16 | rgb565, and a planes value is the palette index of its colour.
struct PixelPicture {
    PixelFormat format = PixelFormat::Mono;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;
    std::vector<Rgb> palette;

    PixelPicture() = default;
    // All values 0; negative sizes count as 0.
    PixelPicture(PixelFormat format, int width, int height);

    std::uint32_t at(int x, int y) const {
        return values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }

    friend bool operator==(const PixelPicture&, const PixelPicture&) = default;
};

// The palette index of a planes picture's paper: its lightest colour (Rec. 601), the first of
// equals; 0 for an empty palette.
int paperIndex(const std::vector<Rgb>& palette);
// The indices of the inks, the palette but its paper, in palette order: one plane each.
std::vector<int> inkIndices(const std::vector<Rgb>& palette);

// The bytes of one row of every plane together, so that a picture of h rows is h times as many:
// mono in rows and xbm, (width + 7) / 8; gray4, (width + 1) / 2; rgb565a8, 3 * width; planes, one
// row of each ink's plane. The page layouts of mono have no rows: 0.
std::size_t rowBytes(PixelFormat format, int width, std::size_t palette, const Packing& packing);

// The picture's bytes in the packing. Mono is layoutBytes() in the packing's layout, its pixel
// order turning rows into xbm; a planes picture gives one plane per ink, its bits set by setBit.
std::vector<std::uint8_t> pixelBytes(const PixelPicture& picture, const Packing& packing);

// The picture whose pixelBytes() in the packing are the size bytes given, the exact inverse of
// pixelBytes(): width x height pixels (for mono's page layouts the height in whole pages), with
// the palette given (an index or planes picture needs it for its planes and colours). Throws
// std::invalid_argument when the bytes are not that many.
PixelPicture pixelPictureOfBytes(const std::uint8_t* bytes, std::size_t size, PixelFormat format,
                                 int width, int height, const std::vector<Rgb>& palette,
                                 const Packing& packing);

// The height that size bytes of rows of the width hold, or none when they hold no whole number of
// rows (or the format has no rows).
std::optional<int> heightOfBytes(PixelFormat format, int width, std::size_t palette,
                                 const Packing& packing, std::size_t size);

// The colour a value stands for as 0xAARRGGBB: each level spread over 0 to 255 evenly, an index's
// palette colour (black beyond the palette), alpha8 black with its coverage as alpha.
std::uint32_t argbOf(const PixelPicture& picture, std::uint32_t value);

// The picture as 8-bit red, green, blue, alpha per pixel, as the display shows it.
std::vector<std::uint8_t> rgbaOf(const PixelPicture& picture);

// A mono picture as the 1-bit Picture and back.
Picture monoPicture(const PixelPicture& picture);
PixelPicture pixelPictureOf(const Picture& picture);

} // namespace picture
