/*
 * Checks how pixel values are packed into bytes and unpacked again. Cases with bytes worked out by
 * hand fix the layout itself; a sweep over formats, widths and packings then shows that reading
 * undoes writing, which alone would miss an error made alike in both directions. Format, size,
 * palette and packing are handed to the reader each time, because the bytes carry none of them.
 * Smaller tests cover byte counts, names and the colours that values stand for.
 */
#include "picture/pixelformat.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using picture::ByteOrder;
using picture::Packing;
using picture::PixelFormat;
using picture::PixelOrder;
using picture::PixelPicture;
using picture::SetBit;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The values replace those the constructor made, so the caller must give width x height of them,
// row by row.
PixelPicture pictureOf(PixelFormat format, int width, int height, std::vector<std::uint32_t> values,
                       std::vector<picture::Rgb> palette = {}) {
    PixelPicture picture(format, width, height);
    picture.values = std::move(values);
    picture.palette = std::move(palette);
    return picture;
}

// Bytes written out by hand from the formats' descriptions, each one case a reader of the format
// would decode.
struct Known {
    const char* name;
    PixelPicture picture;
    Packing packing;
    Bytes bytes;
};

// Index 1, white, is the paper; black and red are the inks, each with a bit plane of its own.
const std::vector<picture::Rgb> Bwr = {0x000000, 0xFFFFFF, 0xFF0000};

std::vector<Known> knownCases() {
    // Each packing changes one member. The others keep their defaults, which the cases with {}
    // show to be: first pixel in the high bits, low byte first, set bits for ink.
    Packing lsb;
    lsb.order = PixelOrder::Lsb;
    Packing big;
    big.bytes = ByteOrder::Big;
    Packing paper;
    paper.setBit = SetBit::Paper;
    Packing dark;
    dark.darkLevels = true;
    // In Gray2Msb the levels 0, 1, 2, 3 are 00 01 10 11, or 0x1B, and the fifth pixel opens a new
    // byte, 0xC0. Each row starts on a new byte, so Gray4Msb pads 3 to 0x30. Rgb565A8 writes the
    // colours of both pixels first, then their alphas. PlanesPaper flips every bit, padding too:
    // 0x90 becomes 0x6F.
    return {
        {"Gray2Msb", pictureOf(PixelFormat::Gray2, 5, 1, {0, 1, 2, 3, 3}), {}, {0x1B, 0xC0}},
        {"Gray2Lsb", pictureOf(PixelFormat::Gray2, 5, 1, {0, 1, 2, 3, 3}), lsb, {0xE4, 0x03}},
        {"Gray2Dark", pictureOf(PixelFormat::Gray2, 4, 1, {0, 1, 2, 3}), dark, {0xE4}},
        {"Gray4Msb",
         pictureOf(PixelFormat::Gray4, 3, 2, {1, 2, 3, 4, 5, 6}),
         {},
         {0x12, 0x30, 0x45, 0x60}},
        {"Gray4Lsb", pictureOf(PixelFormat::Gray4, 3, 1, {1, 2, 3}), lsb, {0x21, 0x03}},
        {"Gray8", pictureOf(PixelFormat::Gray8, 2, 1, {0x00, 0xAB}), {}, {0x00, 0xAB}},
        {"Rgb332", pictureOf(PixelFormat::Rgb332, 1, 1, {0xE3}), {}, {0xE3}},
        {"Rgb565Little",
         pictureOf(PixelFormat::Rgb565, 2, 1, {0xF800, 0x07E0}),
         {},
         {0x00, 0xF8, 0xE0, 0x07}},
        {"Rgb565Big",
         pictureOf(PixelFormat::Rgb565, 2, 1, {0xF800, 0x07E0}),
         big,
         {0xF8, 0x00, 0x07, 0xE0}},
        {"Rgb888", pictureOf(PixelFormat::Rgb888, 1, 1, {0x112233}), {}, {0x11, 0x22, 0x33}},
        {"Argb8888Little",
         pictureOf(PixelFormat::Argb8888, 1, 1, {0x80112233}),
         {},
         {0x33, 0x22, 0x11, 0x80}},
        {"Xrgb8888Big",
         pictureOf(PixelFormat::Xrgb8888, 1, 1, {0xFF112233}),
         big,
         {0xFF, 0x11, 0x22, 0x33}},
        {"Alpha8", pictureOf(PixelFormat::Alpha8, 2, 1, {0x10, 0xFF}), {}, {0x10, 0xFF}},
        {"Rgb565A8",
         pictureOf(PixelFormat::Rgb565A8, 2, 1, {0x80F800, 0xFF001F}),
         {},
         {0x00, 0xF8, 0x1F, 0x00, 0x80, 0xFF}},
        {"Index1",
         pictureOf(PixelFormat::Index1, 9, 1, {1, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0xFFFFFF}),
         {},
         {0xA0, 0x80}},
        {"Index4Lsb", pictureOf(PixelFormat::Index4, 2, 1, {0xA, 0x5}, Bwr), lsb, {0x5A}},
        // Black, red, white, black: the black plane, then the red one.
        {"PlanesInk", pictureOf(PixelFormat::Planes, 4, 1, {0, 2, 1, 0}, Bwr), {}, {0x90, 0x40}},
        {"PlanesPaper",
         pictureOf(PixelFormat::Planes, 4, 1, {0, 2, 1, 0}, Bwr),
         paper,
         {0x6F, 0xBF}},
        {"MonoRowsLsbIsXbm", pictureOf(PixelFormat::Mono, 3, 1, {1, 0, 1}), lsb, {0x05}},
    };
}

