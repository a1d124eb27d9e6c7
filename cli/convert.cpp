// `tessarin convert`: reads each input as a picture or a set and writes the array texts, the set's
// bytes or the picture's image. convertoptions.cpp holds the options and their reading.
#include "cli/convert.h"

#include "cli/commandline.h"
#include "cli/convertoptions.h"
#include "cli/pixelconvert.h"
#include "exchange/codepage.h"
#include "exchange/content.h"
#include "exchange/imagefunctions.h"
#include "exchange/imported.h"
#include "exchange/source.h"
#include "font/documentbytes.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/canvas.h"
#include "picture/identifier.h"
#include "picture/layout.h"
#include "picture/lvglimage.h"
#include "picture/namelist.h"
#include "picture/pictureset.h"
#include "picture/pixelformat.h"
#include "picture/settext.h"
#include "picture/tone.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

// The usage, its choices from the core's tables.
const std::string& usage() {
    using picture::nameChoices;
    // The text is put together on the first call and kept for the program's life, because
    // CommandText holds only a view of the string this returns. The two name tables after
    // --compress are joined with a "|" because that one option takes the names of both.
    static const std::string text =
        "Usage: tessarin convert [--layout NAME] [--radix " +
        nameChoices(picture::Radixes, picture::radixName) +
        "] [--prefix TEXT] [--width N]\n"
        "                        [--fit WxH] [--threshold N] [--invert] [--dither NAME] [--crlf]\n"
        "                        [--canvas WxH] [--scale " +
        nameChoices(picture::Scales, picture::scaleName) +
        "]\n"
        "                        [--background #RRGGBB] [--rotate " +
        nameChoices(picture::Rotations, picture::rotationName) +
        "]\n"
        "                        [--frames all|LIST] [--tile WxH] [--compress " +
        nameChoices(picture::Compressions, picture::compressionName) + "|" +
        nameChoices(picture::LvglCompressions, picture::lvglCompressionName) +
        "]\n"
        "                        [--language " +
        nameChoices(picture::Languages, picture::languageName) +
        "]\n"
        "                        [--pixels FORMAT] [--palette NAME|FILE] [--pixel-order " +
        nameChoices(picture::PixelOrders, picture::pixelOrderName) +
        "]\n"
        "                        [--set-bit " +
        nameChoices(picture::SetBits, picture::setBitName) + "] [--bytes " +
        nameChoices(picture::ByteOrders, picture::byteOrderName) +
        "] [--target NAME]\n"
        "                        [-o FILE] INPUT...\n"
        "       tessarin convert --target list\n"
        "       tessarin convert --help | --version\n";
    return text;
}

// convert() fills the markers with QString::arg(): the first call replaces both %1 with MaxSide,
// giving "4096 x 4096", and the second puts the decoding bound in %2. A percent sign followed by a
// digit anywhere else in this text would be taken for a marker too. It is read as Latin-1, so
// characters beyond plain ASCII would come out wrong.
constexpr std::string_view Description =
    "Converts images and array texts to the C source of constant byte arrays, exactly as the\n"
    "Tessarin window writes them, in any of the byte layouts the display libraries draw.\n"
    "\n"
    "INPUT is an image in any format Qt reads (PNG, BMP, GIF, JPEG, PBM/PGM/PPM, XBM, XPM, and\n"
    "with Qt's image format plugins TIFF, WebP, TGA, ICNS), or an array text; '-' reads standard\n"
    "input to its end. The whole content tells which: what decodes as an image is one, anything\n"
    "else is read as a text, whatever the name. A picture converts at its own size, one cell per\n"
    "pixel, up to %1 x %1; an image is turned by its orientation (a JPEG's EXIF orientation)\n"
    "first, as viewers show it. An image cut short or corrupt, or one whose decoding would need\n"
    "more than %2 MB in all, is refused.\n"
    "\n"
    "With --frames or --tile each input becomes a set of pictures of one size, written as a\n"
    "three-dimensional array PREFIX[frames][outer][inner] whose frame blocks hold each picture's\n"
    "lines, followed by NAME_delays[frames] in milliseconds for an animation (NAME being the\n"
    "identifier that ends the prefix). Such texts, and the PackBits form, are read back as sets.";

