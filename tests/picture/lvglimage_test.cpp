/*
 * Checks the LVGL image files and C texts the library writes against small decoders kept in this
 * test, and then checks that the library reads its own output back. Sample pictures in the various
 * pixel formats go through the version 9 form, with each compression available, and the version 8
 * form, with either byte order for 16-bit colour. The decoders yield header fields, pixel values
 * and palette, which are compared with the picture that was written. Because they share no code
 * with the writer, a mistake made alike in writer and reader still shows. Further tests damage
 * good output and expect it to be refused.
 */
#include "picture/arrayreader.h"
#include "picture/lvglimage.h"
#include "picture/lz4block.h"
#include "picture/pixeltext.h"

#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#ifdef TESSARIN_HAVE_LZ4
#include <lz4.h>
#endif

using picture::LvglCompression;
using picture::LvglForm;
using picture::LvglVersion;
using picture::PixelFormat;
using picture::PixelPicture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What LVGL's documented layouts say an image holds, decoded here without the core: the header's
// fields and each pixel's value as the pixel-format table writes values (an index, 0xRRGGBB,
// alpha << 16 | rgb565, ...), and the palette.
struct Decoded {
    int cf = 0;
    // Bit 0x08 marks compressed data. Version 8 headers have no such field, so it stays 0 for
    // them.
    int flags = 0;
    int width = 0;
    int height = 0;
    // Bytes from one row to the next. Only the indexed decoder uses it; the version 8 decoder
    // fills it in for indexed images alone, computing it from the width.
    int stride = 0;
    std::vector<std::uint32_t> values;
    std::vector<std::uint32_t> palette;
};

// Reading through at() makes a file that is too short throw and fail the test instead of reading
// past its end.
std::uint32_t le16(const Bytes& bytes, std::size_t at) {
    return std::uint32_t(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The low half comes first, so the bytes 01 02 03 04 give 0x04030201.
std::uint32_t le32(const Bytes& bytes, std::size_t at) {
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

// LVGL's lv_rle_decompress: a control byte with bit 7 set copies (control & 0x7F) blocks, else
// repeats the next block control times; the output is cut at the size expected.
Bytes unRle(const Bytes& stream, std::size_t block, std::size_t size) {
    Bytes out;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::uint8_t control = stream.at(at++);
        if (control & 0x80) {
            // A copy takes count * block bytes: control 0x83 with blocks of two is followed by six
            // bytes.
            for (std::size_t i = 0; i < (control & 0x7Fu) * block; ++i)
                out.push_back(stream.at(at++));
        } else {
            for (int i = 0; i < control; ++i)
                out.insert(out.end(), stream.begin() + std::ptrdiff_t(at),
                           stream.begin() + std::ptrdiff_t(at + block));
            // The repeated block is stored once, so the position moves on by one block whatever
            // the count was.
            at += block;
        }
    }
    // The surplus must be less than a block, since padding fills out no more than the last one.
    // With blocks of two, an image of 7 bytes decodes to 8 and loses one.
    EXPECT_GE(out.size(), size);
    EXPECT_LT(out.size(), size + block);
    out.resize(size);
    return out;
}

// The data after LVGL 9's compression header: method, compressed size, uncompressed size.
Bytes uncompressed(const Bytes& data, std::size_t block) {
    const std::uint32_t method = le32(data, 0);
    // The stored size covers the stream without the 12 bytes of this header.
    EXPECT_EQ(le32(data, 4), data.size() - 12);
    const std::size_t size = le32(data, 8);
    const Bytes stream(data.begin() + 12, data.end());
    // Method 1 is RLE and needs the block size. LZ4, method 2, takes its lengths from the stream
    // and ignores it.
    if (method == 1)
        return unRle(stream, block, size);
#ifdef TESSARIN_HAVE_LZ4
    EXPECT_EQ(method, 2u);
    Bytes out(size);
    // The return value is the number of bytes written, or negative on failure, so comparing it
    // with the size catches both a damaged stream and a short one.
    EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(stream.data()),
                                  reinterpret_cast<char*>(out.data()), int(stream.size()),
                                  int(size)),
              int(size));
    return out;
#else
    // Reached if the library offers LZ4 while this test is built without it, because the list of
    // cases asks the library and not the macro.
    ADD_FAILURE() << "LZ4 data in a build without LZ4";
    return {};
#endif
}

