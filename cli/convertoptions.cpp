// `tessarin convert`'s options: their descriptions, the one source of its --help, and what they
// ask for, each refused as a usage error, and checked against each other. convert.cpp reads and
// writes with them; the pixel options are pixelchoice.cpp's.
#include "cli/convertoptions.h"

#include "cli/commandline.h"
#include "cli/convert.h"
#include "exchange/codepage.h"
#include "picture/identifier.h"
#include "picture/namelist.h"
#include "picture/pictureset.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <map>
#include <string>
#include <vector>

namespace cli {

namespace {

// Goes through argumentBytes() so that a byte that is no UTF-8 comes back as it was typed, and not
// as the surrogate that stands for it inside the QString.
std::string optionBytes(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return argumentBytes(parser.value(option)).toStdString();
}

// "128x64" (or "128X64"), each side 1 to MaxSide.
QSize sizeNamed(const QString& text, const char* option = "--fit") {
    // Exactly two parts are wanted: "128" gives one and "1x2x3" gives three, and both are refused
    // here. Empty parts are kept by split(), so "x64" passes the count and is refused by
    // numberNamed() for its empty width.
    const QStringList sides = text.split(QRegularExpression(QStringLiteral("[xX]")));
    if (sides.size() != 2)
        throw UsageError{std::string(option) + " takes WIDTHxHEIGHT, such as 128x64, not '" +
                         text.toStdString() + "'"};
    // The braces evaluate from left to right, so when both sides are wrong the message is about
    // the width.
    return {numberNamed(option, sides[0], MinSide, MaxSide),
            numberNamed(option, sides[1], MinSide, MaxSide)};
}

// --canvas, --scale, --background and --rotate, each refused as a usage error, and refused where
// they contradict --fit or each other.
void parseCanvasOptions(const QCommandLineParser& parser, const ConvertOptionSet& set,
                        ConvertOptions& options) {
    // A reference into the options, so what is set below takes effect there directly.
    picture::Canvas& canvas = options.canvas;
    if (parser.isSet(set.canvas)) {
        const QSize size = sizeNamed(parser.value(set.canvas), "--canvas");
        canvas.size = picture::Extent{size.width(), size.height()};
        // Relies on --fit having been read already: parseConvertOptions() does so before it calls
        // this function. In the other order fit would still be invalid here and the contradiction
        // would go unnoticed.
        if (options.fit.isValid())
            throw UsageError{"--fit and --canvas both size the picture: give one (--canvas WxH "
                             "--scale fit fits the image inside the canvas)"};
    }
    if (parser.isSet(set.scale)) {
        // Read after --canvas, because the check that follows needs to know whether there is a
        // canvas size. A misspelt mode is reported before a missing canvas.
        canvas.scale = choiceNamed("--scale", parser.value(set.scale),
                                   picture::scaleNamed(optionBytes(parser, set.scale)),
                                   picture::scaleNameList());
        if (!canvas.size)
            throw UsageError{"--scale places an image on a canvas: give --canvas WxH"};
    }
    if (parser.isSet(set.background)) {
        const QString value = parser.value(set.background);
        // The result is an optional stored straight into the canvas. An unreadable colour leaves
        // it empty, which would mean "no background", so that case has to throw.
        canvas.background = picture::colourNamed(optionBytes(parser, set.background));
        if (!canvas.background)
            throw UsageError{"--background takes a colour #RRGGBB, such as #000000, not '" +
                             argumentBytes(value).toStdString() + "'"};
    }
    // Independent of the canvas: a rotation is accepted alone, with --fit or with --canvas.
    if (parser.isSet(set.rotate))
        canvas.rotation = choiceNamed("--rotate", parser.value(set.rotate),
                                      picture::rotationNamed(optionBytes(parser, set.rotate)),
                                      picture::rotationNameList());
}

// The set options: a frame list, a tile size and a compression, each refused as a usage error.
void parseSetOptions(const QCommandLineParser& parser, const ConvertOptionSet& set,
                     ConvertOptions& options) {
    // Three states are kept apart: no choice at all when the option is missing, a default
    // FrameChoice for "all", and a FrameChoice made from a list. asSets() and readInput() test
    // only whether a choice is present.
    if (parser.isSet(set.frames)) {
        const QString value = parser.value(set.frames);
        if (value == QLatin1String("all")) {
            options.frames = exchange::FrameChoice();
        } else {
            // Only the form of the list is judged here, "0-3,7" standing for the frames 0, 1, 2, 3
            // and 7. No input has been read yet, so how many frames it has is unknown at this
            // point.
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
        // One option fills one of two fields. The LVGL names are tried first: "rle" sets
        // lvglCompression and leaves compression empty, so it does not by itself make asSets()
        // true, while "packbits" sets compression and does. A name in neither table fails in
        // choiceNamed(), whose message therefore lists both tables.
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
    // The extension alone asks for raw bytes, in either case: "logo.bin" and "LOGO.BIN" both do.
    // The output and the inputs must be in the options before this function is called.
    options.raw = options.output.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive);
    if (options.raw && options.inputs.size() != 1)
        throw UsageError{"-o " + displayName(options.output) +
                         " writes one set's bytes: give exactly one input"};
}

// Two inputs that would declare the same name are a usage error that names both; so are several
// inputs under a prefix without {name}, which gives each of them the prefix's one name.
void checkNamesDiffer(const ConvertOptions& options) {
    // One input cannot clash with itself, and an image file declares no names.
    if (options.inputs.size() < 2 || !options.imageFormat.isEmpty())
        return;
    // Without the placeholder every text would carry the same declaration, so the first two inputs
    // are enough for the message.
    if (!options.prefix.contains(QLatin1String("{name}")))
        throw UsageError{"--prefix without {name} gives " + displayName(options.inputs[0]) +
                         " and " + displayName(options.inputs[1]) + " the same name"};
    // Maps each identifier to the first input that gave it.
    std::map<QString, QString> seen;
    for (const QString& input : options.inputs) {
        // emplace() leaves an existing entry alone, so on a clash "at" still holds the earlier
        // input and the message can name both. "a/logo.png" and "b/logo.bmp" both give "logo" and
        // are refused, as is the same file given twice. The key must be made exactly as
        // arrayTextOf() makes the name it writes.
        const auto [at, added] = seen.emplace(
            QString::fromStdU16String(picture::fileIdentifier(input.toStdU16String())), input);
        if (!added)
            throw UsageError{displayName(at->second) + " and " + displayName(input) +
                             " would both be named '" + at->first.toStdString() + "'"};
    }
}

} // namespace

// An option with a value name as its last argument expects a value; invert and crlf have none and
// are plain switches. Lists of names and the numeric limits are filled in from the tables and
// constants the parsing uses, so a new layout appears in the help by itself. Defaults written out
// as words, such as "default pages" or "default hex", do not follow the code and have to be
// changed together with the defaults they describe.
ConvertOptionSet::ConvertOptionSet()
    : layout{QStringLiteral("layout"),
             QStringLiteral("The byte layout: %1 (default pages).")
                 .arg(QString::fromStdString(picture::layoutNameList())),
             QStringLiteral("name")},
      radix{QStringLiteral("radix"),
            QStringLiteral("The number base of the values: %1 (default hex).")
                .arg(QString::fromStdString(picture::radixNameList())),
            QStringLiteral("radix")},
      prefix{
          QStringLiteral("prefix"),
          QStringLiteral("The declaration in front of the sizes; {name} stands for the input's "
                         "file name without extension, made a C identifier (default 'const char "
                         "out' for one input, 'const char {name}' for several); two inputs may not "
                         "give the same name."),
          QStringLiteral("text")},
      width{
          QStringLiteral("width"),
          QStringLiteral("The picture's width in cells, %1 to %2: the width of an array text that "
                         "is a flat list of values, and in the rows and xbm layouts the width "
                         "inside the last byte of a row. It must agree with the array's own "
                         "shape.")
              .arg(MinSide)
              .arg(MaxSide),
          QStringLiteral("n")},
      fit{QStringLiteral("fit"),
          QStringLiteral("Scale an image down, keeping its aspect ratio, to fit "
                         "inside W x H cells, such as 128x64."),
          QStringLiteral("WxH")},
      canvas{QStringLiteral("canvas"),
             QStringLiteral("Make an image's picture W x H cells, such as 128x64, the image placed "
                            "in its centre by --scale; not with --fit."),
             QStringLiteral("WxH")},
      scale{QStringLiteral("scale"),
            QStringLiteral("How an image takes the --canvas: %1 (default %2). none keeps its size, "
                           "fit scales it to fit inside, keeping its aspect ratio, fill to cover "
                           "the canvas, cropped, stretch to the canvas's size exactly.")
                .arg(QString::fromStdString(picture::scaleNameList()),
                     QString::fromLatin1(picture::scaleName(picture::DefaultScale))),
            QStringLiteral("mode")},
      background{
          QStringLiteral("background"),
          QStringLiteral("The colour #RRGGBB that fills the canvas an image leaves uncovered and "
                         "under which its transparent pixels are composed, so that the picture is "
                         "opaque (without it, transparency is composed over white, or kept by a "
                         "format with alpha)."),
          QStringLiteral("colour")},
      rotate{QStringLiteral("rotate"),
             QStringLiteral("Turn an image clockwise by %1 degrees, after its own orientation and "
                            "before it is scaled.")
                 .arg(QString::fromStdString(picture::rotationNameList())),
             QStringLiteral("degrees")},
      threshold{
          QStringLiteral("threshold"),
          QStringLiteral("An image's pixel whose luminance (0 to 255, transparency over white) is "
                         "below n is black (default %1).")
              .arg(picture::DefaultThreshold),
          QStringLiteral("n")},
      invert{QStringLiteral("invert"),
             QStringLiteral("Swap black and white in an image's picture.")},
      dither{QStringLiteral("dither"),
             QStringLiteral("How an image's grey becomes black and white: %1 (default none).")
                 .arg(QString::fromStdString(picture::ditherNameList())),
             QStringLiteral("name")},
      crlf{QStringLiteral("crlf"),
           QStringLiteral("CR LF line ends, as in the window (default LF).")},
      output{outputOption(QStringLiteral("the one input's picture, one pixel per cell"))},
      frames{
          QStringLiteral("frames"),
          QStringLiteral("Convert the frames of an animated GIF or WebP or the pages of a TIFF "
                         "(all, or indices and ranges counted from 0 such as 0-3,7), each as it is "
                         "shown, with its delay; of a set's text, the frames listed."),
          QStringLiteral("list")},
      tile{QStringLiteral("tile"),
           QStringLiteral("Cut each picture into tiles of W x H cells, left to "
                          "right, then top to bottom, such as 16x16."),
           QStringLiteral("WxH")},
      compress{QStringLiteral("compress"),
               QStringLiteral("packbits: each picture's bytes as one PackBits stream, in one array "
                              "with NAME_offsets[frames + 1] giving where each starts. rle or lz4: "
                              "an LVGL 9 image (--target lvgl9) compressed as LVGL decompresses it "
                              "with LV_USE_RLE or LV_USE_LZ4."),
               QStringLiteral("name")},
      language{
          QStringLiteral("language"),
          QStringLiteral("The language of the text: %1 (default c). micropython writes a module: "
                         "NAME, the picture's bytes in the layout (of a set, a tuple of them), "
                         "NAME_width, NAME_height, NAME_delays of an animation, and NAME_format, "
                         "the framebuf format that draws the layout (MONO_VLSB for pages, "
                         "MONO_HLSB for rows, MONO_HMSB for xbm, else None); NAME is the "
                         "identifier that ends the prefix, with a _ behind a Python keyword or "
                         "framebuf.")
              .arg(QString::fromStdString(picture::languageNameList())),
          QStringLiteral("name")} {}

QList<QCommandLineOption> ConvertOptionSet::all() const {
    // runCommand() gives the parser just this list, so an option declared in the set but left out
    // here would be refused as unknown. The pixel options come after convert's own, and -o closes
    // the list.
    return QList<QCommandLineOption>{layout, radix,      prefix, width,     fit,     canvas,
                                     scale,  background, rotate, threshold, invert,  dither,
                                     crlf,   frames,     tile,   compress,  language}
           << pixel.all() << output;
}

bool asSets(const ConvertOptions& options) {
    // Each of these makes even a single picture a set. Compression counts by being given at all,
    // whichever value it has, and raw output counts because it writes a set's bytes. The LVGL
    // compression is not among them.
    return options.frames || options.tile.isValid() || options.compression || options.raw;
}

ConvertOptions parseConvertOptions(const QCommandLineParser& parser, const ConvertOptionSet& set,
                                   const exchange::ImageFunctions& images) {
    // Options not given keep the defaults of this object. The order of the steps below matters:
    // several checks look at fields that earlier steps have filled in.
    ConvertOptions options;
    if (parser.isSet(set.radix))
        options.radix = choiceNamed("--radix", parser.value(set.radix),
                                    picture::radixNamed(parser.value(set.radix).toStdString()),
                                    picture::radixNameList());
    // Kept apart from the layout itself, which always has a value. convertedSet() needs the
    // difference: a default gives way to the layout found in the input, a layout asked for does
    // not.
    options.layoutGiven = parser.isSet(set.layout);
    if (parser.isSet(set.layout))
        options.layout = choiceNamed("--layout", parser.value(set.layout),
                                     picture::layoutNamed(parser.value(set.layout).toStdString()),
                                     picture::layoutNameList());
    if (parser.isSet(set.width))
        options.width = numberNamed("--width", parser.value(set.width), MinSide, MaxSide);
    // Has to come before parseCanvasOptions(), which refuses --fit together with --canvas.
    if (parser.isSet(set.fit))
        options.fit = sizeNamed(parser.value(set.fit));
    parseCanvasOptions(parser, set, options);
    // A pixel is black when its luminance is below the threshold, so both ends are meaningful: 0
    // makes no pixel black, and 255 leaves only full white as white.
    if (parser.isSet(set.threshold))
        options.tone.threshold = numberNamed("--threshold", parser.value(set.threshold), 0, 255);
    options.tone.invert = parser.isSet(set.invert);
    if (parser.isSet(set.dither))
        options.tone.dither =
            choiceNamed("--dither", parser.value(set.dither),
                        picture::ditherNamed(parser.value(set.dither).toStdString()),
                        picture::ditherNameList());
    options.crlf = parser.isSet(set.crlf);
    // Empty when -o is missing, which writeOutput() takes as standard output.
    options.output = parser.value(set.output);
    options.inputs = parser.positionalArguments();
    if (options.inputs.isEmpty())
        throw UsageError{"no input"};
    // An -o given with an empty name would otherwise look just like a missing -o and send the
    // result to standard output.
    if (parser.isSet(set.output) && options.output.isEmpty())
        throw UsageError{"-o takes a file name"};
    // May itself throw, for the extension of an image format that is not written. An empty result
    // means that no image was asked for, and the checks below rely on that.
    options.imageFormat = imageFormatOf(options.output, images);
    // Needs the output and the inputs set above, and fills in the language, compression and raw
    // flag tested below.
    parseSetOptions(parser, set, options);
    if (!options.imageFormat.isEmpty() && options.inputs.size() != 1)
        throw UsageError{"-o " + displayName(options.output) +
                         " writes one picture: give exactly one input"};
    // Refuses what a module has no place for, rather than ignoring it. These checks stand after
    // parseSetOptions(), since before it the language would still be the default and none of them
    // would apply.
    if (options.language == picture::Language::MicroPython) {
        if (options.compression)
            throw UsageError{"--language micropython writes the bytes unpacked: not with "
                             "--compress"};
        // Asks the parser and not the options, because options.radix holds a value whether or not
        // it was given.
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
        // Found here, before any input is read, so that a character the code page lacks is named
        // to the user and not lost when arrayTextOf() converts the prefix.
        if (!lacking.empty())
            throw UsageError{"--prefix: the declaration is written in " +
                             std::string(exchange::AnsiName) + ", which has no " +
                             charactersNamed(lacking)};
    } else
        options.prefix = options.inputs.size() == 1 ? QStringLiteral("const char out")
                                                    : QStringLiteral("const char {name}");
    // Comes last because it needs the final prefix, the default one included, along with the
    // inputs and the image format. The default for several inputs contains {name}, so only a
    // prefix the user gave can fail for lacking it.
    checkNamesDiffer(options);
    return options;
}

// What the pixel path takes of the options convert shares with it.
PixelJob pixelJob(const QCommandLineParser& parser, const ConvertOptionSet& set,
                  const ConvertOptions& options) {
    // The Given flags tell the pixel path whether a value was asked for or is merely convert's
    // default, which the value alone does not show.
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
    // Copied only when given, as is the language below; otherwise the job keeps its own initial
    // value. convert() passes the layout with its default to pixelChoice() separately.
    if (parser.isSet(set.layout))
        job.layout = options.layout;
    if (parser.isSet(set.language))
        job.language = options.language;
    job.frames = options.frames;
    job.tile = options.tile;
    // An empty optional compares unequal to any value, so this is false when --compress is missing
    // and also when it named an LVGL compression, which travels in the field below.
    job.packBits = options.compression == picture::Compression::PackBits;
    job.lvglCompression = options.lvglCompression;
    return job;
}

} // namespace cli
