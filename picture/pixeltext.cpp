#include "picture/pixeltext.h"

#include "picture/arrayreader.h"
#include "picture/ctokens.h"
#include "picture/lvglimage.h"
#include "picture/packbits.h"
#include "picture/pictureset.h"
#include "picture/settext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace picture {

namespace {

constexpr std::string_view HeaderKey = "tessarin pixels";
constexpr int ValuesPerLine = 16;

void appendLineEnd(std::string& text, LineEnd lineEnd) {
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

void appendDecimal(std::string& text, std::uint64_t value) {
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
        for (int bit = 8 * bytes - 1; bit >= 0; --bit)
            text += (value >> bit & 1u) != 0 ? '1' : '0';
        break;
    case Dec:
        appendDecimal(text, value);
        break;
    case Hex:
    default:
        text += "0x";
        for (int digit = 2 * bytes - 1; digit >= 0; --digit)
            text += Digits[value >> (4 * digit) & 0xFu];
        break;
    }
}

std::string_view wordType(PixelFormat format) {
    return wordBytes(format) == 4 ? "uint32_t" : "uint16_t";
}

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
        if (i + 1 < count)
            text += i % ValuesPerLine == ValuesPerLine - 1 ? "," : ", ";
    }
    appendLineEnd(text, lineEnd);
    text += "};";
}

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
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '*'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void refuse(const std::string& message) {
    throw ArrayTextError(0, 0, message);
}

int numberIn(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return -1;
    return value;
}

// One array of the text: its name and values.
struct ArrayValues {
    std::string name;
    std::vector<std::uint32_t> values;
};

// Every array declared with "= {" in the text, its flat values; at most `most` values in all.
std::vector<ArrayValues> arraysOf(std::string_view text, std::size_t most) {
    std::vector<ArrayValues> arrays;
    Tokens tokens(text);
    std::string name;
    std::size_t total = 0;
    for (Token token = tokens.next(); token.kind != Kind::End; token = tokens.next()) {
        if (token.kind == Kind::Identifier && tokens.peek().is('['))
            name = std::string(token.text);
        if (!token.is('=') || !tokens.peek().is('{'))
            continue;
        tokens.next();
        ArrayValues array{name, {}};
        bool expectValue = true;
        for (;;) {
            const Token value = tokens.next();
            if (value.is('}'))
                break;
            if (value.kind == Kind::End)
                throw ArrayTextError(int(token.line), int(token.column),
                                     "the array " + name + " is not closed");
            if (value.is(',') && !expectValue) {
                expectValue = true;
                continue;
            }
            const Number number = value.kind == Kind::Number ? readNumber(value.text) : Number{};
            if (!expectValue || number.status != Number::Valid || number.value > UINT32_MAX)
                throw ArrayTextError(int(value.line), int(value.column),
                                     "'" + std::string(value.text.substr(0, 40)) +
                                         "' is no value of a picture's array");
            if (++total > most)
                refuse("the arrays hold more than " + std::to_string(most) + " values");
            array.values.push_back(std::uint32_t(number.value));
            expectValue = false;
        }
        arrays.push_back(std::move(array));
    }
    return arrays;
}

std::vector<std::uint8_t> bytesOf(const std::vector<std::uint32_t>& values, int size,
                                  const std::string& name) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * std::size_t(size));
    const std::uint64_t most = size == 4 ? UINT32_MAX : (std::uint64_t{1} << (8 * size)) - 1;
    for (const std::uint32_t value : values) {
        if (value > most)
            refuse(std::to_string(value) + " in " + name + " does not fit in " +
                   (size == 1 ? std::string("a byte") : std::to_string(size) + " bytes"));
        for (int i = 0; i < size; ++i)
            bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
    return bytes;
}

