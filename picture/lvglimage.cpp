#include "picture/lvglimage.h"

#include "picture/lz4block.h"
#include "picture/namelist.h"
#include "picture/settext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace picture {

namespace {

constexpr std::uint8_t Magic = 0x19;
constexpr std::uint16_t CompressedFlag = 0x08;
constexpr std::size_t CompressionHeaderBytes = 12;
constexpr int ValuesPerLine = 16;

struct FormatRow {
    PixelFormat format;
    int v9;
    std::string_view v9Name;
    int v8;
    std::string_view v8Name;
};

// LVGL's colour formats (lv_color_format_t of LVGL 9, lv_img_cf_t of LVGL 8): 0 for none.
constexpr std::array<FormatRow, 12> Formats = {{
    {PixelFormat::Gray8, 0x06, "LV_COLOR_FORMAT_L8", 0, ""},
    {PixelFormat::Index1, 0x07, "LV_COLOR_FORMAT_I1", 7, "LV_IMG_CF_INDEXED_1BIT"},
    {PixelFormat::Index2, 0x08, "LV_COLOR_FORMAT_I2", 8, "LV_IMG_CF_INDEXED_2BIT"},
    {PixelFormat::Index4, 0x09, "LV_COLOR_FORMAT_I4", 9, "LV_IMG_CF_INDEXED_4BIT"},
    {PixelFormat::Index8, 0x0A, "LV_COLOR_FORMAT_I8", 10, "LV_IMG_CF_INDEXED_8BIT"},
    {PixelFormat::Alpha8, 0x0E, "LV_COLOR_FORMAT_A8", 14, "LV_IMG_CF_ALPHA_8BIT"},
    {PixelFormat::Rgb332, 0, "", 4, "LV_IMG_CF_TRUE_COLOR"},
    {PixelFormat::Rgb565, 0x12, "LV_COLOR_FORMAT_RGB565", 4, "LV_IMG_CF_TRUE_COLOR"},
    {PixelFormat::Rgb565A8, 0x14, "LV_COLOR_FORMAT_RGB565A8", 5, "LV_IMG_CF_TRUE_COLOR_ALPHA"},
    {PixelFormat::Rgb888, 0x0F, "LV_COLOR_FORMAT_RGB888", 0, ""},
    {PixelFormat::Argb8888, 0x10, "LV_COLOR_FORMAT_ARGB8888", 5, "LV_IMG_CF_TRUE_COLOR_ALPHA"},
    {PixelFormat::Xrgb8888, 0x11, "LV_COLOR_FORMAT_XRGB8888", 4, "LV_IMG_CF_TRUE_COLOR"},
}};

const FormatRow* rowOf(PixelFormat format) {
    for (const FormatRow& row : Formats) {
        if (row.format == format)
            return &row;
    }
    return nullptr;
}

constexpr std::array<std::pair<LvglCompression, std::string_view>, 3> CompressionNames = {{
    {LvglCompression::None, "none"},
    {LvglCompression::Rle, "rle"},
    {LvglCompression::Lz4, "lz4"},
}};

[[noreturn]] void refuse(const std::string& message) {
    throw LvglError(message);
}

std::string formatName(PixelFormat format) {
    return std::string(pixelFormatName(format));
}

void checkForm(const PixelPicture& picture, const LvglForm& form) {
    if (!lvglTakes(form.version, picture.format))
        refuse(std::string(form.version == LvglVersion::V9 ? "LVGL 9" : "LVGL 8") + " holds no " +
               formatName(picture.format) + " image");
    if (form.version == LvglVersion::V8 &&
        (picture.width > Lvgl8MaxSide || picture.height > Lvgl8MaxSide))
        refuse("LVGL 8 holds images of at most " + std::to_string(Lvgl8MaxSide) + " x " +
               std::to_string(Lvgl8MaxSide) + " pixels, not " + std::to_string(picture.width) +
               " x " + std::to_string(picture.height));
    if (form.version == LvglVersion::V9 && form.bytes != ByteOrder::Little)
        refuse("LVGL 9 holds its 16-bit colours little-endian");
}

bool indexed(PixelFormat format) {
    return pixelKind(format) == PixelKind::Index;
}

std::size_t paletteEntries(PixelFormat format) {
    return indexed(format) ? std::size_t{1} << pixelBits(format) : 0;
}

// The bytes of LVGL 8's 16-bit colour of a picture value in the order given.
void appendColour16(std::vector<std::uint8_t>& bytes, std::uint32_t rgb565, ByteOrder order) {
    const auto low = std::uint8_t(rgb565);
    const auto high = std::uint8_t(rgb565 >> 8);
    bytes.push_back(order == ByteOrder::Little ? low : high);
    bytes.push_back(order == ByteOrder::Little ? high : low);
}

std::uint32_t colour16(const std::uint8_t* bytes, ByteOrder order) {
    return order == ByteOrder::Little ? std::uint32_t(bytes[0] | bytes[1] << 8)
                                      : std::uint32_t(bytes[1] | bytes[0] << 8);
}

std::size_t pixelBytesOf(LvglVersion version, PixelFormat format) {
    if (version == LvglVersion::V8 && format == PixelFormat::Rgb565A8)
        return 3;
    return std::size_t(pixelBits(format) + 7) / 8;
}

std::size_t dataSize(LvglVersion version, PixelFormat format, int width, int height) {
    const auto rows = std::size_t(height);
    std::size_t size = paletteEntries(format) * 4 + lvglStride(version, format, width) * rows;
    if (version == LvglVersion::V9 && format == PixelFormat::Rgb565A8)
        size += std::size_t(width) * rows;
    return size;
}

// RLE's block: the bytes of a pixel, at least 1; rgb565a8 counts its colour plane's.
std::size_t rleBlock(PixelFormat format) {
    if (format == PixelFormat::Rgb565A8)
        return 2;
    return std::size_t(std::max(1, (pixelBits(format) + 7) / 8));
}

void putWord16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

void putWord32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    putWord16(bytes, value & 0xFFFFu);
    putWord16(bytes, value >> 16);
}

