/*
 * Writes pictures as text: C arrays behind a header comment, for one picture or a set of frames,
 * and a Python form with the bytes in a literal. The C writers fill a PixelHeader, turn it into
 * the comment, flatten the pixels into words or bytes and pass them to one array writer, then add
 * the palette, mask, offsets or delays as arrays of their own. The endings of those arrays' names
 * are what the reader recognises them by. It also cuts a picture into equal tiles, which can serve
 * as frames.
 */
#include "picture/pixeltext.h"

#include "picture/packbits.h"
#include "picture/settext.h"

#include <array>
#include <charconv>

namespace picture {

namespace {

constexpr int ValuesPerLine = 16;

void appendLineEnd(std::string& text, LineEnd lineEnd) {
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

void appendDecimal(std::string& text, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the buffer always suffices and the error of
    // to_chars needs no check.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text.append(digits.data(), end);
}

// A value of `bytes` bytes in the radix: hex with all its digits, binary with all its bits.
void appendValue(std::string& text, std::uint32_t value, int bytes, Radix radix) {
    static constexpr std::string_view Digits = "0123456789ABCDEF";
    switch (radix) {
    case Bin:
        text += "0b";
        // Runs from the highest bit down and keeps leading zeros: 5 as one byte is 0b00000101.
        for (int bit = 8 * bytes - 1; bit >= 0; --bit)
            text += (value >> bit & 1u) != 0 ? '1' : '0';
        break;
    case Dec:
        appendDecimal(text, value);
        break;
    case Hex:
    default:
        text += "0x";
        // Two digits a byte, highest first: 0xF as one byte is 0x0F, and with 3 bytes the top byte
        // of a 32-bit value is left out.
        for (int digit = 2 * bytes - 1; digit >= 0; --digit)
            text += Digits[value >> (4 * digit) & 0xFu];
        break;
    }
}

// The declaration already ends in the array's name; only the count and the values are added. No
// line end follows the closing brace, so callers put one before the next array.
void appendArray(std::string& text, std::string_view declaration, const std::uint32_t* values,
                 std::size_t count, int bytes, Radix radix, LineEnd lineEnd) {
    text += declaration;
    text += '[';
    appendDecimal(text, count);
    text += "]={";
    for (std::size_t i = 0; i < count; ++i) {
        if (i % ValuesPerLine == 0)
            appendLineEnd(text, lineEnd);
        appendValue(text, values[i], bytes, radix);
        // The last value of a line gets a bare comma, which avoids a blank at the line's end.
        if (i + 1 < count)
            text += i % ValuesPerLine == ValuesPerLine - 1 ? "," : ", ";
    }
    appendLineEnd(text, lineEnd);
    text += "};";
}

// Declares an array beside the main one, in the same memory: for the name logo and a prefix with
// PROGMEM, the palette becomes "const uint32_t PROGMEM logo_palette".
std::string companion(std::string_view prefix, std::string_view type, std::string_view name,
                      std::string_view what) {
    std::string declaration = "const ";
    declaration += type;
    if (prefix.find("PROGMEM") != std::string_view::npos)
        declaration += " PROGMEM";
    declaration += ' ';
    declaration += name;
    declaration += what;
    return declaration;
}

std::string replaced(std::string text, std::string_view key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // replaced again and the loop ends.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// The first comment's fields of a text of pictures like `picture` in the form.
PixelHeader headerOf(const PixelPicture& picture, const PixelTextForm& form, bool words) {
    PixelHeader header;
    header.format = picture.format;
    header.width = picture.width;
    header.height = picture.height;
    header.packing = form.packing;
    header.words = words;
    header.paletteSize = hasPalette(picture.format) ? int(picture.palette.size()) : 0;
    return header;
}

// The first comment with the form's target, its call and note filled in for `name`, and a line
// end.
std::string headerText(PixelHeader& header, const PixelPicture& picture, std::string_view name,
                       const PixelTextForm& form) {
    std::string draw;
    std::string note;
    // Without a target both strings stay empty, and the header leaves their lines out.
    if (form.target != nullptr) {
        header.target = std::string(form.target->name);
        draw = filledCall(form.target->call, name, picture, form.packing);
        note = filledCall(form.target->note, name, picture, form.packing);
    }
    std::string text = pixelHeaderText(header, draw, note, form.lineEnd);
    appendLineEnd(text, form.lineEnd);
    return text;
}

} // namespace

std::string filledCall(std::string_view call, std::string_view name, const PixelPicture& picture,
                       const Packing& packing) {
    std::string text(call);
    text = replaced(text, "{name}", std::string(name));
    text = replaced(text, "{width}", std::to_string(picture.width));
    text = replaced(text, "{height}", std::to_string(picture.height));
    // One bit a pixel with each row rounded up to whole bytes: 10 x 4 pixels take 2 x 4 = 8 bytes.
    const std::size_t plane = (std::size_t(picture.width) + 7) / 8 * std::size_t(picture.height);
    text = replaced(text, "{plane}", std::to_string(plane));
    (void)packing;
    return text;
}

// The target's own declaration wins over the type that the format would give.
std::string pixelDeclaration(const Target* target, PixelFormat format, bool words) {
    if (target != nullptr && !target->declaration.empty())
        return std::string(target->declaration);
    if (words && wordBytes(format) == 4)
        return "const uint32_t";
    if (words && wordBytes(format) == 2)
        return "const uint16_t";
    return "const uint8_t";
}

std::string pixelText(const PixelPicture& picture, std::string_view prefix,
                      const PixelTextForm& form, const Picture* mask) {
    const PixelFormat format = picture.format;
    const std::string name = setName(prefix);
    // Asking for words has no effect on a format without them; the header must carry this settled
    // answer, not the form's wish, or the reader would split the values wrongly.
    const bool words = form.words && isWordFormat(format);
    PixelHeader header = headerOf(picture, form, words);
    header.mask = mask != nullptr;
    std::string text = headerText(header, picture, name, form);
    std::vector<std::uint32_t> values;
    int valueBytes = 1;
    // Words are the picture's values as they stand, so the packing's byte order plays no part;
    // otherwise pixelBytes() applies the packing and each byte is one value.
    if (words) {
        values = picture.values;
        valueBytes = wordBytes(format);
    } else {
        const std::vector<std::uint8_t> bytes = pixelBytes(picture, form.packing);
        values.assign(bytes.begin(), bytes.end());
    }
    // Sized for hex: "0xFF, " is 6 characters, 4 + 2 x 1. Binary takes more, and the string then
    // simply grows.
    text.reserve(text.size() + prefix.size() + values.size() * std::size_t(4 + 2 * valueBytes));
    appendArray(text, prefix, values.data(), values.size(), valueBytes, form.radix, form.lineEnd);
    if (hasPalette(format)) {
        appendLineEnd(text, form.lineEnd);
        const std::vector<std::uint32_t> colours(picture.palette.begin(), picture.palette.end());
        // Colours are always six hex digits, whatever radix the form asks for the pixels.
        appendArray(text, companion(prefix, "uint32_t", name, "_palette"), colours.data(),
                    colours.size(), 3, Hex, form.lineEnd);
    }
    if (mask != nullptr) {
        appendLineEnd(text, form.lineEnd);
        // The mask goes out as rows even if the picture has another layout, since the reader
        // assumes rows.
        const std::vector<std::uint8_t> bytes = layoutBytes(*mask, Layout::Rows);
        const std::vector<std::uint32_t> maskValues(bytes.begin(), bytes.end());
        appendArray(text, companion(prefix, "uint8_t", name, "_mask"), maskValues.data(),
                    maskValues.size(), 1, form.radix, form.lineEnd);
    }
    return text;
}

// Format, size and palette come from the first frame alone, so all frames must share them; this is
// not checked here.
std::string pixelSetText(const std::vector<PixelPicture>& frames, const std::vector<int>& delays,
                         std::string_view prefix, const PixelTextForm& form, bool packed) {
    if (frames.empty())
        return {};
    const PixelPicture& first = frames.front();
    const PixelFormat format = first.format;
    const std::string name = setName(prefix);
    // PackBits works on bytes, so packing rules out words.
    const bool words = form.words && isWordFormat(format) && !packed;
    PixelHeader header = headerOf(first, form, words);
    header.frames = int(frames.size());
    header.packBits = packed;
    std::string text = headerText(header, first, name, form);
    std::vector<std::uint32_t> values;
    // Begins with 0 and gains the running total after each frame: frames of 40 and 25 packed bytes
    // give 0, 40, 65, so a reader finds both ends of each frame.
    std::vector<std::uint32_t> offsets = {0};
    for (const PixelPicture& frame : frames) {
        if (words) {
            values.insert(values.end(), frame.values.begin(), frame.values.end());
            // Skips the offsets, which is harmless because words and packing exclude each other
            // and offsets are written only for packed sets.
            continue;
        }
        std::vector<std::uint8_t> bytes = pixelBytes(frame, form.packing);
        if (packed)
            bytes = packBits(bytes);
        values.insert(values.end(), bytes.begin(), bytes.end());
        offsets.push_back(std::uint32_t(values.size()));
    }
    appendArray(text, prefix, values.data(), values.size(), words ? wordBytes(format) : 1,
                form.radix, form.lineEnd);
    if (packed) {
        appendLineEnd(text, form.lineEnd);
        // Offsets and delays are counts, so they are written in decimal whatever the form's radix.
        appendArray(text, companion(prefix, "uint32_t", name, "_offsets"), offsets.data(),
                    offsets.size(), 4, Dec, form.lineEnd);
    }
    if (hasPalette(format)) {
        appendLineEnd(text, form.lineEnd);
        const std::vector<std::uint32_t> colours(first.palette.begin(), first.palette.end());
        appendArray(text, companion(prefix, "uint32_t", name, "_palette"), colours.data(),
                    colours.size(), 3, Hex, form.lineEnd);
    }
    if (!delays.empty()) {
        appendLineEnd(text, form.lineEnd);
        const std::vector<std::uint32_t> values16(delays.begin(), delays.end());
        appendArray(text, companion(prefix, "uint16_t", name, "_delays"), values16.data(),
                    values16.size(), 2, Dec, form.lineEnd);
    }
    return text;
}

std::vector<PixelPicture> pixelTiles(const PixelPicture& picture, int width, int height) {
    std::vector<PixelPicture> tiles;
    // Gives no tiles unless the size divides the picture evenly. The test for zero comes first, as
    // the remainder by zero is undefined.
    if (width <= 0 || height <= 0 || picture.width % width != 0 || picture.height % height != 0)
        return tiles;
    // Tiles come row by row, left to right: 64 x 32 cut into 16 x 16 gives 8, the fifth starting
    // at the left of the second row.
    for (int top = 0; top < picture.height; top += height) {
        for (int left = 0; left < picture.width; left += width) {
            PixelPicture tile(picture.format, width, height);
            // Each tile keeps the full palette, so the copied values mean the same colours as
            // before.
            tile.palette = picture.palette;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    tile.values[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        picture.at(left + x, top + y);
            }
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

std::string pixelPythonText(const PixelPicture& picture, std::string_view name,
                            const Packing& packing, LineEnd lineEnd) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    const std::string_view format = framebufFormat(picture.format, packing);
    std::string text;
    // The import is written only when framebuf has a format for this picture and packing; the
    // bytes and the sizes follow either way.
    if (!format.empty()) {
        text += "import framebuf";
        appendLineEnd(text, lineEnd);
    }
    const std::vector<std::uint8_t> bytes = pixelBytes(picture, packing);
    text += name;
    text += " = (";
    // Each line is a literal of its own, and Python joins neighbouring literals inside the
    // parentheses into one bytes object. A new line therefore first closes the quote of the line
    // before.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % ValuesPerLine == 0) {
            if (i > 0)
                text += '\'';
            appendLineEnd(text, lineEnd);
            text += "    b'";
        }
        text += "\\x";
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0xF];
    }
    // With no bytes an empty literal is needed, because bare parentheses would make a tuple
    // instead of bytes.
    text += bytes.empty() ? "    b''" : "'";
    appendLineEnd(text, lineEnd);
    text += ')';
    appendLineEnd(text, lineEnd);
    const auto number = [&](std::string_view what, std::uint64_t value) {
        text += name;
        text += what;
        text += " = ";
        appendDecimal(text, value);
        appendLineEnd(text, lineEnd);
    };
    number("_width", std::uint64_t(picture.width));
    number("_height", std::uint64_t(picture.height));
    text += framebufLine(name, format);
    if (hasPalette(picture.format)) {
        appendLineEnd(text, lineEnd);
        text += name;
        text += "_palette = (";
        for (const Rgb colour : picture.palette) {
            appendValue(text, colour, 3, Hex);
            // The comma after every colour, the last included, keeps a palette of one colour a
            // tuple; "(0x000000)" would be just a number.
            text += ", ";
        }
        text += ')';
    }
    return text;
}

} // namespace picture