// An LVGL image's text: the data array before the descriptor, as lvglText() wrote it.
PixelReading readLvglText(std::string_view text, const PixelHeader& header, LvglVersion version,
                          std::size_t most) {
    const std::vector<ArrayValues> arrays =
        arraysOf(text.substr(0, lvglDescriptorStart(text)), most);
    if (arrays.empty())
        refuse("no array");
    const std::vector<std::uint8_t> bytes = bytesOf(arrays.front().values, 1, arrays.front().name);
    PixelReading reading;
    try {
        reading.picture =
            lvglPictureOfStored(bytes, lvglTextCompressed(text), header.format, header.width,
                                header.height, LvglForm{version, header.packing.bytes});
    } catch (const LvglError& error) {
        refuse(arrays.front().name + ": " + error.what());
    }
    if (header.paletteSize > 0 && std::size_t(header.paletteSize) < reading.picture.palette.size())
        reading.picture.palette.resize(std::size_t(header.paletteSize));
    reading.header = header;
    return reading;
}

} // namespace

std::string pixelHeaderText(const PixelHeader& header, std::string_view draw, std::string_view note,
                            LineEnd lineEnd) {
    std::string text = "/* ";
    text += HeaderKey;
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
        const bool xbm = packing.layout == Layout::Rows && packing.order == PixelOrder::Lsb;
        line("layout", layoutName(xbm ? Layout::Xbm : packing.layout));
    }
    if (format != PixelFormat::Mono && hasPixelOrder(format))
        line("pixel-order", pixelOrderName(header.packing.order));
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
    if (text.substr(0, 3 + HeaderKey.size()) != "/* " + std::string(HeaderKey))
        return std::nullopt;
    const std::size_t end = text.find("*/");
    if (end == std::string_view::npos)
        refuse("the first comment is not closed");
    std::string_view body = text.substr(3 + HeaderKey.size(), end - 3 - HeaderKey.size());
    PixelHeader header;
    bool sized = false;
    bool formatted = false;
    while (!body.empty()) {
        const std::size_t lineEnd = body.find('\n');
        const std::string_view line = trimmed(body.substr(0, lineEnd));
        body.remove_prefix(lineEnd == std::string_view::npos ? body.size() : lineEnd + 1);
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 2);
        const auto bad = [&key, &value]() {
            refuse("the first comment's " + std::string(key) + " '" +
                   std::string(value.substr(0, 40)) + "' is none Tessarin knows");
        };
        if (key == "format") {
            const auto format = pixelFormatNamed(value);
            if (!format)
                refuse("the first comment's format '" + std::string(value.substr(0, 40)) +
                       "' is none of " + pixelFormatNameList());
            header.format = *format;
            formatted = true;
        } else if (key == "size") {
            const std::size_t by = value.find(" x ");
            const int width = by == std::string_view::npos ? -1 : numberIn(value.substr(0, by));
            const int height = by == std::string_view::npos ? -1 : numberIn(value.substr(by + 3));
            if (width < 1 || height < 1 || width > maxSide || height > maxSide)
                refuse("the first comment's size '" + std::string(value.substr(0, 40)) +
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
            header.words = false;
        } else if (key == "words") {
            header.words = true;
        } else if (key == "set-bit") {
            const auto bit = setBitNamed(value);
            if (!bit)
                bad();
            header.packing.setBit = *bit;
        } else if (key == "levels") {
            header.packing.darkLevels = value == "dark";
        } else if (key == "palette") {
            header.paletteSize = std::max(0, numberIn(value));
        } else if (key == "mask") {
            header.mask = true;
        } else if (key == "target") {
            header.target = std::string(value);
        } else if (key == "frames") {
            header.frames = numberIn(value);
            if (header.frames < 1 || header.frames > MaxFrames)
                refuse("the first comment's frames '" + std::string(value.substr(0, 40)) +
                       "' is not 1 to " + std::to_string(MaxFrames));
        } else if (key == "compression") {
            if (compressionNamed(value) != Compression::PackBits)
                bad();
            header.packBits = true;
        }
    }
    if (!formatted || !sized)
        refuse("the first comment gives no format or no size");
    return header;
}

