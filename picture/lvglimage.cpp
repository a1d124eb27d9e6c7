/*
 * Turns a picture into the uncompressed bytes LVGL 8 or 9 holds for it and reads such bytes back.
 * One table ties a pixel format to its colour format number and name in either version, and
 * whether a version takes a format follows from that number. lvglData() checks the form, then
 * writes the palette and the pixels; lvglPictureOfData() takes the same branches in the same
 * order. A change of layout must be made in both and in lvglDataSize(), which sizes the one's
 * buffer and checks the other's input.
 */
#include "picture/lvglimage.h"

#include "picture/lvglparts.h"
#include "picture/lz4block.h"
#include "picture/namelist.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace picture {

using namespace detail;

namespace {

// A number of 0 goes with an empty name and makes lvglTakes() refuse the format for that version:
// rgb332 for LVGL 9, gray8 and rgb888 for LVGL 8. LVGL 8's 4 and 5 stand in several rows, so such
// a number alone does not give back a format.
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

// Null for a format without a row. The lookups below turn that into 0 and an empty name, so a
// format missing from the table is refused, not written with a wrong number.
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

std::string formatName(PixelFormat format) {
    return std::string(pixelFormatName(format));
}

// Called by lvglData() before it writes a byte. The reading side does not come through here: it
// tests the format and the size itself.
void checkForm(const PixelPicture& picture, const LvglForm& form) {
    if (!lvglTakes(form.version, picture.format))
        refuseLvgl(std::string(form.version == LvglVersion::V9 ? "LVGL 9" : "LVGL 8") +
                   " holds no " + formatName(picture.format) + " image");
    // 11 bits end at 2^11 - 1 = 2047, so a side of 2048 would not fit the header's field.
    if (form.version == LvglVersion::V8 &&
        (picture.width > Lvgl8MaxSide || picture.height > Lvgl8MaxSide))
        refuseLvgl("LVGL 8 holds images of at most " + std::to_string(Lvgl8MaxSide) + " x " +
                   std::to_string(Lvgl8MaxSide) + " pixels, not " + std::to_string(picture.width) +
                   " x " + std::to_string(picture.height));
    // Refused whatever the format, even one without 16-bit colours: the LVGL 9 paths below do not
    // look at form.bytes, so another order would be ignored silently.
    if (form.version == LvglVersion::V9 && form.bytes != ByteOrder::Little)
        refuseLvgl("LVGL 9 holds its 16-bit colours little-endian");
}

bool lvglIndexed(PixelFormat format) {
    return pixelKind(format) == PixelKind::Index;
}

// Counts what the data holds, not what the picture's palette holds: index4 gives 1 << 4 = 16 even
// for a picture of 3 colours. The 0 for other formats makes the palette loops and the offset to
// the pixels vanish.
std::size_t paletteEntries(PixelFormat format) {
    return lvglIndexed(format) ? std::size_t{1} << pixelBits(format) : 0;
}

// The bytes of LVGL 8's 16-bit colour of a picture value in the order given.
void appendColour16(std::vector<std::uint8_t>& bytes, std::uint32_t rgb565, ByteOrder order) {
    // 0xF800 has low 0x00 and high 0xF8: little-endian gives 00 F8, swapped F8 00.
    const auto low = std::uint8_t(rgb565);
    const auto high = std::uint8_t(rgb565 >> 8);
    bytes.push_back(order == ByteOrder::Little ? low : high);
    bytes.push_back(order == ByteOrder::Little ? high : low);
}

// The inverse of appendColour16(), so both must be given the same order: 00 F8 read little-endian
// is 0xF800, read swapped 0x00F8. Reads two bytes without a length to check against.
std::uint32_t colour16(const std::uint8_t* bytes, ByteOrder order) {
    return order == ByteOrder::Little ? std::uint32_t(bytes[0] | bytes[1] << 8)
                                      : std::uint32_t(bytes[1] | bytes[0] << 8);
}

// LVGL 8 puts the alpha byte right after the two colour bytes, so a pixel steps by 3. A format
// below 8 bits would be rounded up to a whole byte per pixel here, which is why lvglStride() deals
// with those first.
std::size_t pixelBytesOf(LvglVersion version, PixelFormat format) {
    if (version == LvglVersion::V8 && format == PixelFormat::Rgb565A8)
        return 3;
    return std::size_t(pixelBits(format) + 7) / 8;
}

} // namespace

