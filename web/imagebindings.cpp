// The page's images: the size it reads, the pixels of a PNG file decoded as the command line
// decodes them, the picture toned from an image's pixels, and the pixels averaged to the
// picture's size or arranged on a canvas.
#include "picture/canvas.h"
#include "picture/inflate.h"
#include "picture/luminance.h"
#include "picture/pngimage.h"
#include "picture/reduction.h"
#include "picture/tone.h"
#include "web/pagerules.h"
#include "web/values.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace web {
namespace {

// The picture's size for an image's: the image's, or scaled to the box when fit is set.
picture::Extent fittedCells(int width, int height, bool fit, int boxWidth, int boxHeight) {
    return picture::fittedSize({width, height},
                               fit ? picture::Extent{boxWidth, boxHeight} : picture::Extent{});
}

// Empty when an image of this size is one the page reads (scaled to the box when fit is set),
// else why not; asked before the image's pixels are taken.
std::string imageFault(int width, int height, bool fit, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0)
        return "the image is empty";
    if (static_cast<long long>(width) * height > MaxImagePixels)
        return "the image is " + sizeText(width, height) + " pixels, more than the page reads (" +
               std::to_string(MaxImagePixels / 1024 / 1024) + " megapixels)";
    const picture::Extent cells = fittedCells(width, height, fit, boxWidth, boxHeight);
    if (cells.width > MaxSide || cells.height > MaxSide)
        return "the image is " + sizeText(cells.width, cells.height) + " pixels; " +
               std::string(Holder) + " at most " + sizeText(MaxSide, MaxSide);
    return {};
}

// The picture of an image's RGBA pixels, straight or premultiplied, toned as the command line
// tones it.
val image(const val& rgbaArray, int width, int height, bool premultiplied, bool fit, int boxWidth,
          int boxHeight, int threshold, const std::string& dither, bool invert) {
    if (const std::string fault = imageFault(width, height, fit, boxWidth, boxHeight);
        !fault.empty())
        return errorValue(fault);
    if (threshold < MinThreshold || threshold > MaxThreshold)
        return errorValue(thresholdFault(std::to_string(threshold)));
    picture::Tone tone;
    tone.threshold = threshold;
    tone.dither = picture::ditherNamed(dither).value_or(picture::Dither::None);
    tone.invert = invert;
    const picture::Extent cells = fittedCells(width, height, fit, boxWidth, boxHeight);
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
        if (png.inflatedSize() > MaxImageBytes)
            return errorValue("the image is " + sizeText(png.width, png.height) +
                              " pixels, more than the page reads (" +
                              std::to_string(MaxImageBytes / 1024 / 1024) + " MB)");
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
        const val straightValue = bytesValue(straight);
        val result = val::object();
        result.set("width", png.width);
        result.set("height", png.height);
        result.set("straight", straightValue);
        if (opaque) {
            result.set("rgba", straightValue);
        } else {
            const std::vector<std::uint8_t> rgba =
                picture::pngPremultipliedRgba(png, inflated.data(), inflated.size());
            result.set("rgba", bytesValue(rgba));
        }
        return result;
    } catch (const std::bad_alloc&) {
        return errorValue(NoMemory);
    } catch (const std::runtime_error& error) {
        return errorValue(std::string("cannot decode the image: ") + error.what());
    }
}

// An image's colours at the picture's size, straight RGBA as the pixel formats take them: the
// pixels themselves, or boxes averaged as the command line's --fit averages them.
val colours(const val& rgbaArray, int width, int height, bool fit, int boxWidth, int boxHeight) {
    try {
        std::vector<std::uint8_t> rgba = bytesIn(rgbaArray);
        const picture::Extent cells = fittedCells(width, height, fit, boxWidth, boxHeight);
        if (cells.width != width || cells.height != height)
            rgba = picture::averagedRgba(rgba.data(), rgba.size(), width, height, cells.width,
                                         cells.height);
        return bytesValue(rgba);
    } catch (const std::bad_alloc&) {
        return val::null();
    }
}

// The canvas the options ask for, false for a name no table of the core gives (the page's
// choosers give only those): rotate ("" for none), canvasWidth and canvasHeight (0 for no
// canvas, else MinSide to MaxSide each), scale, background ("" for none).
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
    const auto side = [](int length) { return length >= MinSide && length <= MaxSide; };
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
    result.set("rgba", bytesValue(pixels));
    return result;
}

} // namespace
} // namespace web

EMSCRIPTEN_BINDINGS(images) {
    emscripten::function("imageFault", &web::imageFault);
    emscripten::function("image", &web::image);
    emscripten::function("isPng", &web::isPng);
    emscripten::function("straightType", &web::straightType);
    emscripten::function("png", &web::png);
    emscripten::function("colours", &web::colours);
    emscripten::function("arranged", &web::arranged);
}
