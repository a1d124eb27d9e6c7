#include "cli/convert.h"

#include "cli/identifier.h"
#include "exchange/codepage.h"
#include "exchange/image.h"
#include "exchange/source.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/tone.h"

#include <QBuffer>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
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
    "INPUT is an image in any format Qt reads (PNG, BMP, GIF, JPEG, PBM/PGM/PPM, XBM, XPM, and\n"
    "with Qt's image format plugins TIFF, WebP, TGA, ICNS), or an array text; '-' reads standard\n"
    "input to its end. The whole content tells which: what decodes as an image is one, anything\n"
    "else is read as a text, whatever the name. A picture converts at its own size, one cell per\n"
    "pixel, up to 4096 x 4096. An image cut short or corrupt, or one whose decoding would need\n"
    "more than 256 MB in all, is refused.";

constexpr std::string_view Epilogue =
    "Each input's text ends with a line end; several are separated by an empty line.\n"
    "Exit status: 0 when every input converted; 1 when an input could not be read or the output\n"
    "not written, and then nothing is written; 2 for a usage error.\n";

constexpr const char* Holder = "tessarin convert takes";

struct UsageError {
    std::string message;
};

struct Options {
    picture::Layout layout = picture::Layout::Pages;
    picture::Radix radix = picture::Hex;
    QString prefix;
    int width = 0;
    QSize fit;
    picture::Tone tone;
    bool crlf = false;
    QString output;
    QByteArray imageFormat; // of the output, when it is a picture
    QStringList inputs;
};

struct Converted {
    QString input;
    picture::Picture picture;
};

// Command-line arguments are bytes. Those that are UTF-8 become their text; a byte that is no
// part of valid UTF-8 becomes the lone surrogate RawByteBase + byte, as Python's
// "surrogateescape" does, so that a file name that is no UTF-8 survives the parser and reaches
// the system as the bytes it was (RawByteBase is in cli/identifier.h).

// The length of the valid UTF-8 sequence at text[at], or 0.
int utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return unsigned(std::uint8_t(text[i])); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + std::size_t(length) > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (byte(at + std::size_t(i)) < 0x80 || byte(at + std::size_t(i)) > 0xBF)
            return 0;
    }
    return length;
}

QString argumentText(std::string_view bytes) {
    QString text;
    for (std::size_t at = 0; at < bytes.size();) {
        const int length = utf8Length(bytes, at);
        if (length == 0) {
            text += QChar(char16_t(RawByteBase + std::uint8_t(bytes[at])));
            ++at;
        } else {
            text += QString::fromUtf8(bytes.data() + at, length);
            at += std::size_t(length);
        }
    }
    return text;
}

// The bytes an argument was given as.
QByteArray argumentBytes(const QString& text) {
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool raw = i < text.size() && text[i].unicode() >= RawByteBase + 0x80 &&
                         text[i].unicode() <= RawByteBase + 0xFF;
        if (i == text.size() || raw) {
            bytes += QStringView(text).sliced(start, i - start).toUtf8();
            if (raw)
                bytes += char(text[i].unicode() - RawByteBase);
            start = i + 1;
        }
    }
    return bytes;
}

bool isUtf8(const QString& text) {
    return argumentBytes(text) == text.toUtf8();
}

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
    return input == QLatin1String("-") ? std::string("<stdin>")
                                       : argumentBytes(input).toStdString();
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

picture::Dither ditherNamed(const QString& name) {
    if (const auto dither = picture::ditherNamed(name.toStdString()))
        return *dither;
    throw UsageError{"--dither takes " + picture::ditherNameList() + ", not '" +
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
    return {numberNamed("--fit", sides[0], MinSide, MaxSide),
            numberNamed("--fit", sides[1], MinSide, MaxSide)};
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
                       "out' for one input, 'const char {name}' for several); two inputs may not "
                       "give the same name."),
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
            .arg(QString::fromStdString(picture::ditherNameList())),
        QStringLiteral("name")};
    QCommandLineOption crlf{QStringLiteral("crlf"),
                            QStringLiteral("CR LF line ends, as in the window (default LF).")};
    QCommandLineOption output{
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the file, atomically, instead of standard output; a device, a pipe "
                       "or a socket (/dev/stdout) is written directly, a folder is refused; a "
                       "file ending in .png, .bmp, .pbm or .xbm receives the one input's picture "
                       "instead, one pixel per cell, black on white."),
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