namespace detail {

[[noreturn]] void refuseLvgl(const std::string& message) {
    throw LvglError(message);
}

bool lvglIndexed(PixelFormat format) {
    return pixelKind(format) == PixelKind::Index;
}

// An index4 image of 10 x 3 takes 16 * 4 = 64 bytes of palette and 3 rows of (10 * 4 + 7) / 8 = 5
// bytes, 79 in all.
std::size_t lvglDataSize(LvglVersion version, PixelFormat format, int width, int height) {
    const auto rows = std::size_t(height);
    std::size_t size = paletteEntries(format) * 4 + lvglStride(version, format, width) * rows;
    // LVGL 9's alpha plane, one byte a pixel after the colour plane. LVGL 8's alpha is already in
    // the stride, so adding it there would count it twice.
    if (version == LvglVersion::V9 && format == PixelFormat::Rgb565A8)
        size += std::size_t(width) * rows;
    return size;
}

std::optional<PixelFormat> lvglFormatOf(LvglVersion version, int colorFormat,
                                        PixelFormat preferred) {
    // Tried before the table, since LVGL 8's 4 and 5 fit several formats: 4 with rgb565 preferred
    // gives rgb565, though rgb332 is the first row with that number.
    if (lvglColorFormat(version, preferred) == colorFormat)
        return preferred;
    for (const FormatRow& row : Formats) {
        // With 4 or 5 the preferred format was none of theirs, and taking the first row would
        // guess the colour depth. An unshared number needs no preference: LVGL 8's 9 gives index4.
        if ((version == LvglVersion::V9 ? row.v9 : row.v8) == colorFormat && colorFormat != 4 &&
            colorFormat != 5)
            return row.format;
    }
    return std::nullopt;
}

void putWord16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

// The low half goes first, so 0xFF102030 becomes 30 20 10 FF: an ARGB word lies in the data as B,
// G, R, A.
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

} // namespace detail

std::string_view lvglCompressionName(LvglCompression compression) {
    for (const auto& [value, name] : CompressionNames) {
        if (value == compression)
            return name;
    }
    return "";
}

// Takes only names that ask for a compression that can be done: "none" gives no value although
// lvglCompressionName() returns it, and "lz4" gives none where lz4Available() is false.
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
        // Passing the name back through lvglCompressionNamed() applies the same test as reading
        // it, so the list does not offer a name that would then be refused.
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

// rgb332 and the 32-bit formats share colour format numbers with these two but have no 16-bit
// colour to swap.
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

// Pixels below 8 bits share bytes, and the last byte of a row is padded: index1 at width 10 gives
// (10 + 7) / 8 = 2 bytes. A negative width counts as 0, as the cast would otherwise make it huge.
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
    data.reserve(lvglDataSize(form.version, format, picture.width, picture.height));
    // Runs to the full 2^bits, since the pixels are found by an offset that assumes a whole
    // palette. Palette colours past that count are left out.
    for (std::size_t i = 0; i < paletteEntries(format); ++i) {
        const Rgb colour = i < picture.palette.size() ? picture.palette[i] : Black;
        // The mask clears whatever lies above the colour's 24 bits, and the alpha is set to 255,
        // opaque.
        putWord32(data, 0xFF000000u | (colour & 0xFFFFFFu));
    }
    // Lowest byte first gives B, G, R: 0x102030 is written as 30 20 10.
    if (format == PixelFormat::Rgb888) {
        for (const std::uint32_t value : picture.values) {
            data.push_back(std::uint8_t(value));
            data.push_back(std::uint8_t(value >> 8));
            data.push_back(std::uint8_t(value >> 16));
        }
        return data;
    }
    // Written pixel by pixel for the byte order of the form, and because rgb565a8 has its alpha
    // (bits 16-23 of the value) between the colours here, not in a plane of its own.
    if (form.version == LvglVersion::V8 && lvglSwaps(form.version, format)) {
        for (const std::uint32_t value : picture.values) {
            appendColour16(data, value & 0xFFFFu, form.bytes);
            if (format == PixelFormat::Rgb565A8)
                data.push_back(std::uint8_t(value >> 16));
        }
        return data;
    }
    // What is left needs no order from the form, so the default packing serves;
    // lvglPictureOfData() must unpack with the same one.
    const std::vector<std::uint8_t> pixels = pixelBytes(picture, Packing{});
    data.insert(data.end(), pixels.begin(), pixels.end());
    return data;
}

PixelPicture lvglPictureOfData(std::span<const std::uint8_t> data, PixelFormat format, int width,
                               int height, const LvglForm& form) {
    if (!lvglTakes(form.version, format))
        refuseLvgl("LVGL holds no " + formatName(format) + " image");
    const std::size_t size = lvglDataSize(form.version, format, width, height);
    // The exact size is demanded before anything is read: the palette and pixel loops below index
    // the data without further checks.
    if (data.size() != size)
        refuseLvgl("the data holds " + std::to_string(data.size()) + " bytes; a " +
                   std::to_string(width) + " x " + std::to_string(height) + " " +
                   formatName(format) + " image holds " + std::to_string(size));
    std::vector<Rgb> palette;
    const std::size_t entries = paletteEntries(format);
    // Drops the alpha byte lvglData() added, as the palette holds plain colours. Entries added as
    // black padding come back as part of the palette.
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
            // Puts the third byte back into bits 16-23, above the colour, where lvglData() took it
            // from.
            if (format == PixelFormat::Rgb565A8)
                picture.values[i] |= std::uint32_t(pixel[2]) << 16;
        }
        return picture;
    }
    // The palette is handed on only here, since the branches above serve formats that have none.
    return pixelPictureOfBytes(pixels.data(), pixels.size(), format, width, height, palette,
                               Packing{});
}

} // namespace picture