// How decode9 must read a version 9 format. Bits above 0 with a pixel size of 0 mark an indexed
// format, so the grey and alpha formats give a pixel size of 1 to stay out of that path. The name
// does not clash with picture::Layout, as this file imports names from that namespace one by one.
struct Layout {
    int bits;          // of an index or a grey or alpha byte; 0 for colours
    std::size_t pixel; // bytes of a colour pixel
    std::size_t block; // RLE's block
};

Layout layoutOf9(int cf) {
    switch (cf) {
    case 0x07:
        return {1, 0, 1};
    case 0x08:
        return {2, 0, 1};
    case 0x09:
        return {4, 0, 1};
    case 0x0A:
        return {8, 0, 1};
    case 0x06:
    case 0x0E:
        return {8, 1, 1};
    case 0x12:
    // RGB565 with alpha is described by its colour plane, two bytes a pixel; decode9 finds the
    // alpha plane by itself.
    case 0x14:
        return {0, 2, 2};
    case 0x0F:
        return {0, 3, 3};
    // Serves the two formats of four bytes a pixel, 0x10 and 0x11.
    default:
        return {0, 4, 4};
    }
}

// An indexed image's palette (B, G, R, A entries) and its rows, the first pixel in the high bits.
void decodeIndexed(const Bytes& data, int bits, Decoded& image) {
    const std::size_t entries = std::size_t{1} << bits;
    // Little-endian reading of B, G, R, A gives 0xAARRGGBB, and the mask drops the alpha, which
    // the picture's palette does not keep.
    for (std::size_t i = 0; i < entries; ++i)
        image.palette.push_back(le32(data, 4 * i) & 0xFFFFFF);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The position is counted in bits within the row, as each row starts on a fresh byte.
            // With 2 bits, pixel 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and
            // masked with 3.
            const std::size_t bit = std::size_t(x) * std::size_t(bits);
            const std::uint8_t byte =
                data.at(entries * 4 + std::size_t(y) * std::size_t(image.stride) + bit / 8);
            image.values.push_back(std::uint32_t(byte >> (8 - bits - int(bit % 8))) &
                                   ((1u << bits) - 1));
        }
    }
}

// Expects the header fields of the image to be set already, from the binary header or from the
// text's descriptor, and adds the values and palette. Both kinds of output thus share one decoder.
Decoded decode9(const Bytes& data, Decoded image) {
    const Layout layout = layoutOf9(image.cf);
    Bytes plain = data;
    if (image.flags & 0x08)
        plain = uncompressed(data, layout.block);
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    if (layout.bits > 0 && layout.pixel == 0) {
        decodeIndexed(plain, layout.bits, image);
        return image;
    }
    // Formats without a palette are read as one unbroken run of pixels, so the stride plays no
    // part here.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * layout.pixel;
        switch (image.cf) {
        case 0x06:
        case 0x0E:
            image.values.push_back(plain.at(i));
            break;
        case 0x12:
            image.values.push_back(le16(plain, at));
            break;
        case 0x14: // the colour plane, then the alpha plane
            // The colour plane takes two bytes a pixel, so for 21 x 3 = 63 pixels the alpha plane
            // starts at byte 126.
            image.values.push_back(le16(plain, at) | std::uint32_t(plain.at(2 * count + i)) << 16);
            break;
        case 0x0F: // B, G, R
            image.values.push_back(
                std::uint32_t(plain.at(at + 2) << 16 | plain.at(at + 1) << 8 | plain.at(at)));
            break;
        default: // B, G, R, A
            image.values.push_back(le32(plain, at));
            break;
        }
    }
    return image;
}

