/*
 * Turns each input of the convert command into pixel frames, then writes them all as one output: C
 * text, a MicroPython module, raw bytes or a preview picture. convertPixels drives it: readOne
 * picks a reader from the input's name and first bytes, and the frames are then brought to the
 * wanted format and, if asked, cut into tiles. The results are held in Read values until every
 * input has been read, so a failed input leaves the output unwritten. For text output, textOf
 * works out the target, word form and mask, and takes the declaration from prefixFor.
 */
#include "cli/pixelconvert.h"

#include "cli/commandline.h"
#include "cli/convert.h"
#include "exchange/codepage.h"
#include "exchange/imagefunctions.h"
#include "exchange/source.h"
#include "picture/arrayreader.h"
#include "picture/identifier.h"
#include "picture/palette.h"
#include "picture/pixeltext.h"
#include "picture/reduction.h"

#include <new>
#include <stdexcept>
#include <string>

namespace cli {

namespace {

using picture::PixelFormat;

constexpr const char* Holder = "tessarin convert takes";

// Goes by the name alone, in either letter case. Standard input, named "-", never matches, which
// is why readOne has a second test for it.
bool isRaw(const QString& input) {
    return input.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive);
}

// A grey ramp for raw indices read without a palette, so that they can be seen.
std::vector<picture::Rgb> greyRamp(PixelFormat format) {
    const int count = picture::paletteCapacity(format);
    std::vector<picture::Rgb> ramp;
    for (int i = 0; i < count; ++i) {
        // Spreads the levels evenly from 0 to 255: with 4 entries, i = 1 gives 1 * 255 / 3 = 85,
        // stored as 0x555555, and the last gives 255. A single entry would divide by zero, so it
        // becomes black.
        const auto level = picture::Rgb(count > 1 ? i * 255 / (count - 1) : 0);
        ramp.push_back(level << 16 | level << 8 | level);
    }
    return ramp;
}

std::vector<picture::Rgb> readingPalette(const PixelChoice& choice, PixelFormat format) {
    if (!choice.palette.empty())
        return choice.palette;
    // A palette from the command line has already won by this point. The lookup is dereferenced
    // unchecked, so "bwr" has to remain a known palette name.
    if (format == PixelFormat::Planes)
        return *picture::paletteNamed("bwr");
    return greyRamp(format);
}

// One input after reading. convertPixels changes frames in place and then copies the first one
// back to picture, because the writers use both.
struct Read {
    picture::PixelPicture picture;
    std::optional<picture::Picture> mask;
    // Set only when the input really began with a pixel text's first comment. Later code takes its
    // presence as the input stating its own format, packing and word form.
    std::optional<picture::PixelHeader> header;
    // A set's every frame (the first is picture), its delays, and whether it was one.
    std::vector<picture::PixelPicture> frames;
    // Either empty or one entry per frame, so whatever changes the number of frames must drop or
    // rebuild it.
    std::vector<int> delays;
    bool framed = false;
    // What the reading has to say about the input, reported after it.
    std::vector<std::string> notes;
};

// A cell is 1 where alpha, the fourth byte of its pixel, is at least 128; cell 2 looks at byte 11.
// The loop also ends with the buffer, so an empty rgba leaves the new picture's cells as they were
// made.
picture::Picture maskOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
    picture::Picture mask(width, height);
    for (std::size_t i = 0; i < mask.cells.size() && 4 * i + 3 < rgba.size(); ++i)
        mask.cells[i] = rgba[4 * i + 3] >= 128 ? 1 : 0;
    return mask;
}

// The format is passed apart from the choice because convertPixels may want another one than
// choice.format. Sharing this keeps dithering, threshold and palette alike for both reductions.
picture::Reduction reductionFor(const PixelJob& job, const PixelChoice& choice,
                                PixelFormat format) {
    picture::Reduction reduction;
    reduction.format = format;
    reduction.dither = job.tone.dither;
    reduction.invert = job.tone.invert;
    reduction.threshold = job.tone.threshold;
    reduction.palette = choice.palette;
    return reduction;
}

