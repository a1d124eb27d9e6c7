#include "cli/commandline.h"

#include "exchange/content.h"
#include "exchange/imagefunctions.h"
#include "font/fonterror.h"
#include "picture/arrayreader.h"
#include "picture/identifier.h"
#include "picture/namelist.h"
#include "picture/picture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

// The image formats -o writes, by the extension that asks for each.
constexpr std::array<const char*, 4> ImageExtensions = {"png", "bmp", "pbm", "xbm"};
// The extensions of what the commands write besides images (C and C++ sources and headers,
// MicroPython modules, texts, BDF fonts, raw bytes): no image format's, so Qt Gui is not loaded to
// ask.
constexpr std::array<const char*, 13> WrittenExtensions = {
    "h", "hpp", "hh", "hxx", "c", "cpp", "cc", "cxx", "inc", "py", "txt", "bdf", "bin"};

// The length of the valid UTF-8 sequence at text[at], or 0.
int utf8Length(std::string_view text, std::size_t at) {
    // The cast to an unsigned byte comes first because char may be signed: 0xE2 would otherwise
    // turn into a huge unsigned number and match no range below.
    const auto byte = [&text](std::size_t i) { return unsigned(std::uint8_t(text[i])); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // Leads 0x80 to 0xC1 fall through to 0: they are continuation bytes, or would start a two-byte
    // form of a character that fits in one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte has narrower limits after some leads. After 0xE0 it starts at 0xA0,
        // which shuts out overlong forms; after 0xED it ends at 0x9F, which shuts out the
        // surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Likewise for four bytes: 0xF0 needs 0x90 or more, as less would be overlong, and 0xF4
        // allows up to 0x8F, which ends the range at U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is compared first, so a sequence cut off by the end of the text yields 0 before
    // byte(at + 1) could read past it.
    if (at + std::size_t(length) > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (byte(at + std::size_t(i)) < 0x80 || byte(at + std::size_t(i)) > 0xBF)
            return 0;
    }
    return length;
}

bool isUtf8(const QString& text) {
    return argumentBytes(text) == text.toUtf8();
}

// Image formats Qt knows, and the common ones whatever plugins are installed: an output named
// like one of them would get a C text under an image's name.
bool isOtherImageExtension(const QByteArray& suffix, const exchange::ImageFunctions& images) {
    const auto named = [&suffix](const auto& extensions) {
        return std::any_of(extensions.begin(), extensions.end(),
                           [&suffix](const char* extension) { return suffix == extension; });
    };
    static const std::array<const char*, 8> common = {"jpg",  "jpeg", "gif", "tif",
                                                      "tiff", "webp", "xpm", "ppm"};
    if (named(common))
        return true;
    // The order matters: a suffix found in WrittenExtensions ends the test before isImageFormat()
    // is called.
    return !named(WrittenExtensions) && images.isImageFormat(suffix);
}

#ifndef _WIN32
bool writeAll(int descriptor, const QByteArray& content);
#endif

// Writes to a temporary file that commit() renames over the output, so a failure on the way leaves
// an existing output as it was. Each failure is reported here; the caller gets just false.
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
    // Qt's file device says "Unknown error" when a write fails (a full disk, a file size limit):
    // the temporary file is written through its descriptor, so that the system's reason is told.
#ifdef _WIN32
    const bool written = file.write(content) == content.size();
    const std::string reason = file.errorString().toStdString();
#else
    const bool written = writeAll(file.handle(), content);
    // errno is read straight after the write, before another call can change it.
    const std::string reason = systemError(errno);
#endif
    if (!written) {
        report(name + ": cannot write: " + reason);
        file.cancelWriting();
        return false;
    }
    // Cleared so that a nonzero value after commit() comes from commit() itself; if it stays 0,
    // Qt's own text is used.
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        report(name + ": cannot write: " +
               (error != 0 ? systemError(error) : file.errorString().toStdString()));
        return false;
    }
    return true;
}

#ifndef _WIN32
// write() may take less than it is given, so the loop goes on from what was accepted: of 10 bytes,
// if 4 are taken, the next call offers the remaining 6. A call interrupted by a signal is
// repeated. Empty content succeeds without a call.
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