// The header is 12 bytes: magic, format, then five 16-bit fields of flags, width, height, stride
// and a reserved zero. The rest goes to decode9.
Decoded decode9File(const Bytes& file) {
    EXPECT_EQ(file.at(0), 0x19);
    Decoded image;
    image.cf = file.at(1);
    image.flags = int(le16(file, 2));
    image.width = int(le16(file, 4));
    image.height = int(le16(file, 6));
    image.stride = int(le16(file, 8));
    EXPECT_EQ(le16(file, 10), 0u);
    return decode9(Bytes(file.begin() + 12, file.end()), image);
}

// LVGL 8: a header word of cf (5 bits), 3 zero bits, 2 reserved, w and h (11 bits each).
Decoded decode8File(const Bytes& file, int depth, bool swap) {
    const std::uint32_t header = le32(file, 0);
    Decoded image;
    image.cf = int(header & 0x1F);
    EXPECT_EQ(header >> 5 & 0x1F, 0u);
    image.width = int(header >> 10 & 0x7FF);
    image.height = int(header >> 21);
    const Bytes data(file.begin() + 4, file.end());
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    if (image.cf >= 7 && image.cf <= 10) {
        // Formats 7 to 10 have 1, 2, 4 and 8 bits an index. At 21 pixels of 2 bits, a row is 42
        // bits and rounds up to 6 bytes.
        const int bits = 1 << (image.cf - 7);
        image.stride = (image.width * bits + 7) / 8;
        decodeIndexed(data, bits, image);
        return image;
    }
    const bool alpha = image.cf == 5;
    // At depths below 32 the alpha is an extra byte after the colour, so 16-bit colour with alpha
    // takes 3 bytes. At depth 32 it already sits in the fourth byte and nothing is added.
    const std::size_t pixel = image.cf == 14 ? 1 : std::size_t(depth / 8) + (alpha && depth < 32);
    EXPECT_EQ(data.size(), count * pixel);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * pixel;
        // Format 14 comes with depth 0 in the case table, so it has to be recognised by its
        // number.
        if (image.cf == 14 || depth == 8) {
            image.values.push_back(data.at(at));
        } else if (depth == 16) {
            std::uint32_t colour =
                swap ? std::uint32_t(data.at(at) << 8 | data.at(at + 1)) : le16(data, at);
            // The alpha byte follows its own pixel here, unlike the separate plane of version 9,
            // and the byte swap does not touch it.
            if (alpha)
                colour |= std::uint32_t(data.at(at + 2)) << 16;
            image.values.push_back(colour);
        } else {
            image.values.push_back(le32(data, at));
        }
    }
    return image;
}

// The bytes of the text's NAME_map array.
Bytes mapOf(const std::string& text) {
    const std::size_t start = text.find("_map[");
    const std::size_t open = text.find('{', start);
    const std::size_t close = text.find('}', open);
    EXPECT_NE(start, std::string::npos);
    Bytes bytes;
    const std::string body = text.substr(open + 1, close - open - 1);
    static const std::regex Value("0x([0-9A-F]{2})");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), Value);
         it != std::sregex_iterator(); ++it)
        bytes.push_back(std::uint8_t(std::stoi((*it)[1].str(), nullptr, 16)));
    return bytes;
}

// Works for fields written as plain decimal numbers. Symbolic ones, such as the colour format, are
// searched for directly in the tests.
int fieldOf(const std::string& text, const std::string& field) {
    const std::regex line("\\." + field + " = ([0-9]+),");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(text, match, line)) << field;
    return std::stoi(match[1].str());
}