std::uint32_t word16(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0] | bytes[1] << 8);
}

std::uint32_t word32(const std::uint8_t* bytes) {
    return word16(bytes) | word16(bytes + 2) << 16;
}

void appendLine(std::string& text, std::string_view line, LineEnd lineEnd) {
    text += line;
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

void appendByte(std::string& text, std::uint8_t value, Radix radix) {
    static constexpr std::string_view Digits = "0123456789ABCDEF";
    switch (radix) {
    case Bin:
        text += "0b";
        for (int bit = 7; bit >= 0; --bit)
            text += (value >> bit & 1u) != 0 ? '1' : '0';
        break;
    case Dec:
        text += std::to_string(value);
        break;
    case Hex:
    default:
        text += "0x";
        text += Digits[value >> 4];
        text += Digits[value & 0xFu];
        break;
    }
}

std::string versionGuard(const PixelPicture& picture, const LvglForm& form, std::string_view name,
                         LineEnd lineEnd) {
    int depth = 0;
    switch (picture.format) {
    case PixelFormat::Rgb332:
        depth = 8;
        break;
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb565A8:
        depth = 16;
        break;
    case PixelFormat::Xrgb8888:
    case PixelFormat::Argb8888:
        depth = 32;
        break;
    default:
        return "";
    }
    const std::string depthText = std::to_string(depth);
    std::string text;
    if (depth == 16) {
        const std::string swap = form.bytes == ByteOrder::Big ? "1" : "0";
        appendLine(text, "#if LV_COLOR_DEPTH != 16 || LV_COLOR_16_SWAP != " + swap, lineEnd);
        appendLine(text,
                   "#error \"" + std::string(name) +
                       " is made for LV_COLOR_DEPTH 16 and LV_COLOR_16_SWAP " + swap + "\"",
                   lineEnd);
    } else {
        appendLine(text, "#if LV_COLOR_DEPTH != " + depthText, lineEnd);
        appendLine(text,
                   "#error \"" + std::string(name) + " is made for LV_COLOR_DEPTH " + depthText +
                       "\"",
                   lineEnd);
    }
    appendLine(text, "#endif", lineEnd);
    appendLine(text, "", lineEnd);
    return text;
}

std::string noteOf(const PixelPicture& picture, const LvglForm& form) {
    std::string note;
    if (form.version == LvglVersion::V9) {
        note = "after LV_IMAGE_DECLARE({name});";
        if (form.compression == LvglCompression::Rle)
            note += " LVGL needs LV_USE_RLE 1 in lv_conf.h for this RLE-compressed image";
        else if (form.compression == LvglCompression::Lz4)
            note += " LVGL needs LV_USE_LZ4 1 in lv_conf.h for this LZ4-compressed image";
    } else {
        note = "after LV_IMG_DECLARE({name});";
        const std::string_view cf = lvglColorFormatName(LvglVersion::V8, picture.format);
        if (cf == "LV_IMG_CF_TRUE_COLOR" || cf == "LV_IMG_CF_TRUE_COLOR_ALPHA") {
            const int depth =
                picture.format == PixelFormat::Rgb332 ? 8
                : picture.format == PixelFormat::Rgb565 || picture.format == PixelFormat::Rgb565A8
                    ? 16
                    : 32;
            note += " made for LV_COLOR_DEPTH " + std::to_string(depth);
            if (depth == 16)
                note += std::string(" and LV_COLOR_16_SWAP ") +
                        (form.bytes == ByteOrder::Big ? "1" : "0");
        }
    }
    return note;
}

} // namespace

