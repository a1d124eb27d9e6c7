// The core as the page sees it: every rule the page applies is called from here, and the page's
// script only draws, handles input and moves bytes. A picture crosses as width, height and one
// byte per cell (1 set, 0 clear), row by row from the top.
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/commands.h"
#include "picture/inflate.h"
#include "picture/layout.h"
#include "picture/luminance.h"
#include "picture/packbits.h"
#include "picture/picture.h"
#include "picture/pngimage.h"
#include "picture/tone.h"
#include "web/pagerules.h"

#include <algorithm>
#include <charconv>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <exception>
#include <new>
#include <string>

namespace {

using emscripten::val;

// A typed array's bytes, copied by the browser in one go (embind's own conversion to a string
// copies byte by byte).
std::vector<std::uint8_t> bytesIn(const val& array) {
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

picture::Picture pictureOf(int width, int height, const val& cells) {
    picture::Picture result(width, height);
    const std::size_t count = std::min(cells["length"].as<std::size_t>(), result.cells.size());
    val(emscripten::typed_memory_view(count, result.cells.data()))
        .call<void>("set", cells.call<val>("subarray", 0, static_cast<double>(count)));
    for (std::uint8_t& cell : result.cells)
        cell = cell != 0 ? 1 : 0;
    return result;
}

val cellsValue(const picture::Picture& picture) {
    return val(emscripten::typed_memory_view(picture.cells.size(), picture.cells.data()))
        .call<val>("slice");
}

val pictureValue(const picture::Picture& picture) {
    val result = val::object();
    result.set("width", picture.width);
    result.set("height", picture.height);
    result.set("cells", cellsValue(picture));
    return result;
}

val errorValue(const std::string& message, int line = 0, int column = 0) {
    val result = val::object();
    result.set("error", message);
    result.set("line", line);
    result.set("column", column);
    return result;
}

constexpr const char* NoMemory = "not enough memory to read the image";

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

picture::Layout layoutOf(const std::string& name) {
    return picture::layoutNamed(name).value_or(picture::Layout::Pages);
}

// The array text as the command line writes it for one input: the table, then a line end.
std::string arrayFileText(int width, int height, const val& cells, const std::string& layout,
                          const std::string& radix, const std::string& prefix, bool crlf) {
    const picture::LineEnd lineEnd = crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    return picture::arrayText(pictureOf(width, height, cells), layoutOf(layout), prefix,
                              picture::radixNamed(radix).value_or(picture::Hex), lineEnd) +
           (crlf ? "\r\n" : "\n");
}

val bytesValue(const std::string& bytes) {
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const std::uint8_t*>(bytes.data())))
        .call<val>("slice");
}

// The text as bytes, for Copy and Download, with how many of them the text box shows: whole
// lines, at most web::ShownTextBytes, so that the box never holds more than a browser restores or
// lays out quickly.
val textBytes(int width, int height, const val& cells, const std::string& layout,
              const std::string& radix, const std::string& prefix) {
    const std::string bytes = arrayFileText(width, height, cells, layout, radix, prefix, false);
    std::size_t shown = bytes.size();
    if (shown > web::ShownTextBytes) {
        const std::size_t end = bytes.rfind('\n', web::ShownTextBytes - 1);
        shown = end == std::string::npos ? 0 : end + 1;
    }
    val result = val::object();
    result.set("bytes", bytesValue(bytes));
    result.set("shown", static_cast<double>(shown));
    return result;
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
    if (width < web::MinSide || width > web::MaxSide || height < web::MinSide ||
        height > web::MaxSide)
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

// Empty when the text is a whole number from least to most, as the command line reads one, else
// the command line's message with the control's name.
std::string numberFault(const std::string& name, const std::string& text, int least, int most) {
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
        number >= least && number <= most)
        return {};
    return name + " takes a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not '" + text + "'";
}

// The picture of a pasted array in the layout; the page's width sizes a flat list.
val read(const std::string& source, const std::string& layout, int width) {
    picture::ReadOptions options;
    options.layout = layoutOf(layout);
    options.width = width;
    options.widthIsDefault = true;
    options.limit = {web::MaxSide, web::MaxSide, web::Holder};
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

// Empty when the text is a side the page takes, else what is wrong with it.
std::string sideFault(const std::string& name, const std::string& text) {
    return numberFault(name, text, web::MinSide, web::MaxSide);
}

std::string thresholdFault(const std::string& text) {
    return numberFault("threshold", text, web::MinThreshold, web::MaxThreshold);
}

// Empty when an image of this size is one the page reads (scaled to the box when fit is set),
// else why not; asked before the image's pixels are taken.
std::string imageFault(int width, int height, bool fit, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0)
        return "the image is empty";
    if (static_cast<long long>(width) * height > web::MaxImagePixels)
        return "the image is " + sizeText(width, height) + " pixels, more than the page reads (" +
               std::to_string(web::MaxImagePixels / 1024 / 1024) + " megapixels)";
    const picture::Extent cells = picture::fittedSize(
        {width, height}, fit ? picture::Extent{boxWidth, boxHeight} : picture::Extent{});
    if (cells.width > web::MaxSide || cells.height > web::MaxSide)
        return "the image is " + sizeText(cells.width, cells.height) + " pixels; " +
               std::string(web::Holder) + " at most " + sizeText(web::MaxSide, web::MaxSide);
    return {};
}

