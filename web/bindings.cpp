// The core as the page sees it: every rule the page applies is called from here, and the page's
// script only draws, handles input and moves bytes. A picture crosses as width, height and one
// byte per cell (1 set, 0 clear), row by row from the top.
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/canvas.h"
#include "picture/commands.h"
#include "picture/gifstructure.h"
#include "picture/identifier.h"
#include "picture/inflate.h"
#include "picture/layout.h"
#include "picture/luminance.h"
#include "picture/lvglimage.h"
#include "picture/namelist.h"
#include "picture/packbits.h"
#include "picture/palette.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/pixelformat.h"
#include "picture/pixeltext.h"
#include "picture/pngimage.h"
#include "picture/reduction.h"
#include "picture/settext.h"
#include "picture/targets.h"
#include "picture/tone.h"
#include "web/pagerules.h"

#include <algorithm>
#include <charconv>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The memory view points straight into the module's heap, at cells that die with the picture.
// Calling slice makes a copy that JavaScript owns; without it the page would hold a view of freed
// memory, or one detached when the heap grows.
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

// A failure goes to the script as a value with an "error" key in place of a picture's width,
// height and cells, so the caller has to look for that key first. Line and column stay 0 when the
// fault has no place in a text.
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

// A name that is not known falls back to Pages instead of failing.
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
val textValue(const std::string& bytes) {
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
    // An array is held to the same largest side, and refused with the same holder phrase, as an
    // image in imageFault.
    options.limit = {web::MaxSide, web::MaxSide, web::Holder};
    try {
        return pictureValue(picture::readArrayText(source, options));
    } catch (const picture::ArrayTextError& error) {
        // This is the one error that knows its place in the source; the handler below passes on a
        // message alone, with line and column 0.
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
    // Widened before multiplying, as 100000 x 100000 overflows an int. An image of exactly the
    // limit, such as 8192 x 8192, passes.
    if (static_cast<long long>(width) * height > web::MaxImagePixels)
        return "the image is " + sizeText(width, height) + " pixels, more than the page reads (" +
               std::to_string(web::MaxImagePixels / 1024 / 1024) + " megapixels)";
    // The side limit applies to the picture to be made, not to the image: 5000 x 300 is refused at
    // its own size but can pass when fitted to a smaller box.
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

// The type of a file whose translucent pixels a 2-D canvas would premultiply and round, so that
// the page has the browser's own decoder give them straight: "image/webp" or "image/bmp" by the
// file's first bytes, else empty.
std::string straightType(const val& head) {
    const std::vector<std::uint8_t> bytes = bytesIn(head);
    const auto starts = [&](std::size_t at, std::string_view text) {
        return bytes.size() >= at + text.size() &&
               std::equal(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(at));
    };
    if (starts(0, "RIFF") && starts(8, "WEBP"))
        return "image/webp";
    if (starts(0, "BM"))
        return "image/bmp";
    return {};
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
        // The straight pixels, which the pixel formats reduce, and the premultiplied ones the
        // picture is toned from, as the command line's reader gives them: one array when every
        // pixel is opaque, as both are then the same.
        const std::vector<std::uint8_t> straight =
            picture::pngRgba(png, inflated.data(), inflated.size());
        bool opaque = true;
        for (std::size_t i = 3; i < straight.size() && opaque; i += 4)
            opaque = straight[i] == 255;
        const val straightValue =
            val(emscripten::typed_memory_view(straight.size(), straight.data())).call<val>("slice");
        val result = val::object();
        result.set("width", png.width);
        result.set("height", png.height);
        result.set("straight", straightValue);
        if (opaque) {
            result.set("rgba", straightValue);
        } else {
            const std::vector<std::uint8_t> rgba =
                picture::pngPremultipliedRgba(png, inflated.data(), inflated.size());
            result.set(
                "rgba",
                val(emscripten::typed_memory_view(rgba.size(), rgba.data())).call<val>("slice"));
        }
        return result;
    } catch (const std::bad_alloc&) {
        return errorValue(NoMemory);
    } catch (const std::runtime_error& error) {
        return errorValue(std::string("cannot decode the image: ") + error.what());
    }
}

// Each name is copied into a std::string, a type embind turns into a JavaScript string.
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
    result.set("setPrefix", std::string(web::SetPrefix));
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
    // Around the picture's choices, each "a|b|c", which the script splits.
    result.set("scales", picture::nameChoices(picture::Scales, picture::scaleName));
    result.set("scale", std::string(picture::scaleName(picture::DefaultScale)));
    result.set("rotations", picture::nameChoices(picture::Rotations, picture::rotationName));
    return result;
}

// The prefix with {declaration} standing for the declaration, as the command line's --prefix
// reads it for a pixel format; the prefix as it is for mono's own text (an empty declaration).
std::string declared(std::string prefix, const std::string& declaration) {
    constexpr std::string_view Placeholder = "{declaration}";
    if (declaration.empty())
        return prefix;
    for (std::size_t at = prefix.find(Placeholder); at != std::string::npos;
         at = prefix.find(Placeholder, at + declaration.size()))
        prefix.replace(at, Placeholder.size(), declaration);
    return prefix;
}