// A picture of runs and changes in each format, every value within the format's bits.
PixelPicture sample(PixelFormat format, int width = 21, int height = 3) {
    PixelPicture picture(format, width, height);
    // The palette is filled to its capacity, because the decoders return all 1 << bits entries and
    // the two are compared whole. Formats without a palette keep it empty.
    const int capacity = picture::paletteCapacity(format);
    for (int i = 0; i < capacity; ++i)
        picture.palette.push_back(std::uint32_t(i * 0x0A1B2C + 0x102030) & 0xFFFFFF);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing x by 5 makes runs of five equal pixels, which gives RLE something to
            // repeat. The multiplication is unsigned and wraps, spreading neighbouring seeds over
            // the 32 bits.
            const std::uint32_t seed = std::uint32_t((x / 5 + 3 * y) * 0x9E3779B1u);
            std::uint32_t value = seed >> 8;
            switch (format) {
            case PixelFormat::Gray8:
            case PixelFormat::Alpha8:
            case PixelFormat::Rgb332:
                value &= 0xFF;
                break;
            case PixelFormat::Rgb565:
                value &= 0xFFFF;
                break;
            case PixelFormat::Rgb565A8:
                value &= 0xFFFFFF;
                break;
            case PixelFormat::Rgb888:
                value &= 0xFFFFFF;
                break;
            case PixelFormat::Argb8888:
                value = seed;
                break;
            case PixelFormat::Xrgb8888:
                // The unused top byte is set to 0xFF, the value that the decoders and the reader
                // are expected to return for it.
                value = 0xFF000000u | (seed & 0xFFFFFF);
                break;
            default:
                // The remaining formats are the indexed ones, where a value has to be a valid
                // palette index.
                value %= std::uint32_t(capacity);
                break;
            }
            picture.values[std::size_t(y * width + x)] = value;
        }
    }
    return picture;
}

// The cf member is the format number expected in the header, stated here as a literal so that the
// writer's own table is not what it is checked against.
struct Case9 {
    PixelFormat format;
    int cf;
    LvglCompression compression;
};

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique;
// joining format and compression makes them so.
std::string caseName(const testing::TestParamInfo<Case9>& info) {
    return std::string(picture::pixelFormatName(info.param.format)) + "_" +
           std::string(picture::lvglCompressionName(info.param.compression));
}

std::vector<Case9> cases9() {
    const std::vector<std::pair<PixelFormat, int>> formats = {
        {PixelFormat::Gray8, 0x06},    {PixelFormat::Index1, 0x07},   {PixelFormat::Index2, 0x08},
        {PixelFormat::Index4, 0x09},   {PixelFormat::Index8, 0x0A},   {PixelFormat::Alpha8, 0x0E},
        {PixelFormat::Rgb565, 0x12},   {PixelFormat::Rgb565A8, 0x14}, {PixelFormat::Rgb888, 0x0F},
        {PixelFormat::Argb8888, 0x10}, {PixelFormat::Xrgb8888, 0x11},
    };
    std::vector<Case9> cases;
    for (const auto& [format, cf] : formats) {
        cases.push_back({format, cf, LvglCompression::None});
        cases.push_back({format, cf, LvglCompression::Rle});
        // Asked at run time, so a library without LZ4 yields 22 cases instead of 33.
        if (picture::lz4Available())
            cases.push_back({format, cf, LvglCompression::Lz4});
    }
    return cases;
}

class Lvgl9 : public testing::TestWithParam<Case9> {};

TEST_P(Lvgl9, FileDecodesAsLvglLaysItOutAndReadsBack) {
    const Case9& c = GetParam();
    const PixelPicture picture = sample(c.format);
    const LvglForm form{LvglVersion::V9, picture::ByteOrder::Little, c.compression};
    const Bytes file = picture::lvglFile(picture, form);
    const Decoded image = decode9File(file);
    EXPECT_EQ(image.cf, c.cf);
    EXPECT_EQ(image.flags, c.compression == LvglCompression::None ? 0 : 0x08);
    EXPECT_EQ(image.width, 21);
    EXPECT_EQ(image.height, 3);
    // The indexed decoder trusts this field when stepping through rows, so it is also compared
    // with the library's own figure.
    EXPECT_EQ(std::size_t(image.stride), picture::lvglStride(LvglVersion::V9, c.format, 21));
    EXPECT_EQ(image.values, picture.values);
    EXPECT_EQ(image.palette, picture.palette);
    // RGB565 is passed whatever the format is: a version 9 header names its format in full, so the
    // argument must not affect the result.
    EXPECT_EQ(picture::readLvglFile(file, form, PixelFormat::Rgb565, 4096), picture);
}