// The tests run in a fixed order: LVGL file, plain raw bytes, pixel text, set or mono text, and
// last a single image. Raw bytes carry no mark of their own, so they are settled before anything
// is parsed as text.
Read readOne(const QString& input, const PixelJob& job, const PixelChoice& choice,
             const exchange::ImageFunctions& images) {
    const QByteArray bytes = readInputBytes(input);
    const PixelFormat format = choice.format;
    Read read;
    // Standard input has no ending to go by. It counts as raw only when a format other than Mono
    // and a width are given and the bytes start with neither a pixel header nor a known image
    // format.
    const bool rawInput =
        isRaw(input) ||
        (input == QLatin1String("-") && choice.formatGiven && format != PixelFormat::Mono &&
         job.width > 0 && !startsWithPixelHeader(bytes) && images.imageFormat(bytes).isEmpty());
    const auto lvgl =
        choice.target != nullptr ? picture::lvglVersionOf(choice.target->name) : std::nullopt;
    // This must come before the plain raw branch, which insists on --width; here the width option
    // is not consulted at all.
    if (isRaw(input) && lvgl) {
        try {
            read.picture = picture::readLvglFile(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          std::size_t(bytes.size())),
                picture::LvglForm{*lvgl, choice.packing.bytes}, format, MaxSide);
        } catch (const picture::LvglError& error) {
            throw std::runtime_error(error.what());
        }
        read.frames = {read.picture};
        return read;
    }
    if (rawInput) {
        if (job.width <= 0)
            throw std::runtime_error("raw bytes need --width");
        const std::vector<picture::Rgb> palette = readingPalette(choice, format);
        const auto size = std::size_t(bytes.size());
        // The height is not given but derived from the byte count, the width and the packing.
        // Leftover bytes that fill no whole row give no height, and the input is refused instead
        // of cut short.
        const auto height =
            picture::heightOfBytes(format, job.width, palette.size(), choice.packing, size);
        if (!height || *height < MinSide || *height > MaxSide)
            throw std::runtime_error(std::to_string(size) + " bytes are no whole number of " +
                                     std::string(picture::pixelFormatName(format)) + " rows " +
                                     std::to_string(job.width) + " wide, 1 to " +
                                     std::to_string(MaxSide) + " of them");
        read.picture =
            picture::pixelPictureOfBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         size, format, job.width, *height, palette, choice.packing);
        read.frames = {read.picture};
        return read;
    }
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    // A pixel header outranks image detection, so a text starting with one is never handed to the
    // image reader.
    const bool isImage = !startsWithPixelHeader(bytes) && !images.imageFormat(bytes).isEmpty();
    if (!isImage &&
        (startsWithPixelHeader(bytes) || (choice.formatGiven && format != PixelFormat::Mono))) {
        picture::PixelTextRules rules;
        rules.format = format;
        rules.width = job.width;
        rules.packing = choice.packing;
        // Filled only when --bytes was given, which keeps a stated choice distinct from the value
        // packing holds by default.
        if (choice.bytesGiven)
            rules.bytes = choice.packing.bytes;
        rules.palette = choice.palette.empty() && picture::paletteCapacity(format) > 0
                            ? readingPalette(choice, format)
                            : choice.palette;
        rules.maxSide = MaxSide;
        picture::PixelReading reading = picture::readPixelText(text, rules);
        read.picture = std::move(reading.picture);
        read.mask = std::move(reading.mask);
        read.frames = std::move(reading.frames);
        read.delays = std::move(reading.delays);
        // A single frame compressed with PackBits still counts as a set, so that textOf writes it
        // through pixelSetText.
        read.framed = reading.header.frames > 1 || reading.header.packBits;
        // The reader returns a header value even for text without one, so it is kept only when the
        // comment was there.
        if (startsWithPixelHeader(bytes))
            read.header = reading.header;
        return read;
    }
    exchange::ReadRules rules;
    rules.text.layout = job.layout.value_or(picture::Layout::Pages);
    rules.text.width = job.width;
    rules.text.limit = {MaxSide, MaxSide, Holder};
    rules.image.fit = job.fit;
    rules.image.canvas = job.canvas;
    rules.image.limit = {MaxSide, MaxSide};
    rules.image.holder = Holder;
    rules.image.tone = job.tone;
    rules.image.colour = true;
    // Notes are gathered here and printed by convertPixels once the reading has succeeded; an
    // input that fails reports its error alone.
    const auto noteScaled = [&read](bool scaled, QSize from, QSize to) {
        if (scaled)
            read.notes.push_back("note: scaled from " + std::to_string(from.width()) + " x " +
                                 std::to_string(from.height()) + " to " +
                                 std::to_string(to.width()) + " x " + std::to_string(to.height()) +
                                 " pixels");
    };
    const picture::Reduction reduction = reductionFor(job, choice, format);
    // An image without --frames skips this branch and is read below as one picture, which also
    // gives it a mask.
    if (job.frames || (!isImage && !startsWithPixelHeader(bytes))) {
        // Every frame asked for, or a mono text's every frame.
        exchange::ImportedSet imported =
            job.frames ? exchange::readPictureSet(bytes, rules, *job.frames, images)
                       : exchange::readPictureOrSet(bytes, rules, images);
        noteScaled(imported.scaled, imported.sourceSize, imported.fittedSize);
        read.framed = job.frames.has_value() || imported.framed;
        const auto& frames = imported.set.frames();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const picture::Picture& cells = frames[i].picture;
            // Colour data can cover fewer frames than the set holds. Frames beyond it are built
            // from their one-bit cells instead of being reduced.
            if (i < imported.rgba.size())
                read.frames.push_back(picture::reduced(imported.rgba[i].data(),
                                                       imported.rgba[i].size(), cells.width,
                                                       cells.height, reduction));
            else
                read.frames.push_back(picture::pixelPictureOf(cells));
            // A frame without a delay is entered as 0, so that delays[i] still belongs to
            // frames[i].
            if (imported.set.hasDelays())
                read.delays.push_back(frames[i].delay.value_or(0));
        }
        // Taking the front of an empty vector is undefined, so an empty set has to stop here.
        if (read.frames.empty())
            throw std::runtime_error("no frames");
        read.picture = read.frames.front();
        return read;
    }
    exchange::ImportedImage imported = exchange::readPicture(bytes, rules, images);
    noteScaled(imported.scaled, imported.sourceSize, imported.fittedSize);
    // Without colour data there is nothing to reduce and no alpha to make a mask from, so the
    // one-bit picture is used directly.
    if (imported.rgba.empty()) {
        read.picture = picture::pixelPictureOf(imported.picture);
        read.frames = {read.picture};
        return read;
    }
    const int width = imported.picture.width;
    const int height = imported.picture.height;
    read.picture =
        picture::reduced(imported.rgba.data(), imported.rgba.size(), width, height, reduction);
    read.mask = maskOf(imported.rgba, width, height);
    read.frames = {read.picture};
    return read;
}

