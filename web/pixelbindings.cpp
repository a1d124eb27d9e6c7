// The page's pixel formats and targets: a picture's output in a format or for a target (C or
// MicroPython, its .bin and how the display shows it), the declaration's PROGMEM, the preview's
// looks, and the tables the pixel controls are built from.
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/namelist.h"
#include "picture/palette.h"
#include "picture/pixelformat.h"
#include "picture/pixeltext.h"
#include "picture/reduction.h"
#include "picture/settext.h"
#include "picture/targets.h"
#include "picture/tone.h"
#include "web/pagerules.h"
#include "web/pixeljob.h"
#include "web/values.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace web {

using emscripten::val;

// Settles the page's options into one job and makes everything shown for a pixel format from it.
// pixelJob() fixes the target, format, packing and palette; pixelPicture() reduces the cells or
// the RGBA to that format; pixelOutput() runs both and takes the text, the .bin and the preview
// from the same job and picture, so the three agree. pixelJob() throws for options it refuses:
// pixelOutput() calls it inside resultOrError(), while pixelDeclarationOf() catches and gives
// empty text. The PROGMEM helpers edit only the declaration's text, and lookPixels() recolours
// finished RGBA without a job.
PixelJob pixelJob(const val& options) {
    PixelJob job;
    const std::string targetName = stringOption(options, "target");
    if (!targetName.empty()) {
        job.target = picture::targetNamed(targetName);
        // An unknown target is refused, whereas an unknown format only leaves format empty and
        // gets a fallback below: the target's own format, or mono without a target.
        if (job.target == nullptr)
            throw std::invalid_argument("no target " + targetName);
    }
    const std::string formatName = stringOption(options, "format");
    std::optional<picture::PixelFormat> format;
    if (!formatName.empty())
        format = picture::pixelFormatNamed(formatName);
    const picture::Target* target = job.target;
    if (target != nullptr) {
        // The asked format counts only when the target takes it; otherwise the target's own stands
        // in without an error. Packing and words come whole from the target, so the pixelOrder,
        // byteOrder and setBit options are not read in this branch.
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
        // No byte order found means the text is written as words. A one-byte format has no order
        // to choose, so naming one does not change its result here; the last step of the function
        // still clears words for formats that are not word formats.
        job.words = !bytes.has_value() || picture::wordBytes(job.format) == 1;
        job.packing.bytes = bytes.value_or(picture::ByteOrder::Little);
        if (job.format == picture::PixelFormat::Planes)
            job.packing.setBit = picture::setBitNamed(stringOption(options, "setBit"))
                                     .value_or(picture::SetBit::Ink);
    }
    // A target's layout comes first, then Lsb order, which means Xbm whatever the layout option
    // says, and only then the layout option. The order must be settled before this line.
    if (job.format == picture::PixelFormat::Mono)
        job.packing.layout = target != nullptr ? target->packing.layout
                             : job.packing.order == picture::PixelOrder::Lsb
                                 ? picture::Layout::Xbm
                                 : layoutOf(stringOption(options, "layout"));
    const std::string paletteName = stringOption(options, "palette");
    // The palette option is ignored for a format that holds no palette, and for a target that
    // names none itself; a target that names one lets the option replace it.
    if (!paletteName.empty() && picture::paletteCapacity(job.format) > 0 &&
        (target == nullptr || !target->palette.empty()))
        job.paletteName = paletteName;
    if (!job.paletteName.empty())
        job.palette = picture::paletteNamed(job.paletteName).value_or(std::vector<picture::Rgb>{});
    // Checked after both sources of the palette, so a target's own palette is also refused when
    // the chosen format is too small for it: 16 colours in a format that holds 4 throws here.
    if (job.palette.size() > std::size_t(picture::paletteCapacity(job.format)))
        throw std::invalid_argument(
            "the palette " + job.paletteName + " holds " + std::to_string(job.palette.size()) +
            " colours; " + std::string(picture::pixelFormatName(job.format)) + " holds at most " +
            std::to_string(picture::paletteCapacity(job.format)));
    job.words = job.words && picture::isWordFormat(job.format);
    return job;
}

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
    // RGBA, when given, is the only source and the cells are not read. Without it the cells are
    // the picture, and they become RGBA so that other formats go through the same reduction as an
    // image.
    if (rgbaArray.isNull() || rgbaArray.isUndefined()) {
        const picture::PixelPicture mono = picture::pixelPictureOf(pictureOf(width, height, cells));
        // Returned before reduced(), so the threshold, dither and invert options do not touch
        // cells that are already black or clear.
        if (job.format == picture::PixelFormat::Mono)
            return mono;
        rgba = picture::rgbaOf(mono);
    } else {
        rgba = bytesIn(rgbaArray);
    }
    return picture::reduced(rgba.data(), rgba.size(), width, height, reduction);
}