std::string_view lvglCompressionName(LvglCompression compression) {
    for (const auto& [value, name] : CompressionNames) {
        if (value == compression)
            return name;
    }
    return "";
}

std::optional<LvglCompression> lvglCompressionNamed(std::string_view name) {
    for (const auto& [value, valueName] : CompressionNames) {
        if (valueName == name && value != LvglCompression::None &&
            (value != LvglCompression::Lz4 || lz4Available()))
            return value;
    }
    return std::nullopt;
}

std::string lvglCompressionNameList() {
    std::vector<std::string_view> names;
    for (const LvglCompression compression : LvglCompressions) {
        if (lvglCompressionNamed(lvglCompressionName(compression)))
            names.push_back(lvglCompressionName(compression));
    }
    return nameList(names, [](std::string_view name) { return name; });
}

std::optional<LvglVersion> lvglVersionOf(std::string_view targetName) {
    if (targetName == "lvgl9")
        return LvglVersion::V9;
    if (targetName == "lvgl8")
        return LvglVersion::V8;
    return std::nullopt;
}

bool lvglTakes(LvglVersion version, PixelFormat format) {
    return lvglColorFormat(version, format) != 0;
}

bool lvglSwaps(LvglVersion version, PixelFormat format) {
    return version == LvglVersion::V8 &&
           (format == PixelFormat::Rgb565 || format == PixelFormat::Rgb565A8);
}

int lvglColorFormat(LvglVersion version, PixelFormat format) {
    const FormatRow* row = rowOf(format);
    if (row == nullptr)
        return 0;
    return version == LvglVersion::V9 ? row->v9 : row->v8;
}

std::string_view lvglColorFormatName(LvglVersion version, PixelFormat format) {
    const FormatRow* row = rowOf(format);
    if (row == nullptr)
        return "";
    return version == LvglVersion::V9 ? row->v9Name : row->v8Name;
}

std::size_t lvglStride(LvglVersion version, PixelFormat format, int width) {
    const auto w = std::size_t(std::max(width, 0));
    if (pixelBits(format) < 8)
        return (w * std::size_t(pixelBits(format)) + 7) / 8;
    return w * pixelBytesOf(version, format);
}

std::vector<std::uint8_t> lvglData(const PixelPicture& picture, const LvglForm& form) {
    checkForm(picture, form);
    const PixelFormat format = picture.format;
    std::vector<std::uint8_t> data;
    data.reserve(dataSize(form.version, format, picture.width, picture.height));
    for (std::size_t i = 0; i < paletteEntries(format); ++i) {
        const Rgb colour = i < picture.palette.size() ? picture.palette[i] : Black;
        putWord32(data, 0xFF000000u | (colour & 0xFFFFFFu));
    }
    if (format == PixelFormat::Rgb888) {
        for (const std::uint32_t value : picture.values) {
            data.push_back(std::uint8_t(value));
            data.push_back(std::uint8_t(value >> 8));
            data.push_back(std::uint8_t(value >> 16));
        }
        return data;
    }
    if (form.version == LvglVersion::V8 && lvglSwaps(form.version, format)) {
        for (const std::uint32_t value : picture.values) {
            appendColour16(data, value & 0xFFFFu, form.bytes);
            if (format == PixelFormat::Rgb565A8)
                data.push_back(std::uint8_t(value >> 16));
        }
        return data;
    }
    const std::vector<std::uint8_t> pixels = pixelBytes(picture, Packing{});
    data.insert(data.end(), pixels.begin(), pixels.end());
    return data;
}

