#include "cli/convert.h"

#include "exchange/codepage.h"
#include "exchange/image.h"
#include "exchange/source.h"
#include "exchange/tone.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/layout.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace cli {

namespace {

constexpr std::string_view Usage =
    "Usage: tessarin convert [--layout NAME] [--radix hex|bin|dec] [--prefix TEXT] [--width N]\n"
    "                        [--fit WxH] [--threshold N] [--invert] [--dither NAME] [--crlf]\n"
    "                        [-o FILE] INPUT...\n"
    "       tessarin convert --help | --version\n";

constexpr std::string_view Description =
    "Converts images and array texts to the C source of constant byte arrays, exactly as the\n"
    "Tessarin window writes them, in any of the byte layouts the display libraries draw.\n"
    "\n"
    "INPUT is an image in any format Qt reads (PNG, BMP, GIF, JPEG, PBM/PGM/PPM, XBM, XPM), told\n"
    "by its content and not its name, or an array text; '-' reads standard input. A picture\n"
    "converts at its own size, one cell per pixel, up to 4096 x 4096.";

constexpr std::string_view Epilogue =
    "Each input's text ends with a line end; several are separated by an empty line.\n"
    "Exit status: 0 when every input converted; 1 when an input could not be read or the output\n"
    "not written, and then nothing is written; 2 for a usage error.\n";

// The command line's own limit on a picture, each side in cells.
constexpr int MaxSide = 4096;
constexpr const char* Holder = "tessarin convert takes";

// Standard input is read whole before it is told apart, so it gets a bound of its own.
constexpr qint64 MaxStandardInputBytes = qint64(exchange::MaxDecodeMegabytes) * 1024 * 1024;

struct UsageError {
    std::string message;
};

struct Options {
    picture::Layout layout = picture::Layout::Pages;
    picture::Radix radix = picture::Hex;
    QString prefix;
    int width = 0;
    QSize fit;
    exchange::Tone tone;
    bool crlf = false;
    QString output;
    QByteArray imageFormat; // of the output, when it is a picture
    QStringList inputs;
};

struct Converted {
    QString input;
    picture::Picture picture;
};

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void report(const std::string& message) {
    write(stderr, message);
    write(stderr, "\n");
}

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::string displayName(const QString& input) {
    return input == QLatin1String("-") ? std::string("<stdin>") : input.toStdString();
}

picture::Radix radixNamed(const QString& name) {
    if (name == QLatin1String("hex"))
        return picture::Hex;
    if (name == QLatin1String("bin"))
        return picture::Bin;
    if (name == QLatin1String("dec"))
        return picture::Dec;
    throw UsageError{"--radix takes hex, bin or dec, not '" + name.toStdString() + "'"};
}

picture::Layout layoutNamed(const QString& name) {
    if (const auto layout = picture::layoutNamed(name.toStdString()))
        return *layout;
    throw UsageError{"--layout takes " + picture::layoutNameList() + ", not '" +
                     name.toStdString() + "'"};
}

exchange::Dither ditherNamed(const QString& name) {
    if (const auto dither = exchange::ditherNamed(name.toStdString()))
        return *dither;
    throw UsageError{"--dither takes " + exchange::ditherNameList() + ", not '" +
                     name.toStdString() + "'"};
}

// A whole decimal number from least to most, or a usage error naming the option.
int numberNamed(const char* option, const QString& text, int least, int most) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < least || number > most)
        throw UsageError{std::string(option) + " takes a number from " + std::to_string(least) +
                         " to " + std::to_string(most) + ", not '" + text.toStdString() + "'"};
    return number;
}

// "128x64" (or "128X64"), each side 1 to MaxSide.
QSize sizeNamed(const QString& text) {
    const QStringList sides = text.split(QRegularExpression(QStringLiteral("[xX]")));
    if (sides.size() != 2)
        throw UsageError{"--fit takes WIDTHxHEIGHT, such as 128x64, not '" + text.toStdString() +
                         "'"};
    return {numberNamed("--fit", sides[0], 1, MaxSide), numberNamed("--fit", sides[1], 1, MaxSide)};
}

QByteArray imageFormatOf(const QString& output) {
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("bmp") ||
        suffix == QLatin1String("pbm") || suffix == QLatin1String("xbm"))
        return suffix.toLatin1();
    return {};
}

