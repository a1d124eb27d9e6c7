// The page's sets of pictures: several images, the frames of a GIF, a sheet cut into tiles; the
// sizes a set holds, and a set's text and bytes in mono or in a pixel format.
#include "picture/arraytext.h"
#include "picture/gifstructure.h"
#include "picture/identifier.h"
#include "picture/lvglimage.h"
#include "picture/pictureset.h"
#include "picture/pixeltext.h"
#include "picture/settext.h"
#include "picture/targets.h"
#include "web/pagerules.h"
#include "web/pixeljob.h"
#include "web/values.h"

#include <algorithm>
#include <charconv>
#include <emscripten/bind.h>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace web {
namespace {

// Sets of pictures: several images, the frames of an animation, a sheet cut into tiles. A
// picture of a set crosses as {name, source, width, height, cells, delay}: its name, the name
// of the file it came from, its cells as web/values.h says and its delay in milliseconds (null for
// none).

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
// picture::MaxFrames pictures and MaxSetPixels pixels in all, asked before anything is
// decoded.
std::string setFault(int width, int height, int frames) {
    if (frames > picture::MaxFrames)
        return "the image has " + std::to_string(frames) + " frames; a set holds at most " +
               std::to_string(picture::MaxFrames);
    if (static_cast<long long>(width) * height * frames > MaxSetPixels)
        return "the image is " + std::to_string(frames) + " frames of " + sizeText(width, height) +
               " pixels, more than the page holds (" + std::to_string(MaxSetPixels / 1024 / 1024) +
               " Mi pixels in all)";
    return {};
}

// Empty when images of this many pictures and pixels in all make a set the page holds, else why
// not.
std::string setCellsFault(int pictures, double pixels) {
    if (pictures > picture::MaxFrames)
        return "the set would hold " + std::to_string(pictures) +
               " pictures; a set holds at most " + std::to_string(picture::MaxFrames);
    if (pixels > double(MaxSetPixels))
        return "the images hold more pixels than the page holds in a set (" +
               std::to_string(MaxSetPixels / 1024 / 1024) + " Mi pixels in all)";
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

// Why a picture is not in one set array with the first: another size; empty for the first's size.
std::string sizeFault(const SetPicture& first, const SetPicture& one) {
    if (one.picture.width == first.picture.width && one.picture.height == first.picture.height)
        return {};
    return "one set array takes pictures of one size: " + first.name + " is " +
           sizeText(first.picture.width, first.picture.height) + ", " + one.name + " " +
           sizeText(one.picture.width, one.picture.height);
}

// Why the pictures cannot each have an array of the prefix: several, and no {name} to tell them
// apart; empty otherwise.
std::string namesFault(const std::vector<SetPicture>& all, const std::string& prefix) {
    if (all.size() > 1 && prefix.find("{name}") == std::string::npos)
        return "the declaration without {name} gives " + all[0].name + " and " + all[1].name +
               " the same name";
    return {};
}

// Refuses a set of more tiles than a set holds.
void checkTiles(std::size_t count) {
    if (count > std::size_t(picture::MaxFrames))
        throw std::length_error("more than " + std::to_string(picture::MaxFrames) + " tiles");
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
// --tile` gives them. The .bin is the set's bytes (`-o NAME.bin`), of mode "set" only. With
// python, the MicroPython modules of the same pictures, as --language micropython writes them.
val setOutput(const val& pictures, const val& options) {
    return resultOrError([&] {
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
        // A MicroPython module instead of C, as --language micropython writes it.
        const bool python = options["python"].isTrue();
        const auto written = [&](const picture::PictureSet& set, const std::string& declaration) {
            return (python ? picture::pythonText(set, picture::setName(declaration), form.layout,
                                                 form.lineEnd, form.framed)
                           : picture::setText(set, declaration, form)) +
                   "\n";
        };
        std::string text;
        val result = val::object();
        if (stringOption(options, "mode") == "set") {
            picture::PictureSet set;
            for (const SetPicture& one : all) {
                if (!tiled) {
                    if (const std::string fault = sizeFault(all.front(), one); !fault.empty())
                        return errorValue(fault);
                    set.append(one.picture, one.delay);
                    continue;
                }
                const picture::PictureSet cuts = tilesOf(one, tile);
                for (const picture::Frame& cut : cuts.frames()) {
                    checkTiles(std::size_t(set.size()) + 1);
                    set.append(cut.picture);
                }
            }
            form.framed = true;
            text = written(set, namedPrefix(prefix, all.front().source));
            result = textValue(text);
            result.set("bin", bytesValue(picture::setBytes(set, form.layout)));
            return result;
        }
        if (const std::string fault = namesFault(all, prefix); !fault.empty())
            return errorValue(fault);
        form.framed = tiled;
        std::vector<std::uint8_t> bytes;
        for (const SetPicture& one : all) {
            if (!text.empty())
                text += "\n";
            const picture::PictureSet set =
                tiled ? tilesOf(one, tile) : picture::PictureSet(one.picture);
            text += written(set, namedPrefix(prefix, one.name));
            if (all.size() == 1)
                bytes = picture::setBytes(set, form.layout);
        }
        result = textValue(text);
        if (all.size() == 1)
            result.set("bin", bytesValue(bytes));
        return result;
    });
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
    return resultOrError([&] {
        const std::vector<SetPicture> all = setPictures(pictures);
        if (all.empty())
            return errorValue("no pictures");
        const std::string prefix = stringOption(options, "prefix");
        const val tile = options["tile"];
        const bool tiled = !tile.isNull() && !tile.isUndefined();
        const bool oneSet = stringOption(options, "mode") == "set";
        if (options["python"].isTrue() && (oneSet || tiled))
            return errorValue(std::string(picture::OnePictureModule));
        if (!oneSet) {
            if (const std::string fault = namesFault(all, prefix); !fault.empty())
                return errorValue(fault);
        }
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
        const picture::PixelTextForm form = pixelTextForm(job, options);
        const std::string declaration =
            picture::pixelDeclaration(job.target, job.format, job.words);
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
            if (oneSet && !tiled) {
                if (const std::string fault = sizeFault(all.front(), all[i]); !fault.empty())
                    return errorValue(fault);
            }
            std::vector<picture::PixelPicture> cut = framesOf(i);
            if (!oneSet) {
                if (!text.empty())
                    text += "\n";
                text += picture::pixelSetText(
                            cut, {}, declared(namedPrefix(prefix, all[i].name), declaration), form,
                            false) +
                        "\n";
                frames = std::move(cut);
                continue;
            }
            for (picture::PixelPicture& frame : cut)
                frames.push_back(std::move(frame));
            checkTiles(frames.size());
            if (delayed)
                delays.push_back(all[i].delay.value_or(0));
        }
        if (oneSet)
            text =
                picture::pixelSetText(
                    frames, delays, declared(namedPrefix(prefix, all.front().source), declaration),
                    form, false) +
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
    });
}

} // namespace
} // namespace web

EMSCRIPTEN_BINDINGS(sets) {
    emscripten::function("pictureName", &web::pictureName);
    emscripten::function("setFault", &web::setFault);
    emscripten::function("setCellsFault", &web::setCellsFault);
    emscripten::function("isGif", &web::isGif);
    emscripten::function("isAnimatedWebp", &web::isAnimatedWebp);
    emscripten::function("gifFrames", &web::gifFrames);
    emscripten::function("tileSize", &web::tileSize);
    emscripten::function("setOutput", &web::setOutput);
    emscripten::function("pixelSetOutput", &web::pixelSetOutput);
}