// Unlike Description this goes through no arg(), so it is shown as it stands. What it promises
// rests on convertInputs(): a failed input ends the run before writeOutput() is reached.
constexpr std::string_view Epilogue =
    "Each input's text ends with a line end; several are separated by an empty line.\n"
    "Exit status: 0 when every input converted; 1 when an input could not be read or the output\n"
    "not written, and then nothing is written; 2 for a usage error.\n";

// One wording shared by the text limit and the image limit in readRules().
constexpr const char* Holder = "tessarin convert takes";

// One input between reading and writing. All inputs are held in this form at once, since nothing
// is written until the last one has been read.
struct Converted {
    QString input;
    picture::PictureSet set;
    // Starts as what the input was, and is forced to true when an option asks for a set.
    bool framed = false;
    // Starts as the input's own compression; a --compress given replaces it.
    picture::Compression compression = picture::Compression::None;
    picture::Layout layout = picture::Layout::Pages; // the layout it is written in
};

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// The command line's rules: the picture at its own size up to MaxSide a side, a given width
// binding, an image scaled only when asked.
exchange::ReadRules readRules(const ConvertOptions& options) {
    // The text half and the image half are both filled in, because only the content, read later,
    // tells which of them applies. The layout and the width concern texts alone; fit, canvas and
    // tone concern images alone.
    exchange::ReadRules rules;
    rules.text.layout = options.layout;
    rules.text.width = options.width;
    rules.text.limit = {MaxSide, MaxSide, Holder};
    rules.image.fit = options.fit;
    rules.image.canvas = options.canvas;
    rules.image.limit = {MaxSide, MaxSide};
    rules.image.holder = Holder;
    rules.image.tone = options.tone;
    return rules;
}

// The input as a set: the frames asked for, or else an image's first frame as one picture and a
// text's every frame.
exchange::ImportedSet readInput(const QString& input, const ConvertOptions& options,
                                const exchange::ImageFunctions& images) {
    // The whole content is needed up front, since the bytes and not the file's name decide how it
    // is read.
    const QByteArray bytes = readInputBytes(input);
    const exchange::ReadRules rules = readRules(options);
    // A frame choice that is present leads here even when it names a single frame, and asSets()
    // then has the result written as a set.
    if (options.frames)
        return exchange::readPictureSet(bytes, rules, *options.frames, images);
    return exchange::readPictureOrSet(bytes, rules, images);
}

// The set an input gives: its frames, each cut into tiles when asked. An image of several frames
// read without --frames gives its first, with a note.
Converted convertedSet(const QString& input, exchange::ImportedSet imported,
                       const ConvertOptions& options, const std::string& name) {
    // A text's set arrives with all its frames and is marked as framed, so it gets no note. An
    // unframed image with 12 frames is reported as "12 frames, the first converted", because
    // otherwise the other 11 would be dropped silently.
    if (!options.frames && !imported.framed && imported.inputFrames > 1)
        report(name + ": note: " + std::to_string(imported.inputFrames) +
               " frames, the first converted; --frames all converts them all");
    // The layout to write in is chosen in three steps: --layout when given, else the layout the
    // import found in the input, else the default in the options. A text recognised as rows
    // therefore stays in rows without --layout, and is converted to pages with --layout pages.
    Converted converted{input, std::move(imported.set), imported.framed, imported.compression,
                        options.layoutGiven ? options.layout
                                            : imported.layout.value_or(options.layout)};
    // A default QSize is invalid, which is how a missing --tile is told from one that was given.
    if (options.tile.isValid()) {
        picture::PictureSet tiles(options.tile.width(), options.tile.height());
        // The tiles of all frames go into one set, frame after frame: two frames of 32 x 16 cut
        // into 16 x 16 give four pictures, the two of frame 0 and then the two of frame 1. Only
        // each tile's picture is passed on, without the delay of the frame it came from.
        for (const picture::Frame& frame : converted.set.frames()) {
            const picture::PictureSet cut =
                picture::tiles(frame.picture, options.tile.width(), options.tile.height());
            for (const picture::Frame& tile : cut.frames()) {
                // Checked before the append, so a set of exactly MaxFrames tiles still passes and
                // the next tile throws. readInputs() reports the exception under this input's name
                // and goes on with the other inputs.
                if (tiles.size() >= picture::MaxFrames)
                    throw std::length_error("more than " + std::to_string(picture::MaxFrames) +
                                            " tiles");
                tiles.append(tile.picture);
            }
        }
        // Replaced only after the loop, which still walks the frames of the old set.
        converted.set = std::move(tiles);
    }
    // Even a single picture is then written with the frames dimension: --tile 16x16 on a 16 x 16
    // picture gives a set of one.
    if (asSets(options))
        converted.framed = true;
    if (options.compression)
        converted.compression = *options.compression;
    return converted;
}