// Device and inode together identify a file, so this holds for any path that leads to where
// standard output goes, such as /dev/stdout.
bool isStandardOutput(const struct stat& target) {
    struct stat out = {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
           out.st_ino == target.st_ino;
}

// A character device, a pipe or a socket is written as it is, as cat would: renaming a file over
// it would replace the node (as root, /dev/null itself) and leave its reader with nothing.
bool writeDirectly(const QByteArray& path, const struct stat& target, const std::string& name,
                   const QByteArray& content) {
    // Standard output is written through the descriptor already held, since a socket cannot be
    // opened again by its path.
    if (isStandardOutput(target)) {
        if (!writeAll(STDOUT_FILENO, content)) {
            report(name + ": cannot write: " + systemError(errno));
            return false;
        }
        return true;
    }
    // O_NOCTTY keeps a terminal named as the output from becoming the process's controlling
    // terminal.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        report(name + ": cannot write: " + systemError(errno));
        return false;
    }
    const bool written = writeAll(descriptor, content);
    // Saved because close() may overwrite errno.
    const int error = errno;
    // close() stands first in the condition so that it runs whether or not the write succeeded.
    // Its own failure counts too, as some write errors show up only then; the reason told is the
    // write's if that failed, else close()'s.
    if (::close(descriptor) != 0 || !written) {
        report(name + ": cannot write: " + systemError(written ? errno : error));
        return false;
    }
    return true;
}
#endif

// Writes the text to standard output and flushes it; on failure reports it with the system's
// reason. Text longer than stdio's buffer is written past it, so the error flag is what tells.
bool writeStandardOutput(std::string_view text, std::string_view command) {
    // Cleared so that a failure that sets no errno is not reported with the reason of some earlier
    // call.
    errno = 0;
    write(stdout, text);
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::ferror(stdout) == 0)
        return true;
    report("tessarin " + std::string(command) + ": cannot write to standard output" +
           (error != 0 ? ": " + systemError(error) : std::string()));
    return false;
}

bool writeStandardOutput(const QByteArray& content, const std::string& command) {
#ifdef _WIN32
    // In text mode Windows would turn each newline byte into two bytes, which would damage an
    // image.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return writeStandardOutput(std::string_view(content.constData(), std::size_t(content.size())),
                               command);
}

// The option as the user spells it: "-o", "--size".
std::string spelling(const QCommandLineOption& option) {
    // The first name listed is the one shown: outputOption() lists "o" before "output", so
    // messages say "-o" even if the user typed "--output".
    const QString name = option.names().front();
    return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

// Each option at most once: a second value would silently win over the first.
void checkNoneRepeated(const QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    // optionNames() lists a name once per occurrence, and an option's names are counted together:
    // "-o a --output b" gives 2 and is refused.
    const QStringList found = parser.optionNames();
    for (const QCommandLineOption& option : options) {
        qsizetype times = 0;
        for (const QString& name : found)
            times += option.names().contains(name) ? 1 : 0;
        if (times > 1)
            throw UsageError{spelling(option) + " is given more than once"};
    }
}

// The usage, the description, the parser's own text of the options and operands (without its
// usage line, which names the program's path), and the closing.
std::string helpText(const CommandText& text, const QCommandLineParser& parser) {
    const QString help = parser.helpText();
    const qsizetype options = help.indexOf(QLatin1String("Options:"));
    // Trailing newlines are dropped so that exactly one blank line separates the description from
    // the options, however the text ends.
    std::string description(text.description);
    while (!description.empty() && description.back() == '\n')
        description.pop_back();
    return std::string(text.usage) + "\n" + description + "\n\n" +
           (options < 0 ? help : help.mid(options)).toStdString() + "\n" +
           std::string(text.closing);
}

int usageFailure(const CommandText& text, const std::string& message) {
    report("tessarin " + std::string(text.name) + ": " + message);
    write(stderr, text.usage);
    return ExitUsage;
}

int answer(const std::string& output, std::string_view command) {
    return writeStandardOutput(std::string_view(output), command) ? ExitConverted : ExitFailed;
}

// Whether standard input was closed when the program started (holdStandardInput()).
bool& standardInputClosed() {
    // One flag for the whole process, set by holdStandardInput() and read by readStandardInput().
    static bool closed = false;
    return closed;
}

} // namespace