// The picture of an image's RGBA pixels, straight or premultiplied, toned as the command line
// tones it.
val image(const val& rgbaArray, int width, int height, bool premultiplied, bool fit, int boxWidth,
          int boxHeight, int threshold, const std::string& dither, bool invert) {
    if (const std::string fault = imageFault(width, height, fit, boxWidth, boxHeight);
        !fault.empty())
        return errorValue(fault);
    if (threshold < web::MinThreshold || threshold > web::MaxThreshold)
        return errorValue(thresholdFault(std::to_string(threshold)));
    picture::Tone tone;
    tone.threshold = threshold;
    tone.dither = picture::ditherNamed(dither).value_or(picture::Dither::None);
    tone.invert = invert;
    const picture::Extent cells = picture::fittedSize(
        {width, height}, fit ? picture::Extent{boxWidth, boxHeight} : picture::Extent{});
    try {
        const std::vector<std::uint8_t> rgba = bytesIn(rgbaArray);
        const std::uint8_t* pixels = rgba.data();
        return pictureValue(premultiplied ? picture::pictureFromPremultipliedRgba(
                                                pixels, rgba.size(), width, height, cells, tone)
                                          : picture::pictureFromRgba(pixels, rgba.size(), width,
                                                                     height, cells, tone));
    } catch (const std::bad_alloc&) {
        return errorValue(NoMemory);
    }
}

bool isPng(const val& head) {
    const std::vector<std::uint8_t> bytes = bytesIn(head);
    return picture::isPng(bytes.data(), bytes.size());
}

// The pixels of a PNG file as premultiplied RGBA, as the command line's reader gives them, with
// its size; or an error, the size checked as imageFault() checks it before anything is decoded.
val png(const val& fileBytes, bool fit, int boxWidth, int boxHeight) {
    try {
        const std::vector<std::uint8_t> file = bytesIn(fileBytes);
        const picture::PngImage png = picture::readPngChunks(file.data(), file.size());
        if (const std::string fault = imageFault(png.width, png.height, fit, boxWidth, boxHeight);
            !fault.empty())
            return errorValue(fault);
        if (png.inflatedSize() > web::MaxImageBytes)
            return errorValue("the image is " + sizeText(png.width, png.height) +
                              " pixels, more than the page reads (" +
                              std::to_string(web::MaxImageBytes / 1024 / 1024) + " MB)");
        const std::vector<std::uint8_t> inflated =
            picture::inflateZlib(png.data.data(), png.data.size(), png.inflatedSize());
        const std::vector<std::uint8_t> rgba =
            picture::pngPremultipliedRgba(png, inflated.data(), inflated.size());
        val result = val::object();
        result.set("width", png.width);
        result.set("height", png.height);
        result.set("rgba",
                   val(emscripten::typed_memory_view(rgba.size(), rgba.data())).call<val>("slice"));
        return result;
    } catch (const std::bad_alloc&) {
        return errorValue(NoMemory);
    } catch (const std::runtime_error& error) {
        return errorValue(std::string("cannot decode the image: ") + error.what());
    }
}

val names(auto&& list, auto&& nameOf) {
    val result = val::array();
    for (const auto& item : list)
        result.call<void>("push", std::string(nameOf(item)));
    return result;
}

val rules() {
    val result = val::object();
    result.set("minSide", web::MinSide);
    result.set("maxSide", web::MaxSide);
    result.set("minThreshold", web::MinThreshold);
    result.set("maxThreshold", web::MaxThreshold);
    result.set("threshold", picture::DefaultThreshold);
    result.set("undoSteps", web::UndoSteps);
    result.set("undoBytes", web::UndoBytes);
    result.set("prefix", std::string(web::DefaultPrefix));
    result.set("width", web::DefaultWidth);
    result.set("height", web::DefaultHeight);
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
    for (const web::PageCommand& entry : web::Commands) {
        val item = val::object();
        item.set("name", std::string(entry.name));
        item.set("label", std::string(entry.label));
        item.set("keys", names(entry.keys, [](std::string_view key) {
                             return key;
                         }).call<val>("filter", val::global("Boolean")));
        commands.call<void>("push", item);
    }
    result.set("commands", commands);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(tessarin) {
    emscripten::function("rules", &rules);
    emscripten::function("textBytes", &textBytes);
    emscripten::function("packed", &packed);
    emscripten::function("unpacked", &unpacked);
    emscripten::function("keptCells", &keptCells);
    emscripten::function("keptPicture", &keptPicture);
    emscripten::function("thresholdFault", &thresholdFault);
    emscripten::function("read", &read);
    emscripten::function("command", &command);
    emscripten::function("resized", &resized);
    emscripten::function("sideFault", &sideFault);
    emscripten::function("imageFault", &imageFault);
    emscripten::function("image", &image);
    emscripten::function("isPng", &isPng);
    emscripten::function("png", &png);
}
