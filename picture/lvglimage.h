#pragma once

// LVGL's images: the C source of an lv_image_dsc_t (LVGL 9) or lv_img_dsc_t (LVGL 8) and the .bin
// file LVGL's file decoder reads, written from a picture of the pixel-format table and read back
// to it. What LVGL holds:
//
//   LVGL 9, colour formats     gray8 L8, index1-8 I1-I8, alpha8 A8, rgb565 RGB565, rgb565a8
//                              RGB565A8 (the colour plane, then the alpha plane), rgb888 RGB888
//                              (bytes B, G, R), argb8888 ARGB8888 and xrgb8888 XRGB8888 (bytes B,
//                              G, R, A: little-endian words). 16-bit words little-endian.
//   LVGL 8, colour formats     rgb332, rgb565 and xrgb8888 TRUE_COLOR for LV_COLOR_DEPTH 8, 16
//                              and 32; rgb565a8 and argb8888 TRUE_COLOR_ALPHA for 16 and 32, the
//                              alpha byte after each pixel's colour (at 32 the colour's own alpha
//                              byte); index1-8 INDEXED_1BIT-8BIT; alpha8 ALPHA_8BIT. The 16-bit
//                              colour's bytes swapped (big-endian) for LV_COLOR_16_SWAP 1.
//   Indexed formats            the palette first: 2^bits entries of 4 bytes, B, G, R, A (255),
//                              entries past the picture's palette black; then the pixels, the
//                              first of a byte in its highest bits.
//   Rows                       top to bottom, each padded to whole bytes: the stride.
//   .bin, LVGL 9               a 12-byte header, little-endian: magic 0x19, colour format, flags
//                              (16 bits), width, height, stride, 0 (16 bits each); then the data.
//   .bin, LVGL 8               a 4-byte header, one little-endian word: colour format in bits
//                              0-4, width in 10-20, height in 21-31; then the data.
//   Compressed (LVGL 9)        flags 0x08 (LV_IMAGE_FLAGS_COMPRESSED); the data is a 12-byte
//                              header, the method (1 RLE, 2 LZ4), the compressed and the
//                              uncompressed size (little-endian words), then the compressed data.
//   RLE                        blocks of the pixel's bytes (1 for the indexed formats and below
//                              8 bits, 2 for rgb565a8, over both planes): a control byte with bit
//                              7 set is followed by that many (bits 0-6) blocks as they are, one
//                              without it by one block repeated that many times.
//
// Its parts: the formats and the data in lvglimage.cpp, the compressions in lvglcompression.cpp,
// the .bin file in lvglfile.cpp, the C source in lvgltext.cpp.
#include "picture/arraytext.h"
#include "picture/pixelformat.h"
#include "picture/pixeltext.h"
#include "picture/targets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

enum class LvglVersion { V8, V9 };
enum class LvglCompression { None, Rle, Lz4 };
// The compressions that compress, in the order --compress offers them.
inline constexpr std::array<LvglCompression, 2> LvglCompressions = {LvglCompression::Rle,
                                                                    LvglCompression::Lz4};

// "none", "rle", "lz4"; the list leaves lz4 out in a build without it.
std::string_view lvglCompressionName(LvglCompression compression);
std::optional<LvglCompression> lvglCompressionNamed(std::string_view name);
std::string lvglCompressionNameList(); // "rle or lz4"

// The largest width and height of an LVGL 8 image (11 bits each).
inline constexpr int Lvgl8MaxSide = 2047;

// The version a target writes, or none for a target that is no LVGL image.
std::optional<LvglVersion> lvglVersionOf(std::string_view targetName);
// Whether an LVGL version takes the format.
bool lvglTakes(LvglVersion version, PixelFormat format);
// Whether the format's 16-bit colour may be swapped (LVGL 8's LV_COLOR_16_SWAP).
bool lvglSwaps(LvglVersion version, PixelFormat format);

struct LvglForm {
    LvglVersion version = LvglVersion::V9;
    // Big: LVGL 8's 16-bit colours swapped.
    ByteOrder bytes = ByteOrder::Little;
    LvglCompression compression = LvglCompression::None;
};

class LvglError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// LVGL's colour format number and its name: 0x12, "LV_COLOR_FORMAT_RGB565"; 4,
// "LV_IMG_CF_TRUE_COLOR".
int lvglColorFormat(LvglVersion version, PixelFormat format);
std::string_view lvglColorFormatName(LvglVersion version, PixelFormat format);
// The bytes of a row (of the colour plane for rgb565a8).
std::size_t lvglStride(LvglVersion version, PixelFormat format, int width);

// The image's data as LVGL holds it, uncompressed. Throws LvglError for a format the version does
// not take, or for LVGL 8 a side past Lvgl8MaxSide.
std::vector<std::uint8_t> lvglData(const PixelPicture& picture, const LvglForm& form);

// The data's compressed form, its 12-byte header first, and back. The inverse throws LvglError for
// bytes that are no compressed data of the size.
std::vector<std::uint8_t> lvglCompressed(std::span<const std::uint8_t> data, PixelFormat format,
                                         LvglCompression compression);
std::vector<std::uint8_t> lvglDecompressed(std::span<const std::uint8_t> compressed,
                                           PixelFormat format, std::size_t size);

// LVGL's RLE over blocks of blockSize bytes, and its inverse (none for a stream that does not
// give exactly size bytes).
std::vector<std::uint8_t> lvglRle(std::span<const std::uint8_t> data, std::size_t blockSize);
std::optional<std::vector<std::uint8_t>> lvglUnRle(std::span<const std::uint8_t> stream,
                                                   std::size_t blockSize, std::size_t size);

// The picture of data that lvglData() gave: the palette of 2^bits entries as the data holds it.
PixelPicture lvglPictureOfData(std::span<const std::uint8_t> data, PixelFormat format, int width,
                               int height, const LvglForm& form);

// The picture of an image's data as a descriptor's data points to it: compressed (its 12-byte
// header first) or not.
PixelPicture lvglPictureOfStored(std::span<const std::uint8_t> stored, bool compressed,
                                 PixelFormat format, int width, int height, const LvglForm& form);

// The .bin file, header and data (compressed as the form says).
std::vector<std::uint8_t> lvglFile(const PixelPicture& picture, const LvglForm& form);

// The picture of a .bin file. LVGL 8's TRUE_COLOR does not say its depth: trueColour is the format
// it is read as (rgb332, rgb565 or xrgb8888, or with alpha rgb565a8 or argb8888; either of a pair
// picks the pair). Throws LvglError naming what is wrong; sides past maxSide are refused.
PixelPicture readLvglFile(std::span<const std::uint8_t> bytes, const LvglForm& form,
                          PixelFormat trueColour, int maxSide);

// The C source: Tessarin's first comment (target lvgl9 or lvgl8, with the configuration LVGL
// needs in its note), LVGL's include, the data as `<prefix>_map[N]={ ... };` with
// LV_ATTRIBUTE_MEM_ALIGN defined empty where LVGL does not define it, and the descriptor NAME
// (setName(prefix)) initialised field by field as LVGL's documentation shows it, static when the
// prefix starts with "static ".
std::string lvglText(const PixelPicture& picture, std::string_view prefix, const LvglForm& form,
                     Radix radix, LineEnd lineEnd);

// Where the descriptor starts in a text lvglText() wrote (the data array ends before it), and
// whether it says the data is compressed.
std::size_t lvglDescriptorStart(std::string_view text);
bool lvglTextCompressed(std::string_view text);

} // namespace picture