PixelPicture lvglPictureOfData(std::span<const std::uint8_t> data, PixelFormat format, int width,
                               int height, const LvglForm& form) {
    if (!lvglTakes(form.version, format))
        refuse("LVGL holds no " + formatName(format) + " image");
    const std::size_t size = dataSize(form.version, format, width, height);
    if (data.size() != size)
        refuse("the data holds " + std::to_string(data.size()) + " bytes; a " +
               std::to_string(width) + " x " + std::to_string(height) + " " + formatName(format) +
               " image holds " + std::to_string(size));
    std::vector<Rgb> palette;
    const std::size_t entries = paletteEntries(format);
    for (std::size_t i = 0; i < entries; ++i)
        palette.push_back(word32(data.data() + 4 * i) & 0xFFFFFFu);
    const std::span<const std::uint8_t> pixels = data.subspan(entries * 4);
    PixelPicture picture(format, width, height);
    if (format == PixelFormat::Rgb888) {
        for (std::size_t i = 0; i < picture.values.size(); ++i)
            picture.values[i] =
                std::uint32_t(pixels[3 * i] | pixels[3 * i + 1] << 8 | pixels[3 * i + 2] << 16);
        return picture;
    }
    if (form.version == LvglVersion::V8 && lvglSwaps(form.version, format)) {
        const std::size_t step = pixelBytesOf(form.version, format);
        for (std::size_t i = 0; i < picture.values.size(); ++i) {
            const std::uint8_t* pixel = pixels.data() + step * i;
            picture.values[i] = colour16(pixel, form.bytes);
            if (format == PixelFormat::Rgb565A8)
                picture.values[i] |= std::uint32_t(pixel[2]) << 16;
        }
        return picture;
    }
    return pixelPictureOfBytes(pixels.data(), pixels.size(), format, width, height, palette,
                               Packing{});
}

std::vector<std::uint8_t> lvglRle(std::span<const std::uint8_t> data, std::size_t blockSize) {
    const std::size_t block = std::max<std::size_t>(blockSize, 1);
    // The last block filled out: LVGL's decoder stops at the size it expects.
    std::vector<std::uint8_t> padded(data.begin(), data.end());
    padded.resize((data.size() + block - 1) / block * block, 0);
    const std::size_t blocks = padded.size() / block;
    const auto same = [&](std::size_t a, std::size_t b) {
        return std::equal(padded.begin() + std::ptrdiff_t(a * block),
                          padded.begin() + std::ptrdiff_t((a + 1) * block),
                          padded.begin() + std::ptrdiff_t(b * block));
    };
    const auto runAt = [&](std::size_t at) {
        std::size_t run = 1;
        while (at + run < blocks && run < 127 && same(at, at + run))
            ++run;
        return run;
    };
    // A repeat of two blocks saves a byte only when a block is three or more.
    const std::size_t minRun = block >= 3 ? 2 : 3;
    std::vector<std::uint8_t> stream;
    std::size_t at = 0;
    while (at < blocks) {
        const std::size_t run = runAt(at);
        if (run >= minRun) {
            stream.push_back(std::uint8_t(run));
            stream.insert(stream.end(), padded.begin() + std::ptrdiff_t(at * block),
                          padded.begin() + std::ptrdiff_t((at + 1) * block));
            at += run;
            continue;
        }
        std::size_t count = 0;
        while (at + count < blocks && count < 127 && (count == 0 || runAt(at + count) < minRun))
            ++count;
        stream.push_back(std::uint8_t(0x80u | count));
        stream.insert(stream.end(), padded.begin() + std::ptrdiff_t(at * block),
                      padded.begin() + std::ptrdiff_t((at + count) * block));
        at += count;
    }
    return stream;
}