TEST_P(Lvgl9, TextDecodesAsLvglLaysItOutAndReadsBack) {
    const Case9& c = GetParam();
    PixelPicture picture = sample(c.format);
    const LvglForm form{LvglVersion::V9, picture::ByteOrder::Little, c.compression};
    const std::string text = picture::lvglText(picture, "const LV_ATTRIBUTE_MEM_ALIGN uint8_t logo",
                                               form, picture::Hex, picture::LineEnd::Lf);
    Decoded image;
    // The text gives format and flags as symbols, not numbers, so the known values are filled in
    // here and the symbols are checked by search.
    image.cf = c.cf;
    image.width = fieldOf(text, "header.w");
    image.height = fieldOf(text, "header.h");
    image.stride = fieldOf(text, "header.stride");
    const bool compressed = c.compression != LvglCompression::None;
    EXPECT_NE(
        text.find(compressed ? ".header.flags = LV_IMAGE_FLAGS_COMPRESSED," : ".header.flags = 0,"),
        std::string::npos);
    image.flags = compressed ? 0x08 : 0;
    const Bytes map = mapOf(text);
    // For compressed data the size includes the 12-byte compression header, as that is part of the
    // array.
    EXPECT_EQ(std::size_t(fieldOf(text, "data_size")), map.size());
    EXPECT_NE(text.find("    .header.cf = " +
                        std::string(picture::lvglColorFormatName(LvglVersion::V9, c.format)) +
                        ",\n"),
              std::string::npos);
    EXPECT_EQ(decode9(map, image).values, picture.values);
    if (c.compression == LvglCompression::Rle) {
        EXPECT_NE(text.find("LV_USE_RLE"), std::string::npos);
    }
    if (c.compression == LvglCompression::Lz4) {
        EXPECT_NE(text.find("LV_USE_LZ4"), std::string::npos);
        // The setting has to be named before the first comment end, that is, in the comment that
        // opens the text.
        EXPECT_LT(text.find("LV_USE_LZ4"), text.find("*/"));
    }

    // Empty options: the text itself must tell the reader its format, size and compression.
    const picture::PixelReading reading = picture::readPixelText(text, {});
    EXPECT_EQ(reading.picture, picture);
    EXPECT_EQ(reading.header.target, "lvgl9");
}

INSTANTIATE_TEST_SUITE_P(Formats, Lvgl9, testing::ValuesIn(cases9()), caseName);

// Compares the whole text, so a changed space or line order fails here. 0xF800 is written low byte
// first as 0x00, 0xF8, and two pixels of two bytes give the stride of 4. The empty form stands for
// version 9, little-endian, uncompressed.
TEST(Lvgl9Text, DescriptorAsLvglInitialisesIt) {
    PixelPicture picture(PixelFormat::Rgb565, 2, 1);
    picture.values = {0xF800, 0x001F};
    EXPECT_EQ(picture::lvglText(picture, "const LV_ATTRIBUTE_MEM_ALIGN uint8_t logo", {},
                                picture::Hex, picture::LineEnd::Lf),
              "/* tessarin pixels\n"
              " * format: rgb565\n"
              " * size: 2 x 1\n"
              " * bytes: little\n"
              " * target: lvgl9\n"
              " * draw: lv_image_set_src(img, &logo);\n"
              " * note: after LV_IMAGE_DECLARE(logo);\n"
              " */\n"
              "\n"
              "#if defined(LV_LVGL_H_INCLUDE_SIMPLE)\n"
              "#include \"lvgl.h\"\n"
              "#else\n"
              "#include \"lvgl/lvgl.h\"\n"
              "#endif\n"
              "\n"
              "#ifndef LV_ATTRIBUTE_MEM_ALIGN\n"
              "#define LV_ATTRIBUTE_MEM_ALIGN\n"
              "#endif\n"
              "\n"
              "const LV_ATTRIBUTE_MEM_ALIGN uint8_t logo_map[4]={\n"
              "0x00, 0xF8, 0x1F, 0x00\n"
              "};\n"
              "\n"
              "const lv_image_dsc_t logo = {\n"
              "    .header.magic = LV_IMAGE_HEADER_MAGIC,\n"
              "    .header.cf = LV_COLOR_FORMAT_RGB565,\n"
              "    .header.flags = 0,\n"
              "    .header.w = 2,\n"
              "    .header.h = 1,\n"
              "    .header.stride = 4,\n"
              "    .data_size = 4,\n"
              "    .data = logo_map,\n"
              "};");
}