// Both placeholders are filled in a prefix from the command line too, not just in the default one.
std::string prefixFor(const QString& input, const PixelJob& job, const PixelChoice& choice,
                      bool words, PixelFormat format) {
    const QString declaration =
        QString::fromStdString(picture::pixelDeclaration(choice.target, format, words));
    QString prefix = job.prefix;
    // One input is declared as "out". With several, each takes a name made from its file name,
    // since they all end up in the same text.
    if (!job.prefixGiven)
        prefix = QStringLiteral("{declaration}") +
                 (job.inputs.size() == 1 ? QStringLiteral(" out") : QStringLiteral(" {name}"));
    prefix.replace(QLatin1String("{declaration}"), declaration);
    prefix.replace(QLatin1String("{name}"),
                   QString::fromStdU16String(picture::fileIdentifier(input.toStdU16String())));
    return exchange::toAnsi(prefix);
}

std::string textOf(const QString& input, const Read& read, const PixelJob& job,
                   const PixelChoice& choice, const picture::Packing& packing) {
    const picture::PixelPicture& picture = read.picture;
    const picture::LineEnd lineEnd = job.crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    const picture::Target* target = choice.target;
    // An LVGL image's text read back is written as the image it is.
    if (target == nullptr && read.header && !choice.formatGiven &&
        picture::lvglVersionOf(read.header->target))
        target = picture::targetNamed(read.header->target);
    // A language given on the command line wins over the target's own.
    const bool python = job.language ? *job.language == picture::Language::MicroPython
                                     : target != nullptr &&
                                           target->language == picture::TargetLanguage::MicroPython;
    // A target decides alone whether values are written as words. Without one, the input's header
    // decides if neither --bytes nor --pixels was given; otherwise words are the default and
    // --bytes turns them off. Formats that have no word form end up as bytes in every case.
    bool words = !choice.bytesGiven;
    if (target != nullptr)
        words = target->words;
    else if (read.header && !choice.bytesGiven && !choice.formatGiven)
        words = read.header->words;
    words = words && picture::isWordFormat(picture.format);
    // prefixFor takes the target from the choice, so a target found through the header has to be
    // put into a copy.
    PixelChoice named = choice;
    named.target = target;
    const std::string prefix = prefixFor(input, job, named, words, picture.format);
    // Tested before python, so an LVGL target is written by lvglText whatever the language is.
    if (const auto lvgl = target != nullptr ? picture::lvglVersionOf(target->name) : std::nullopt)
        return picture::lvglText(picture, prefix,
                                 picture::LvglForm{*lvgl, packing.bytes, job.lvglCompression},
                                 job.radix, lineEnd);
    if (python)
        return picture::pixelPythonText(picture, picture::setName(prefix), packing, lineEnd);
    picture::PixelTextForm form;
    form.packing = packing;
    form.radix = job.radix;
    form.lineEnd = lineEnd;
    form.words = words;
    form.target = target;
    std::optional<picture::Picture> mask;
    if (target != nullptr && target->mask)
        mask = read.mask ? *read.mask : maskOf({}, picture.width, picture.height);
    // The target wants a mask but the input had none, so every pixel is marked 1, the value maskOf
    // gives to opaque ones.
    if (mask && !read.mask) {
        for (auto& cell : mask->cells)
            cell = 1;
    }
    // Sets are written without the mask, which only the single picture below receives. PackBits
    // found in the input's header is kept unless --pixels asks for a format anew.
    if (read.framed || read.frames.size() > 1) {
        const bool packed =
            job.packBits || (read.header && read.header->packBits && !choice.formatGiven);
        return picture::pixelSetText(read.frames, read.delays, prefix, form, packed);
    }
    return picture::pixelText(picture, prefix, form, mask ? &*mask : nullptr);
}

} // namespace

