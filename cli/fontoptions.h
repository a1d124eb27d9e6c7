#pragma once

#include "font/encoding.h"
#include "font/face.h"
#include "font/fontformat.h"
#include "picture/arraytext.h"
#include "picture/layout.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QCommandLineParser;

namespace exchange {
struct ImageFunctions;
}

// The options of `tessarin font`: their descriptions, the one source of its --help, and what
// they ask for, checked against each other.
namespace cli {

// What `tessarin font` is asked to do.
struct FontOptions {
    QString fontPath;
    std::optional<int> pixels;
    std::optional<double> points;
    int dpi = font::DefaultDpi;
    std::optional<std::u32string> chars;
    QString charsFrom;
    font::Encoding encoding = font::Encoding::Unicode;
    font::FontFormat format = font::FontFormat::Table;
    int bpp = 1;
    bool kerning = true;
    bool compress = false;
    bool binary = false;
    int face = 0;
    picture::Layout layout = picture::Layout::Pages;
    QString name;
    // A table's declaration in front of its sizes, {name} standing for the name.
    QString prefix;
    picture::Radix radix = picture::Hex;
    bool crlf = false;
    QString output;
    QByteArray imageFormat;
    // The arguments as a shell would take them back, for the header's comment.
    std::string commandLine;
};

// The options with their descriptions (cli/commandline.h adds --help and --version).
QList<QCommandLineOption> fontOptions();

// The options the parser found among fontOptions(), `arguments` being the whole command line.
// Throws UsageError (cli/commandline.h) for options that are no usage of the command.
FontOptions parseFontOptions(const QCommandLineParser& parser, const QStringList& arguments,
                             const exchange::ImageFunctions& images);

} // namespace cli
