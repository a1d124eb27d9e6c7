#include "cli/convert.h"

#include "cli/commandline.h"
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

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <map>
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

constexpr std::string_view Epilogue =
    "Each input's text ends with a line end; several are separated by an empty line.\n"
    "Exit status: 0 when every input converted; 1 when an input could not be read or the output\n"
    "not written, and then nothing is written; 2 for a usage error.\n";

constexpr const char* Holder = "tessarin convert takes";

struct Options {
    picture::Layout layout = picture::Layout::Pages;
    // Whether --layout was given; else a set's text is written again in the layout it names.
    bool layoutGiven = false;
    picture::Radix radix = picture::Hex;
    QString prefix;
    int width = 0;
    QSize fit;
    // --canvas, --scale, --background and --rotate.
    picture::Canvas canvas;
    picture::Tone tone;
    bool crlf = false;
    QString output;
    QByteArray imageFormat; // of the output, when it is a picture
    QStringList inputs;
    // Sets: --frames (all when it holds no list), --tile, --compress, and -o NAME.bin.
    std::optional<exchange::FrameChoice> frames;
    QSize tile;
    std::optional<picture::Compression> compression;
    picture::LvglCompression lvglCompression = picture::LvglCompression::None;
    bool raw = false;
    picture::Language language = picture::Language::C;
};

struct Converted {
    QString input;
    picture::PictureSet set;
    bool framed = false;
    picture::Compression compression = picture::Compression::None;
    picture::Layout layout = picture::Layout::Pages; // the layout it is written in
};

std::string optionBytes(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return argumentBytes(parser.value(option)).toStdString();
}

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// "128x64" (or "128X64"), each side 1 to MaxSide.
QSize sizeNamed(const QString& text, const char* option = "--fit") {
    const QStringList sides = text.split(QRegularExpression(QStringLiteral("[xX]")));
    if (sides.size() != 2)
        throw UsageError{std::string(option) + " takes WIDTHxHEIGHT, such as 128x64, not '" +
                         text.toStdString() + "'"};
    return {numberNamed(option, sides[0], MinSide, MaxSide),
            numberNamed(option, sides[1], MinSide, MaxSide)};
}

