/*
 * Turns a PixelHeader into the block comment that opens a picture's text, and parses such a
 * comment back into the same struct. The writer puts the key line first, then adds a line for a
 * field when it applies to the format or differs from its default. The reader cuts the comment
 * into lines, splits each into key and value and stores what it knows, so a key added to one side
 * needs its branch in the other. Both sides work on plain strings and share no state.
 */
#include "picture/pixelheader.h"

#include "picture/pictureset.h"
#include "picture/readerparts.h"
#include "picture/settext.h"

#include <algorithm>
#include <charconv>

namespace picture {

namespace {

using detail::fail;

// Written and looked for by the same constant: changing it makes every text already written read
// as one without a header.
constexpr std::string_view HeaderKey = "tessarin pixels";

void appendLineEnd(std::string& text, LineEnd lineEnd) {
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

std::string_view wordType(PixelFormat format) {
    return wordBytes(format) == 4 ? "uint32_t" : "uint16_t";
}

// Strips the comment's decoration as well as blanks: " * size: 320 x 240\r" becomes "size: 320 x
// 240". Stars go from the front only, so a value may end in one.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '*'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Gives -1 unless the whole text is one decimal int: "12", but not "", "12a", "+12" or a number
// too large for int. A negative number such as "-5" comes back as it is, so callers check the
// range.
int numberIn(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return -1;
    return value;
}

} // namespace

std::string pixelHeaderText(const PixelHeader& header, std::string_view draw, std::string_view note,
                            LineEnd lineEnd) {
    std::string text = "/* ";
    text += HeaderKey;
    // Puts the line end before the line, not after it, so the key line needs no special case and
    // the closing mark adds its own.
    const auto line = [&](std::string_view key, std::string_view value) {
        appendLineEnd(text, lineEnd);
        text += " * ";
        text += key;
        text += ": ";
        text += value;
    };
    const PixelFormat format = header.format;
    line("format", pixelFormatName(format));
    line("size", std::to_string(header.width) + " x " + std::to_string(header.height));
    if (format == PixelFormat::Mono) {
        // Rows with the first pixel in the low bit are the xbm layout.
        const Packing& packing = header.packing;
        // Mono gets no pixel-order line, so the layout name has to carry the bit order: rows with
        // Lsb go out as xbm, or the order would be lost on reading.
        const bool xbm = packing.layout == Layout::Rows && packing.order == PixelOrder::Lsb;
        line("layout", layoutName(xbm ? Layout::Xbm : packing.layout));
    }
    if (format != PixelFormat::Mono && hasPixelOrder(format))
        line("pixel-order", pixelOrderName(header.packing.order));
    // A format of several bytes a value gets exactly one of these two lines; the byte order
    // matters only when the values are written as single bytes.
    if (wordBytes(format) > 1) {
        if (header.words)
            line("words", wordType(format));
        else
            line("bytes", byteOrderName(header.packing.bytes));
    }
    if (format == PixelFormat::Planes)
        line("set-bit", setBitName(header.packing.setBit));
    if (header.packing.darkLevels)
        line("levels", "dark");
    if (header.paletteSize > 0)
        line("palette", std::to_string(header.paletteSize));
    if (header.mask)
        line("mask", "yes");
    // A packed text states its frame count even when it is 1.
    if (header.frames > 1 || header.packBits)
        line("frames", std::to_string(header.frames));
    if (header.packBits)
        line("compression", compressionName(Compression::PackBits));
    if (!header.target.empty())
        line("target", header.target);
    if (!draw.empty())
        line("draw", draw);
    if (!note.empty())
        line("note", note);
    appendLineEnd(text, lineEnd);
    text += " */";
    return text;
}

std::optional<PixelHeader> readPixelHeader(std::string_view text, int maxSide) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' ||
                                   text[start] == '\r' || text[start] == '\n'))
        ++start;
    text.remove_prefix(start);
    // Any other beginning means no header, which is no error; from here on, a malformed comment is
    // one.
    if (text.substr(0, 3 + HeaderKey.size()) != "/* " + std::string(HeaderKey))
        return std::nullopt;
    const std::size_t end = text.find("*/");
    if (end == std::string_view::npos)
        fail("the first comment is not closed");
    std::string_view body = text.substr(3 + HeaderKey.size(), end - 3 - HeaderKey.size());
    PixelHeader header;
    bool sized = false;
    bool formatted = false;
    while (!body.empty()) {
        const std::size_t lineEnd = body.find('\n');
        // The last line has no line feed, so lineEnd is npos and substr takes all that is left.
        // The first line is empty after the key and is skipped for want of a colon.
        const std::string_view line = trimmed(body.substr(0, lineEnd));
        body.remove_prefix(lineEnd == std::string_view::npos ? body.size() : lineEnd + 1);
        // Splits at the first ": ", so a value may hold more of them.
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 2);
        // Leaves by an exception, which is why the branches below can use their optional right
        // after calling it.
        const auto bad = [&key, &value]() {
            fail("the first comment's " + std::string(key) + " '" +
                 std::string(value.substr(0, 40)) + "' is none Tessarin knows");
        };
        if (key == "format") {
            const auto format = pixelFormatNamed(value);
            if (!format)
                fail("the first comment's format '" + std::string(value.substr(0, 40)) +
                     "' is none of " + pixelFormatNameList());
            header.format = *format;
            formatted = true;
        } else if (key == "size") {
            // "320 x 240" splits into 320 and 240; without " x ", both sides become -1 and fail
            // the range check below.
            const std::size_t by = value.find(" x ");
            const int width = by == std::string_view::npos ? -1 : numberIn(value.substr(0, by));
            const int height = by == std::string_view::npos ? -1 : numberIn(value.substr(by + 3));
            if (width < 1 || height < 1 || width > maxSide || height > maxSide)
                fail("the first comment's size '" + std::string(value.substr(0, 40)) +
                     "' is not 1 to " + std::to_string(maxSide) + " a side");
            header.width = width;
            header.height = height;
            sized = true;
        } else if (key == "layout") {
            const auto layout = layoutNamed(value);
            if (!layout)
                bad();
            header.packing.layout = *layout;
        } else if (key == "pixel-order") {
            const auto order = pixelOrderNamed(value);
            if (!order)
                bad();
            header.packing.order = *order;
        } else if (key == "bytes") {
            const auto order = byteOrderNamed(value);
            if (!order)
                bad();
            header.packing.bytes = *order;
            // Whichever of bytes and words comes last in the comment decides.
            header.words = false;
        } else if (key == "words") {
            // The value is not looked at, since the width of a word follows from the format.
            header.words = true;
        } else if (key == "set-bit") {
            const auto bit = setBitNamed(value);
            if (!bit)
                bad();
            header.packing.setBit = *bit;
        } else if (key == "levels") {
            header.packing.darkLevels = value == "dark";
        } else if (key == "palette") {
            // An unreadable or negative count becomes 0, the same as no palette line.
            header.paletteSize = std::max(0, numberIn(value));
        } else if (key == "mask") {
            header.mask = true;
        } else if (key == "target") {
            header.target = std::string(value);
        } else if (key == "frames") {
            header.frames = numberIn(value);
            if (header.frames < 1 || header.frames > MaxFrames)
                fail("the first comment's frames '" + std::string(value.substr(0, 40)) +
                     "' is not 1 to " + std::to_string(MaxFrames));
        } else if (key == "compression") {
            if (compressionNamed(value) != Compression::PackBits)
                bad();
            header.packBits = true;
        }
    }
    // Without these two keys the defaults would pass for a real header: mono, 0 x 0.
    if (!formatted || !sized)
        fail("the first comment gives no format or no size");
    return header;
}

} // namespace picture