// The input's file name without its extension as a C identifier (cIdentifier()): "my-logo.png"
// gives "my_logo". A leading dot hides a file and starts no extension (".logo.png" and ".logo"
// give "logo").
QString identifierOf(const QString& input) {
    if (input == QLatin1String("-"))
        return QStringLiteral("stdin");
    QString file = QFileInfo(input).fileName();
    while (file.startsWith(QLatin1Char('.')))
        file.remove(0, 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        file.truncate(dot);
    return cIdentifier(file);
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
        const auto [at, added] = seen.emplace(identifierOf(input), input);
        if (!added)
            throw UsageError{displayName(at->second) + " and " + displayName(input) +
                             " would both be named '" + at->first.toStdString() + "'"};
    }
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
        options.width = numberNamed("--width", parser.value(width), MinSide, MaxSide);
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
        throw UsageError{"-o " + displayName(options.output) +
                         " writes one picture: give exactly one input"};
    if (parser.isSet(prefix))
        options.prefix = parser.value(prefix);
    else
        options.prefix = options.inputs.size() == 1 ? QStringLiteral("const char out")
                                                    : QStringLiteral("const char {name}");
    checkNamesDiffer(options);
    return Request::Convert;
}

// Whether standard input was closed when the program started. Its descriptor is then taken by
// /dev/null at once, so that no file opened later becomes "standard input" by its number.
bool& standardInputClosed() {
    static bool closed = false;
    return closed;
}

void holdStandardInput() {
#ifndef _WIN32
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
        standardInputClosed() = true;
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null != STDIN_FILENO && null >= 0)
            ::close(null);
    }
#endif
}

QByteArray readStandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    if (standardInputClosed())
        throw std::runtime_error("cannot read: standard input is closed");
    QFile in;
    if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw std::runtime_error("cannot read: " + in.errorString().toStdString());
    return exchange::readContent(in);
}

std::string systemError(int error) {
    return std::strerror(error);
}

// Opens the input by the bytes it was named with, so that a name that is no UTF-8 is found.
exchange::ImportedImage readFile(const QString& input, const exchange::ReadRules& rules) {
#ifdef _WIN32
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
#else
    const QByteArray path = argumentBytes(input);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("cannot open: " + systemError(errno));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
    }
    struct stat info = {};
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode))
        throw std::runtime_error("cannot open: " + systemError(EISDIR));
#endif
    return exchange::readPicture(file, rules);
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
    return readFile(input, rules);
}

// While it lives, what the decoders' C libraries print on standard error themselves (libpng's
// errors do not pass through Qt's message handler) goes to a temporary file instead; lines()
// gives it back, so that each line can be printed with the name of the input it is about.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
#ifndef _WIN32
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? ::dup(STDERR_FILENO) : -1;
        if (m_saved < 0 || ::dup2(::fileno(m_file), STDERR_FILENO) < 0)
            restore();
