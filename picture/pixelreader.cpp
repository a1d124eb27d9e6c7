/*
 * Reads a picture, or a set of frames, back from C array text. The header comment, or the caller's
 * rules where there is none, fixes format, width and packing; the arrays are then tokenised into
 * flat values, the first being the pixels and the later ones companions told apart by the end of
 * their names. Values become bytes, packed frames are unpacked, and the byte count is checked
 * against the frame size before each frame is decoded. LVGL texts branch off early to their own
 * decoder. Bad input ends in an exception, so a returned reading is complete.
 */
#include "picture/ctokens.h"
#include "picture/lvglimage.h"
#include "picture/packbits.h"
#include "picture/pictureset.h"
#include "picture/pixeltext.h"
#include "picture/readerparts.h"

#include <algorithm>
#include <stdexcept>

namespace picture {

namespace {

using detail::fail;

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
        // Remembers the last identifier right before a bracket, so in "logo[] PROGMEM = {" the
        // name stays logo although PROGMEM stands nearer to the brace.
        if (token.kind == Kind::Identifier && tokens.peek().is('['))
            name = std::string(token.text);
        // Declarations without a braced initialiser are passed over, whatever their type.
        if (!token.is('=') || !tokens.peek().is('{'))
            continue;
        tokens.next();
        ArrayValues array{name, {}};
        // Makes values and commas take turns: "1 2" is refused, while a comma after the last value
        // is accepted.
        bool expectValue = true;
        for (;;) {
            const Token value = tokens.next();
            if (value.is('}'))
                break;
            // Points at the array's "=" rather than at the end of the text, where the reader of
            // the message would find nothing.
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
            // Counts across all arrays and stops while reading, so an oversized text fails before
            // its values fill memory. Exactly `most` values still pass.
            if (++total > most)
                fail("the arrays hold more than " + std::to_string(most) + " values");
            array.values.push_back(std::uint32_t(number.value));
            expectValue = false;
        }
        arrays.push_back(std::move(array));
    }
    return arrays;
}

// Splits each value into `size` bytes, low byte first on any machine: with size 2, 0xF800 gives
// 0x00, 0xF8. A value too large for its size is refused rather than cut, such as 70000 where the
// limit is 65535.
std::vector<std::uint8_t> bytesOf(const std::vector<std::uint32_t>& values, int size,
                                  const std::string& name) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * std::size_t(size));
    const std::uint64_t most = size == 4 ? UINT32_MAX : (std::uint64_t{1} << (8 * size)) - 1;
    for (const std::uint32_t value : values) {
        if (value > most)
            fail(std::to_string(value) + " in " + name + " does not fit in " +
                 (size == 1 ? std::string("a byte") : std::to_string(size) + " bytes"));
        for (int i = 0; i < size; ++i)
            bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
    return bytes;
}

// An LVGL image's text: the data array before the descriptor, as lvglText() wrote it.
PixelReading readLvglText(std::string_view text, const PixelHeader& header, LvglVersion version,
                          std::size_t most) {
    // Cuts the text at the descriptor, whose own braces hold fields that arraysOf() would refuse
    // as values.
    const std::vector<ArrayValues> arrays =
        arraysOf(text.substr(0, lvglDescriptorStart(text)), most);
    if (arrays.empty())
        fail("no array");
    const std::vector<std::uint8_t> bytes = bytesOf(arrays.front().values, 1, arrays.front().name);
    PixelReading reading;
    try {
        // The decoder has its own error type; it is turned into the reader's, with the array's
        // name in front, so that callers meet one kind.
        reading.picture =
            lvglPictureOfStored(bytes, lvglTextCompressed(text), header.format, header.width,
                                header.height, LvglForm{version, header.packing.bytes});
    } catch (const LvglError& error) {
        fail(arrays.front().name + ": " + error.what());
    }
    // The header's count can shorten the decoded palette but not lengthen it; 0 leaves it alone.
    if (header.paletteSize > 0 && std::size_t(header.paletteSize) < reading.picture.palette.size())
        reading.picture.palette.resize(std::size_t(header.paletteSize));
    reading.header = header;
    return reading;
}

} // namespace