// Decodes valid UTF-8 and maps every other byte to one character at RawByteBase plus its value;
// argumentBytes() maps them back. The bytes 61 FF 62 become three characters: a, RawByteBase +
// 0xFF, b.
QString argumentText(std::string_view bytes) {
    QString text;
    for (std::size_t at = 0; at < bytes.size();) {
        const int length = utf8Length(bytes, at);
        if (length == 0) {
            text += QChar(char16_t(picture::RawByteBase + std::uint8_t(bytes[at])));
            ++at;
        } else {
            text += QString::fromUtf8(bytes.data() + at, length);
            at += std::size_t(length);
        }
    }
    return text;
}

QByteArray argumentBytes(const QString& text) {
    QByteArray bytes;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the run of ordinary text still
    // pending at the end is written out as well.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool raw = i < text.size() && text[i].unicode() >= picture::RawByteBase + 0x80 &&
                         text[i].unicode() <= picture::RawByteBase + 0xFF;
        if (i == text.size() || raw) {
            bytes += QStringView(text).sliced(start, i - start).toUtf8();
            if (raw)
                bytes += char(text[i].unicode() - picture::RawByteBase);
            start = i + 1;
        }
    }
    return bytes;
}

std::string displayName(const QString& name) {
    return name == QLatin1String("-") ? std::string("<stdin>") : argumentBytes(name).toStdString();
}

// The length is passed along, so null bytes in the content are written like others. The result is
// dropped; writeStandardOutput() finds out about a failure from the stream's error flag.
void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void report(const std::string& message) {
    write(stderr, message);
    write(stderr, "\n");
}

std::string systemError(int error) {
    return std::strerror(error);
}

std::string charactersNamed(const std::vector<char32_t>& characters) {
    std::vector<std::string> names;
    for (const char32_t character : characters) {
        if (character >= picture::RawByteBase + 0x80 && character <= picture::RawByteBase + 0xFF) {
            constexpr std::string_view Digits = "0123456789ABCDEF";
            // The two halves of the byte pick its hex digits: 0xE9 gives Digits[14] and Digits[9],
            // "the byte 0xE9".
            const auto byte = unsigned(character - picture::RawByteBase);
            names.push_back(std::string("the byte 0x") + Digits[byte >> 4] + Digits[byte & 15]);
        } else {
            names.push_back(font::characterName(character));
        }
    }
    std::string text;
    // Commas separate the names, with "and" before the last: three names read "A, B and C", two "A
    // and B", and no names give an empty text.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// Both limits are allowed values. Text that is no number and a number too big for int leave ok
// false and get the same message as one out of range.
int numberNamed(const char* option, const QString& text, int least, int most) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < least || number > most)
        throw UsageError{std::string(option) + " takes a whole number from " +
                         std::to_string(least) + " to " + std::to_string(most) + ", not '" +
                         argumentBytes(text).toStdString() + "'"};
    return number;
}

// Chooses the kind of output from the extension in any letter case: "Logo.PNG" gives "png",
// "logo.h" or a name without extension gives an empty result, meaning no image, and "logo.jpg"
// throws UsageError.
QByteArray imageFormatOf(const QString& output, const exchange::ImageFunctions& images) {
    QByteArray suffix = QFileInfo(output).suffix().toLower().toLatin1();
    if (suffix.isEmpty())
        return {};
    for (const char* extension : ImageExtensions) {
        if (suffix == extension)
            return suffix;
    }
    if (isOtherImageExtension(suffix, images))
        throw UsageError{"-o " + displayName(output) + ": the pictures written are " +
                         imageExtensionList().toStdString() + " images, not ." +
                         suffix.toStdString()};
    return {};
}

QString imageExtensionList() {
    return QString::fromStdString(picture::nameList(
        ImageExtensions, [](const char* extension) { return "." + std::string(extension); }));
}

// A runtime_error is reported here and becomes false with content emptied; other exceptions, such
// as bad_alloc, pass through to the caller. The identifier derived from the output's name goes
// along to the encoder.
bool encodeImage(const picture::Picture& picture, const QByteArray& format, const QString& output,
                 const exchange::ImageFunctions& images, QByteArray& content) {
    try {
        content = images.encodeImage(
            picture, format,
            QString::fromStdU16String(picture::fileIdentifier(output.toStdU16String())).toLatin1());
        return true;
    } catch (const std::runtime_error& error) {
        content.clear();
        report(displayName(output) + ": cannot write: " + error.what());
        return false;
    }
}