TEST(Lvgl9Text, PaletteShorterThanTheFormatsReadsBackAsWritten) {
    PixelPicture picture(PixelFormat::Index4, 3, 1);
    picture.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    picture.values = {2, 0, 1};
    // This text uses decimal and CrLf to try the reader on them; the size check below writes the
    // picture again in hex because mapOf reads nothing else. Three pixels of 4 bits are 12 bits,
    // which fill 2 bytes after the palette.
    const std::string text =
        picture::lvglText(picture, "const uint8_t p", {}, picture::Dec, picture::LineEnd::CrLf);
    // 16 entries, the three colours then opaque black, then the pixels.
    EXPECT_EQ(
        mapOf(picture::lvglText(picture, "const uint8_t p", {}, picture::Hex, picture::LineEnd::Lf))
            .size(),
        16u * 4 + 2);
    EXPECT_EQ(picture::readPixelText(text, {}).picture, picture);
}

TEST(Lvgl9Text, DataThatDoesNotFitTheHeaderIsRefused) {
    const PixelPicture picture = sample(PixelFormat::Rgb565, 4, 2);
    for (const LvglCompression compression : {LvglCompression::None, LvglCompression::Rle}) {
        std::string text = picture::lvglText(
            picture, "const uint8_t p", {LvglVersion::V9, picture::ByteOrder::Little, compression},
            picture::Hex, picture::LineEnd::Lf);
        // The first such ending closes the data array, as the descriptor comes after it. Cutting
        // from the last comma before it removes one byte, while the sizes stated elsewhere in the
        // text stay as they were.
        const std::size_t end = text.find("\n};");
        text.erase(text.rfind(',', end), end - text.rfind(',', end));
        EXPECT_THROW(picture::readPixelText(text, {}), picture::ArrayTextError);
    }
}

// Starts from a good file and changes one thing at a time, so each refusal has a single cause.
// Bytes 0 to 11 are the image header; the compression header follows, with the method at 12, the
// compressed size at 16 and the uncompressed size at 20.
TEST(Lvgl9File, BrokenFilesAreRefused) {
    const PixelPicture picture = sample(PixelFormat::Index2, 6, 2);
    const LvglForm rle{LvglVersion::V9, picture::ByteOrder::Little, LvglCompression::Rle};
    const Bytes good = picture::lvglFile(picture, rle);
    const auto refused = [&](Bytes bytes, int maxSide = 4096) {
        EXPECT_THROW(picture::readLvglFile(bytes, rle, PixelFormat::Rgb565, maxSide),
                     picture::LvglError);
    };
    refused(Bytes(good.begin(), good.begin() + 11)); // no whole header
    Bytes bytes = good;
    bytes[0] = 0x00; // no magic
    refused(bytes);
    bytes = good;
    bytes[1] = 0x1B; // a format Tessarin does not read
    refused(bytes);
    bytes = good;
    // Six pixels of 2 bits are 12 bits, so the right stride is 2.
    bytes[8] = 3; // a stride that is not the width's
    refused(bytes);
    refused(good, 5); // wider than allowed
    bytes = good;
    bytes.pop_back(); // the compressed size no longer matches
    refused(bytes);
    bytes = good;
    // The image needs 16 palette bytes and two rows of 2 bytes, 20 in all; the header now claims
    // 21.
    bytes[12 + 8] += 1; // an uncompressed size that is not the image's
    refused(bytes);
    bytes = good;
    bytes[12] = 7; // an unknown method
    refused(bytes);
    // Uncompressed data carries no size of its own, so the surplus shows only against what the
    // header's format and sides call for.
    bytes = picture::lvglFile(picture, {});
    bytes.push_back(0); // one byte too many
    refused(bytes);
}