// The order of steps matters: the palette must be settled before any row size is worked out, the
// height before the frame size, and packed frames undone before the total length is compared.
PixelReading readPixelText(std::string_view text, const PixelTextRules& rules) {
    const std::optional<PixelHeader> found = readPixelHeader(text, rules.maxSide);
    PixelHeader header;
    if (found) {
        header = *found;
    } else {
        // The rules count only for a text without a header; a header found wins over them
        // entirely, except for the palette and the largest side. The height stays 0 here until the
        // byte count gives it.
        header.format = rules.format.value_or(PixelFormat::Mono);
        header.width = rules.width;
        header.packing = rules.packing;
        // A word format is taken as written in words unless the caller names a byte order, which
        // means single bytes.
        header.words = isWordFormat(header.format) && !rules.bytes;
        if (rules.bytes)
            header.packing.bytes = *rules.bytes;
        if (header.width <= 0)
            fail("a text without Tessarin's first comment needs --width");
    }
    const PixelFormat format = header.format;
    const std::size_t side = std::size_t(std::max(rules.maxSide, 1));
    if (const auto version = found ? lvglVersionOf(header.target) : std::nullopt) {
        // Allows four bytes a pixel for the largest square, and 1024 values more for what is not
        // pixels. With a largest side of 100 that is 41024.
        PixelReading reading = readLvglText(text, header, *version, side * side * 4 + 1024);
        reading.frames = {reading.picture};
        return reading;
    }
    constexpr std::size_t MostValues = std::size_t{64} * 1024 * 1024;
    // The same allowance for each frame, but with a fixed ceiling of 64 x 1024 x 1024 = 67108864
    // values, as a large side and many frames would multiply far past it.
    const std::vector<ArrayValues> arrays =
        arraysOf(text, std::min(MostValues, side * side * 4 * std::size_t(header.frames) + 1024));
    if (arrays.empty())
        fail("no array");
    const ArrayValues& main = arrays.front();
    // Starts from the caller's palette, which holds unless the text brings its own.
    std::vector<Rgb> palette = rules.palette;
    PixelReading reading;
    // These point into `arrays`, which is const and lives to the end of the function, so they stay
    // valid. Null means the text has no such array.
    const std::vector<std::uint32_t>* offsets = nullptr;
    const std::vector<std::uint32_t>* delays = nullptr;
    for (std::size_t i = 1; i < arrays.size(); ++i) {
        const std::string& name = arrays[i].name;
        const auto endsWith = [&name](std::string_view suffix) {
            return name.size() >= suffix.size() &&
                   name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        // Companions may come in any order. One the format or the header does not call for is
        // ignored, and of two with the same ending the later wins.
        if (endsWith("_palette") && paletteCapacity(format) > 0) {
            if (arrays[i].values.size() > std::size_t(paletteCapacity(format)))
                fail(name + " holds " + std::to_string(arrays[i].values.size()) + " colours; " +
                     std::string(pixelFormatName(format)) + " holds at most " +
                     std::to_string(paletteCapacity(format)));
            palette.assign(arrays[i].values.begin(), arrays[i].values.end());
            // Keeps the low 24 bits, so 0xFF112233 becomes 0x112233.
            for (Rgb& colour : palette)
                colour &= 0xFFFFFF;
        } else if (endsWith("_mask") && header.mask && header.height > 0) {
            const std::vector<std::uint8_t> bytes = bytesOf(arrays[i].values, 1, name);
            // A mask is read as rows whatever the layout of the picture, matching how pixelText()
            // writes it.
            const TableShape shape = tableShape(Layout::Rows, header.width, header.height);
            if (bytes.size() != std::size_t(shape.outer) * std::size_t(shape.inner))
                fail(name + " holds " + std::to_string(bytes.size()) + " bytes, not " +
                     std::to_string(shape.outer * shape.inner));
            reading.mask = pictureOfBytes(bytes.data(), shape, Layout::Rows, header.width);
        } else if (endsWith("_offsets") && header.packBits) {
            offsets = &arrays[i].values;
        } else if (endsWith("_delays")) {
            delays = &arrays[i].values;
        }
    }
    // Planes need a palette to know how many planes there are, so black, white and red stand in
    // when neither text nor caller gives one.
    if (format == PixelFormat::Planes && palette.empty())
        palette = {Black, White, 0xFF0000};
    Packing packing = header.packing;
    std::vector<std::uint8_t> bytes;
    if (header.words && !header.packBits) {
        bytes = bytesOf(main.values, wordBytes(format), main.name);
        // bytesOf() has just laid the words out low byte first, so the decoder must be told so,
        // whatever order the header or the rules named.
        packing.bytes = ByteOrder::Little;
    } else {
        bytes = bytesOf(main.values, 1, main.name);
    }
    if (!found) {
        // Without a header the height is what the data fills: at width 320 and two bytes a pixel a
        // row takes 640 bytes, so 153600 bytes make 240 rows.
        const auto height =
            heightOfBytes(format, header.width, palette.size(), packing, bytes.size());
        if (!height || *height < 1 || *height > rules.maxSide)
            fail(std::to_string(main.values.size()) + " values are no whole number of " +
                 std::string(pixelFormatName(format)) + " rows " + std::to_string(header.width) +
                 " wide");
        header.height = *height;
    }
    // Mono data is sized by its layout's table, where rows with Lsb count as xbm just as in the
    // header's layout line; other formats are whole rows times the height.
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
    // The first factor is widened to 64 bits, so the whole product is worked out there and cannot
    // overflow int before the comparison.
    if (std::int64_t(frames) * header.width * header.height > MaxSetCells)
        fail(std::to_string(frames) + " frames of " + std::to_string(header.width) + " x " +
             std::to_string(header.height) + " are more than " + std::to_string(MaxSetCells) +
             " pixels in all");
    if (header.packBits) {
        // Frame f runs from offset f to offset f + 1, so three frames need four offsets, the first
        // 0 and the last the length of the whole array.
        if (offsets == nullptr || offsets->size() != frames + 1 || offsets->front() != 0 ||
            offsets->back() != bytes.size())
            fail(main.name + "_offsets must give " + std::to_string(frames + 1) +
                 " offsets from 0 to " + std::to_string(bytes.size()));
        std::vector<std::uint8_t> unpacked;
        for (std::size_t f = 0; f < frames; ++f) {
            const std::uint32_t from = (*offsets)[f];
            const std::uint32_t to = (*offsets)[f + 1];
            if (to < from)
                fail(main.name + "_offsets fall");
            std::vector<std::uint8_t> frame;
            try {
                frame = unpackBits(bytes.data() + from, to - from, frameBytes);
            } catch (const std::runtime_error& error) {
                fail("frame " + std::to_string(f) + ": " + error.what());
            }
            // A stream that ends early is an error too; otherwise every later frame would shift.
            if (frame.size() != frameBytes)
                fail("frame " + std::to_string(f) + " unpacks to " + std::to_string(frame.size()) +
                     " bytes, not " + std::to_string(frameBytes));
            unpacked.insert(unpacked.end(), frame.begin(), frame.end());
        }
        // From here packed and plain sets look the same: frames of frameBytes each, end to end.
        bytes = std::move(unpacked);
    }
    // Needs the exact length, as too many bytes point to a wrong size or format just as too few
    // do.
    if (bytes.size() != frameBytes * frames) {
        const std::string picture = std::to_string(header.width) + " x " +
                                    std::to_string(header.height) + " " +
                                    std::string(pixelFormatName(format)) + " picture";
        fail(main.name + " holds " + std::to_string(bytes.size()) + " bytes, not the " +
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
            fail(main.name + ": " + error.what());
        }
        // Mono pictures take the header's height, and the values are then fitted to width x
        // height. As rows lie one after the other, what is cut off is rows at the bottom.
        if (format == PixelFormat::Mono)
            picture.height = header.height;
        picture.values.resize(std::size_t(picture.width) * std::size_t(picture.height));
        reading.frames.push_back(std::move(picture));
    }
    if (delays != nullptr) {
        // Delays are optional, but a text that has them needs one for each frame. Without them
        // reading.delays stays empty.
        if (delays->size() != frames)
            fail("the delays are " + std::to_string(delays->size()) + ", the frames " +
                 std::to_string(frames));
        for (const std::uint32_t delay : *delays) {
            // Compared while still unsigned, so a huge value cannot turn negative in the cast
            // below and slip through.
            if (delay > std::uint32_t(MaxDelay))
                fail("a delay of " + std::to_string(delay) + " ms is more than " +
                     std::to_string(MaxDelay));
            reading.delays.push_back(int(delay));
        }
    }
    // The first frame doubles as the single picture. There is always one, as the frame count is at
    // least 1.
    reading.picture = reading.frames.front();
    reading.header = header;
    return reading;
}

} // namespace picture