// Reads every input, reporting each one that fails; true when all were read.
bool readInputs(const ConvertOptions& options, const exchange::ImageFunctions& images,
                std::vector<Converted>& converted) {
    // A failed input does not end the loop, so one run names every input that cannot be converted.
    bool allRead = true;
    for (const QString& input : options.inputs) {
        const std::string name = displayName(input);
        try {
            // Only the reading happens inside the lambda. The notes here and in convertedSet() are
            // reported after the capture has ended; reported inside it, they would be taken for a
            // decoder's output.
            exchange::ImportedSet imported =
                readNamingMessages(name, [&] { return readInput(input, options, images); });
            if (imported.scaled)
                report(name + ": note: scaled from " + sizeText(imported.sourceSize) + " to " +
                       sizeText(imported.fittedSize) + " pixels");
            converted.push_back(convertedSet(input, std::move(imported), options, name));
        } catch (const picture::ArrayTextError& error) {
            // An error with a position is printed as "NAME:LINE:COLUMN: message", the form
            // compilers use, so that editors can jump to it. A line of 0 means the error belongs
            // to no particular place, and the position is left out.
            if (error.line() > 0)
                report(name + ":" + std::to_string(error.line()) + ":" +
                       std::to_string(error.column()) + ": " + error.message());
            else
                report(name + ": " + error.message());
            allRead = false;
        } catch (const std::bad_alloc&) {
            // std::bad_alloc is a std::exception too, so this handler has to stand before the
            // general one to give its own wording.
            report(name + ": not enough memory");
            allRead = false;
        } catch (const std::exception& error) {
            report(name + ": " + error.what());
            allRead = false;
        }
    }
    return allRead;
}

// The set as a document of the window's kind: written as a set when its input was one or it was
// asked for as one.
font::Document documentOf(const Converted& converted) {
    return {converted.set, converted.framed, std::nullopt};
}

std::string arrayTextOf(const Converted& converted, const ConvertOptions& options) {
    QString prefix = options.prefix;
    // Replaced per input, which is what gives several inputs different names: "const char {name}"
    // becomes "const char logo" for logo.png. checkNamesDiffer() derives the identifier by the
    // same call; the two must stay alike, or its check would compare names other than those
    // written.
    prefix.replace(QLatin1String("{name}"), QString::fromStdU16String(picture::fileIdentifier(
                                                converted.input.toStdU16String())));
    const std::string bytes = exchange::toAnsi(prefix);
    const picture::LineEnd lineEnd = options.crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    // A module takes only the identifier that ends the prefix. Radix and compression are not
    // passed on, which is why parseConvertOptions() refuses those options with this language. The
    // closing line end is added here.
    if (options.language == picture::Language::MicroPython)
        return picture::pythonText(converted.set, picture::setName(bytes), converted.layout,
                                   lineEnd, converted.framed) +
               (options.crlf ? "\r\n" : "\n");
    // The text the window writes for the same set, in the command line's line ends.
    const font::TextForm form{converted.layout,        options.radix, bytes,
                              font::FontFormat::Table, lineEnd,       converted.compression};
    return font::documentBytes(documentOf(converted), font::FileForm::Text, form);
}