picture::PixelTextForm pixelTextForm(const PixelJob& job, const val& options) {
    // Words and packing are copied from the job, not read from the options again, so the elements
    // written match the declaration made from the same job.
    picture::PixelTextForm form;
    form.packing = job.packing;
    form.radix = picture::radixNamed(stringOption(options, "radix")).value_or(picture::Hex);
    form.lineEnd = picture::LineEnd::Lf;
    form.words = job.words;
    form.target = job.target;
    return form;
}

namespace {

// Whether the declaration box, {declaration} standing for the declaration, holds PROGMEM.
bool hasProgmem(const std::string& prefix, const std::string& declaration) {
    // Expanded before the search, so PROGMEM that only the target's declaration brings counts too:
    // "{declaration} out" can hold it without the word being in the box.
    return picture::prefixHasWord(declared(prefix, declaration), Progmem);
}

// The declaration box with PROGMEM or without, for the text's declaration (declaration being what
// {declaration} stands for, empty for mono's own text). PROGMEM that comes from a target's
// declaration is taken out by writing the declaration out without it.
std::string progmemPrefix(const std::string& prefix, const std::string& declaration, bool with) {
    // Left untouched when it is already as asked, which also keeps a {declaration} in the box.
    if (hasProgmem(prefix, declaration) == with)
        return prefix;
    // The word sits inside what {declaration} stands for, so editing the box's own text could not
    // remove it. The box is written out first and then edited; from then on it holds fixed text
    // and no longer follows a change of format or target.
    if (!with && picture::prefixHasWord(declared("{declaration}", declaration), Progmem) &&
        prefix.find("{declaration}") != std::string::npos)
        return picture::prefixWithWord(declared(prefix, declaration), Progmem, false);
    return picture::prefixWithWord(prefix, Progmem, with);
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
    return target == nullptr
               ? std::string()
               : picture::targetLanguageFault(*target, picture::Language::MicroPython);
}

// The preview's pixels in a look of PreviewLooks: each pixel composed over white, then lit by
// its darkness (an OLED) or mixed from ink to paper channel by channel; opaque.
val lookPixels(const val& rgbaArray, int width, const std::string& name) {
    const auto* found =
        std::find_if(PreviewLooks.begin(), PreviewLooks.end(),
                     [&name](const PreviewLook& look) { return look.name == name; });
    // An unknown name gets the first look, "as written". Its black ink and white paper give each
    // channel back unchanged: (255 * v + 127) / 255 is v.
    const PreviewLook& look = found != PreviewLooks.end() ? *found : PreviewLooks[0];
    std::vector<std::uint8_t> rgba = bytesIn(rgbaArray);
    const auto channel = [](std::uint32_t colour, int shift) {
        return int(colour >> shift & 0xFFU);
    };
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int alpha = rgba[i + 3];
        int over[3];
        // Composed over white with +127 to round: alpha 0 gives 255 whatever the colour, alpha 255
        // gives the colour itself, and black at alpha 128 gives 127.
        for (std::size_t c = 0; c < 3; ++c)
            over[c] = (rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255;
        // The row follows from the pixel's index, with a guard against dividing by a width of
        // zero. At width 128 and 16 top rows, pixel 2047 is in row 15 and takes the top colour,
        // pixel 2048 in row 16 does not.
        const int row = width > 0 ? int(i / 4 / std::size_t(width)) : 0;
        const std::uint32_t on = look.topRows > 0 && row < look.topRows ? look.top : look.on;
        // The weights add up to 1000, so the result stays within 0 to 255: white gives 255, pure
        // red 76.
        const int luminance = (299 * over[0] + 587 * over[1] + 114 * over[2] + 500) / 1000;
        for (std::size_t c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * int(c);
            // A lit look uses one amount for all three channels, so black (amount 255) becomes the
            // on colour and white (0) the off colour. The other looks mix each channel by its own
            // value, which keeps the hues.
            const int amount = look.lit ? 255 - luminance : over[c];
            // In each look of the table, on and top are no darker than off in any channel, so the
            // product is not negative and +127 rounds to the nearest. E-paper's red at 128: 42 +
            // (188 * 128 + 127) / 255 = 136.
            rgba[i + c] = std::uint8_t(
                channel(look.off, shift) +
                ((channel(on, shift) - channel(look.off, shift)) * amount + 127) / 255);
        }
        rgba[i + 3] = 255;
    }
    return bytesValue(rgba);
}

// The targets, formats and palettes, for the page's choosers.
val pixelRules() {
    val result = val::object();
    val formats = val::array();
    for (const picture::PixelFormat format : picture::PixelFormats) {
        val entry = val::object();
        entry.set("name", std::string(picture::pixelFormatName(format)));
        entry.set("summary", std::string(picture::pixelFormatSummary(format)));
        // Mono is left out because pixelJob() turns its Lsb order into the Xbm layout;
        // pixelOutput() likewise reports no pixel order for it.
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
    result.set("prefix", std::string(PixelPrefix));
    result.set("setPrefix", std::string(PixelSetPrefix));
    result.set("looks", names(PreviewLooks, [](const PreviewLook& look) { return look.name; }));
    val sizes = val::array();
    for (const DisplaySize& size : DisplaySizes) {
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
    // Put in front because words is not a picture::ByteOrder and so cannot come from the table.
    byteOrders.call<void>("unshift", std::string(WordsOrder));
    result.set("byteOrders", byteOrders);
    return result;
}

} // namespace

// The output of a picture in a pixel format: the text (as textBytes()), its file's extension,
// the bytes of `-o NAME.bin`, the picture as the display shows it (RGBA at its size, `-o
// preview.png`), and what the job came to, for the controls: the format, palette, orders and
// the target's drawing call filled in.
val pixelOutput(int width, int height, const val& cells, const val& rgba, const val& options) {
    return resultOrError([&] {
        const PixelJob job = pixelJob(options);
        const picture::PixelPicture picture =
            pixelPicture(job, options, width, height, cells, rgba);
        const picture::LineEnd lineEnd = picture::LineEnd::Lf;
        const std::string declaration =
            picture::pixelDeclaration(job.target, job.format, job.words);
        // Expanded once; the module's name, the drawing call and the note all take setName() of
        // this same text, so they name the same array.
        const std::string prefix = declared(stringOption(options, "prefix"), declaration);
        // A MicroPython module: a MicroPython target's text, or asked for as --language
        // micropython asks for it.
        const std::string noModule = moduleFault(job.target);
        const bool python = (job.target != nullptr &&
                             job.target->language == picture::TargetLanguage::MicroPython) ||
                            options["python"].isTrue();
        // Reached when the python option is set for a target that writes C. The same text goes out
        // as moduleFault below, so the page has the reason even while python is off.
        if (python && !noModule.empty())
            return errorValue(noModule);
        std::string text;
        if (python) {
            text =
                picture::pixelPythonText(picture, picture::setName(prefix), job.packing, lineEnd);
        } else {
            const picture::PixelTextForm form = pixelTextForm(job, options);
            std::optional<picture::Picture> mask;
            if (job.target != nullptr && job.target->mask) {
                mask = picture::Picture(width, height);
                const std::vector<std::uint8_t> colours = rgba.isNull() || rgba.isUndefined()
                                                              ? std::vector<std::uint8_t>{}
                                                              : bytesIn(rgba);
                // Alpha is byte 4 * i + 3, so cell 2 reads byte 11; 128 and above sets the cell,
                // 127 does not. Without RGBA the array is empty and each cell counts as opaque.
                for (std::size_t i = 0; i < mask->cells.size(); ++i)
                    mask->cells[i] = 4 * i + 3 < colours.size() ? colours[4 * i + 3] >= 128 : 1;
            }
            text = picture::pixelText(picture, prefix, form, mask ? &*mask : nullptr);
        }
        text += "\n";
        val result = textValue(text);
        result.set("extension", std::string(python ? ".py" : ".h"));
        // Takes the packing but not job.words: for words chosen without a target, the bytes are
        // little-endian, the fallback pixelJob() sets.
        const std::vector<std::uint8_t> bytes = picture::pixelBytes(picture, job.packing);
        result.set("bin", bytesValue(bytes));
        const std::vector<std::uint8_t> shown = picture::rgbaOf(picture);
        result.set("preview", bytesValue(shown));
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
        // Three cases: "words" for C words, the order's name for a multi-byte format written as
        // bytes, and empty where one byte leaves nothing to order.
        result.set("byteOrder",
                   picture::wordBytes(job.format) > 1
                       ? (job.words ? std::string(WordsOrder)
                                    : std::string(picture::byteOrderName(job.packing.bytes)))
                       : std::string());
        result.set("layout", job.format == picture::PixelFormat::Mono
                                 ? std::string(picture::layoutName(job.packing.layout))
                                 : std::string("rows"));
        // These three are set only with a target; without one the result lacks the properties
        // altogether, rather than holding empty text.
        if (job.target != nullptr) {
            result.set("packing", picture::targetPacking(*job.target));
            result.set("draw", picture::filledCall(job.target->call, picture::setName(prefix),
                                                   picture, job.packing));
            result.set("note", picture::filledCall(job.target->note, picture::setName(prefix),
                                                   picture, job.packing));
        }
        return result;
    });
}

} // namespace web

EMSCRIPTEN_BINDINGS(pixels) {
    emscripten::function("pixelRules", &web::pixelRules);
    emscripten::function("pixelOutput", &web::pixelOutput);
    emscripten::function("lookPixels", &web::lookPixels);
    emscripten::function("hasProgmem", &web::hasProgmem);
    emscripten::function("progmemPrefix", &web::progmemPrefix);
    // The script's pixelDeclaration is pixelDeclarationOf(), which takes the options and does not
    // throw for refused ones, not picture::pixelDeclaration(), which needs a settled job.
    emscripten::function("pixelDeclaration", &web::pixelDeclarationOf);
}