bool startsWithPixelHeader(const QByteArray& bytes) {
    return QByteArray(bytes).trimmed().startsWith("/* tessarin pixels");
}

// Works in two passes, reading every input and then writing once. The raw and picture outputs take
// the first input only, so job.inputs must not be empty.
int convertPixels(const PixelJob& job, const PixelChoice& choice,
                  const exchange::ImageFunctions& images) {
    std::vector<std::pair<QString, Read>> converted;
    bool allRead = true;
    for (const QString& input : job.inputs) {
        const std::string name = displayName(input);
        try {
            Read read =
                readNamingMessages(name, [&] { return readOne(input, job, choice, images); });
            for (const std::string& note : read.notes) {
                std::string message = name;
                message += ": ";
                message += note;
                report(message);
            }
            // An LVGL .bin says its own format (but for LVGL 8's TRUE_COLOR depth, which
            // --pixels gives).
            const bool ownFormat = choice.target != nullptr && !choice.formatGiven &&
                                   isRaw(input) && picture::lvglVersionOf(choice.target->name) &&
                                   picture::lvglTakes(*picture::lvglVersionOf(choice.target->name),
                                                      read.picture.format);
            // An explicit format or a target sets the format, except for an LVGL file that already
            // holds one its target takes. With neither, the input keeps the format it was read in.
            const PixelFormat wanted =
                (choice.formatGiven || choice.target != nullptr) && !ownFormat
                    ? choice.format
                    : read.picture.format;
            // Frames already in the wanted format are left alone, which keeps their pixels and
            // palette as read. The others go through RGBA and are reduced again.
            for (picture::PixelPicture& frame : read.frames) {
                if (frame.format == wanted)
                    continue;
                const std::vector<std::uint8_t> rgba = picture::rgbaOf(frame);
                frame = picture::reduced(rgba.data(), rgba.size(), frame.width, frame.height,
                                         reductionFor(job, choice, wanted));
            }
            // Each frame is cut in turn and its tiles follow those of the frame before: two frames
            // of 32 x 16 with 16 x 16 tiles become four frames. A frame of 30 x 16 does not
            // divide, and the input fails.
            if (job.tile.isValid()) {
                std::vector<picture::PixelPicture> tiles;
                for (const picture::PixelPicture& frame : read.frames) {
                    std::vector<picture::PixelPicture> cut =
                        picture::pixelTiles(frame, job.tile.width(), job.tile.height());
                    if (cut.empty())
                        throw std::runtime_error("the picture is " + std::to_string(frame.width) +
                                                 " x " + std::to_string(frame.height) +
                                                 " pixels, no multiple of the tile's " +
                                                 std::to_string(job.tile.width()) + " x " +
                                                 std::to_string(job.tile.height()));
                    for (picture::PixelPicture& tile : cut)
                        tiles.push_back(std::move(tile));
                }
                // The limit applies to the tiles of all frames together, not to each frame.
                if (tiles.size() > std::size_t(picture::MaxFrames))
                    throw std::length_error("more than " + std::to_string(picture::MaxFrames) +
                                            " tiles");
                read.frames = std::move(tiles);
                // Delays belonged to whole frames and no longer match the list one for one.
                read.delays.clear();
                read.framed = true;
            }
            read.framed = read.framed || job.frames.has_value() || job.packBits;
            // The first frame may have been converted or cut since it was read, so picture is
            // brought level with it before the writers use it.
            read.picture = read.frames.front();
            converted.emplace_back(input, std::move(read));
        } catch (const picture::ArrayTextError& error) {
            report(error.line() > 0 ? name + ":" + std::to_string(error.line()) + ":" +
                                          std::to_string(error.column()) + ": " + error.message()
                                    : name + ": " + error.message());
            allRead = false;
        } catch (const std::bad_alloc&) {
            // This handler has to stand before the one for std::exception, which would catch
            // bad_alloc as well.
            report(name + ": not enough memory");
            allRead = false;
        } catch (const std::exception& error) {
            report(name + ": " + error.what());
            allRead = false;
        }
    }
    // The loop goes on after a failure so that one run reports every bad input.
    if (!allRead)
        return ExitFailed;
    QByteArray content;
    // With no target or format given, the packing stated in the input's header is used again, so a
    // text read back keeps its bit and byte order.
    const auto packingOf = [&choice](const Read& read) {
        picture::Packing packing = choice.packing;
        if (read.header && choice.target == nullptr && !choice.formatGiven)
            packing = read.header->packing;
        return packing;
    };
    const auto lvgl =
        choice.target != nullptr ? picture::lvglVersionOf(choice.target->name) : std::nullopt;
    if (job.raw && lvgl) {
        const Read& read = converted.front().second;
        try {
            const std::vector<std::uint8_t> bytes = picture::lvglFile(
                read.picture, picture::LvglForm{*lvgl, choice.packing.bytes, job.lvglCompression});
            content =
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        } catch (const picture::LvglError& error) {
            report(displayName(converted.front().first) + ": " + error.what());
            return ExitFailed;
        }
    } else if (job.raw) {
        const Read& read = converted.front().second;
        // The frames' bytes follow each other with no separator, length or header between them.
        for (const picture::PixelPicture& frame : read.frames) {
            const std::vector<std::uint8_t> bytes = picture::pixelBytes(frame, packingOf(read));
            content.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
    } else if (!job.imageFormat.isEmpty()) {
        // A set's frames one below the other.
        const Read& read = converted.front().second;
        const picture::PixelPicture& first = read.picture;
        std::vector<std::uint8_t> rgba;
        // RGBA rows run from top to bottom, so joining the buffers stacks the frames: three of 16
        // x 16 make a picture 16 wide and 48 high. The size passed on is computed from the first
        // frame, so all frames must share its width and height.
        for (const picture::PixelPicture& frame : read.frames) {
            const std::vector<std::uint8_t> pixels = picture::rgbaOf(frame);
            rgba.insert(rgba.end(), pixels.begin(), pixels.end());
        }
        try {
            content = images.encodeColourImage(
                rgba, first.width, first.height * int(read.frames.size()), job.imageFormat);
        } catch (const std::runtime_error& error) {
            report(displayName(job.output) + ": cannot write: " + error.what());
            return ExitFailed;
        }
    } else {
        std::string text;
        // Each text is followed by a line end and a further one goes before the next, so A and B
        // become "A\n\nB\n", or the same with CR LF.
        for (const auto& [input, read] : converted) {
            if (!text.empty())
                text += job.crlf ? "\r\n" : "\n";
            try {
                text += textOf(input, read, job, choice, packingOf(read));
            } catch (const picture::LvglError& error) {
                report(displayName(input) + ": " + error.what());
                // The text built so far is dropped, so an LVGL error in a later input also leaves
                // the output unwritten.
                return ExitFailed;
            }
            text += job.crlf ? "\r\n" : "\n";
        }
        content = QByteArray::fromStdString(text);
    }
    return writeOutput(job.output, content, "convert") ? ExitConverted : ExitFailed;
}

} // namespace cli