std::string filledCall(std::string_view call, std::string_view name, const PixelPicture& picture,
                       const Packing& packing) {
    std::string text(call);
    text = replaced(text, "{name}", std::string(name));
    text = replaced(text, "{width}", std::to_string(picture.width));
    text = replaced(text, "{height}", std::to_string(picture.height));
    const std::size_t plane = (std::size_t(picture.width) + 7) / 8 * std::size_t(picture.height);
    text = replaced(text, "{plane}", std::to_string(plane));
    (void)packing;
    return text;
}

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
    const bool words = form.words && isWordFormat(format);
    PixelHeader header;
    header.format = format;
    header.width = picture.width;
    header.height = picture.height;
    header.packing = form.packing;
    header.words = words;
    const bool hasPalette = pixelKind(format) == PixelKind::Index || format == PixelFormat::Planes;
    header.paletteSize = hasPalette ? int(picture.palette.size()) : 0;
    header.mask = mask != nullptr;
    std::string draw;
    std::string note;
    if (form.target != nullptr) {
        header.target = std::string(form.target->name);
        draw = filledCall(form.target->call, name, picture, form.packing);
        note = filledCall(form.target->note, name, picture, form.packing);
    }
    std::string text = pixelHeaderText(header, draw, note, form.lineEnd);
    appendLineEnd(text, form.lineEnd);
    std::vector<std::uint32_t> values;
    int valueBytes = 1;
    if (words) {
        values = picture.values;
        valueBytes = wordBytes(format);
    } else {
        const std::vector<std::uint8_t> bytes = pixelBytes(picture, form.packing);
        values.assign(bytes.begin(), bytes.end());
    }
    text.reserve(text.size() + prefix.size() + values.size() * std::size_t(4 + 2 * valueBytes));
    appendArray(text, prefix, values.data(), values.size(), valueBytes, form.radix, form.lineEnd);
    if (hasPalette) {
        appendLineEnd(text, form.lineEnd);
        const std::vector<std::uint32_t> colours(picture.palette.begin(), picture.palette.end());
        appendArray(text, companion(prefix, "uint32_t", name, "_palette"), colours.data(),
                    colours.size(), 3, Hex, form.lineEnd);
    }
    if (mask != nullptr) {
        appendLineEnd(text, form.lineEnd);
        const std::vector<std::uint8_t> bytes = layoutBytes(*mask, Layout::Rows);
        const std::vector<std::uint32_t> maskValues(bytes.begin(), bytes.end());
        appendArray(text, companion(prefix, "uint8_t", name, "_mask"), maskValues.data(),
                    maskValues.size(), 1, form.radix, form.lineEnd);
    }
    return text;
}