bool hasProgmem(const std::string& prefix, const std::string& declaration) {
    return picture::prefixHasWord(declared(prefix, declaration), web::Progmem);
}

// The declaration box with PROGMEM or without, for the text's declaration (declaration being what
// {declaration} stands for, empty for mono's own text). PROGMEM that comes from a target's
// declaration is taken out by writing the declaration out without it.
std::string progmemPrefix(const std::string& prefix, const std::string& declaration, bool with) {
    if (hasProgmem(prefix, declaration) == with)
        return prefix;
    if (!with && picture::prefixHasWord(declared("{declaration}", declaration), web::Progmem) &&
        prefix.find("{declaration}") != std::string::npos)
        return picture::prefixWithWord(declared(prefix, declaration), web::Progmem, false);
    return picture::prefixWithWord(prefix, web::Progmem, with);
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

// A pixel format's output, as `tessarin convert` writes it for one input with --target, --pixels,
// --palette, --pixel-order and --bytes. The options name everything from the tables rules()
// gives; an empty name is the option not given. The colours are the image's own (straight RGBA at
// the picture's size) when the page has them, else the picture's cells, black and white.
struct PixelJob {
    const picture::Target* target = nullptr;
    picture::PixelFormat format = picture::PixelFormat::Mono;
    picture::Packing packing;
    std::vector<picture::Rgb> palette;
    std::string paletteName;
    bool words = true;
};

std::string stringOption(const val& options, const char* name) {
    const val value = options[name];
    return value.isString() ? value.as<std::string>() : std::string();
}

// The job of the options, each fixed by the target where it has one: what the command line
// takes for the same options, or the message of its refusal.
PixelJob pixelJob(const val& options) {
    PixelJob job;
    const std::string targetName = stringOption(options, "target");
    if (!targetName.empty()) {
        job.target = picture::targetNamed(targetName);
        if (job.target == nullptr)
            throw std::invalid_argument("no target " + targetName);
    }
    const std::string formatName = stringOption(options, "format");
    std::optional<picture::PixelFormat> format;
    if (!formatName.empty())
        format = picture::pixelFormatNamed(formatName);
    const picture::Target* target = job.target;
    if (target != nullptr) {
        job.format = format && picture::takesFormat(*target, *format) ? *format : target->format;
        job.packing = target->packing;
        job.words = target->words;
        job.paletteName = std::string(target->palette);
    } else {
        job.format = format.value_or(picture::PixelFormat::Mono);
        if (picture::hasPixelOrder(job.format))
            job.packing.order = picture::pixelOrderNamed(stringOption(options, "pixelOrder"))
                                    .value_or(picture::PixelOrder::Msb);
        const auto bytes = picture::byteOrderNamed(stringOption(options, "byteOrder"));
        job.words = !bytes.has_value() || picture::wordBytes(job.format) == 1;
        job.packing.bytes = bytes.value_or(picture::ByteOrder::Little);
        if (job.format == picture::PixelFormat::Planes)
            job.packing.setBit = picture::setBitNamed(stringOption(options, "setBit"))
                                     .value_or(picture::SetBit::Ink);
    }
    if (job.format == picture::PixelFormat::Mono)
        job.packing.layout = target != nullptr ? target->packing.layout
                             : job.packing.order == picture::PixelOrder::Lsb
                                 ? picture::Layout::Xbm
                                 : layoutOf(stringOption(options, "layout"));
    const std::string paletteName = stringOption(options, "palette");
    if (!paletteName.empty() && picture::paletteCapacity(job.format) > 0 &&
        (target == nullptr || !target->palette.empty()))
        job.paletteName = paletteName;
    if (!job.paletteName.empty())
        job.palette = picture::paletteNamed(job.paletteName).value_or(std::vector<picture::Rgb>{});
    if (job.palette.size() > std::size_t(picture::paletteCapacity(job.format)))
        throw std::invalid_argument(
            "the palette " + job.paletteName + " holds " + std::to_string(job.palette.size()) +
            " colours; " + std::string(picture::pixelFormatName(job.format)) + " holds at most " +
            std::to_string(picture::paletteCapacity(job.format)));
    job.words = job.words && picture::isWordFormat(job.format);
    return job;
}

// What {declaration} stands for with the options: the format's or target's C declaration; empty
// for options the command line refuses.
std::string pixelDeclarationOf(const val& options) {
    try {
        const PixelJob job = pixelJob(options);
        return picture::pixelDeclaration(job.target, job.format, job.words);
    } catch (const std::exception&) {
        return {};
    }
}

// Why the command line writes no MicroPython module with the target (a target that writes C), in
// its words; empty where it writes one.
std::string moduleFault(const picture::Target* target) {
    if (target == nullptr || target->language == picture::TargetLanguage::MicroPython)
        return {};
    return "--target " + std::string(target->name) + " writes C: not with --language micropython";
}

// The reduced picture of the colours or the cells, as the command line reduces an image's.
picture::PixelPicture pixelPicture(const PixelJob& job, const val& options, int width, int height,
                                   const val& cells, const val& rgbaArray) {
    picture::Reduction reduction;
    reduction.format = job.format;
    reduction.dither =
        picture::ditherNamed(stringOption(options, "dither")).value_or(picture::Dither::None);
    reduction.invert = options["invert"].isTrue();
    reduction.threshold = options["threshold"].isNumber() ? options["threshold"].as<int>()
                                                          : picture::DefaultThreshold;
    reduction.palette = job.palette;
    std::vector<std::uint8_t> rgba;
    if (rgbaArray.isNull() || rgbaArray.isUndefined()) {
        const picture::PixelPicture mono = picture::pixelPictureOf(pictureOf(width, height, cells));
        if (job.format == picture::PixelFormat::Mono)
            return mono;
        rgba = picture::rgbaOf(mono);
    } else {
        rgba = bytesIn(rgbaArray);
    }
    return picture::reduced(rgba.data(), rgba.size(), width, height, reduction);
}

// The output of a picture in a pixel format: the text (as textBytes()), its file's extension,
// the bytes of `-o NAME.bin`, the picture as the display shows it (RGBA at its size, `-o
// preview.png`), and what the job came to, for the controls: the format, palette, orders and
// the target's drawing call filled in.
val pixelOutput(int width, int height, const val& cells, const val& rgba, const val& options) {
    try {
        const PixelJob job = pixelJob(options);
        const picture::PixelPicture picture =
            pixelPicture(job, options, width, height, cells, rgba);
        const picture::LineEnd lineEnd = picture::LineEnd::Lf;
        const std::string declaration =
            picture::pixelDeclaration(job.target, job.format, job.words);
        const std::string prefix = declared(stringOption(options, "prefix"), declaration);
        // A MicroPython module: a MicroPython target's text, or asked for as --language
        // micropython asks for it.
        const std::string noModule = moduleFault(job.target);
        const bool python = (job.target != nullptr &&
                             job.target->language == picture::TargetLanguage::MicroPython) ||
                            options["python"].isTrue();
        if (python && !noModule.empty())
            return errorValue(noModule);
        std::string text;
        if (python) {
            text =
                picture::pixelPythonText(picture, picture::setName(prefix), job.packing, lineEnd);
        } else {
            picture::PixelTextForm form;
            form.packing = job.packing;
            form.radix = picture::radixNamed(stringOption(options, "radix")).value_or(picture::Hex);
            form.lineEnd = lineEnd;
            form.words = job.words;
            form.target = job.target;
            std::optional<picture::Picture> mask;
            if (job.target != nullptr && job.target->mask) {
                mask = picture::Picture(width, height);
                const std::vector<std::uint8_t> colours = rgba.isNull() || rgba.isUndefined()
                                                              ? std::vector<std::uint8_t>{}
                                                              : bytesIn(rgba);
                for (std::size_t i = 0; i < mask->cells.size(); ++i)
                    mask->cells[i] = 4 * i + 3 < colours.size() ? colours[4 * i + 3] >= 128 : 1;
            }
            text = picture::pixelText(picture, prefix, form, mask ? &*mask : nullptr);
        }
        text += "\n";
        val result = textValue(text);
        result.set("extension", std::string(python ? ".py" : ".h"));
        const std::vector<std::uint8_t> bytes = picture::pixelBytes(picture, job.packing);
        result.set(
            "bin",
            val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice"));
        const std::vector<std::uint8_t> shown = picture::rgbaOf(picture);
        result.set(
            "preview",
            val(emscripten::typed_memory_view(shown.size(), shown.data())).call<val>("slice"));
        result.set("declaration", declaration);
        result.set("python", python);
        result.set("moduleFault", noModule);
        result.set("format", std::string(picture::pixelFormatName(job.format)));
        result.set("palette", job.paletteName);
        val colours = val::array();
        for (const picture::Rgb colour : picture.palette)
            colours.call<void>("push", colour);
        result.set("colours", colours);
        result.set("pixelOrder",
                   picture::hasPixelOrder(job.format) && job.format != picture::PixelFormat::Mono
                       ? std::string(picture::pixelOrderName(job.packing.order))
                       : std::string());
        result.set("byteOrder",
                   picture::wordBytes(job.format) > 1
                       ? (job.words ? std::string(web::WordsOrder)
                                    : std::string(picture::byteOrderName(job.packing.bytes)))
                       : std::string());
        result.set("layout", job.format == picture::PixelFormat::Mono
                                 ? std::string(picture::layoutName(job.packing.layout))
                                 : std::string("rows"));
        if (job.target != nullptr) {
            result.set("packing", picture::targetPacking(*job.target));
            result.set("draw", picture::filledCall(job.target->call, picture::setName(prefix),
                                                   picture, job.packing));
            result.set("note", picture::filledCall(job.target->note, picture::setName(prefix),
                                                   picture, job.packing));
        }
        return result;
    } catch (const std::bad_alloc&) {
        return errorValue("not enough memory");
    } catch (const std::exception& error) {
        return errorValue(error.what());
    }
}

// An image's colours at the picture's size, straight RGBA as the pixel formats take them: the
// pixels themselves, or boxes averaged as the command line's --fit averages them.
val colours(const val& rgbaArray, int width, int height, bool fit, int boxWidth, int boxHeight) {
    try {
        std::vector<std::uint8_t> rgba = bytesIn(rgbaArray);
        const picture::Extent cells = picture::fittedSize(
            {width, height}, fit ? picture::Extent{boxWidth, boxHeight} : picture::Extent{});
        if (cells.width != width || cells.height != height)
            rgba = picture::averagedRgba(rgba.data(), rgba.size(), width, height, cells.width,
                                         cells.height);
        return val(emscripten::typed_memory_view(rgba.size(), rgba.data())).call<val>("slice");
    } catch (const std::bad_alloc&) {
        return val::null();
    }
}

// The canvas the options ask for, false for a name no table of the core gives (the page's
// choosers give only those): rotate ("" for none), canvasWidth and canvasHeight (0 for no
// canvas, else web::MinSide to web::MaxSide each), scale, background ("" for none).
bool canvasOf(const val& options, picture::Canvas& canvas) {
    const std::string rotate = stringOption(options, "rotate");
    const std::string background = stringOption(options, "background");
    const auto rotation = picture::rotationNamed(rotate);
    const auto scale = picture::scaleNamed(stringOption(options, "scale"));
    canvas.background = picture::colourNamed(background);
    canvas.rotation = rotation.value_or(picture::Rotation::None);
    canvas.scale = scale.value_or(picture::DefaultScale);
    const val width = options["canvasWidth"];
    const val height = options["canvasHeight"];
    const picture::Extent size{width.isNumber() ? width.as<int>() : 0,
                               height.isNumber() ? height.as<int>() : 0};
    const auto side = [](int length) { return length >= web::MinSide && length <= web::MaxSide; };
    if (size.width != 0 || size.height != 0)
        canvas.size = size;
    return (rotate.empty() || rotation) && scale && (background.empty() || canvas.background) &&
           (!canvas.size || (side(size.width) && side(size.height)));
}

// An image's straight pixels arranged as `tessarin convert` arranges them with --rotate,
// --canvas, --scale and --background (picture::arranged()), and with --fit when fit is set and
// there is no canvas (the command line refuses both; the page's canvas takes the place of fit).
// Gives {width, height, rgba}, straight, or an error.
val arranged(const val& rgbaArray, int width, int height, const val& options, bool fit,
             int boxWidth, int boxHeight) {
    picture::Canvas canvas;
    if (!canvasOf(options, canvas))
        return errorValue("no such choice around the picture");
    if (fit && !canvas.size)
        canvas.fit = {boxWidth, boxHeight};
    const picture::Extent size = picture::canvasSize({width, height}, canvas);
    if (const std::string fault = imageFault(size.width, size.height, false, 0, 0); !fault.empty())
        return errorValue(fault);
    std::vector<std::uint8_t> pixels;
    try {
        const std::vector<std::uint8_t> rgba = bytesIn(rgbaArray);
        pixels = picture::arranged(rgba.data(), rgba.size(), width, height, canvas);
    } catch (const std::bad_alloc&) {
        return errorValue(NoMemory);
    } catch (const std::length_error& error) {
        return errorValue(error.what());
    }
    val result = val::object();
    result.set("width", size.width);
    result.set("height", size.height);
    result.set("rgba",
               val(emscripten::typed_memory_view(pixels.size(), pixels.data())).call<val>("slice"));
    return result;
}

// The preview's pixels in a look of web::PreviewLooks: each pixel composed over white, then lit by
// its darkness (an OLED) or mixed from ink to paper channel by channel; opaque.
val lookPixels(const val& rgbaArray, int width, const std::string& name) {
    const auto* found =
        std::find_if(web::PreviewLooks.begin(), web::PreviewLooks.end(),
                     [&name](const web::PreviewLook& look) { return look.name == name; });
    const web::PreviewLook& look = found != web::PreviewLooks.end() ? *found : web::PreviewLooks[0];
    std::vector<std::uint8_t> rgba = bytesIn(rgbaArray);
    const auto channel = [](std::uint32_t colour, int shift) {
        return int(colour >> shift & 0xFFU);
    };
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int alpha = rgba[i + 3];
        int over[3];
        for (std::size_t c = 0; c < 3; ++c)
            over[c] = (rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255;
        const int row = width > 0 ? int(i / 4 / std::size_t(width)) : 0;
        const std::uint32_t on = look.topRows > 0 && row < look.topRows ? look.top : look.on;
        const int luminance = (299 * over[0] + 587 * over[1] + 114 * over[2] + 500) / 1000;
        for (std::size_t c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * int(c);
            const int amount = look.lit ? 255 - luminance : over[c];
            rgba[i + c] = std::uint8_t(
                channel(look.off, shift) +
                ((channel(on, shift) - channel(look.off, shift)) * amount + 127) / 255);
        }
        rgba[i + 3] = 255;
    }
    return val(emscripten::typed_memory_view(rgba.size(), rgba.data())).call<val>("slice");
}

// The targets, formats and palettes, for the page's choosers.
val pixelRules() {
    val result = val::object();
    val formats = val::array();
    for (const picture::PixelFormat format : picture::PixelFormats) {
        val entry = val::object();
        entry.set("name", std::string(picture::pixelFormatName(format)));
        entry.set("summary", std::string(picture::pixelFormatSummary(format)));
        entry.set("pixelOrder",
                  picture::hasPixelOrder(format) && format != picture::PixelFormat::Mono);
        entry.set("byteOrder", picture::wordBytes(format) > 1);
        entry.set("palette", picture::paletteCapacity(format) > 0);
        formats.call<void>("push", entry);
    }
    result.set("formats", formats);
    val targets = val::array();
    for (const picture::Target& target : picture::targets()) {
        val entry = val::object();
        entry.set("name", std::string(target.name));
        entry.set("library", std::string(target.library));
        entry.set("format", std::string(picture::pixelFormatName(target.format)));
        entry.set("formats", names(target.formats, [](picture::PixelFormat format) {
                      return picture::pixelFormatName(format);
                  }));
        entry.set("palette", std::string(target.palette));
        entry.set("call", std::string(target.call));
        targets.call<void>("push", entry);
    }
    result.set("targets", targets);
    result.set("prefix", std::string(web::PixelPrefix));
    result.set("setPrefix", std::string(web::PixelSetPrefix));
    result.set("looks",
               names(web::PreviewLooks, [](const web::PreviewLook& look) { return look.name; }));
    val sizes = val::array();
    for (const web::DisplaySize& size : web::DisplaySizes) {
        val entry = val::object();
        entry.set("width", size.width);
        entry.set("height", size.height);
        sizes.call<void>("push", entry);
    }
    result.set("sizes", sizes);
    result.set("palettes",
               names(picture::namedPalettes(),
                     [](const picture::NamedPalette& palette) { return palette.name; }));
    result.set("pixelOrders",
               names(std::array{picture::PixelOrder::Msb, picture::PixelOrder::Lsb},
                     [](picture::PixelOrder order) { return picture::pixelOrderName(order); }));
    val byteOrders = names(std::array{picture::ByteOrder::Little, picture::ByteOrder::Big},
                           [](picture::ByteOrder order) { return picture::byteOrderName(order); });
    byteOrders.call<void>("unshift", std::string(web::WordsOrder));
    result.set("byteOrders", byteOrders);
    return result;
}

// Sets of pictures: several images, the frames of an animation, a sheet cut into tiles. A
// picture of a set crosses as {name, source, width, height, cells, delay}: its name, the name
// of the file it came from, its cells as above and its delay in milliseconds (null for none).

// A picture's name from its file's name, by the command line's rule for {name}, made different
// from the names taken by a "_2", "_3", ... behind it.
std::u16string pictureName(const std::u16string& file, const val& taken) {
    const std::u16string name = picture::fileIdentifier(file);
    const auto isTaken = [&taken](const std::u16string& candidate) {
        return taken.call<bool>("includes", candidate);
    };
    if (!isTaken(name))
        return name;
    for (int number = 2;; ++number) {
        const std::string suffix = "_" + std::to_string(number);
        const std::u16string candidate = name + std::u16string(suffix.begin(), suffix.end());
        if (!isTaken(candidate))
            return candidate;
    }
}

// Empty when a set of frames of this size is one the page holds, else why not: at most
// picture::MaxFrames pictures and web::MaxSetPixels pixels in all, asked before anything is
// decoded.
std::string setFault(int width, int height, int frames) {
    if (frames > picture::MaxFrames)
        return "the image has " + std::to_string(frames) + " frames; a set holds at most " +
               std::to_string(picture::MaxFrames);
    if (static_cast<long long>(width) * height * frames > web::MaxSetPixels)
        return "the image is " + std::to_string(frames) + " frames of " + sizeText(width, height) +
               " pixels, more than the page holds (" +
               std::to_string(web::MaxSetPixels / 1024 / 1024) + " Mi pixels in all)";
    return {};
}

// Empty when images of this many pictures and pixels in all make a set the page holds, else why
// not.
std::string setCellsFault(int pictures, double pixels) {
    if (pictures > picture::MaxFrames)
        return "the set would hold " + std::to_string(pictures) +
               " pictures; a set holds at most " + std::to_string(picture::MaxFrames);
    if (pixels > double(web::MaxSetPixels))
        return "the images hold more pixels than the page holds in a set (" +
               std::to_string(web::MaxSetPixels / 1024 / 1024) + " Mi pixels in all)";
    return {};
}

// Whether the head of a file is a GIF's, or an animated WebP's (its extended header's animation
// flag): the files whose frames the page reads.
bool isGif(const val& head) {
    const std::vector<std::uint8_t> bytes = bytesIn(head);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.starts_with("GIF87a") || text.starts_with("GIF89a");
}

bool isAnimatedWebp(const val& head) {
    const std::vector<std::uint8_t> bytes = bytesIn(head);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    constexpr std::uint8_t Animation = 0x02;
    return text.size() > 20 && text.starts_with("RIFF") && text.substr(8, 8) == "WEBPVP8X" &&
           (bytes[20] & Animation) != 0;
}

// A GIF's screen size, its frames' delays as the command line reads them (null for a frame
// without one), or the command line's refusal of it: cut short or corrupt in any frame, a delay
// past picture::MaxDelay, a set too large for the page.
val gifFrames(const val& fileBytes) {
    const std::vector<std::uint8_t> file = bytesIn(fileBytes);
    picture::GifStructure gif;
    try {
        picture::readGifStructure(file.data(), file.size(), gif);
    } catch (const std::runtime_error& error) {
        return errorValue(error.what());
    }
    val delays = val::array();
    for (int frame = 0; frame < gif.frames(); ++frame) {
        const std::optional<int> delay = gif.delays[std::size_t(frame)];
        if (const std::string fault = picture::gifDelayFault(frame, delay); !fault.empty())
            return errorValue(fault);
        delays.call<void>("push", delay ? val(*delay) : val::null());
    }
    if (const std::string fault = setFault(gif.width, gif.height, gif.frames()); !fault.empty())
        return errorValue(fault);
    val result = val::object();
    result.set("width", gif.width);
    result.set("height", gif.height);
    result.set("delays", delays);
    return result;
}

// The tile size of "16x16" (or "16X16"), each side a side the page takes; null for an empty
// text (no tiles); {error} for anything else, in the command line's words for --tile.
val tileSize(const std::string& text) {
    if (text.empty())
        return val::null();
    const std::size_t at = text.find_first_of("xX");
    if (at == std::string::npos || text.find_first_of("xX", at + 1) != std::string::npos)
        return errorValue("tile takes WIDTHxHEIGHT, such as 16x16, not '" + text + "'");
    val result = val::object();
    for (const auto& [name, side] :
         {std::pair{"width", text.substr(0, at)}, std::pair{"height", text.substr(at + 1)}}) {
        if (const std::string fault = sideFault("tile", side); !fault.empty())
            return errorValue(fault);
        std::string_view digits = side;
        while (!digits.empty() && (digits.front() < '0' || digits.front() > '9'))
            digits.remove_prefix(1);
        int number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        result.set(name, number);
    }
    return result;
}

struct SetPicture {
    std::string name;
    std::string source;
    picture::Picture picture;
    std::optional<int> delay;
};

std::vector<SetPicture> setPictures(const val& pictures) {
    std::vector<SetPicture> result;
    const auto count = pictures["length"].as<std::size_t>();
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const val item = pictures[i];
        const val delay = item["delay"];
        result.push_back(
            {item["name"].as<std::string>(), item["source"].as<std::string>(),
             pictureOf(item["width"].as<int>(), item["height"].as<int>(), item["cells"]),
             delay.isNumber() ? std::optional<int>(delay.as<int>()) : std::nullopt});
    }
    return result;
}

std::string namedPrefix(std::string prefix, const std::string& name) {
    constexpr std::string_view Name = "{name}";
    for (std::size_t at = prefix.find(Name); at != std::string::npos;
         at = prefix.find(Name, at + name.size()))
        prefix.replace(at, Name.size(), name);
    return prefix;
}

// The picture's tiles, as --tile cuts them; the message names the picture.
picture::PictureSet tilesOf(const SetPicture& one, const val& tile) {
    try {
        return picture::tiles(one.picture, tile["width"].as<int>(), tile["height"].as<int>());
    } catch (const std::exception& error) {
        throw std::invalid_argument(one.name + ": " + error.what());
    }
}

// The text of a set as the command line writes it, with its .bin. mode "pictures": one array
// for each picture, as `tessarin convert --prefix '... {name}' a.png b.png` writes them, {name}
// in the declaration standing for the picture's name (the declaration must hold it for several
// pictures, as --prefix must for several inputs); with a tile size, each picture's tiles as
// `--tile` cuts them. mode "set": one set array of all the pictures with their delays, as
// `tessarin convert --frames all` writes an animation's, {name} standing for the first picture's
// source; with a tile size, every picture's tiles in turn, without delays, as `--frames all
// --tile` gives them. The .bin is the set's bytes (`-o NAME.bin`), of mode "set" only.
val setOutput(const val& pictures, const val& options) {
    try {
        const std::vector<SetPicture> all = setPictures(pictures);
        if (all.empty())
            return errorValue("no pictures");
        const std::string prefix = stringOption(options, "prefix");
        const val tile = options["tile"];
        const bool tiled = !tile.isNull() && !tile.isUndefined();
        picture::SetForm form;
        form.layout = layoutOf(stringOption(options, "layout"));
        form.radix = picture::radixNamed(stringOption(options, "radix")).value_or(picture::Hex);
        form.lineEnd = picture::LineEnd::Lf;
        std::string text;
        val result = val::object();
        if (stringOption(options, "mode") == "set") {
            picture::PictureSet set;
            for (const SetPicture& one : all) {
                if (!set.empty() && !tiled &&
                    (one.picture.width != set.width() || one.picture.height != set.height()))
                    return errorValue(
                        "one set array takes pictures of one size: " + all.front().name + " is " +
                        sizeText(set.width(), set.height()) + ", " + one.name + " " +
                        sizeText(one.picture.width, one.picture.height));
                if (!tiled) {
                    set.append(one.picture, one.delay);
                    continue;
                }
                const picture::PictureSet cuts = tilesOf(one, tile);
                for (const picture::Frame& cut : cuts.frames()) {
                    if (set.size() >= picture::MaxFrames)
                        throw std::length_error("more than " + std::to_string(picture::MaxFrames) +
                                                " tiles");
                    set.append(cut.picture);
                }
            }
            form.framed = true;
            text = picture::setText(set, namedPrefix(prefix, all.front().source), form) + "\n";
            result = textValue(text);
            const std::vector<std::uint8_t> bytes = picture::setBytes(set, form.layout);
            result.set("bin", bytesValue(std::string(bytes.begin(), bytes.end())));
            return result;
        }
        if (all.size() > 1 && prefix.find("{name}") == std::string::npos)
            return errorValue("the declaration without {name} gives " + all[0].name + " and " +
                              all[1].name + " the same name");
        form.framed = tiled;
        std::vector<std::uint8_t> bytes;
        for (const SetPicture& one : all) {
            if (!text.empty())
                text += "\n";
            const picture::PictureSet set =
                tiled ? tilesOf(one, tile) : picture::PictureSet(one.picture);
            text += picture::setText(set, namedPrefix(prefix, one.name), form) + "\n";
            if (all.size() == 1)
                bytes = picture::setBytes(set, form.layout);
        }
        result = textValue(text);
        if (all.size() == 1)
            result.set("bin", bytesValue(std::string(bytes.begin(), bytes.end())));
        return result;
    } catch (const std::bad_alloc&) {
        return errorValue("not enough memory");
    } catch (const std::exception& error) {
        return errorValue(error.what());
    }
}

// The pictures in a pixel format or for a target, as the command line writes them with --pixels
// F (or --target T), in the forms of setOutput(): mode "pictures", each picture's text as
// pixelOutput() writes it (as convert writes several inputs), or, with a tile size, the set of
// its tiles; mode "set", one set array of every picture (--frames all) with the delays when any
// picture has one, or of every picture's tiles without delays. Each picture is reduced from its
// image's colours where it has them (colours, one entry a picture, null for its cells). A set is
// refused for a MicroPython target and a target with a mask, as the command line refuses them
// with --frames and --tile, and for an LVGL image, which holds one picture. The .bin is every
// picture's bytes in turn, of one set.
val pixelSetOutput(const val& pictures, const val& colours, const val& options) {
    try {
        const std::vector<SetPicture> all = setPictures(pictures);
        if (all.empty())
            return errorValue("no pictures");
        const std::string prefix = stringOption(options, "prefix");
        const val tile = options["tile"];
        const bool tiled = !tile.isNull() && !tile.isUndefined();
        const bool oneSet = stringOption(options, "mode") == "set";
        if (!oneSet && all.size() > 1 && prefix.find("{name}") == std::string::npos)
            return errorValue("the declaration without {name} gives " + all[0].name + " and " +
                              all[1].name + " the same name");
        if (!oneSet && !tiled) {
            std::string text;
            val last = val::null();
            for (std::size_t i = 0; i < all.size(); ++i) {
                val named = val::global("Object").call<val>("assign", val::object(), options);
                named.set("prefix", namedPrefix(prefix, all[i].name));
                last = pixelOutput(all[i].picture.width, all[i].picture.height,
                                   pictures[i]["cells"], colours[i], named);
                if (last["error"].isString())
                    return errorValue(all[i].name + ": " + last["error"].as<std::string>());
                if (!text.empty())
                    text += "\n";
                const std::vector<std::uint8_t> bytes = bytesIn(last["bytes"]);
                text.append(bytes.begin(), bytes.end());
            }
            val result = textValue(text);
            if (all.size() == 1)
                result.set("bin", last["bin"]);
            return result;
        }
        const PixelJob job = pixelJob(options);
        if (job.target != nullptr &&
            (job.target->language == picture::TargetLanguage::MicroPython || job.target->mask ||
             picture::lvglVersionOf(job.target->name)))
            return errorValue("the target " + std::string(job.target->name) +
                              " writes one picture: choose one per picture without a tile");
        picture::PixelTextForm form;
        form.packing = job.packing;
        form.radix = picture::radixNamed(stringOption(options, "radix")).value_or(picture::Hex);
        form.lineEnd = picture::LineEnd::Lf;
        form.words = job.words;
        form.target = job.target;
        const std::string declaration =
            picture::pixelDeclaration(job.target, job.format, job.words);
        const auto declared = [&declaration](std::string text) {
            for (std::size_t at = text.find("{declaration}"); at != std::string::npos;
                 at = text.find("{declaration}", at + declaration.size()))
                text.replace(at, std::string_view("{declaration}").size(), declaration);
            return text;
        };
        // A picture's frames, cut into tiles when asked, as the command line cuts them.
        const auto framesOf = [&](std::size_t i) {
            const picture::Picture& cells = all[i].picture;
            std::vector<picture::PixelPicture> frames = {pixelPicture(
                job, options, cells.width, cells.height, pictures[i]["cells"], colours[i])};
            if (!tiled)
                return frames;
            const int width = tile["width"].as<int>();
            const int height = tile["height"].as<int>();
            frames = picture::pixelTiles(frames.front(), width, height);
            if (frames.empty())
                throw std::invalid_argument(
                    all[i].name + ": the picture is " + sizeText(cells.width, cells.height) +
                    " pixels, no multiple of the tile's " + sizeText(width, height));
            return frames;
        };
        std::vector<picture::PixelPicture> frames;
        std::vector<int> delays;
        std::string text;
        const bool delayed =
            !tiled && std::any_of(all.begin(), all.end(),
                                  [](const SetPicture& one) { return one.delay.has_value(); });
        for (std::size_t i = 0; i < all.size(); ++i) {
            const picture::Picture& cells = all[i].picture;
            if (oneSet && !tiled &&
                (cells.width != all.front().picture.width ||
                 cells.height != all.front().picture.height))
                return errorValue("one set array takes pictures of one size: " + all.front().name +
                                  " is " +
                                  sizeText(all.front().picture.width, all.front().picture.height) +
                                  ", " + all[i].name + " " + sizeText(cells.width, cells.height));
            std::vector<picture::PixelPicture> cut = framesOf(i);
            if (!oneSet) {
                if (!text.empty())
                    text += "\n";
                text += picture::pixelSetText(cut, {}, declared(namedPrefix(prefix, all[i].name)),
                                              form, false) +
                        "\n";
                frames = std::move(cut);
                continue;
            }
            for (picture::PixelPicture& frame : cut)
                frames.push_back(std::move(frame));
            if (frames.size() > std::size_t(picture::MaxFrames))
                throw std::length_error("more than " + std::to_string(picture::MaxFrames) +
                                        " tiles");
            if (delayed)
                delays.push_back(all[i].delay.value_or(0));
        }
        if (oneSet)
            text = picture::pixelSetText(frames, delays,
                                         declared(namedPrefix(prefix, all.front().source)), form,
                                         false) +
                   "\n";
        val result = textValue(text);
        if (oneSet || all.size() == 1) {
            std::string bytes;
            for (const picture::PixelPicture& frame : frames) {
                const std::vector<std::uint8_t> some = picture::pixelBytes(frame, job.packing);
                bytes.append(some.begin(), some.end());
            }
            result.set("bin", bytesValue(bytes));
        }
        return result;
    } catch (const std::bad_alloc&) {
        return errorValue("not enough memory");
    } catch (const std::exception& error) {
        return errorValue(error.what());
    }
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
    emscripten::function("straightType", &straightType);
    emscripten::function("png", &png);
    emscripten::function("pixelRules", &pixelRules);
    emscripten::function("pixelOutput", &pixelOutput);
    emscripten::function("colours", &colours);
    emscripten::function("lookPixels", &lookPixels);
    emscripten::function("hasProgmem", &hasProgmem);
    emscripten::function("progmemPrefix", &progmemPrefix);
    emscripten::function("pythonBytes", &pythonBytes);
    emscripten::function("pixelDeclaration", &pixelDeclarationOf);
    emscripten::function("pictureName", &pictureName);
    emscripten::function("setFault", &setFault);
    emscripten::function("setCellsFault", &setCellsFault);
    emscripten::function("isGif", &isGif);
    emscripten::function("isAnimatedWebp", &isAnimatedWebp);
    emscripten::function("gifFrames", &gifFrames);
    emscripten::function("tileSize", &tileSize);
    emscripten::function("setOutput", &setOutput);
    emscripten::function("pixelSetOutput", &pixelSetOutput);
    emscripten::function("arranged", &arranged);
}