std::optional<std::vector<std::uint8_t>> lvglUnRle(std::span<const std::uint8_t> stream,
                                                   std::size_t blockSize, std::size_t size) {
    const std::size_t block = std::max<std::size_t>(blockSize, 1);
    std::vector<std::uint8_t> data;
    data.reserve(size);
    std::size_t at = 0;
    const std::size_t most = (size + block - 1) / block * block;
    while (at < stream.size()) {
        const std::uint8_t control = stream[at++];
        const std::size_t count = control & 0x7Fu;
        const std::size_t take = control & 0x80u ? count * block : block;
        if (stream.size() - at < take || data.size() + count * block > most)
            return std::nullopt;
        if (control & 0x80u) {
            data.insert(data.end(), stream.begin() + std::ptrdiff_t(at),
                        stream.begin() + std::ptrdiff_t(at + take));
        } else {
            for (std::size_t i = 0; i < count; ++i)
                data.insert(data.end(), stream.begin() + std::ptrdiff_t(at),
                            stream.begin() + std::ptrdiff_t(at + block));
        }
        at += take;
    }
    if (data.size() != most)
        return std::nullopt;
    data.resize(size);
    return data;
}

std::vector<std::uint8_t> lvglCompressed(std::span<const std::uint8_t> data, PixelFormat format,
                                         LvglCompression compression) {
    std::vector<std::uint8_t> body;
    if (compression == LvglCompression::Rle)
        body = lvglRle(data, rleBlock(format));
    else if (compression == LvglCompression::Lz4)
        body = lz4Compressed(data.data(), data.size());
    else
        return {data.begin(), data.end()};
    std::vector<std::uint8_t> bytes;
    putWord32(bytes, compression == LvglCompression::Rle ? 1 : 2);
    putWord32(bytes, std::uint32_t(body.size()));
    putWord32(bytes, std::uint32_t(data.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<std::uint8_t> lvglDecompressed(std::span<const std::uint8_t> compressed,
                                           PixelFormat format, std::size_t size) {
    if (compressed.size() < CompressionHeaderBytes)
        refuse("the compressed data has no 12-byte header");
    const std::uint32_t method = word32(compressed.data()) & 0xFu;
    const std::uint32_t body = word32(compressed.data() + 4);
    const std::uint32_t whole = word32(compressed.data() + 8);
    if (body != compressed.size() - CompressionHeaderBytes)
        refuse("the compressed data holds " +
               std::to_string(compressed.size() - CompressionHeaderBytes) +
               " bytes, its header says " + std::to_string(body));
    if (whole != size)
        refuse("the compressed data gives " + std::to_string(whole) + " bytes, the image holds " +
               std::to_string(size));
    const std::span<const std::uint8_t> stream = compressed.subspan(CompressionHeaderBytes);
    std::optional<std::vector<std::uint8_t>> data;
    if (method == 1) {
        data = lvglUnRle(stream, rleBlock(format), size);
    } else if (method == 2) {
        if (!lz4Available())
            refuse("this build reads no LZ4");
        data = lz4Decompressed(stream.data(), stream.size(), size);
    } else {
        refuse("unknown compression method " + std::to_string(method));
    }
    if (!data)
        refuse(std::string(method == 1 ? "RLE" : "LZ4") + " data that does not give " +
               std::to_string(size) + " bytes");
    return *data;
}

PixelPicture lvglPictureOfStored(std::span<const std::uint8_t> stored, bool compressed,
                                 PixelFormat format, int width, int height, const LvglForm& form) {
    if (!compressed)
        return lvglPictureOfData(stored, format, width, height, form);
    const std::vector<std::uint8_t> data =
        lvglDecompressed(stored, format, dataSize(form.version, format, width, height));
    return lvglPictureOfData(data, format, width, height, form);
}

std::vector<std::uint8_t> lvglFile(const PixelPicture& picture, const LvglForm& form) {
    const std::vector<std::uint8_t> data = lvglData(picture, form);
    std::vector<std::uint8_t> file;
    const auto cf = std::uint32_t(lvglColorFormat(form.version, picture.format));
    if (form.version == LvglVersion::V8) {
        putWord32(file,
                  cf | std::uint32_t(picture.width) << 10 | std::uint32_t(picture.height) << 21);
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }
    const bool compressed = form.compression != LvglCompression::None;
    file.push_back(Magic);
    file.push_back(std::uint8_t(cf));
    putWord16(file, compressed ? CompressedFlag : 0);
    putWord16(file, std::uint32_t(picture.width));
    putWord16(file, std::uint32_t(picture.height));
    putWord16(file, std::uint32_t(lvglStride(form.version, picture.format, picture.width)));
    putWord16(file, 0);
    const std::vector<std::uint8_t> body = lvglCompressed(data, picture.format, form.compression);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

PixelPicture readLvglFile(std::span<const std::uint8_t> bytes, const LvglForm& form,
                          PixelFormat trueColour, int maxSide) {
    const auto sideCheck = [maxSide](int width, int height) {
        if (width < 1 || height < 1 || width > maxSide || height > maxSide)
            refuse("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels: each side is 1 to " + std::to_string(maxSide));
    };
    const auto formatOf = [](LvglVersion version, int cf, PixelFormat preferred) {
        if (lvglColorFormat(version, preferred) == cf)
            return std::optional(preferred);
        for (const FormatRow& row : Formats) {
            if ((version == LvglVersion::V9 ? row.v9 : row.v8) == cf && cf != 4 && cf != 5)
                return std::optional(row.format);
        }
        return std::optional<PixelFormat>();
    };
    if (form.version == LvglVersion::V8) {
        if (bytes.size() < 4)
            refuse("no LVGL 8 image: fewer than 4 bytes");
        const std::uint32_t header = word32(bytes.data());
        const int cf = int(header & 0x1Fu);
        if ((header >> 5 & 0x7u) != 0)
            refuse("no LVGL 8 image: its first byte's top bits are set");
        PixelFormat preferred = trueColour;
        if (cf == 5)
            preferred = trueColour == PixelFormat::Argb8888 || trueColour == PixelFormat::Xrgb8888
                            ? PixelFormat::Argb8888
                            : PixelFormat::Rgb565A8;
        else if (cf == 4 && trueColour == PixelFormat::Argb8888)
            preferred = PixelFormat::Xrgb8888;
        else if (cf == 4 && trueColour == PixelFormat::Rgb565A8)
            preferred = PixelFormat::Rgb565;
        const auto format = formatOf(LvglVersion::V8, cf, preferred);
        if (!format)
            refuse("an LVGL 8 image of colour format " + std::to_string(cf) +
                   ", which Tessarin does not read");
        const int width = int(header >> 10 & 0x7FFu);
        const int height = int(header >> 21);
        sideCheck(width, height);
        return lvglPictureOfData(bytes.subspan(4), *format, width, height, form);
    }
    if (bytes.size() < 12)
        refuse("no LVGL 9 image: fewer than 12 bytes");
    if (bytes[0] != Magic)
        refuse("no LVGL 9 image: its first byte is not 0x19");
    const auto format = formatOf(LvglVersion::V9, bytes[1], trueColour);
    if (!format)
        refuse("an LVGL 9 image of colour format " + std::to_string(bytes[1]) +
               ", which Tessarin does not read");
    const std::uint32_t flags = word16(bytes.data() + 2);
    const int width = int(word16(bytes.data() + 4));
    const int height = int(word16(bytes.data() + 6));
    const std::uint32_t stride = word16(bytes.data() + 8);
    sideCheck(width, height);
    if ((flags & ~std::uint32_t(CompressedFlag)) != 0)
        refuse("an LVGL 9 image with flags " + std::to_string(flags) +
               ", which Tessarin does not read");
    if (stride != lvglStride(LvglVersion::V9, *format, width))
        refuse("an LVGL 9 image whose rows are " + std::to_string(stride) + " bytes, not " +
               std::to_string(lvglStride(LvglVersion::V9, *format, width)));
    return lvglPictureOfStored(bytes.subspan(12), (flags & CompressedFlag) != 0, *format, width,
                               height, form);
}

std::string lvglText(const PixelPicture& picture, std::string_view prefix, const LvglForm& form,
                     Radix radix, LineEnd lineEnd) {
    const std::vector<std::uint8_t> plain = lvglData(picture, form);
    const bool compressed =
        form.version == LvglVersion::V9 && form.compression != LvglCompression::None;
    const std::vector<std::uint8_t> data =
        compressed ? lvglCompressed(plain, picture.format, form.compression) : plain;
    const bool v9 = form.version == LvglVersion::V9;
    const std::string name = setName(prefix);
    PixelHeader header;
    header.format = picture.format;
    header.width = picture.width;
    header.height = picture.height;
    header.packing.bytes = form.bytes;
    header.words = false;
    header.paletteSize = indexed(picture.format) ? int(picture.palette.size()) : 0;
    header.target = v9 ? "lvgl9" : "lvgl8";
    const Target* target = targetNamed(header.target);
    const std::string draw =
        filledCall(target != nullptr ? target->call : "", name, picture, header.packing);
    const std::string note = filledCall(noteOf(picture, form), name, picture, header.packing);
    std::string text = pixelHeaderText(header, draw, note, lineEnd);
    appendLine(text, "", lineEnd);
    appendLine(text, "", lineEnd);
    appendLine(text, "#if defined(LV_LVGL_H_INCLUDE_SIMPLE)", lineEnd);
    appendLine(text, "#include \"lvgl.h\"", lineEnd);
    appendLine(text, "#else", lineEnd);
    appendLine(text, "#include \"lvgl/lvgl.h\"", lineEnd);
    appendLine(text, "#endif", lineEnd);
    appendLine(text, "", lineEnd);
    if (!v9)
        text += versionGuard(picture, form, name, lineEnd);
    appendLine(text, "#ifndef LV_ATTRIBUTE_MEM_ALIGN", lineEnd);
    appendLine(text, "#define LV_ATTRIBUTE_MEM_ALIGN", lineEnd);
    appendLine(text, "#endif", lineEnd);
    appendLine(text, "", lineEnd);
    text += prefix;
    text += "_map[" + std::to_string(data.size()) + "]={";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % ValuesPerLine == 0)
            text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
        appendByte(text, data[i], radix);
        if (i + 1 < data.size())
            text += i % ValuesPerLine == ValuesPerLine - 1 ? "," : ", ";
    }
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    appendLine(text, "};", lineEnd);
    appendLine(text, "", lineEnd);
    // A static array (a header included by several files) gets a static descriptor.
    const std::string storage = prefix.substr(0, 7) == "static " ? "static " : "";
    const std::string cf(lvglColorFormatName(form.version, picture.format));
    const std::string size = std::to_string(data.size());
    const std::string width = std::to_string(picture.width);
    const std::string height = std::to_string(picture.height);
    if (v9) {
        appendLine(text, storage + "const lv_image_dsc_t " + name + " = {", lineEnd);
        appendLine(text, "    .header.magic = LV_IMAGE_HEADER_MAGIC,", lineEnd);
        appendLine(text, "    .header.cf = " + cf + ",", lineEnd);
        appendLine(text,
                   std::string("    .header.flags = ") +
                       (compressed ? "LV_IMAGE_FLAGS_COMPRESSED" : "0") + ",",
                   lineEnd);
        appendLine(text, "    .header.w = " + width + ",", lineEnd);
        appendLine(text, "    .header.h = " + height + ",", lineEnd);
        appendLine(text,
                   "    .header.stride = " +
                       std::to_string(lvglStride(form.version, picture.format, picture.width)) +
                       ",",
                   lineEnd);
    } else {
        appendLine(text, storage + "const lv_img_dsc_t " + name + " = {", lineEnd);
        appendLine(text, "    .header.cf = " + cf + ",", lineEnd);
        appendLine(text, "    .header.always_zero = 0,", lineEnd);
        appendLine(text, "    .header.reserved = 0,", lineEnd);
        appendLine(text, "    .header.w = " + width + ",", lineEnd);
        appendLine(text, "    .header.h = " + height + ",", lineEnd);
    }
    appendLine(text, "    .data_size = " + size + ",", lineEnd);
    appendLine(text, "    .data = " + name + "_map,", lineEnd);
    text += "};";
    return text;
}

std::size_t lvglDescriptorStart(std::string_view text) {
    for (const std::string_view type : {"const lv_image_dsc_t ", "const lv_img_dsc_t "}) {
        const std::size_t at = text.find(type);
        if (at != std::string_view::npos)
            return at;
    }
    return text.size();
}

bool lvglTextCompressed(std::string_view text) {
    return text.find(".header.flags = LV_IMAGE_FLAGS_COMPRESSED", lvglDescriptorStart(text)) !=
           std::string_view::npos;
}

} // namespace picture