QCommandLineOption outputOption(const QString& picture) {
    return {QStringList{QStringLiteral("o"), QStringLiteral("output")},
            QStringLiteral("Write the file, atomically, instead of standard output; a device, a "
                           "pipe or a socket (/dev/stdout) is written directly, a folder is "
                           "refused; a file ending in %1 receives instead %2, black on white.")
                .arg(imageExtensionList(), picture),
            QStringLiteral("file")};
}

// Picks the way to write: an empty name means standard output, a device, pipe or socket is written
// in place, and a regular file or a name that does not exist yet goes through writeAtomically().
bool writeOutput(const QString& output, const QByteArray& content, const std::string& command) {
    if (output.isEmpty())
        return writeStandardOutput(content, command);
#ifndef _WIN32
    const QByteArray path = argumentBytes(output);
    const std::string name = displayName(output);
    struct stat target = {};
    // stat() follows links, so /dev/stdout is judged by what it leads to. If it fails, the name is
    // taken as new, and writeAtomically() reports what stands in the way.
    if (::stat(path.constData(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) {
            report(name + ": cannot write: " + systemError(EISDIR));
            return false;
        }
        if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode))
            return writeDirectly(path, target, name, content);
        // What is left here, such as a block device, is refused, because the rename would put a
        // file in place of the node.
        if (!S_ISREG(target.st_mode)) {
            report(name + ": cannot write: not a regular file, a character device, a pipe or a "
                          "socket");
            return false;
        }
    }
#endif
    return writeAtomically(output, content);
}

// Runs a command from its arguments to its exit code. Nothing derived from std::exception, nor a
// UsageError, leaves the try block: usage errors print the usage and give ExitUsage, the others
// give ExitFailed.
int runCommand(const CommandText& text, int argc, char** argv,
               const QList<QCommandLineOption>& options, const Operand& operand,
               const CommandWork& work) {
    // Lives until the function returns, so the application object exists for as long as work()
    // runs.
    const QCoreApplication app(argc, argv);
    // The parser sees the command as the program's name, so its messages read naturally.
    QStringList arguments;
    // Index 1, the command's name, is left out, while argv[0] stays because parse() skips the
    // first entry as the program. The raw argv is decoded here so that bytes that are not UTF-8
    // survive.
    for (int i = 0; i < argc; ++i) {
        if (i != 1)
            arguments += argumentText(argv[i]);
    }
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions(options);
    parser.addOptions({help, version});
    parser.addPositionalArgument(operand.name, operand.description, operand.syntax);
    try {
        // parse() returns its errors where process() would exit the program, so messages and exit
        // codes stay under this function's control.
        if (!parser.parse(arguments))
            throw UsageError{parser.errorText().toStdString()};
        // Checked before help and version are answered, so "-h -h" is a usage error too.
        checkNoneRepeated(parser, options + QList<QCommandLineOption>{help, version});
        if (parser.isSet(help))
            return answer(helpText(text, parser), text.name);
        if (parser.isSet(version))
            return answer("tessarin " TESSARIN_VERSION "\n", text.name);
        return work(parser, arguments);
    } catch (const UsageError& error) {
        return usageFailure(text, error.message);
    } catch (const std::bad_alloc&) {
        report("tessarin " + std::string(text.name) + ": not enough memory");
        return ExitFailed;
    } catch (const std::exception& error) {
        // Printed without the command's name, so the thrower has to say what the message is about.
        report(error.what());
        return ExitFailed;
    }
}

void holdStandardInput() {
#ifndef _WIN32
    // If descriptor 0 is closed, the next file opened would get that number and could later be
    // read as standard input. Opening /dev/null fills the place, as open() hands out the lowest
    // free number.
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
        standardInputClosed() = true;
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // A descriptor other than 0 did not fill the place and would just stay open.
        if (null != STDIN_FILENO && null >= 0)
            ::close(null);
    }
#endif
}