class KnownBytes : public ::testing::TestWithParam<Known> {};

TEST_P(KnownBytes, WrittenAndReadBack) {
    const Known& known = GetParam();
    EXPECT_EQ(picture::pixelBytes(known.picture, known.packing), known.bytes);
    const PixelPicture read = picture::pixelPictureOfBytes(
        known.bytes.data(), known.bytes.size(), known.picture.format, known.picture.width,
        known.picture.height, known.picture.palette, known.packing);
    EXPECT_EQ(read, known.picture);
}

INSTANTIATE_TEST_SUITE_P(Formats, KnownBytes, ::testing::ValuesIn(knownCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every format in every order reads back as the picture it was written from, at widths that fill
// and that pad the last byte of a row, and raw bytes give back their height.
TEST(PixelFormats, EveryFormatAndOrderIsItsOwnInverse) {
    const std::vector<picture::Rgb> palette16 = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
        0x808080, 0x400000, 0x004000, 0x000040, 0x404000, 0x004040, 0x400040, 0xC0C0C0};
    for (const PixelFormat format : picture::PixelFormats) {
        for (const int width : {1, 7, 8, 9, 13}) {
            const int height = 3;
            PixelPicture picture(format, width, height);
            // The values of Planes are indices into the three colours of Bwr, for which two bits
            // are enough.
            const int bits = format == PixelFormat::Planes ? 2 : picture::pixelBits(format);
            // Each picture starts from the same seed, so a failure repeats on the next run.
            std::uint32_t seed = 12345;
            for (std::uint32_t& value : picture.values) {
                seed = seed * 1103515245u + 12345u;
                // The shift drops the generator's lowest bits, which repeat after few steps.
                // Shifting 1u by 32 is undefined, so 32-bit formats take the full mask instead.
                value = (seed >> 8) & (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
                // Eight bits of alpha above a 16-bit colour make 24.
                if (format == PixelFormat::Rgb565A8)
                    value = (seed >> 4) & 0xFFFFFF;
                // Values of this format carry FF in the top byte, as in the case Xrgb8888Big.
                if (format == PixelFormat::Xrgb8888)
                    value |= 0xFF000000u;
                // Two bits can give 3, but Bwr ends at index 2.
                if (format == PixelFormat::Planes)
                    value %= 3;
            }
            if (picture::paletteCapacity(format) > 0)
                picture.palette = format == PixelFormat::Planes ? Bwr : palette16;
            for (const PixelOrder order : {PixelOrder::Msb, PixelOrder::Lsb}) {
                for (const ByteOrder bytes : {ByteOrder::Little, ByteOrder::Big}) {
                    for (const SetBit setBit : {SetBit::Ink, SetBit::Paper}) {
                        Packing packing;
                        packing.order = order;
                        packing.bytes = bytes;
                        packing.setBit = setBit;
                        const Bytes written = picture::pixelBytes(picture, packing);
                        const std::string name = std::string(picture::pixelFormatName(format)) +
                                                 " width " + std::to_string(width);
                        // The palette's size matters because Planes needs a row of bits for each
                        // ink: with Bwr, width 9 takes two planes of two bytes, so 4 bytes a row.
                        ASSERT_EQ(
                            written.size(),
                            picture::rowBytes(format, width, picture.palette.size(), packing) *
                                std::size_t(height))
                            << name;
                        EXPECT_EQ(picture::heightOfBytes(format, width, picture.palette.size(),
                                                         packing, written.size()),
                                  height)
                            << name;
                        EXPECT_EQ(picture::pixelPictureOfBytes(written.data(), written.size(),
                                                               format, width, height,
                                                               picture.palette, packing),
                                  picture)
                            << name;
                    }
                }
            }
        }
    }
}

TEST(PixelFormats, BytesOfTheWrongCountAreRefused) {
    const Bytes three = {1, 2, 3};
    EXPECT_THROW(
        picture::pixelPictureOfBytes(three.data(), three.size(), PixelFormat::Rgb565, 1, 1, {}, {}),
        std::invalid_argument);
    // A row of two pixels takes 4 bytes: 6 bytes are a row and a half and give no height, while 8
    // give 2.
    EXPECT_EQ(picture::heightOfBytes(PixelFormat::Rgb565, 2, 0, {}, 6), std::nullopt);
    EXPECT_EQ(picture::heightOfBytes(PixelFormat::Rgb565, 2, 0, {}, 8), 2);
}

TEST(PixelFormats, NamesAreOneTable) {
    for (const PixelFormat format : picture::PixelFormats)
        EXPECT_EQ(picture::pixelFormatNamed(picture::pixelFormatName(format)), format);
    // An unknown name gives nullopt and does not throw, so a caller has to check before using the
    // result.
    EXPECT_EQ(picture::pixelFormatNamed("rgb666"), std::nullopt);
    EXPECT_EQ(picture::pixelOrderNameList(), "msb or lsb");
}

TEST(PixelFormats, ColoursOfValuesSpreadTheLevels) {
    // The value is passed to argbOf directly, so a picture without pixels is enough to supply the
    // format.
    const PixelPicture rgb565(PixelFormat::Rgb565, 0, 0);
    EXPECT_EQ(picture::argbOf(rgb565, 0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(picture::argbOf(rgb565, 0xF800), 0xFFFF0000u);
    const PixelPicture gray2(PixelFormat::Gray2, 0, 0);
    // Level 1 of 3 spreads to 255 / 3 = 85, which is 0x55 in each channel, with full alpha.
    EXPECT_EQ(picture::argbOf(gray2, 1), 0xFF555555u);
    const PixelPicture planes = pictureOf(PixelFormat::Planes, 0, 0, {}, Bwr);
    EXPECT_EQ(picture::argbOf(planes, 2), 0xFFFF0000u);
    EXPECT_EQ(picture::paperIndex(Bwr), 1);
    EXPECT_EQ(picture::inkIndices(Bwr), (std::vector<int>{0, 2}));
}

} // namespace
