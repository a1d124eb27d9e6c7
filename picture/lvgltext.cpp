/*
 * Writes a picture as C source for LVGL and finds the descriptor again in such a text. lvglText()
 * gets its bytes from lvglData(), which throws for a picture the version cannot hold before any
 * text is made, compresses them for LVGL 9 if asked, and appends the parts in the order a C
 * compiler needs: comment, include, depth guard, macro fallback, array, descriptor. The two
 * readers at the end search for the exact wording lvglText() writes, so a change to the
 * descriptor's strings must be made in both places.
 */
#include "picture/lvglimage.h"
#include "picture/lvglparts.h"
#include "picture/settext.h"

#include <string>

namespace picture {

using namespace detail;

namespace {

constexpr int ValuesPerLine = 16;

void appendLine(std::string& text, std::string_view line, LineEnd lineEnd) {
    text += line;
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

// Binary and hexadecimal have a fixed width, decimal has not: 165 becomes 0b10100101, 0xA5 or 165,
// while 5 becomes 0b00000101, 0x05 or 5. A radix outside the three is written as hexadecimal.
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

// Stops the build of the user's program where its LVGL 8 configuration differs from the one the
// bytes were made for. The colour format name alone cannot tell: LV_IMG_CF_TRUE_COLOR stands for
// 8, 16 and 32 bits, and a mismatch would show wrong colours without an error.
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
    // Indexed and alpha8 data does not depend on the colour depth, so it gets no guard.
    default:
        return "";
    }
    const std::string depthText = std::to_string(depth);
    std::string text;
    // Only 16-bit colours have a byte order to agree on, so only they test LV_COLOR_16_SWAP as
    // well.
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

// The {name} stays in the text as a placeholder; lvglText() passes the note through filledCall()
// with the image's name.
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
        // The same formats that versionGuard() guards, found here by name. The depths below must
        // agree with the guard's, or the comment would tell the user one setting and the #error
        // another.
        if (cf == "LV_IMG_CF_TRUE_COLOR" || cf == "LV_IMG_CF_TRUE_COLOR_ALPHA") {
            // 32 can be the fallback because the test above leaves only xrgb8888 and argb8888
            // besides the three named.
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

std::string lvglText(const PixelPicture& picture, std::string_view prefix, const LvglForm& form,
                     Radix radix, LineEnd lineEnd) {
    const std::vector<std::uint8_t> plain = lvglData(picture, form);
    // A compression asked for with LVGL 8 is passed over and the data written plain, as its
    // descriptor has no flag to announce it.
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
    // The picture's own number of colours, which may be less than the 2^bits entries the array
    // holds.
    header.paletteSize = lvglIndexed(picture.format) ? int(picture.palette.size()) : 0;
    header.target = v9 ? "lvgl9" : "lvgl8";
    const Target* target = targetNamed(header.target);
    // An unknown target gives an empty call instead of a null access.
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
    // Has to follow the include: before it LV_COLOR_DEPTH would be undefined, which #if reads as
    // 0, and the guard would fail in any configuration.
    if (!v9)
        text += versionGuard(picture, form, name, lineEnd);
    appendLine(text, "#ifndef LV_ATTRIBUTE_MEM_ALIGN", lineEnd);
    appendLine(text, "#define LV_ATTRIBUTE_MEM_ALIGN", lineEnd);
    appendLine(text, "#endif", lineEnd);
    appendLine(text, "", lineEnd);
    text += prefix;
    // The length is that of the bytes as stored, so for a compressed image it counts the
    // compressed data with its 12-byte header.
    text += "_map[" + std::to_string(data.size()) + "]={";
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Breaks the line before values 0, 16, 32 and so on, so the first value also starts on a
        // line of its own.
        if (i % ValuesPerLine == 0)
            text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
        appendByte(text, data[i], radix);
        // The value that ends a line, such as number 15, gets a comma without a space, which keeps
        // blanks off line ends; the last value of the array gets no comma.
        if (i + 1 < data.size())
            text += i % ValuesPerLine == ValuesPerLine - 1 ? "," : ", ";
    }
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    appendLine(text, "};", lineEnd);
    appendLine(text, "", lineEnd);
    // A static array (a header included by several files) gets a static descriptor.
    const std::string storage = prefix.substr(0, 7) == "static " ? "static " : "";
    // For LVGL 8 this may be the name several formats share; the guard above carries the depth it
    // leaves open.
    const std::string cf(lvglColorFormatName(form.version, picture.format));
    const std::string size = std::to_string(data.size());
    const std::string width = std::to_string(picture.width);
    const std::string height = std::to_string(picture.height);
    if (v9) {
        appendLine(text, storage + "const lv_image_dsc_t " + name + " = {", lineEnd);
        appendLine(text, "    .header.magic = LV_IMAGE_HEADER_MAGIC,", lineEnd);
        appendLine(text, "    .header.cf = " + cf + ",", lineEnd);
        // lvglTextCompressed() looks for this field with the flag's name, spaces included.
        appendLine(text,
                   std::string("    .header.flags = ") +
                       (compressed ? "LV_IMAGE_FLAGS_COMPRESSED" : "0") + ",",
                   lineEnd);
        appendLine(text, "    .header.w = " + width + ",", lineEnd);
        appendLine(text, "    .header.h = " + height + ",", lineEnd);
        // The stride of the uncompressed rows, also when the data is compressed: index1 at width
        // 10 gives 2.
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
    // The array was named by the prefix and this by setName(prefix), so the two fit only while the
    // prefix ends in that name.
    appendLine(text, "    .data = " + name + "_map,", lineEnd);
    // The text ends without a line end, unlike the lines before it.
    text += "};";
    return text;
}

// Gives the place of "const", so the "static " of a static descriptor lies before it. Without a
// descriptor it gives the text's length, which callers can use as an end or a search start without
// a special case.
std::size_t lvglDescriptorStart(std::string_view text) {
    for (const std::string_view type : {"const lv_image_dsc_t ", "const lv_img_dsc_t "}) {
        const std::size_t at = text.find(type);
        if (at != std::string_view::npos)
            return at;
    }
    return text.size();
}

// Searching from the descriptor keeps the opening comment and the array out of it. The answer is
// false for an LVGL 8 text, which has no flags field, and for a text without a descriptor, where
// the search starts at the end.
bool lvglTextCompressed(std::string_view text) {
    return text.find(".header.flags = LV_IMAGE_FLAGS_COMPRESSED", lvglDescriptorStart(text)) !=
           std::string_view::npos;
}

} // namespace picture