QByteArray readStandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    // Without this test the /dev/null put in place would read as empty input and hide the real
    // cause.
    if (standardInputClosed())
        throw std::runtime_error("cannot read: standard input is closed");
    QFile in;
    // DontCloseHandle leaves descriptor 0 open when the QFile goes; were it closed, a later open
    // could take the number.
    if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw std::runtime_error("cannot read: " + in.errorString().toStdString());
    return exchange::readContent(in);
}

QByteArray readArgumentFile(const QString& input) {
#ifdef _WIN32
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
#else
    // The path is opened with its original bytes, so a file whose name is not UTF-8 can be read,
    // and errno gives the system's reason.
    const QByteArray path = argumentBytes(input);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("cannot open: " + systemError(errno));
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile once this succeeds, so it is closed by
    // hand only on failure.
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
    }
    struct stat info = {};
    // open() accepts a folder for reading, so it has to be refused here; the QFile closes the
    // descriptor as the exception leaves.
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode))
        throw std::runtime_error("cannot open: " + systemError(EISDIR));
#endif
    return exchange::readContent(file);
}

// Points descriptor 2 at a temporary file, so that text from C libraries is caught as well as the
// program's own. The real standard error is kept in m_saved until restore().
StandardErrorCapture::StandardErrorCapture() {
#ifndef _WIN32
    // Text buffered earlier has to reach the real standard error before the switch.
    std::fflush(stderr);
    m_file = std::tmpfile();
    m_saved = m_file ? ::dup(STDERR_FILENO) : -1;
    // If a step fails, restore() undoes those done: standard error stays usable and lines()
    // returns nothing.
    if (m_saved < 0 || ::dup2(::fileno(m_file), STDERR_FILENO) < 0)
        restore();
#endif
}

// Gives standard error back also when an exception passes before lines() is called.
StandardErrorCapture::~StandardErrorCapture() {
    restore();
}

// Returns the captured text as lines, without the empty ones, and ends the capture; a second call
// finds no file and returns nothing.
std::vector<std::string> StandardErrorCapture::lines() {
    std::vector<std::string> lines;
#ifndef _WIN32
    if (m_file == nullptr)
        return lines;
    std::fflush(stderr);
    // The writes left the file's position at the end, so it is set back to the start before
    // reading.
    std::rewind(m_file);
    std::string line;
    // ch is an int so that EOF stays distinct from a byte 0xFF.
    for (int ch = std::fgetc(m_file); ch != EOF; ch = std::fgetc(m_file)) {
        if (ch == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += char(ch);
        }
    }
    // The last line may lack its newline.
    if (!line.empty())
        lines.push_back(line);
#endif
    // Done before returning, so that what the caller then reports goes to the real standard error.
    restore();
    return lines;
}

// Can be called repeatedly: each member is reset once released, so the destructor does nothing
// after lines().
void StandardErrorCapture::restore() {
#ifndef _WIN32
    if (m_saved >= 0) {
        // Flushed while descriptor 2 still leads to the file, otherwise captured text left in the
        // buffer would appear on the real standard error.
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

void reportNamingCaptured(const std::string& name, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string message = name;
        message += ": ";
        message += line;
        report(message);
    }
}

// Must be called from within a catch block, since a bare throw with no exception being handled
// ends the program. The captured lines are either printed under the name or joined to the message.
void rethrowNamingCaptured(const std::string& name, const std::vector<std::string>& lines) {
    try {
        throw;
    } catch (const picture::ArrayTextError&) {
        // The exception goes on with its type unchanged, so that callers can still catch it as
        // such; the lines are therefore printed separately. The same holds for bad_alloc, which
        // runCommand() answers with its own message.
        reportNamingCaptured(name, lines);
        throw;
    } catch (const std::bad_alloc&) {
        reportNamingCaptured(name, lines);
        throw;
    } catch (const std::exception& error) {
        if (lines.empty())
            throw;
        // The lines join the message in a new runtime_error, so the original type is lost: "cannot
        // read" with the lines "a" and "b" becomes "cannot read (a; b)".
        std::string said;
        for (const std::string& line : lines)
            said += (said.empty() ? "" : "; ") + line;
        throw std::runtime_error(std::string(error.what()) + " (" + said + ")");
    } catch (...) {
        reportNamingCaptured(name, lines);
        throw;
    }
}

} // namespace cli
