#include "cli/convert.h"

#include "cli/commandline.h"
#include "cli/identifier.h"
#include "exchange/codepage.h"
#include "exchange/image.h"
#include "exchange/source.h"
#include "exchange/tone.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/layout.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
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
    "pixel, up to %1 x %1. An image cut short or corrupt, or one whose decoding would need\n"
    "more than %2 MB in all, is refused.";

constexpr std::string_view Epilogue =
    "Each input's text ends with a line end; several are separated by an empty line.\n"
    "Exit status: 0 when every input converted; 1 when an input could not be read or the output\n"
    "not written, and then nothing is written; 2 for a usage error.\n";

constexpr const char* Holder = "tessarin convert takes";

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

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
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
    QCommandLineOption output =
        outputOption(QStringLiteral("the one input's picture, one pixel per cell"));
    QList<QCommandLineOption> all() const {
        return {layout, radix, prefix, width, fit, threshold, invert, dither, crlf, output};
    }
};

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
        const auto [at, added] = seen.emplace(fileIdentifier(input), input);
        if (!added)
            throw UsageError{displayName(at->second) + " and " + displayName(input) +
                             " would both be named '" + at->first.toStdString() + "'"};
    }
}

Options parse(const QCommandLineParser& parser, const OptionSet& set) {
    Options options;
    if (parser.isSet(set.radix))
        options.radix = choiceNamed("--radix", parser.value(set.radix),
                                    picture::radixNamed(parser.value(set.radix).toStdString()),
                                    picture::radixNameList());
    if (parser.isSet(set.layout))
        options.layout = choiceNamed("--layout", parser.value(set.layout),
                                     picture::layoutNamed(parser.value(set.layout).toStdString()),
                                     picture::layoutNameList());
    if (parser.isSet(set.width))
        options.width = numberNamed("--width", parser.value(set.width), MinSide, MaxSide);
    if (parser.isSet(set.fit))
        options.fit = sizeNamed(parser.value(set.fit));
    if (parser.isSet(set.threshold))
        options.tone.threshold = numberNamed("--threshold", parser.value(set.threshold), 0, 255);
    options.tone.invert = parser.isSet(set.invert);
    if (parser.isSet(set.dither))
        options.tone.dither =
            choiceNamed("--dither", parser.value(set.dither),
                        exchange::ditherNamed(parser.value(set.dither).toStdString()),
                        exchange::ditherNameList());
    options.crlf = parser.isSet(set.crlf);
    options.output = parser.value(set.output);
    options.inputs = parser.positionalArguments();
    if (options.inputs.isEmpty())
        throw UsageError{"no input"};
    if (parser.isSet(set.output) && options.output.isEmpty())
        throw UsageError{"-o takes a file name"};
    options.imageFormat = imageFormatOf(options.output);
    if (!options.imageFormat.isEmpty() && options.inputs.size() != 1)
        throw UsageError{"-o " + displayName(options.output) +
                         " writes one picture: give exactly one input"};
    if (parser.isSet(set.prefix))
        options.prefix = parser.value(set.prefix);
    else
        options.prefix = options.inputs.size() == 1 ? QStringLiteral("const char out")
                                                    : QStringLiteral("const char {name}");
    checkNamesDiffer(options);
    return options;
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
    std::string failure;
    try {
        exchange::ImportedImage imported = readInput(input, rules);
        reportCaptured();
        return imported;
    } catch (const picture::ArrayTextError&) {
        reportCaptured();
        throw;
    } catch (const std::bad_alloc&) {
        reportCaptured();
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // A failed read is one message: what the decoder printed goes in it, in parentheses.
    std::string said;
    for (const std::string& line : capture.lines())
        said += (said.empty() ? "" : "; ") + line;
    throw std::runtime_error(said.empty() ? failure : failure + " (" + said + ")");
}

// Reads every input, reporting each one that fails; true when all were read.
bool readInputs(const Options& options, std::vector<Converted>& converted) {
    bool allRead = true;
    for (const QString& input : options.inputs) {
        const std::string name = displayName(input);
        try {
            exchange::ImportedImage imported = readNamingMessages(input, readRules(options), name);
            if (imported.scaled)
                report(name + ": note: scaled from " + sizeText(imported.sourceSize) + " to " +
                       sizeText(imported.fittedSize) + " pixels");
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
    prefix.replace(QLatin1String("{name}"), fileIdentifier(converted.input));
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

int convertInputs(const Options& options) {
    std::vector<Converted> converted;
    converted.reserve(std::size_t(options.inputs.size()));
    if (!readInputs(options, converted))
        return ExitFailed;
    QByteArray content;
    if (options.imageFormat.isEmpty())
        content = QByteArray::fromStdString(textOf(converted, options));
    else if (!encodeImage(converted.front().picture, options.imageFormat, options.output, content))
        return ExitFailed;
    return writeOutput(options.output, content, "convert") ? ExitConverted : ExitFailed;
}

} // namespace

int convert(int argc, char** argv) {
    holdStandardInput();
    const OptionSet set;
    const Operand inputs{QStringLiteral("input"),
                         QStringLiteral("An image or an array text; - for standard input."),
                         QStringLiteral("INPUT...")};
    const std::string description = QString::fromLatin1(Description)
                                        .arg(MaxSide)
                                        .arg(exchange::MaxDecodeMegabytes)
                                        .toStdString();
    return runCommand({"convert", Usage, description, Epilogue}, argc, argv, set.all(), inputs,
                      [&set](const QCommandLineParser& parser, const QStringList&) {
                          return convertInputs(parse(parser, set));
                      });
}

} // namespace cli