PixelReading readPixelText(std::string_view text, const PixelTextRules& rules) {
    const std::optional<PixelHeader> found = readPixelHeader(text, rules.maxSide);
    PixelHeader header;
    if (found) {
        header = *found;
    } else {
        header.format = rules.format.value_or(PixelFormat::Mono);
        header.width = rules.width;
        header.packing = rules.packing;
        header.words = isWordFormat(header.format) && !rules.bytes;
        if (rules.bytes)
            header.packing.bytes = *rules.bytes;
        if (header.width <= 0)
            refuse("a text without Tessarin's first comment needs --width");
    }
    const PixelFormat format = header.format;
    const std::size_t side = std::size_t(std::max(rules.maxSide, 1));
    if (const auto version = found ? lvglVersionOf(header.target) : std::nullopt) {
        PixelReading reading = readLvglText(text, header, *version, side * side * 4 + 1024);
        reading.frames = {reading.picture};
        return reading;
    }
    constexpr std::size_t MostValues = std::size_t{64} * 1024 * 1024;
    const std::vector<ArrayValues> arrays =
        arraysOf(text, std::min(MostValues, side * side * 4 * std::size_t(header.frames) + 1024));
    if (arrays.empty())
        refuse("no array");
    const ArrayValues& main = arrays.front();
    std::vector<Rgb> palette = rules.palette;
    PixelReading reading;
    const std::vector<std::uint32_t>* offsets = nullptr;
    const std::vector<std::uint32_t>* delays = nullptr;
    for (std::size_t i = 1; i < arrays.size(); ++i) {
        const std::string& name = arrays[i].name;
        const auto endsWith = [&name](std::string_view suffix) {
            return name.size() >= suffix.size() &&
                   name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (endsWith("_palette") && paletteCapacity(format) > 0) {
            if (arrays[i].values.size() > std::size_t(paletteCapacity(format)))
                refuse(name + " holds " + std::to_string(arrays[i].values.size()) + " colours; " +
                       std::string(pixelFormatName(format)) + " holds at most " +
                       std::to_string(paletteCapacity(format)));
            palette.assign(arrays[i].values.begin(), arrays[i].values.end());
            for (Rgb& colour : palette)
                colour &= 0xFFFFFF;
        } else if (endsWith("_mask") && header.mask && header.height > 0) {
            const std::vector<std::uint8_t> bytes = bytesOf(arrays[i].values, 1, name);
            const TableShape shape = tableShape(Layout::Rows, header.width, header.height);
            if (bytes.size() != std::size_t(shape.outer) * std::size_t(shape.inner))
                refuse(name + " holds " + std::to_string(bytes.size()) + " bytes, not " +
                       std::to_string(shape.outer * shape.inner));
            reading.mask = pictureOfBytes(bytes.data(), shape, Layout::Rows, header.width);
        } else if (endsWith("_offsets") && header.packBits) {
            offsets = &arrays[i].values;
        } else if (endsWith("_delays")) {
            delays = &arrays[i].values;
        }
    }
    if (format == PixelFormat::Planes && palette.empty())
        palette = {Black, White, 0xFF0000};
    Packing packing = header.packing;
    std::vector<std::uint8_t> bytes;
    if (header.words && !header.packBits) {
        bytes = bytesOf(main.values, wordBytes(format), main.name);
        packing.bytes = ByteOrder::Little;
    } else {
        bytes = bytesOf(main.values, 1, main.name);
    }
    if (!found) {
        const auto height =
            heightOfBytes(format, header.width, palette.size(), packing, bytes.size());
        if (!height || *height < 1 || *height > rules.maxSide)
            refuse(std::to_string(main.values.size()) + " values are no whole number of " +
                   std::string(pixelFormatName(format)) + " rows " + std::to_string(header.width) +
                   " wide");
        header.height = *height;
    }
    const std::size_t frameBytes =
        format == PixelFormat::Mono
            ? [&] {
                  const TableShape shape = tableShape(
                      packing.layout == Layout::Rows && packing.order == PixelOrder::Lsb
                          ? Layout::Xbm
                          : packing.layout,
                      header.width, header.height);
                  return std::size_t(shape.outer) * std::size_t(shape.inner);
              }()
            : rowBytes(format, header.width, palette.size(), packing) * std::size_t(header.height);
    const auto frames = std::size_t(header.frames);
    if (std::int64_t(frames) * header.width * header.height > MaxSetCells)
        refuse(std::to_string(frames) + " frames of " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " are more than " + std::to_string(MaxSetCells) +
               " pixels in all");
    if (header.packBits) {
        if (offsets == nullptr || offsets->size() != frames + 1 || offsets->front() != 0 ||
            offsets->back() != bytes.size())
            refuse(main.name + "_offsets must give " + std::to_string(frames + 1) +
                   " offsets from 0 to " + std::to_string(bytes.size()));
        std::vector<std::uint8_t> unpacked;
        for (std::size_t f = 0; f < frames; ++f) {
            const std::uint32_t from = (*offsets)[f];
            const std::uint32_t to = (*offsets)[f + 1];
            if (to < from)
                refuse(main.name + "_offsets fall");
            std::vector<std::uint8_t> frame;
            try {
                frame = unpackBits(bytes.data() + from, to - from, frameBytes);
            } catch (const std::runtime_error& error) {
                refuse("frame " + std::to_string(f) + ": " + error.what());
            }
            if (frame.size() != frameBytes)
                refuse("frame " + std::to_string(f) + " unpacks to " +
                       std::to_string(frame.size()) + " bytes, not " + std::to_string(frameBytes));
            unpacked.insert(unpacked.end(), frame.begin(), frame.end());
        }
        bytes = std::move(unpacked);
    }
    if (bytes.size() != frameBytes * frames) {
        const std::string picture = std::to_string(header.width) + " x " +
                                    std::to_string(header.height) + " " +
                                    std::string(pixelFormatName(format)) + " picture";
        refuse(main.name + " holds " + std::to_string(bytes.size()) + " bytes, not the " +
               (frames == 1 ? std::to_string(frameBytes) + " of a " + picture
                            : std::to_string(frames) + " x " + std::to_string(frameBytes) + " of " +
                                  std::to_string(frames) + " frames of a " + picture));
    }
    for (std::size_t f = 0; f < frames; ++f) {
        PixelPicture picture;
        try {
            picture = pixelPictureOfBytes(bytes.data() + f * frameBytes, frameBytes, format,
                                          header.width, header.height, palette, packing);
        } catch (const std::invalid_argument& error) {
            refuse(main.name + ": " + error.what());
        }
        if (format == PixelFormat::Mono)
            picture.height = header.height;
        picture.values.resize(std::size_t(picture.width) * std::size_t(picture.height));
        reading.frames.push_back(std::move(picture));
    }
    if (delays != nullptr) {
        if (delays->size() != frames)
            refuse("the delays are " + std::to_string(delays->size()) + ", the frames " +
                   std::to_string(frames));
        for (const std::uint32_t delay : *delays) {
            if (delay > std::uint32_t(MaxDelay))
                refuse("a delay of " + std::to_string(delay) + " ms is more than " +
                       std::to_string(MaxDelay));
            reading.delays.push_back(int(delay));
        }
    }
    reading.picture = reading.frames.front();
    reading.header = header;
    return reading;
}

std::string pixelSetText(const std::vector<PixelPicture>& frames, const std::vector<int>& delays,
                         std::string_view prefix, const PixelTextForm& form, bool packed) {
    if (frames.empty())
        return {};
    const PixelPicture& first = frames.front();
    const PixelFormat format = first.format;
    const std::string name = setName(prefix);
    const bool words = form.words && isWordFormat(format) && !packed;
    PixelHeader header;
    header.format = format;
    header.width = first.width;
    header.height = first.height;
    header.packing = form.packing;
    header.words = words;
    const bool hasPalette = pixelKind(format) == PixelKind::Index || format == PixelFormat::Planes;
    header.paletteSize = hasPalette ? int(first.palette.size()) : 0;
    header.frames = int(frames.size());
    header.packBits = packed;
    std::string draw;
    std::string note;
    if (form.target != nullptr) {
        header.target = std::string(form.target->name);
        draw = filledCall(form.target->call, name, first, form.packing);
        note = filledCall(form.target->note, name, first, form.packing);
    }
    std::string text = pixelHeaderText(header, draw, note, form.lineEnd);
    appendLineEnd(text, form.lineEnd);
    std::vector<std::uint32_t> values;
    std::vector<std::uint32_t> offsets = {0};
    for (const PixelPicture& frame : frames) {
        if (words) {
            values.insert(values.end(), frame.values.begin(), frame.values.end());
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
        appendArray(text, companion(prefix, "uint32_t", name, "_offsets"), offsets.data(),
                    offsets.size(), 4, Dec, form.lineEnd);
    }
    if (hasPalette) {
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
    if (width <= 0 || height <= 0 || picture.width % width != 0 || picture.height % height != 0)
        return tiles;
    for (int top = 0; top < picture.height; top += height) {
        for (int left = 0; left < picture.width; left += width) {
            PixelPicture tile(picture.format, width, height);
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
    if (!format.empty()) {
        text += "import framebuf";
        appendLineEnd(text, lineEnd);
    }
    const std::vector<std::uint8_t> bytes = pixelBytes(picture, packing);
    text += name;
    text += " = (";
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
    text += name;
    text += "_format = ";
    if (format.empty()) {
        text += "None";
    } else {
        text += "framebuf.";
        text += format;
    }
    if (pixelKind(picture.format) == PixelKind::Index || picture.format == PixelFormat::Planes) {
        appendLineEnd(text, lineEnd);
        text += name;
        text += "_palette = (";
        for (const Rgb colour : picture.palette) {
            appendValue(text, colour, 3, Hex);
            text += ", ";
        }
        text += ')';
    }
    return text;
}

} // namespace picture