// Every option with its description, written once: the parser reads them, and --help prints
// them.
struct OptionSet {
    QCommandLineOption layout{QStringLiteral("layout"),
                              QStringLiteral("The byte layout: %1 (default pages).")
                                  .arg(QString::fromStdString(picture::layoutNameList())),
                              QStringLiteral("name")};
    QCommandLineOption radix{QStringLiteral("radix"),
                             QStringLiteral("The number base of the values: %1 (default hex).")
                                 .arg(QString::fromStdString(picture::radixNameList())),
                             QStringLiteral("radix")};
    QCommandLineOption prefix{
        QStringLiteral("prefix"),
        QStringLiteral("The declaration in front of the sizes; {name} stands for the input's "
                       "file name without extension, made a C identifier (default 'const char "
                       "out' for one input, 'const char {name}' for several); two inputs may not "
                       "give the same name."),
        QStringLiteral("text")};
    QCommandLineOption width{
        QStringLiteral("width"),
        QStringLiteral("The picture's width in cells, %1 to %2: the width of an array text that "
                       "is a flat list of values, and in the rows and xbm layouts the width "
                       "inside the last byte of a row. It must agree with the array's own "
                       "shape.")
            .arg(MinSide)
            .arg(MaxSide),
        QStringLiteral("n")};
    QCommandLineOption fit{QStringLiteral("fit"),
                           QStringLiteral("Scale an image down, keeping its aspect ratio, to fit "
                                          "inside W x H cells, such as 128x64."),
                           QStringLiteral("WxH")};
    QCommandLineOption canvas{
        QStringLiteral("canvas"),
        QStringLiteral("Make an image's picture W x H cells, such as 128x64, the image placed "
                       "in its centre by --scale; not with --fit."),
        QStringLiteral("WxH")};
    QCommandLineOption scale{
        QStringLiteral("scale"),
        QStringLiteral("How an image takes the --canvas: %1 (default %2). none keeps its size, "
                       "fit scales it to fit inside, keeping its aspect ratio, fill to cover "
                       "the canvas, cropped, stretch to the canvas's size exactly.")
            .arg(QString::fromStdString(picture::scaleNameList()),
                 QString::fromLatin1(picture::scaleName(picture::DefaultScale))),
        QStringLiteral("mode")};
    QCommandLineOption background{
        QStringLiteral("background"),
        QStringLiteral("The colour #RRGGBB that fills the canvas an image leaves uncovered and "
                       "under which its transparent pixels are composed, so that the picture is "
                       "opaque (without it, transparency is composed over white, or kept by a "
                       "format with alpha)."),
        QStringLiteral("colour")};
    QCommandLineOption rotate{
        QStringLiteral("rotate"),
        QStringLiteral("Turn an image clockwise by %1 degrees, after its own orientation and "
                       "before it is scaled.")
            .arg(QString::fromStdString(picture::rotationNameList())),
        QStringLiteral("degrees")};
    QCommandLineOption threshold{
        QStringLiteral("threshold"),
        QStringLiteral("An image's pixel whose luminance (0 to 255, transparency over white) is "
                       "below n is black (default %1).")
            .arg(picture::DefaultThreshold),
        QStringLiteral("n")};
    QCommandLineOption invert{QStringLiteral("invert"),
                              QStringLiteral("Swap black and white in an image's picture.")};
    QCommandLineOption dither{
        QStringLiteral("dither"),
        QStringLiteral("How an image's grey becomes black and white: %1 (default none).")
            .arg(QString::fromStdString(picture::ditherNameList())),
        QStringLiteral("name")};
    QCommandLineOption crlf{QStringLiteral("crlf"),
                            QStringLiteral("CR LF line ends, as in the window (default LF).")};
    QCommandLineOption output =
        outputOption(QStringLiteral("the one input's picture, one pixel per cell"));
    QCommandLineOption frames{
        QStringLiteral("frames"),
        QStringLiteral("Convert the frames of an animated GIF or WebP or the pages of a TIFF "
                       "(all, or indices and ranges counted from 0 such as 0-3,7), each as it is "
                       "shown, with its delay; of a set's text, the frames listed."),
        QStringLiteral("list")};
    QCommandLineOption tile{QStringLiteral("tile"),
                            QStringLiteral("Cut each picture into tiles of W x H cells, left to "
                                           "right, then top to bottom, such as 16x16."),
                            QStringLiteral("WxH")};
    QCommandLineOption compress{
        QStringLiteral("compress"),
        QStringLiteral("packbits: each picture's bytes as one PackBits stream, in one array "
                       "with NAME_offsets[frames + 1] giving where each starts. rle or lz4: "
                       "an LVGL 9 image (--target lvgl9) compressed as LVGL decompresses it "
                       "with LV_USE_RLE or LV_USE_LZ4."),
        QStringLiteral("name")};
    QCommandLineOption language{
        QStringLiteral("language"),
        QStringLiteral("The language of the text: %1 (default c). micropython writes a module: "
                       "NAME, the picture's bytes in the layout (of a set, a tuple of them), "
                       "NAME_width, NAME_height, NAME_delays of an animation, and NAME_format, "
                       "the framebuf format that draws the layout (MONO_VLSB for pages, "
                       "MONO_HLSB for rows, MONO_HMSB for xbm, else None); NAME is the "
                       "identifier that ends the prefix, with a _ behind a Python keyword or "
                       "framebuf.")
            .arg(QString::fromStdString(picture::languageNameList())),
        QStringLiteral("name")};
    PixelOptionSet pixel;
    QList<QCommandLineOption> all() const {
        return QList<QCommandLineOption>{layout, radix,      prefix, width,     fit,     canvas,
                                         scale,  background, rotate, threshold, invert,  dither,
                                         crlf,   frames,     tile,   compress,  language}
               << pixel.all() << output;
    }
};

// --canvas, --scale, --background and --rotate, each refused as a usage error, and refused where
// they contradict --fit or each other.
void parseCanvasOptions(const QCommandLineParser& parser, const OptionSet& set, Options& options) {
    picture::Canvas& canvas = options.canvas;
    if (parser.isSet(set.canvas)) {
        const QSize size = sizeNamed(parser.value(set.canvas), "--canvas");
        canvas.size = picture::Extent{size.width(), size.height()};
        if (options.fit.isValid())
            throw UsageError{"--fit and --canvas both size the picture: give one (--canvas WxH "
                             "--scale fit fits the image inside the canvas)"};
    }
    if (parser.isSet(set.scale)) {
        canvas.scale = choiceNamed("--scale", parser.value(set.scale),
                                   picture::scaleNamed(optionBytes(parser, set.scale)),
                                   picture::scaleNameList());
        if (!canvas.size)
            throw UsageError{"--scale places an image on a canvas: give --canvas WxH"};
    }
    if (parser.isSet(set.background)) {
        const QString value = parser.value(set.background);
        canvas.background = picture::colourNamed(optionBytes(parser, set.background));
        if (!canvas.background)
            throw UsageError{"--background takes a colour #RRGGBB, such as #000000, not '" +
                             argumentBytes(value).toStdString() + "'"};
    }
    if (parser.isSet(set.rotate))
        canvas.rotation = choiceNamed("--rotate", parser.value(set.rotate),
                                      picture::rotationNamed(optionBytes(parser, set.rotate)),
                                      picture::rotationNameList());
}

