// The page's mono picture: its array text (C and MicroPython), the pasted array read back, the
// picture's commands and sizes, undo's and local storage's packed cells, and the rules the page's
// controls are built from.
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/canvas.h"
#include "picture/commands.h"
#include "picture/layout.h"
#include "picture/namelist.h"
#include "picture/packbits.h"
#include "picture/pictureset.h"
#include "picture/settext.h"
#include "picture/tone.h"
#include "web/pagerules.h"
#include "web/values.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <exception>
#include <string>
#include <string_view>

namespace web {
namespace {

// The array text as the command line writes it for one input: the table, then a line end.
std::string arrayFileText(int width, int height, const val& cells, const std::string& layout,
                          const std::string& radix, const std::string& prefix, bool crlf) {
    const picture::LineEnd lineEnd = crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    return picture::arrayText(pictureOf(width, height, cells), layoutOf(layout), prefix,
                              picture::radixNamed(radix).value_or(picture::Hex), lineEnd) +
           (crlf ? "\r\n" : "\n");
}

val textBytes(int width, int height, const val& cells, const std::string& layout,
              const std::string& radix, const std::string& prefix) {
    return textValue(arrayFileText(width, height, cells, layout, radix, prefix, false));
}

// A picture as its rows' bits (the rows layout's bytes), PackBits-coded: what an undo step and
// the stored state keep of a picture, one bit a cell at most.
std::string packedCells(int width, int height, const val& cells) {
    const std::vector<std::uint8_t> rows =
        picture::layoutBytes(pictureOf(width, height, cells), picture::Layout::Rows);
    const std::vector<std::uint8_t> packed = picture::packBits(rows);
    return {packed.begin(), packed.end()};
}

val packed(int width, int height, const val& cells) {
    return bytesValue(packedCells(width, height, cells));
}

// The cells of packed(); null when the bytes are not a picture of that size.
val unpackedCells(int width, int height, const std::vector<std::uint8_t>& bytes) {
    if (width < MinSide || width > MaxSide || height < MinSide || height > MaxSide)
        return val::null();
    const picture::TableShape shape = picture::tableShape(picture::Layout::Rows, width, height);
    const std::size_t size = std::size_t(shape.outer) * std::size_t(shape.inner);
    try {
        const std::vector<std::uint8_t> rows =
            picture::unpackBits(bytes.data(), bytes.size(), size);
        if (rows.size() != size)
            return val::null();
        return cellsValue(
            picture::pictureOfBytes(rows.data(), shape, picture::Layout::Rows, width));
    } catch (const std::exception&) {
        return val::null();
    }
}

val unpacked(int width, int height, const val& bytes) {
    return unpackedCells(width, height, bytesIn(bytes));
}

constexpr std::string_view Base64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// packed() as base64 text, the form local storage keeps.
std::string keptCells(int width, int height, const val& cells) {
    const std::string bytes = packedCells(width, height, cells);
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? std::uint8_t(bytes[at + i]) : 0U);
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= count ? Base64[(group >> (18 - 6 * i)) & 63U] : '=';
    }
    return text;
}

// The cells of keptCells(); null for text that is not one.
val keptPicture(int width, int height, const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const std::size_t value = Base64.find(c);
        if (value == std::string_view::npos)
            return val::null();
        group = group << 6 | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(std::uint8_t((group >> bits) & 0xFFU));
        }
    }
    return unpackedCells(width, height, bytes);
}

// The picture of a pasted array in the layout; the page's width sizes a flat list.
val read(const std::string& source, const std::string& layout, int width) {
    picture::ReadOptions options;
    options.layout = layoutOf(layout);
    options.width = width;
    options.widthIsDefault = true;
    options.limit = {MaxSide, MaxSide, Holder};
    try {
        return pictureValue(picture::readArrayText(source, options));
    } catch (const picture::ArrayTextError& error) {
        return errorValue(error.message(), error.line(), error.column());
    } catch (const std::exception& error) {
        return errorValue(error.what());
    }
}