std::string textOf(const std::vector<Converted>& converted, const ConvertOptions& options) {
    std::string text;
    for (const Converted& one : converted) {
        // The separator goes in front of every text but the first. As each text already ends its
        // own last line, one more line end makes the empty line between two of them.
        if (!text.empty())
            text += options.crlf ? "\r\n" : "\n";
        text += arrayTextOf(one, options);
    }
    return text;
}

int convertInputs(const ConvertOptions& options, const exchange::ImageFunctions& images) {
    std::vector<Converted> converted;
    converted.reserve(std::size_t(options.inputs.size()));
    // Every input has to be read before anything is written. The errors have been reported by
    // then, so only the status is left to return.
    if (!readInputs(options, images, converted))
        return ExitFailed;
    QByteArray content;
    // Raw bytes and images use only the first input, because the option parsing refuses any other
    // number of inputs for them. The output's extension decides between the three forms, with text
    // as the one for all other names and for standard output.
    if (options.raw) {
        font::TextForm form;
        form.layout = converted.front().layout;
        content = QByteArray::fromStdString(
            font::documentBytes(documentOf(converted.front()), font::FileForm::Raw, form));
    } else if (options.imageFormat.isEmpty()) {
        // encodeImage() and writeOutput() print their own messages on failure, so the branches
        // below only pass on the exit status.
        content = QByteArray::fromStdString(textOf(converted, options));
    } else if (!encodeImage(font::sheetOf(documentOf(converted.front())), options.imageFormat,
                            options.output, images, content)) {
        return ExitFailed;
    }
    return writeOutput(options.output, content, "convert") ? ExitConverted : ExitFailed;
}

} // namespace

QByteArray readInputBytes(const QString& input) {
    // Only the exact name "-" means standard input; a file of that name can still be reached as
    // "./-".
    if (input != QLatin1String("-"))
        return readArgumentFile(input);
    // Standard input is read once: whoever asks again gets what it held.
    static std::optional<QByteArray> standardInput;
    // A second read would find standard input already at its end, so the first result is kept. If
    // the read throws, nothing is stored and the next call tries again.
    if (!standardInput)
        standardInput = readStandardInput();
    return *standardInput;
}

int convert(int argc, char** argv, const exchange::ImageFunctions& images) {
    holdStandardInput();
    // The parser is given these option objects and later asked about the same ones. The work below
    // holds the set by reference, which is fine because runCommand() runs it before returning.
    const ConvertOptionSet set;
    const Operand inputs{QStringLiteral("input"),
                         QStringLiteral("An image or an array text; - for standard input."),
                         QStringLiteral("INPUT...")};
    // Needs a name of its own, as CommandText only views the string while runCommand() uses it.
    const std::string description = QString::fromLatin1(Description)
                                        .arg(MaxSide)
                                        .arg(exchange::MaxDecodeMegabytes)
                                        .toStdString();
    return runCommand({"convert", usage(), description, Epilogue}, argc, argv, set.all(), inputs,
                      [&set, &images](const QCommandLineParser& parser, const QStringList&) {
                          // Answered before parseConvertOptions(), which would refuse "convert
                          // --target list" for having no input.
                          if (listsTargets(parser, set.pixel)) {
                              write(stdout, picture::targetListText());
                              return ExitConverted;
                          }
                          ConvertOptions options = parseConvertOptions(parser, set, images);
                          const PixelJob job = pixelJob(parser, set, options);
                          // With a pixel choice the job goes down the pixel path and
                          // convertInputs() is never reached; without one the options are used for
                          // the one-bit layouts. The job is built either way, since pixelChoice()
                          // needs it to decide.
                          if (const auto choice =
                                  pixelChoice(parser, set.pixel, job, options.layout))
                              return convertPixels(job, *choice, images);
                          return convertInputs(options, images);
                      });
}

} // namespace cli