// The set options: a frame list, a tile size and a compression, each refused as a usage error.
void parseSetOptions(const QCommandLineParser& parser, const OptionSet& set, Options& options) {
    if (parser.isSet(set.frames)) {
        const QString value = parser.value(set.frames);
        if (value == QLatin1String("all")) {
            options.frames = exchange::FrameChoice();
        } else {
            const auto list = picture::frameList(value.toStdString());
            if (!list)
                throw UsageError{"--frames takes all or a list such as 0-3,7, not '" +
                                 argumentBytes(value).toStdString() + "'"};
            options.frames = exchange::FrameChoice(*list);
        }
    }
    if (parser.isSet(set.tile))
        options.tile = sizeNamed(parser.value(set.tile), "--tile");
    if (parser.isSet(set.compress)) {
        const QString value = parser.value(set.compress);
        const std::string name = argumentBytes(value).toStdString();
        const auto lvgl = picture::lvglCompressionNamed(name);
        if (lvgl)
            options.lvglCompression = *lvgl;
        else
            options.compression =
                choiceNamed("--compress", value, picture::compressionNamed(name),
                            picture::nameList(picture::Compressions, picture::compressionName) +
                                ", " + picture::lvglCompressionNameList());
    }
    if (parser.isSet(set.language))
        options.language =
            choiceNamed("--language", parser.value(set.language),
                        picture::languageNamed(parser.value(set.language).toStdString()),
                        picture::languageNameList());
    options.raw = options.output.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive);
    if (options.raw && options.inputs.size() != 1)
        throw UsageError{"-o " + displayName(options.output) +
                         " writes one set's bytes: give exactly one input"};
}

bool asSets(const Options& options) {
    return options.frames || options.tile.isValid() || options.compression || options.raw;
}

// Two inputs that would declare the same name are a usage error that names both; so are several
// inputs under a prefix without {name}, which gives each of them the prefix's one name.
void checkNamesDiffer(const Options& options) {
    if (options.inputs.size() < 2 || !options.imageFormat.isEmpty())
        return;
    if (!options.prefix.contains(QLatin1String("{name}")))
        throw UsageError{"--prefix without {name} gives " + displayName(options.inputs[0]) +
                         " and " + displayName(options.inputs[1]) + " the same name"};
    std::map<QString, QString> seen;
    for (const QString& input : options.inputs) {
        const auto [at, added] = seen.emplace(
            QString::fromStdU16String(picture::fileIdentifier(input.toStdU16String())), input);
        if (!added)
            throw UsageError{displayName(at->second) + " and " + displayName(input) +
                             " would both be named '" + at->first.toStdString() + "'"};
    }
}