#endif
    }
    ~StandardErrorCapture() {
        restore();
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture and returns the lines printed meanwhile.
    std::vector<std::string> lines() {
        std::vector<std::string> lines;
#ifndef _WIN32
        if (m_file == nullptr)
            return lines;
        std::fflush(stderr);
        std::rewind(m_file);
        std::string line;
        for (int ch = std::fgetc(m_file); ch != EOF; ch = std::fgetc(m_file)) {
            if (ch == '\n') {
                if (!line.empty())
                    lines.push_back(line);
                line.clear();
            } else {
                line += char(ch);
            }
        }
        if (!line.empty())
            lines.push_back(line);
#endif
        restore();
        return lines;
    }

private:
    void restore() {
#ifndef _WIN32
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        if (m_file != nullptr) {
            std::fclose(m_file);
            m_file = nullptr;
        }
#endif
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

exchange::ImportedImage readNamingMessages(const QString& input, const exchange::ReadRules& rules,
                                           const std::string& name) {
    StandardErrorCapture capture;
    const auto reportCaptured = [&capture, &name] {
        for (const std::string& line : capture.lines()) {
            std::string message = name;
            message += ": ";
            message += line;
            report(message);
        }
    };
    try {
        exchange::ImportedImage imported = readInput(input, rules);
        reportCaptured();
        return imported;
    } catch (...) {
        reportCaptured();
        throw;
    }
}

// Reads every input, reporting each one that fails; true when all were read.
bool readInputs(const Options& options, std::vector<Converted>& converted) {
    bool allRead = true;
    for (const QString& input : options.inputs) {
        const std::string name = displayName(input);
        try {
            exchange::ImportedImage imported = readNamingMessages(input, readRules(options), name);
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

// What -o receives: the text, or the one picture in the image format its name asks for.
bool outputContent(const Options& options, const std::vector<Converted>& converted,
                   QByteArray& content) {
    if (options.imageFormat.isEmpty()) {
        content = QByteArray::fromStdString(textOf(converted, options));
        return true;
    }
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, options.imageFormat);
    if (!writer.write(exchange::imageOf(converted.front().picture))) {
        report(displayName(options.output) +
               ": cannot write: " + writer.errorString().toStdString());
        return false;
    }
    return true;
}

// Writes through a temporary file in the same folder and a rename, so a failure leaves any
// existing file as it was.
bool writeAtomically(const QString& output, const QByteArray& content) {
    const std::string name = displayName(output);
    if (!isUtf8(output)) {
        report(name + ": cannot write: a new file's name must be UTF-8");
        return false;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        report(name + ": cannot write: " + file.errorString().toStdString());
        return false;
    }
    if (file.write(content) != content.size()) {
        report(name + ": cannot write: " + file.errorString().toStdString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        report(name + ": cannot write: " + file.errorString().toStdString());
        return false;
    }
    return true;
}

#ifndef _WIN32
bool writeAll(int descriptor, const QByteArray& content) {
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t wrote =
            ::write(descriptor, content.constData() + done, std::size_t(content.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

bool isStandardOutput(const struct stat& target) {
    struct stat out = {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
           out.st_ino == target.st_ino;
}

// A character device, a pipe or a socket is written as it is, as cat would: renaming a file over
// it would replace the node (as root, /dev/null itself) and leave its reader with nothing.
bool writeDirectly(const QByteArray& path, const struct stat& target, const std::string& name,
                   const QByteArray& content) {
    if (isStandardOutput(target)) {
        if (!writeAll(STDOUT_FILENO, content)) {
            report(name + ": cannot write: " + systemError(errno));
            return false;
        }
        return true;
    }
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        report(name + ": cannot write: " + systemError(errno));
        return false;
    }
    const bool written = writeAll(descriptor, content);
    const int error = errno;
    if (::close(descriptor) != 0 || !written) {
        report(name + ": cannot write: " + systemError(written ? errno : error));
        return false;
    }
    return true;
}
#endif

// -o: a regular file or a new name is written atomically; a character device, a pipe or a
// socket directly; a folder or anything else is refused.
bool writeFile(const Options& options, const std::vector<Converted>& converted) {
    QByteArray content;
    if (!outputContent(options, converted, content))
        return false;
#ifndef _WIN32
    const QByteArray path = argumentBytes(options.output);
    const std::string name = displayName(options.output);
    struct stat target = {};
    if (::stat(path.constData(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) {
            report(name + ": cannot write: " + systemError(EISDIR));
            return false;
        }
        if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode))
            return writeDirectly(path, target, name, content);
        if (!S_ISREG(target.st_mode)) {
            report(name + ": cannot write: not a regular file, a character device, a pipe or a "
                          "socket");
            return false;
        }
    }
#endif
    return writeAtomically(options.output, content);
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
    holdStandardInput();
    const QCoreApplication app(argc, argv);
    // The parser sees "convert" as the program's name, so its messages read naturally.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (i != 1)
            arguments += argumentText(argv[i]);
    }
    return run(arguments);
}

} // namespace cli
