#pragma once

// What every command of the command line shares: arguments as bytes, the usage error and the
// exit status, named choices and numbers, the help assembled from the options' descriptions,
// standard input and the capture of standard error, and the one way to write a result to a
// file, a device, a pipe or standard output.
#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCommandLineParser;

namespace exchange {
struct ImageFunctions;
}

namespace picture {
struct Picture;
}

namespace cli {

inline constexpr int ExitConverted = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// A command line the command cannot run: the message, then the usage, and ExitUsage.
struct UsageError {
    std::string message;
};

// Command-line arguments are bytes. Those that are UTF-8 become their text; a byte that is no
// part of valid UTF-8 becomes the lone surrogate RawByteBase + byte (picture/identifier.h), as
// Python's "surrogateescape" does, so that a file name that is no UTF-8 survives the parser and
// reaches the system as the bytes it was.
QString argumentText(std::string_view bytes);
// The bytes an argument was given as.
QByteArray argumentBytes(const QString& text);
// The name of an input or output in messages: its bytes, "<stdin>" for "-".
std::string displayName(const QString& name);

void write(std::FILE* stream, std::string_view text);
// One line on standard error.
void report(const std::string& message);
std::string systemError(int error);

// Characters of an argument in a message: "'日' (U+65E5) and '本' (U+672C)"; a byte that is no
// part of valid UTF-8 (argumentText()) as "the byte 0xE9".
std::string charactersNamed(const std::vector<char32_t>& characters);

// A whole decimal number from least to most, or a usage error naming the option.
int numberNamed(const char* option, const QString& text, int least, int most);
// The value a name stands for, or a usage error listing the names the option takes.
template <typename Value>
Value choiceNamed(const char* option, const QString& text, const std::optional<Value>& found,
                  const std::string& names) {
    if (!found)
        throw UsageError{std::string(option) + " takes " + names + ", not '" +
                         argumentBytes(text).toStdString() + "'"};
    return *found;
}

// The image format -o writes for a file name ("png", "bmp", "pbm", "xbm"), or empty for a text.
// A name ending in another image format's extension (.jpg, .gif, ...) is a usage error; the image
// functions are asked only for an extension that no text of the commands has.
QByteArray imageFormatOf(const QString& output, const exchange::ImageFunctions& images);
// "PNG, BMP, PBM or XBM" style list of what imageFormatOf() gives, for the help.
QString imageExtensionList();
// The picture in the image format, one pixel per cell, black on white; false, with a message
// naming the output, when it cannot be encoded. An XBM's names are made from the output's name.
bool encodeImage(const picture::Picture& picture, const QByteArray& format, const QString& output,
                 const exchange::ImageFunctions& images, QByteArray& content);

// -o FILE, in the same words for every command; what names an image gets the picture
// described ("the one input's picture, one pixel per cell").
QCommandLineOption outputOption(const QString& picture);

// Writes the content to standard output when output is empty, else to the file named: a regular
// file or a new name atomically (a failure leaves any old file as it was), a character device, a
// pipe or a socket directly, as cat would, and standard output itself by its name; a folder or
// anything else is refused. False, with a message naming the output, on failure.
bool writeOutput(const QString& output, const QByteArray& content, const std::string& command);

// Standard input for "-": holdStandardInput(), called first thing in a command that reads it,
// notes whether standard input was closed when the program started, and then has /dev/null take
// its descriptor at once, so that no file opened later becomes "standard input" by its number.
// readStandardInput() reads it to its end (exchange::readContent(), with its bound), in binary
// on Windows; it throws std::runtime_error "cannot read: standard input is closed", or "cannot
// read: " and the reason.
void holdStandardInput();
QByteArray readStandardInput();

// The whole content of the file an argument names, opened by the bytes it was named with
// (argumentBytes()), so that a name that is no UTF-8 is found; a folder is refused. Throws
// std::runtime_error "cannot open: " and the reason, or readContent()'s errors.
QByteArray readArgumentFile(const QString& input);

// While it lives, what the decoders' C libraries print on standard error themselves (libpng's
// errors do not pass through Qt's message handler) goes to a temporary file instead; lines()
// gives it back, so that each line can be printed with the name of the input it is about. On
// Windows nothing is captured.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture and returns the lines printed meanwhile, the empty ones left out.
    std::vector<std::string> lines();

private:
    void restore();

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

// Reads an input by read() under a StandardErrorCapture, so that whatever a decoder prints
// itself is said with the input's name and nothing else reaches standard error: when read()
// returns, each line printed meanwhile is reported as "NAME: line"; when it throws, a
// std::exception's message gets those lines in parentheses ("...: cut short (libpng error: Read
// Error)"), as one std::runtime_error, while an ArrayTextError (which its catcher places by line)
// and std::bad_alloc keep their type and the lines are reported before them. Every image the
// commands read goes through here. read() itself must not report: its lines would be captured.
template <typename Read>
auto readNamingMessages(const std::string& name, const Read& read) -> decltype(read());

// One command's texts; the help is the usage, the description, the options and the closing.
struct CommandText {
    std::string_view name; // "convert"
    std::string_view usage;
    std::string_view description;
    std::string_view closing;
};

// The command's operands as the help shows them: "INPUT..." or "FONT".
struct Operand {
    QString name;
    QString description;
    QString syntax;
};

// What a command's work receives: the parsed command line, and the arguments it was parsed from
// (the first is the program).
using CommandWork =
    std::function<int(const QCommandLineParser& parser, const QStringList& arguments)>;

// Parses the arguments (argv[0] the program, argv[1] the command's name) with the command's
// options, adds -h/--help and --version in the same words for every command, and answers them;
// an unknown, repeated or malformed option is a usage error. Then runs the work: a UsageError it
// throws is reported with the usage, a std::bad_alloc as "not enough memory", any other
// exception by its message, each with ExitFailed.
int runCommand(const CommandText& text, int argc, char** argv,
               const QList<QCommandLineOption>& options, const Operand& operand,
               const CommandWork& work);

[[noreturn]] void rethrowNamingCaptured(const std::string& name,
                                        const std::vector<std::string>& lines);
void reportNamingCaptured(const std::string& name, const std::vector<std::string>& lines);

template <typename Read>
auto readNamingMessages(const std::string& name, const Read& read) -> decltype(read()) {
    StandardErrorCapture capture;
    try {
        auto result = read();
        reportNamingCaptured(name, capture.lines());
        return result;
    } catch (...) {
        rethrowNamingCaptured(name, capture.lines());
    }
}

} // namespace cli
