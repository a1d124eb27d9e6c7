/*
 * Writes and reads whole LVGL binary image files for versions 8 and 9. A version 8 file is one
 * packed 32-bit word followed by the pixel data; a version 9 file has a 12-byte header and may be
 * compressed. lvglFile builds the header around what lvglData and lvglCompressed return.
 * readLvglFile checks the header fields, then passes the remaining bytes to the pixel decoder,
 * through lvglPictureOfStored for version 9. The field positions in the two functions must change
 * together.
 */
#include "picture/lvglimage.h"
#include "picture/lvglparts.h"

#include <string>

namespace picture {

using namespace detail;

std::vector<std::uint8_t> lvglFile(const PixelPicture& picture, const LvglForm& form) {
    const std::vector<std::uint8_t> data = lvglData(picture, form);
    std::vector<std::uint8_t> file;
    const auto cf = std::uint32_t(lvglColorFormat(form.version, picture.format));
    if (form.version == LvglVersion::V8) {
        // The colour format sits in the lowest bits, the width from bit 10 and the height from bit
        // 21, so each side has 11 bits and reaches 2047. Format 4 at 100 x 50 gives 4 + 102400 +
        // 104857600. form.compression has no effect in this version.
        putWord32(file,
                  cf | std::uint32_t(picture.width) << 10 | std::uint32_t(picture.height) << 21);
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }
    const bool compressed = form.compression != LvglCompression::None;
    file.push_back(LvglMagic);
    file.push_back(std::uint8_t(cf));
    putWord16(file, compressed ? LvglCompressedFlag : 0);
    putWord16(file, std::uint32_t(picture.width));
    putWord16(file, std::uint32_t(picture.height));
    // The reader compares this with its own lvglStride result and refuses a file where they
    // differ.
    putWord16(file, std::uint32_t(lvglStride(form.version, picture.format, picture.width)));
    putWord16(file, 0);
    // Returns the data unchanged when there is no compression, so both cases share this path.
    // Otherwise the body begins with its own compression header, after the 12 bytes written here.
    const std::vector<std::uint8_t> body = lvglCompressed(data, picture.format, form.compression);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

PixelPicture readLvglFile(std::span<const std::uint8_t> bytes, const LvglForm& form,
                          PixelFormat trueColour, int maxSide) {
    // Runs before any pixels are decoded, so maxSide limits the work a header can ask for.
    const auto sideCheck = [maxSide](int width, int height) {
        if (width < 1 || height < 1 || width > maxSide || height > maxSide)
            refuseLvgl("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels: each side is 1 to " + std::to_string(maxSide));
    };
    if (form.version == LvglVersion::V8) {
        if (bytes.size() < 4)
            refuseLvgl("no LVGL 8 image: fewer than 4 bytes");
        const std::uint32_t header = word32(bytes.data());
        const int cf = int(header & 0x1Fu);
        if ((header >> 5 & 0x7u) != 0)
            refuseLvgl("no LVGL 8 image: its first byte's top bits are set");
        PixelFormat preferred = trueColour;
        // Formats 4 and 5 do not tell the colour depth, so trueColour supplies it and the number
        // decides on alpha. With trueColour Rgb565, format 5 is read as Rgb565A8; with Argb8888,
        // format 4 is read as Xrgb8888.
        if (cf == 5)
            preferred = trueColour == PixelFormat::Argb8888 || trueColour == PixelFormat::Xrgb8888
                            ? PixelFormat::Argb8888
                            : PixelFormat::Rgb565A8;
        else if (cf == 4 && trueColour == PixelFormat::Argb8888)
            preferred = PixelFormat::Xrgb8888;
        else if (cf == 4 && trueColour == PixelFormat::Rgb565A8)
            preferred = PixelFormat::Rgb565;
        const auto format = lvglFormatOf(LvglVersion::V8, cf, preferred);
        if (!format)
            refuseLvgl("an LVGL 8 image of colour format " + std::to_string(cf) +
                       ", which Tessarin does not read");
        const int width = int(header >> 10 & 0x7FFu);
        // The height fills the top 11 bits and the word is unsigned, so the shift alone isolates
        // it.
        const int height = int(header >> 21);
        sideCheck(width, height);
        return lvglPictureOfData(bytes.subspan(4), *format, width, height, form);
    }
    if (bytes.size() < 12)
        refuseLvgl("no LVGL 9 image: fewer than 12 bytes");
    if (bytes[0] != LvglMagic)
        refuseLvgl("no LVGL 9 image: its first byte is not 0x19");
    const auto format = lvglFormatOf(LvglVersion::V9, bytes[1], trueColour);
    if (!format)
        refuseLvgl("an LVGL 9 image of colour format " + std::to_string(bytes[1]) +
                   ", which Tessarin does not read");
    const std::uint32_t flags = word16(bytes.data() + 2);
    const int width = int(word16(bytes.data() + 4));
    const int height = int(word16(bytes.data() + 6));
    const std::uint32_t stride = word16(bytes.data() + 8);
    sideCheck(width, height);
    // Any flag besides the compression one is refused, since it could change how the following
    // bytes are to be read.
    if ((flags & ~std::uint32_t(LvglCompressedFlag)) != 0)
        refuseLvgl("an LVGL 9 image with flags " + std::to_string(flags) +
                   ", which Tessarin does not read");
    // The decoder is given no stride, so rows with extra padding cannot be read and are refused.
    if (stride != lvglStride(LvglVersion::V9, *format, width))
        refuseLvgl("an LVGL 9 image whose rows are " + std::to_string(stride) + " bytes, not " +
                   std::to_string(lvglStride(LvglVersion::V9, *format, width)));
    return lvglPictureOfStored(bytes.subspan(12), (flags & LvglCompressedFlag) != 0, *format, width,
                               height, form);
}

} // namespace picture