// Every option with its description, written once: the parser reads them, and --help prints
// them.
struct OptionSet {
    QCommandLineOption layout{QStringLiteral("layout"),
                              QStringLiteral("The byte layout: %1 (default pages).")
                                  .arg(QString::fromStdString(picture::layoutNameList())),
                              QStringLiteral("name")};
    QCommandLineOption radix{QStringLiteral("radix"),
                             QStringLiteral("The number base of the values: hex, bin or dec "
                                            "(default hex)."),
                             QStringLiteral("radix")};
    QCommandLineOption prefix{
        QStringLiteral("prefix"),
        QStringLiteral("The declaration in front of the sizes; {name} stands for the input's "
                       "file name without extension, made a C identifier (default 'const char "
                       "out' for one input, 'const char {name}' for several)."),
        QStringLiteral("text")};
    QCommandLineOption width{
        QStringLiteral("width"),
        QStringLiteral("The picture's width in cells, 1 to 4096: the width of an array text that "
                       "is a flat list of values, and in the rows and xbm layouts the width "
                       "inside the last byte of a row. It must agree with the array's own "
                       "shape."),
        QStringLiteral("n")};
    QCommandLineOption fit{QStringLiteral("fit"),
                           QStringLiteral("Scale an image down, keeping its aspect ratio, to fit "
                                          "inside W x H cells, such as 128x64."),
                           QStringLiteral("WxH")};
    QCommandLineOption threshold{
        QStringLiteral("threshold"),
        QStringLiteral("An image's pixel whose luminance (0 to 255, transparency over white) is "
                       "below n is black (default 128)."),
        QStringLiteral("n")};
    QCommandLineOption invert{QStringLiteral("invert"),
                              QStringLiteral("Swap black and white in an image's picture.")};
    QCommandLineOption dither{
        QStringLiteral("dither"),
        QStringLiteral("How an image's grey becomes black and white: %1 (default none).")
            .arg(QString::fromStdString(exchange::ditherNameList())),
        QStringLiteral("name")};
    QCommandLineOption crlf{QStringLiteral("crlf"),
                            QStringLiteral("CR LF line ends, as in the window (default LF).")};
    QCommandLineOption output{
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the file, atomically, instead of standard output; a file ending in "
                       ".png, .bmp, .pbm or .xbm receives the one input's picture instead, one "
                       "pixel per cell, black on white."),
        QStringLiteral("file")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{QStringLiteral("version"),
                               QStringLiteral("Show the version and exit.")};

    void addTo(QCommandLineParser& parser) const {
        parser.addOptions({layout, radix, prefix, width, fit, threshold, invert, dither, crlf,
                           output, help, version});
    }
};

void setUp(QCommandLineParser& parser, const OptionSet& set) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setApplicationDescription(
        QString::fromUtf8(Description.data(), qsizetype(Description.size())));
    parser.addPositionalArgument(QStringLiteral("input"),
                                 QStringLiteral("An image or an array text; - for standard input."),
                                 QStringLiteral("INPUT..."));
    set.addTo(parser);
}

// The usage, then the parser's own text of the options without its usage line.
std::string helpText() {
    QCommandLineParser parser;
    const OptionSet set;
    setUp(parser, set);
    QString text = parser.helpText();
    text.remove(0, text.indexOf(u'\n') + 1);
    return std::string(Usage) + "\n" + text.toStdString() + "\n" + std::string(Epilogue);
}

enum class Request { Convert, Help, Version };

Request parse(const QStringList& arguments, Options& options) {
    QCommandLineParser parser;
    const OptionSet set;
    setUp(parser, set);
    const QCommandLineOption& layout = set.layout;
    const QCommandLineOption& radix = set.radix;
    const QCommandLineOption& prefix = set.prefix;
    const QCommandLineOption& width = set.width;
    const QCommandLineOption& crlf = set.crlf;
    const QCommandLineOption& output = set.output;
    const QCommandLineOption& help = set.help;
    const QCommandLineOption& version = set.version;

    if (!parser.parse(arguments))
        throw UsageError{parser.errorText().toStdString()};
    if (parser.isSet(help))
        return Request::Help;
    if (parser.isSet(version))
        return Request::Version;

    if (parser.isSet(radix))
        options.radix = radixNamed(parser.value(radix));
    if (parser.isSet(layout))
        options.layout = layoutNamed(parser.value(layout));
    if (parser.isSet(width))
        options.width = numberNamed("--width", parser.value(width), 1, MaxSide);
    if (parser.isSet(set.fit))
        options.fit = sizeNamed(parser.value(set.fit));
    if (parser.isSet(set.threshold))
        options.tone.threshold = numberNamed("--threshold", parser.value(set.threshold), 0, 255);
    options.tone.invert = parser.isSet(set.invert);
    if (parser.isSet(set.dither))
        options.tone.dither = ditherNamed(parser.value(set.dither));
    options.crlf = parser.isSet(crlf);
    options.output = parser.value(output);
    options.inputs = parser.positionalArguments();
    if (options.inputs.isEmpty())
        throw UsageError{"no input"};
    if (parser.isSet(output) && options.output.isEmpty())
        throw UsageError{"-o takes a file name"};
    options.imageFormat = imageFormatOf(options.output);
    if (!options.imageFormat.isEmpty() && options.inputs.size() != 1)
        throw UsageError{"-o " + options.output.toStdString() +
                         " writes one picture: give exactly one input"};
    if (parser.isSet(prefix))
        options.prefix = parser.value(prefix);
    else
        options.prefix = options.inputs.size() == 1 ? QStringLiteral("const char out")
                                                    : QStringLiteral("const char {name}");
    return Request::Convert;
}