Options parse(const QCommandLineParser& parser, const OptionSet& set,
              const exchange::ImageFunctions& images) {
    Options options;
    if (parser.isSet(set.radix))
        options.radix = choiceNamed("--radix", parser.value(set.radix),
                                    picture::radixNamed(parser.value(set.radix).toStdString()),
                                    picture::radixNameList());
    options.layoutGiven = parser.isSet(set.layout);
    if (parser.isSet(set.layout))
        options.layout = choiceNamed("--layout", parser.value(set.layout),
                                     picture::layoutNamed(parser.value(set.layout).toStdString()),
                                     picture::layoutNameList());
    if (parser.isSet(set.width))
        options.width = numberNamed("--width", parser.value(set.width), MinSide, MaxSide);
    if (parser.isSet(set.fit))
        options.fit = sizeNamed(parser.value(set.fit));
    parseCanvasOptions(parser, set, options);
    if (parser.isSet(set.threshold))
        options.tone.threshold = numberNamed("--threshold", parser.value(set.threshold), 0, 255);
    options.tone.invert = parser.isSet(set.invert);
    if (parser.isSet(set.dither))
        options.tone.dither =
            choiceNamed("--dither", parser.value(set.dither),
                        picture::ditherNamed(parser.value(set.dither).toStdString()),
                        picture::ditherNameList());
    options.crlf = parser.isSet(set.crlf);
    options.output = parser.value(set.output);
    options.inputs = parser.positionalArguments();
    if (options.inputs.isEmpty())
        throw UsageError{"no input"};
    if (parser.isSet(set.output) && options.output.isEmpty())
        throw UsageError{"-o takes a file name"};
    options.imageFormat = imageFormatOf(options.output, images);
    parseSetOptions(parser, set, options);
    if (!options.imageFormat.isEmpty() && options.inputs.size() != 1)
        throw UsageError{"-o " + displayName(options.output) +
                         " writes one picture: give exactly one input"};
    if (options.language == picture::Language::MicroPython) {
        if (options.compression)
            throw UsageError{"--language micropython writes the bytes unpacked: not with "
                             "--compress"};
        if (parser.isSet(set.radix))
            throw UsageError{"--language micropython writes bytes literals: not with --radix"};
        if (options.raw || !options.imageFormat.isEmpty())
            throw UsageError{"--language micropython writes a text: not with -o " +
                             displayName(options.output)};
    }
    if (parser.isSet(set.prefix)) {
        options.prefix = parser.value(set.prefix);
        // The declaration is written in the code page, as the window writes it: one encoding
        // for the whole file.
        const std::vector<char32_t> lacking = exchange::ansiLacks(options.prefix);
        if (!lacking.empty())
            throw UsageError{"--prefix: the declaration is written in " +
                             std::string(exchange::AnsiName) + ", which has no " +
                             charactersNamed(lacking)};
    } else
        options.prefix = options.inputs.size() == 1 ? QStringLiteral("const char out")
                                                    : QStringLiteral("const char {name}");
    checkNamesDiffer(options);
    return options;
}

// What the pixel path takes of the options convert shares with it.
PixelJob pixelJob(const QCommandLineParser& parser, const OptionSet& set, const Options& options) {
    PixelJob job;
    job.inputs = options.inputs;
    job.output = options.output;
    job.imageFormat = options.imageFormat;
    job.raw = options.raw;
    job.prefix = options.prefix;
    job.prefixGiven = parser.isSet(set.prefix);
    job.radix = options.radix;
    job.radixGiven = parser.isSet(set.radix);
    job.crlf = options.crlf;
    job.width = options.width;
    job.fit = options.fit;
    job.canvas = options.canvas;
    job.tone = options.tone;
    if (parser.isSet(set.layout))
        job.layout = options.layout;
    if (parser.isSet(set.language))
        job.language = options.language;
    job.frames = options.frames;
    job.tile = options.tile;
    job.packBits = options.compression == picture::Compression::PackBits;
    job.lvglCompression = options.lvglCompression;
    return job;
}