val command(const std::string& name, int width, int height, const val& cells) {
    picture::Picture picture = pictureOf(width, height, cells);
    if (name == "Invert")
        picture::invert(picture);
    else if (name == "FlipLeftRight")
        picture::flipLeftRight(picture);
    else if (name == "FlipTopBottom")
        picture::flipTopBottom(picture);
    else if (name == "ShiftLeft")
        picture::shift(picture, -1, 0);
    else if (name == "ShiftRight")
        picture::shift(picture, 1, 0);
    else if (name == "ShiftUp")
        picture::shift(picture, 0, -1);
    else if (name == "ShiftDown")
        picture::shift(picture, 0, 1);
    else if (name == "Clear")
        picture::clear(picture);
    return cellsValue(picture);
}

// The picture at a new size: the top-left part kept, new cells clear.
val resized(int width, int height, const val& cells, int newWidth, int newHeight) {
    const picture::Picture old = pictureOf(width, height, cells);
    picture::Picture result(newWidth, newHeight);
    for (int y = 0; y < std::min(height, newHeight); ++y) {
        for (int x = 0; x < std::min(width, newWidth); ++x)
            result.set(x, y, old.at(x, y));
    }
    return cellsValue(result);
}

val rules() {
    val result = val::object();
    result.set("minSide", MinSide);
    result.set("maxSide", MaxSide);
    result.set("minThreshold", MinThreshold);
    result.set("maxThreshold", MaxThreshold);
    result.set("threshold", picture::DefaultThreshold);
    result.set("undoSteps", UndoSteps);
    result.set("undoBytes", UndoBytes);
    result.set("prefix", std::string(DefaultPrefix));
    result.set("setPrefix", std::string(SetPrefix));
    result.set("width", DefaultWidth);
    result.set("height", DefaultHeight);
    val layouts = val::array();
    for (const picture::Layout layout : picture::Layouts) {
        val entry = val::object();
        entry.set("name", std::string(picture::layoutName(layout)));
        entry.set("calls", std::string(picture::layoutCalls(layout)));
        layouts.call<void>("push", entry);
    }
    result.set("layouts", layouts);
    result.set("radixes", names(std::array{picture::Hex, picture::Bin, picture::Dec},
                                [](picture::Radix radix) { return picture::radixName(radix); }));
    result.set("dithers",
               names(std::array{picture::Dither::None, picture::Dither::FloydSteinberg,
                                picture::Dither::Atkinson, picture::Dither::Bayer},
                     [](picture::Dither dither) { return picture::ditherName(dither); }));
    val commands = val::array();
    for (const PageCommand& entry : Commands) {
        val item = val::object();
        item.set("name", std::string(entry.name));
        item.set("label", std::string(entry.label));
        item.set("keys", names(entry.keys, [](std::string_view key) {
                             return key;
                         }).call<val>("filter", val::global("Boolean")));
        commands.call<void>("push", item);
    }
    result.set("commands", commands);
    // Around the picture's choices, each "a|b|c", which the script splits.
    result.set("scales", picture::nameChoices(picture::Scales, picture::scaleName));
    result.set("scale", std::string(picture::scaleName(picture::DefaultScale)));
    result.set("rotations", picture::nameChoices(picture::Rotations, picture::rotationName));
    return result;
}

// The MicroPython module of a mono picture, as `tessarin convert --language micropython` writes
// it for one input: the picture's bytes in the layout, named by the prefix.
val pythonBytes(int width, int height, const val& cells, const std::string& layout,
                const std::string& prefix) {
    return textValue(picture::pythonText(picture::PictureSet(pictureOf(width, height, cells)),
                                         picture::setName(prefix), layoutOf(layout),
                                         picture::LineEnd::Lf, false) +
                     "\n");
}

} // namespace
} // namespace web

EMSCRIPTEN_BINDINGS(mono) {
    emscripten::function("rules", &web::rules);
    emscripten::function("textBytes", &web::textBytes);
    emscripten::function("packed", &web::packed);
    emscripten::function("unpacked", &web::unpacked);
    emscripten::function("keptCells", &web::keptCells);
    emscripten::function("keptPicture", &web::keptPicture);
    emscripten::function("thresholdFault", &web::thresholdFault);
    emscripten::function("read", &web::read);
    emscripten::function("command", &web::command);
    emscripten::function("resized", &web::resized);
    emscripten::function("sideFault", &web::sideFault);
    emscripten::function("pythonBytes", &web::pythonBytes);
}