// The input's file name without its extension as a C identifier: "my-logo.png" gives "my_logo".
QString identifierOf(const QString& input) {
    if (input == QLatin1String("-"))
        return QStringLiteral("stdin");
    QString name = QFileInfo(input).completeBaseName();
    for (QChar& ch : name) {
        const char16_t unit = ch.unicode();
        const bool word = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                          (unit >= u'0' && unit <= u'9') || unit == u'_';
        if (!word)
            ch = QLatin1Char('_');
    }
    if (name.isEmpty() || name.front().isDigit())
        name.prepend(QLatin1Char('_'));
    return name;
}

QByteArray readStandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw std::runtime_error("cannot read: " + in.errorString().toStdString());
    QByteArray bytes = in.read(MaxStandardInputBytes + 1);
    if (bytes.size() > MaxStandardInputBytes)
        throw std::runtime_error("more than " + std::to_string(exchange::MaxDecodeMegabytes) +
                                 " MiB on standard input");
    return bytes;
}

// The command line's rules: the picture at its own size up to MaxSide a side, a given width
// binding, an image scaled only when asked.
exchange::ReadRules readRules(const Options& options) {
    exchange::ReadRules rules;
    rules.text.layout = options.layout;
    rules.text.width = options.width;
    rules.text.limit = {MaxSide, MaxSide, Holder};
    rules.image.fit = options.fit;
    rules.image.limit = {MaxSide, MaxSide};
    rules.image.holder = Holder;
    rules.image.tone = options.tone;
    return rules;
}

exchange::ImportedImage readInput(const QString& input, const exchange::ReadRules& rules) {
    if (input == QLatin1String("-"))
        return exchange::readPicture(readStandardInput(), rules);
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
    return exchange::readPicture(file, rules);
}

// Reads every input, reporting each one that fails; true when all were read.
bool readInputs(const Options& options, std::vector<Converted>& converted) {
    bool allRead = true;
    for (const QString& input : options.inputs) {
        const std::string name = displayName(input);
        try {
            exchange::ImportedImage imported = readInput(input, readRules(options));
            if (imported.scaled) {
                const QSize fitted = exchange::fittedSize(imported.sourceSize, options.fit);
                report(name + ": note: scaled from " + sizeText(imported.sourceSize) + " to " +
                       sizeText(fitted) + " pixels");
            }
            converted.push_back(Converted{input, std::move(imported.picture)});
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

std::string arrayTextOf(const Converted& converted, const Options& options) {
    QString prefix = options.prefix;
    prefix.replace(QLatin1String("{name}"), identifierOf(converted.input));
    const std::string bytes = exchange::toAnsi(prefix);
    const picture::LineEnd lineEnd = options.crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    return picture::arrayText(converted.picture, options.layout, bytes, options.radix, lineEnd) +
           (options.crlf ? "\r\n" : "\n");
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

// Writes through a temporary file in the same folder and a rename, so a failure leaves any
// existing file as it was.
bool writeFile(const Options& options, const std::vector<Converted>& converted) {
    const std::string name = options.output.toStdString();
    QSaveFile file(options.output);
    if (!file.open(QIODevice::WriteOnly)) {
        report(name + ": cannot write: " + file.errorString().toStdString());
        return false;
    }
    if (options.imageFormat.isEmpty()) {
        const std::string text = textOf(converted, options);
        if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            report(name + ": cannot write: " + file.errorString().toStdString());
            file.cancelWriting();
            return false;
        }
    } else {
        QImageWriter writer(&file, options.imageFormat);
        if (!writer.write(exchange::imageOf(converted.front().picture))) {
            report(name + ": cannot write: " + writer.errorString().toStdString());
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        report(name + ": cannot write: " + file.errorString().toStdString());
        return false;
    }
    return true;
}

bool writeStandardOutput(const Options& options, const std::vector<Converted>& converted) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    write(stdout, textOf(converted, options));
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        report("tessarin convert: cannot write to standard output");
        return false;
    }
    return true;
}

int run(const QStringList& arguments) {
    Options options;
    try {
        switch (parse(arguments, options)) {
        case Request::Help:
            write(stdout, helpText());
            return ExitConverted;
        case Request::Version:
            write(stdout, "tessarin " TESSARIN_VERSION "\n");
            return ExitConverted;
        case Request::Convert:
            break;
        }
    } catch (const UsageError& error) {
        report("tessarin convert: " + error.message);
        write(stderr, Usage);
        return ExitUsage;
    }

    std::vector<Converted> converted;
    converted.reserve(std::size_t(options.inputs.size()));
    if (!readInputs(options, converted))
        return ExitFailed;
    try {
        const bool written = options.output.isEmpty() ? writeStandardOutput(options, converted)
                                                      : writeFile(options, converted);
        return written ? ExitConverted : ExitFailed;
    } catch (const std::bad_alloc&) {
        report("tessarin convert: not enough memory");
        return ExitFailed;
    }
}

} // namespace

int convert(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // The parser sees "convert" as the program's name, so its messages read naturally.
    arguments.removeAt(1);
    return run(arguments);
}

} // namespace cli
