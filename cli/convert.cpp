#include "cli/convert.h"

#include "exchange/codepage.h"
#include "exchange/image.h"
#include "exchange/source.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/layout.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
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
    "Usage: tessarin convert [--radix hex|bin|dec] [--prefix TEXT] [--width N] [--crlf]\n"
    "                        [-o FILE] INPUT...\n"
    "       tessarin convert --help | --version\n";

constexpr std::string_view Help =
    "Converts images and array texts to the C source of constant byte arrays, exactly as the\n"
    "Tessarin window writes them.\n"
    "\n"
    "INPUT is an image in any format Qt reads (PNG, BMP, GIF, JPEG, PBM/PGM/PPM, XBM, XPM), told\n"
    "by its content and not its name, or an array text; '-' reads standard input. An image up to\n"
    "100 x 96 pixels gives one cell per pixel, a larger one is scaled down to fit; the height is\n"
    "rounded up to a multiple of 8.\n"
    "\n"
    "Options:\n"
    "  --radix hex|bin|dec  the number base of the values (default hex)\n"
    "  --prefix TEXT        the declaration in front of the sizes; {name} stands for the input's\n"
    "                       file name without extension, made a C identifier (default\n"
    "                       'const char out' for one input, 'const char {name}' for several)\n"
    "  --width N            the width of an array text that is a flat list of values\n"
    "  --crlf               CR LF line ends, as in the window (default LF)\n"
    "  -o, --output FILE    write FILE, atomically, instead of standard output; a FILE ending\n"
    "                       in .png, .bmp or .pbm receives the one input's picture instead,\n"
    "                       one pixel per cell, black on white\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Each input's text ends with a line end; several are separated by an empty line.\n"
    "Exit status: 0 when every input converted; 1 when an input could not be read or the output\n"
    "not written, and then nothing is written; 2 for a usage error.\n";

// Standard input is read whole before it is told apart, so it gets a bound of its own.
constexpr qint64 MaxStandardInputBytes = qint64(exchange::MaxDecodeMegabytes) * 1024 * 1024;

struct UsageError {
    std::string message;
};

struct Options {
    picture::Radix radix = picture::Hex;
    QString prefix;
    int flatWidth = 0;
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

int widthNamed(const QString& text) {
    bool ok = false;
    const int width = text.toInt(&ok);
    if (!ok || width < picture::MinWidth || width > picture::MaxWidth)
        throw UsageError{"--width takes a number from " + std::to_string(picture::MinWidth) +
                         " to " + std::to_string(picture::MaxWidth) + ", not '" +
                         text.toStdString() + "'"};
    return width;
}

QByteArray imageFormatOf(const QString& output) {
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("bmp") ||
        suffix == QLatin1String("pbm"))
        return suffix.toLatin1();
    return {};
}

enum class Request { Convert, Help, Version };

Request parse(const QStringList& arguments, Options& options) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption radix(QStringLiteral("radix"), QString(), QStringLiteral("radix"));
    const QCommandLineOption prefix(QStringLiteral("prefix"), QString(), QStringLiteral("text"));
    const QCommandLineOption width(QStringLiteral("width"), QString(), QStringLiteral("n"));
    const QCommandLineOption crlf(QStringLiteral("crlf"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QString(), QStringLiteral("file"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({radix, prefix, width, crlf, output, help, version});

    if (!parser.parse(arguments))
        throw UsageError{parser.errorText().toStdString()};
    if (parser.isSet(help))
        return Request::Help;
    if (parser.isSet(version))
        return Request::Version;

    if (parser.isSet(radix))
        options.radix = radixNamed(parser.value(radix));
    if (parser.isSet(width))
        options.flatWidth = widthNamed(parser.value(width));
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

exchange::ImportedImage readInput(const QString& input, int flatWidth) {
    if (input == QLatin1String("-"))
        return exchange::readPicture(readStandardInput(), flatWidth);
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
    return exchange::readPicture(file, flatWidth);
}

// Reads every input, reporting each one that fails; true when all were read.
bool readInputs(const Options& options, std::vector<Converted>& converted) {
    bool allRead = true;
    for (const QString& input : options.inputs) {
        const std::string name = displayName(input);
        try {
            exchange::ImportedImage imported = readInput(input, options.flatWidth);
            if (imported.scaled) {
                const QSize fitted = exchange::fittedSize(imported.sourceSize);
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
    return picture::arrayText(converted.picture, picture::Layout::Pages, bytes, options.radix,
                              lineEnd) +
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
            write(stdout, Usage);
            write(stdout, "\n");
            write(stdout, Help);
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
