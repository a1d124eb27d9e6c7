// The core as the page sees it: every rule the page applies is called from here, and the page's
// script only draws, handles input and moves bytes. A picture crosses as width, height and one
// byte per cell (1 set, 0 clear), row by row from the top.
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/commands.h"
#include "picture/layout.h"
#include "picture/luminance.h"
#include "picture/picture.h"
#include "picture/tone.h"
#include "web/pagerules.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <exception>
#include <string>

namespace {

using emscripten::val;

picture::Picture pictureOf(int width, int height, const std::string& cells) {
    picture::Picture result(width, height);
    const std::size_t count = std::min(cells.size(), result.cells.size());
    for (std::size_t i = 0; i < count; ++i)
        result.cells[i] = cells[i] != 0 ? 1 : 0;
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

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

picture::Layout layoutOf(const std::string& name) {
    return picture::layoutNamed(name).value_or(picture::Layout::Pages);
}

// The array text as the command line writes it for one input: the table, then a line end.
std::string text(int width, int height, const std::string& cells, const std::string& layout,
                 const std::string& radix, const std::string& prefix, bool crlf) {
    const picture::LineEnd lineEnd = crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    return picture::arrayText(pictureOf(width, height, cells), layoutOf(layout), prefix,
                              picture::radixNamed(radix).value_or(picture::Hex), lineEnd) +
           (crlf ? "\r\n" : "\n");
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

val command(const std::string& name, int width, int height, const std::string& cells) {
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
val resized(int width, int height, const std::string& cells, int newWidth, int newHeight) {
    const picture::Picture old = pictureOf(width, height, cells);
    picture::Picture result(newWidth, newHeight);
    for (int y = 0; y < std::min(height, newHeight); ++y) {
        for (int x = 0; x < std::min(width, newWidth); ++x)
            result.set(x, y, old.at(x, y));
    }
    return cellsValue(result);
}

// Empty when the side is one the page takes, else what is wrong with it.
std::string sideFault(const std::string& name, double value) {
    if (value >= web::MinSide && value <= web::MaxSide && value == double(int(value)))
        return {};
    return name + " takes a whole number from " + std::to_string(web::MinSide) + " to " +
           std::to_string(web::MaxSide);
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

// The picture of an image's straight RGBA pixels, toned as the command line tones it.
val image(const std::string& rgba, int width, int height, bool fit, int boxWidth, int boxHeight,
          int threshold, const std::string& dither, bool invert) {
    if (const std::string fault = imageFault(width, height, fit, boxWidth, boxHeight);
        !fault.empty())
        return errorValue(fault);
    picture::Tone tone;
    tone.threshold = std::clamp(threshold, web::MinThreshold, web::MaxThreshold);
    tone.dither = picture::ditherNamed(dither).value_or(picture::Dither::None);
    tone.invert = invert;
    const picture::Extent cells = picture::fittedSize(
        {width, height}, fit ? picture::Extent{boxWidth, boxHeight} : picture::Extent{});
    return pictureValue(picture::pictureFromRgba(reinterpret_cast<const std::uint8_t*>(rgba.data()),
                                                 rgba.size(), width, height, cells, tone));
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
    emscripten::function("text", &text);
    emscripten::function("read", &read);
    emscripten::function("command", &command);
    emscripten::function("resized", &resized);
    emscripten::function("sideFault", &sideFault);
    emscripten::function("imageFault", &imageFault);
    emscripten::function("image", &image);
}