// The command line's rules: the picture at its own size up to MaxSide a side, a given width
// binding, an image scaled only when asked.
exchange::ReadRules readRules(const Options& options) {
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
exchange::ImportedSet readInput(const QString& input, const Options& options,
                                const exchange::ImageFunctions& images) {
    const QByteArray bytes = readInputBytes(input);
    const exchange::ReadRules rules = readRules(options);
    if (options.frames)
        return exchange::readPictureSet(bytes, rules, *options.frames, images);
    return exchange::readPictureOrSet(bytes, rules, images);
}

// The set an input gives: its frames, each cut into tiles when asked. An image of several frames
// read without --frames gives its first, with a note.
Converted convertedSet(const QString& input, exchange::ImportedSet imported, const Options& options,
                       const std::string& name) {
    if (!options.frames && !imported.framed && imported.inputFrames > 1)
        report(name + ": note: " + std::to_string(imported.inputFrames) +
               " frames, the first converted; --frames all converts them all");
    Converted converted{input, std::move(imported.set), imported.framed, imported.compression,
                        options.layoutGiven ? options.layout
                                            : imported.layout.value_or(options.layout)};
    if (options.tile.isValid()) {
        picture::PictureSet tiles(options.tile.width(), options.tile.height());
        for (const picture::Frame& frame : converted.set.frames()) {
            const picture::PictureSet cut =
                picture::tiles(frame.picture, options.tile.width(), options.tile.height());
            for (const picture::Frame& tile : cut.frames()) {
                if (tiles.size() >= picture::MaxFrames)
                    throw std::length_error("more than " + std::to_string(picture::MaxFrames) +
                                            " tiles");
                tiles.append(tile.picture);
            }
        }
        converted.set = std::move(tiles);
    }
    if (asSets(options))
        converted.framed = true;
    if (options.compression)
        converted.compression = *options.compression;
    return converted;
}

// Reads every input, reporting each one that fails; true when all were read.
bool readInputs(const Options& options, const exchange::ImageFunctions& images,
                std::vector<Converted>& converted) {
    bool allRead = true;
    for (const QString& input : options.inputs) {
        const std::string name = displayName(input);
        try {
            exchange::ImportedSet imported =
                readNamingMessages(name, [&] { return readInput(input, options, images); });
            if (imported.scaled)
                report(name + ": note: scaled from " + sizeText(imported.sourceSize) + " to " +
                       sizeText(imported.fittedSize) + " pixels");
            converted.push_back(convertedSet(input, std::move(imported), options, name));
        } catch (const picture::ArrayTextError& error) {
            if (error.line() > 0)
                report(name + ":" + std::to_string(error.line()) + ":" +
                       std::to_string(error.column()) + ": " + error.message());
            else
                report(name + ": " + error.message());
            allRead = false;
        } catch (const std::bad_alloc&) {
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

std::string arrayTextOf(const Converted& converted, const Options& options) {
    QString prefix = options.prefix;
    prefix.replace(QLatin1String("{name}"), QString::fromStdU16String(picture::fileIdentifier(
                                                converted.input.toStdU16String())));
    const std::string bytes = exchange::toAnsi(prefix);
    const picture::LineEnd lineEnd = options.crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    if (options.language == picture::Language::MicroPython)
        return picture::pythonText(converted.set, picture::setName(bytes), converted.layout,
                                   lineEnd, converted.framed) +
               (options.crlf ? "\r\n" : "\n");
    // The text the window writes for the same set, in the command line's line ends.
    const font::TextForm form{converted.layout,        options.radix, bytes,
                              font::FontFormat::Table, lineEnd,       converted.compression};
    return font::documentBytes(documentOf(converted), font::FileForm::Text, form);
}

std::string textOf(const std::vector<Converted>& converted, const Options& options) {
    std::string text;
    for (const Converted& one : converted) {
        if (!text.empty())
            text += options.crlf ? "\r\n" : "\n";
        text += arrayTextOf(one, options);
    }
    return text;
}

int convertInputs(const Options& options, const exchange::ImageFunctions& images) {
    std::vector<Converted> converted;
    converted.reserve(std::size_t(options.inputs.size()));
    if (!readInputs(options, images, converted))
        return ExitFailed;
    QByteArray content;
    if (options.raw) {
        font::TextForm form;
        form.layout = converted.front().layout;
        content = QByteArray::fromStdString(
            font::documentBytes(documentOf(converted.front()), font::FileForm::Raw, form));
    } else if (options.imageFormat.isEmpty()) {
        content = QByteArray::fromStdString(textOf(converted, options));
    } else if (!encodeImage(font::sheetOf(documentOf(converted.front())), options.imageFormat,
                            options.output, images, content)) {
        return ExitFailed;
    }
    return writeOutput(options.output, content, "convert") ? ExitConverted : ExitFailed;
}

} // namespace

QByteArray readInputBytes(const QString& input) {
    if (input != QLatin1String("-"))
        return readArgumentFile(input);
    // Standard input is read once: whoever asks again gets what it held.
    static std::optional<QByteArray> standardInput;
    if (!standardInput)
        standardInput = readStandardInput();
    return *standardInput;
}

int convert(int argc, char** argv, const exchange::ImageFunctions& images) {
    holdStandardInput();
    const OptionSet set;
    const Operand inputs{QStringLiteral("input"),
                         QStringLiteral("An image or an array text; - for standard input."),
                         QStringLiteral("INPUT...")};
    const std::string description = QString::fromLatin1(Description)
                                        .arg(MaxSide)
                                        .arg(exchange::MaxDecodeMegabytes)
                                        .toStdString();
    return runCommand({"convert", usage(), description, Epilogue}, argc, argv, set.all(), inputs,
                      [&set, &images](const QCommandLineParser& parser, const QStringList&) {
                          if (listsTargets(parser, set.pixel)) {
                              write(stdout, picture::targetListText());
                              return ExitConverted;
                          }
                          Options options = parse(parser, set, images);
                          const PixelJob job = pixelJob(parser, set, options);
                          if (const auto choice =
                                  pixelChoice(parser, set.pixel, job, options.layout))
                              return convertPixels(job, *choice, images);
                          return convertInputs(options, images);
                      });
}

} // namespace cli