TEST(LvglRle, RunsAndCopiesAsLvglDecodesThem) {
    // Blocks of one byte: runs of three or more repeat.
    EXPECT_EQ(picture::lvglRle(Bytes{5, 5, 5, 5, 1, 2, 2}, 1), (Bytes{0x04, 5, 0x83, 1, 2, 2}));
    // Blocks of two: a last half block is filled out; LVGL's decoder stops at the size.
    EXPECT_EQ(picture::lvglRle(Bytes{1, 2, 1, 2, 1, 2, 9}, 2), (Bytes{0x03, 1, 2, 0x81, 9, 0}));
    // Blocks of three: two equal ones already repeat.
    EXPECT_EQ(picture::lvglRle(Bytes{1, 2, 3, 1, 2, 3}, 3), (Bytes{0x02, 1, 2, 3}));
    // At most 127 blocks a control byte.
    const Bytes run(300, 7);
    // 300 blocks split into 127 + 127 + 46.
    EXPECT_EQ(picture::lvglRle(run, 1), (Bytes{127, 7, 127, 7, 46, 7}));
    Bytes changing;
    for (int i = 0; i < 200; ++i)
        changing.push_back(std::uint8_t(i));
    const Bytes stream = picture::lvglRle(changing, 1);
    // 200 differing blocks need two copies, of 127 and 73, so two control bytes are added. The
    // second one sits at 1 + 127 = 128.
    EXPECT_EQ(stream.size(), 202u);
    EXPECT_EQ(stream[0], 0xFF);
    EXPECT_EQ(stream[128], 0x80 | 73);
    EXPECT_EQ(unRle(stream, 1, 200), changing);
    EXPECT_EQ(picture::lvglUnRle(stream, 1, 200), changing);
    // The library's decoder gives an empty result when the output is a whole block too long, when
    // the stream ends inside a copy, and when a copy of five blocks has just one byte behind it.
    EXPECT_FALSE(picture::lvglUnRle(stream, 1, 199));
    EXPECT_FALSE(picture::lvglUnRle(Bytes(stream.begin(), stream.end() - 1), 1, 200));
    EXPECT_FALSE(picture::lvglUnRle(Bytes{0x85, 1}, 1, 5));
}

// A depth of 0 marks formats that do not depend on LV_COLOR_DEPTH. Swap matters for the 16-bit
// cases alone.
struct Case8 {
    PixelFormat format;
    int cf;
    int depth;
    bool swap;
};

class Lvgl8 : public testing::TestWithParam<Case8> {};

TEST_P(Lvgl8, FileAndTextDecodeAsLvglLaysThemOutAndReadBack) {
    const Case8& c = GetParam();
    const PixelPicture picture = sample(c.format);
    const LvglForm form{LvglVersion::V8,
                        c.swap ? picture::ByteOrder::Big : picture::ByteOrder::Little,
                        LvglCompression::None};
    const Bytes file = picture::lvglFile(picture, form);
    const Decoded image = decode8File(file, c.depth, c.swap);
    EXPECT_EQ(image.cf, c.cf);
    EXPECT_EQ(image.width, 21);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.values, picture.values);
    EXPECT_EQ(image.palette, picture.palette);
    // The format has to be passed along here, unlike in version 9, because one format number
    // covers several pixel sizes.
    EXPECT_EQ(picture::readLvglFile(file, form, c.format, 4096), picture);

    // Written in binary, which mapOf cannot read, so the data in this text is checked through the
    // library's reader.
    const std::string text =
        picture::lvglText(picture, "const uint8_t logo", form, picture::Bin, picture::LineEnd::Lf);
    EXPECT_NE(text.find("const lv_img_dsc_t logo = {\n    .header.cf = " +
                        std::string(picture::lvglColorFormatName(LvglVersion::V8, c.format)) +
                        ",\n    .header.always_zero = 0,\n    .header.reserved = 0,\n"
                        "    .header.w = 21,\n    .header.h = 3,\n"),
              std::string::npos);
    // Pixels laid out for one colour depth are wrong at another, so the text must carry a
    // preprocessor check of the depth, and of the byte swap when the depth is 16.
    if (c.depth > 0) {
        EXPECT_NE(text.find("#if LV_COLOR_DEPTH != " + std::to_string(c.depth)), std::string::npos);
    }
    if (c.depth == 16) {
        EXPECT_NE(text.find(std::string("LV_COLOR_16_SWAP != ") + (c.swap ? "1" : "0")),
                  std::string::npos);
    }
    EXPECT_EQ(picture::readPixelText(text, {}).picture, picture);
}

// RGB565 and RGB565 with alpha occur once in each byte order, so the suffix is needed to keep the
// names unique.
std::string case8Name(const testing::TestParamInfo<Case8>& info) {
    return std::string(picture::pixelFormatName(info.param.format)) +
           (info.param.swap ? "_swapped" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Lvgl8,
    testing::Values(
        Case8{PixelFormat::Rgb332, 4, 8, false}, Case8{PixelFormat::Rgb565, 4, 16, false},
        Case8{PixelFormat::Rgb565, 4, 16, true}, Case8{PixelFormat::Xrgb8888, 4, 32, false},
        Case8{PixelFormat::Rgb565A8, 5, 16, false}, Case8{PixelFormat::Rgb565A8, 5, 16, true},
        Case8{PixelFormat::Argb8888, 5, 32, false}, Case8{PixelFormat::Alpha8, 14, 0, false},
        Case8{PixelFormat::Index1, 7, 0, false}, Case8{PixelFormat::Index2, 8, 0, false},
        Case8{PixelFormat::Index4, 9, 0, false}, Case8{PixelFormat::Index8, 10, 0, false}),
    case8Name);

TEST(Lvgl8File, SidesPastElevenBitsAndFormatsItLacksAreRefused) {
    const LvglForm form{LvglVersion::V8};
    // Eleven bits hold at most 2047, so this is the largest side that fits and 2048 is the first
    // that does not.
    EXPECT_NO_THROW(picture::lvglFile(PixelPicture(PixelFormat::Alpha8, 2047, 1), form));
    EXPECT_THROW(picture::lvglFile(PixelPicture(PixelFormat::Alpha8, 2048, 1), form),
                 picture::LvglError);
    EXPECT_THROW(picture::lvglText(PixelPicture(PixelFormat::Alpha8, 1, 2048), "const uint8_t x",
                                   form, picture::Hex, picture::LineEnd::Lf),
                 picture::LvglError);
    // Grey has no version 8 form, and RGB332 has no version 9 form, which is what the empty form
    // two checks on selects.
    EXPECT_THROW(picture::lvglFile(PixelPicture(PixelFormat::Gray8, 1, 1), form),
                 picture::LvglError);
    EXPECT_THROW(picture::lvglFile(PixelPicture(PixelFormat::Rgb332, 1, 1), {}),
                 picture::LvglError);
    // TRUE_COLOR read as the depth asked: the 16-bit pair, or the 32-bit one.
    const Bytes file = picture::lvglFile(sample(PixelFormat::Xrgb8888, 2, 2), form);
    // Asking for alpha still gives the format without it, since the file's number 4 says there is
    // none.
    EXPECT_EQ(picture::readLvglFile(file, form, PixelFormat::Argb8888, 4096).format,
              PixelFormat::Xrgb8888);
    // Four pixels of 4 bytes are 16 bytes, where RGB565 would call for 8.
    EXPECT_THROW(picture::readLvglFile(file, form, PixelFormat::Rgb565, 4096), picture::LvglError);
}

} // namespace
