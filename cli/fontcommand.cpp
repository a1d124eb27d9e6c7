#include "cli/fontcommand.h"

#include "cli/commandline.h"
#include "exchange/codepage.h"
#include "exchange/content.h"
#include "exchange/imagefunctions.h"
#include "exchange/source.h"
#include "font/antialias.h"
#include "font/bdfwriter.h"
#include "font/characterset.h"
#include "font/encoding.h"
#include "font/face.h"
#include "font/fonterror.h"
#include "font/fontfile.h"
#include "font/fontformat.h"
#include "font/fontname.h"
#include "font/fontwriter.h"
#include "font/kerning.h"
#include "picture/identifier.h"
#include "picture/layout.h"
#include "picture/namelist.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

namespace {

// The usage, its choices from the formats' table.
const std::string& usage() {
    static const std::string text =
        "Usage: tessarin font [--size PX | --points PT [--dpi DPI]] [--chars SET]\n"
        "                     [--chars-from FILE] [--encoding E]\n"
        "                     [--format " +
        picture::nameChoices(font::FontFormats, font::fontFormatName) +
        "]\n"
        "                     [--bpp 1|2|4|8] [--no-kerning] [--compress rle] [--layout L]\n"
        "                     [--name N] [--prefix TEXT] [--radix R] [--crlf] [--face N]\n"
        "                     [-o FILE] FONT\n"
        "       tessarin font --help | --version\n";
    return text;
}

constexpr std::string_view Description =
    "Renders a TrueType, OpenType or bitmap font (PCF, also gzipped, or BDF) with FreeType as\n"
    "Adafruit's fontconvert does, and writes the C header of a display font: a fixed-cell glyph\n"
    "table in any byte layout, an Adafruit GFX font, a u8g2 or u8x8 font, an LVGL font or a\n"
    "TFT_eSPI smooth font (anti-aliased with --bpp, as LVGL's converter renders them); or the\n"
    "glyphs as a BDF font to edit. A font header Tessarin wrote (GFX, glyph table, u8g2 or u8x8)\n"
    "is read as it is, at its one size, and written again in any format. A character the font\n"
    "lacks is stored blank (left out of u8g2, BDF, LVGL and vlw fonts), and a note on standard\n"
    "error lists every such character.\n";

constexpr std::string_view Closing =
    "The header goes to standard output unless -o names a file.\n"
    "Exit status: 0 when the font was written; 1 for a font or character problem or an output\n"
    "that could not be written, and then nothing is written; 2 for a usage error.\n";

// The default table declaration, in front of the sizes.
const QString DefaultPrefix = QString::fromLatin1(font::DefaultTablePrefix.data(),
                                                  qsizetype(font::DefaultTablePrefix.size()));

using Format = font::FontFormat;

struct Options {
    QString fontPath;
    std::optional<int> pixels;
    std::optional<double> points;
    int dpi = font::DefaultDpi;
    std::optional<std::u32string> chars;
    QString charsFrom;
    font::Encoding encoding = font::Encoding::Unicode;
    Format format = Format::Table;
    int bpp = 1;
    bool kerning = true;
    bool compress = false;
    bool binary = false;
    int face = 0;
    picture::Layout layout = picture::Layout::Pages;
    QString name;
    QString prefix = DefaultPrefix;
    picture::Radix radix = picture::Hex;
    bool crlf = false;
    QString output;
    QByteArray imageFormat;
    std::string commandLine;
};

QString text(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), qsizetype(ascii.size()));
}

// The options with their descriptions, the one source of --help (cli/commandline.h adds --help
// and --version).
struct OptionSet {
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("The pixel size. A bitmap font picks the size it has "
                                           "(default: its first); a scalable one needs this or "
                                           "--points."),
                            QStringLiteral("px")};
    QCommandLineOption points{QStringLiteral("points"),
                              QStringLiteral("A point size instead, at --dpi."),
                              QStringLiteral("pt")};
    QCommandLineOption dpi{QStringLiteral("dpi"),
                           QStringLiteral("The resolution --points is taken at (default %1, as "
                                          "in Adafruit's fontconvert).")
                               .arg(font::DefaultDpi),
                           QStringLiteral("dpi")};
    QCommandLineOption chars{
        QStringLiteral("chars"),
        QStringLiteral(
            "The characters: a comma-separated list of "
            "characters, codes as C writes them (65, 0x41, octal 0101) and ranges (32-126, "
            "0x410-0x44F, a-z); a digit or a comma is given by "
            "its code (default 32-126, unless --chars-from is "
            "given)."),
        QStringLiteral("set")};
    QCommandLineOption charsFrom{QStringLiteral("chars-from"),
                                 QStringLiteral("Adds every character of a UTF-8 text (or UTF-16 "
                                                "with its byte-order mark), line ends and "
                                                "control characters excepted; - reads standard "
                                                "input."),
                                 QStringLiteral("file")};
    QCommandLineOption encoding{QStringLiteral("encoding"),
                                QStringLiteral("Where each character is stored: %1; unicode at "
                                               "its code point, the others at its byte in that "
                                               "code page (default unicode).")
                                    .arg(text(font::encodingNameList())),
                                QStringLiteral("e")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("table: a fixed-cell glyph table in --layout; gfx: "
                                             "an Adafruit GFX font; u8g2: a font for "
                                             "u8g2_SetFont(); u8x8: a tile font for "
                                             "u8x8_SetFont() (codes up to 255); bdf: a BDF 2.1 "
                                             "font of the rendered glyphs; lvgl: an LVGL 8 or 9 "
                                             "font, a C file (LVGL's binary font to a .bin); "
                                             "vlw: a TFT_eSPI smooth font in a PROGMEM array (the "
                                             ".vlw file itself to a .vlw) (default table)."),
                              QStringLiteral("f")};
    QCommandLineOption bpp{
        QStringLiteral("bpp"),
        QStringLiteral("The bits of each pixel: %1. Above 1 a scalable font is "
                       "anti-aliased as LVGL's font converter renders it, "
                       "for --format %2; a bitmap font keeps its full-"
                       "coverage pixels (default 1).")
            .arg(text(font::bitsPerPixelList()), text(font::bitsPerPixelFormatList())),
        QStringLiteral("n")};
    QCommandLineOption noKerning{QStringLiteral("no-kerning"),
                                 QStringLiteral("Leaves the font's pair kerning out of an lvgl "
                                                "font (default: in, as the font's GPOS or kern "
                                                "table gives it).")};
    QCommandLineOption compress{QStringLiteral("compress"),
                                QStringLiteral("rle: LVGL's compressed bitmaps in an lvgl font "
                                               "of --bpp 2 or 4 (LVGL needs "
                                               "LV_USE_FONT_COMPRESSED)."),
                                QStringLiteral("method")};
    QCommandLineOption layout{QStringLiteral("layout"),
                              QStringLiteral("The bytes of each glyph of a table: %1 (default "
                                             "pages).")
                                  .arg(text(picture::layoutNameList())),
                              QStringLiteral("name")};
    QCommandLineOption name{QStringLiteral("name"),
                            QStringLiteral("The C identifier the font's names are made of "
                                           "(default: the font file's name and the size, such as "
                                           "DejaVuSans16px)."),
                            QStringLiteral("n")};
    QCommandLineOption prefix{QStringLiteral("prefix"),
                              QStringLiteral("The table's declaration in front of its sizes; "
                                             "{name} stands for the name (default '%1').")
                                  .arg(DefaultPrefix),
                              QStringLiteral("text")};
    QCommandLineOption radix{QStringLiteral("radix"),
                             QStringLiteral("The number base of the bytes: %1 (default hex).")
                                 .arg(text(picture::radixNameList())),
                             QStringLiteral("radix")};
    QCommandLineOption crlf{QStringLiteral("crlf"),
                            QStringLiteral("CR LF line ends (default LF).")};
    QCommandLineOption face{QStringLiteral("face"),
                            QStringLiteral("The face of a font collection (.ttc, .otc), from 0 "
                                           "(default 0)."),
                            QStringLiteral("n")};
    QCommandLineOption output =
        outputOption(QStringLiteral("a preview sheet of every glyph, 16 to a row"));
    QList<QCommandLineOption> all() const {
        return {size,     points, dpi,    chars, charsFrom, encoding, format, bpp,   noKerning,
                compress, face,   layout, name,  prefix,    radix,    crlf,   output};
    }
};

// The arguments as a shell would take them back, for the header's comment.
std::string commandLineOf(const QStringList& arguments) {
    std::string line = "tessarin font";
    for (const QString& argument : arguments.mid(1)) {
        bool plain = !argument.isEmpty();
        for (const QChar ch : argument) {
            const char16_t unit = ch.unicode();
            plain = plain &&
                    ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                     (unit >= u'0' && unit <= u'9') || QStringView(u"_-.,/:=+@%").contains(ch));
        }
        line += ' ';
        if (plain) {
            line += argument.toStdString();
        } else {
            QString quoted = argument;
            quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
            line += "'" + quoted.toStdString() + "'";
        }
    }
    return line;
}

Options parse(const QCommandLineParser& parser, const OptionSet& set, const QStringList& arguments,
              const exchange::ImageFunctions& images) {
    Options options;
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw UsageError{"no font file"};
    if (positional.size() > 1)
        throw UsageError{"one font file at a time, not " + std::to_string(positional.size())};
    options.fontPath = positional.front();
    // FreeType reads a font by seeking in it, so the font is a file; "-" is standard input
    // everywhere else on this command line (--chars-from -), never a font's name.
    if (options.fontPath == QLatin1String("-"))
        throw UsageError{"the font is read from a file, not from standard input ('-')"};

    if (parser.isSet(set.size) && parser.isSet(set.points))
        throw UsageError{"--size and --points exclude each other"};
    if (parser.isSet(set.dpi) && !parser.isSet(set.points))
        throw UsageError{"--dpi goes with --points"};
    if (parser.isSet(set.size))
        options.pixels = numberNamed("--size", parser.value(set.size), 1, font::MaxPixelSize);
    if (parser.isSet(set.dpi))
        options.dpi = numberNamed("--dpi", parser.value(set.dpi), font::MinDpi, font::MaxDpi);
    if (parser.isSet(set.points)) {
        bool ok = false;
        const double points = parser.value(set.points).toDouble(&ok);
        const double pixels = points * options.dpi / 72.0;
        if (!ok || !(pixels >= 1 && pixels <= font::MaxPixelSize))
            throw UsageError{"--points takes a size that gives 1 to " +
                             std::to_string(font::MaxPixelSize) + " pixels at " +
                             std::to_string(options.dpi) + " dpi, not '" +
                             parser.value(set.points).toStdString() + "'"};
        options.points = points;
    }

    if (parser.isSet(set.chars)) {
        const QList<uint> characters = parser.value(set.chars).toUcs4();
        options.chars = std::u32string(characters.begin(), characters.end());
    }
    options.charsFrom = parser.value(set.charsFrom);
    if (parser.isSet(set.charsFrom) && options.charsFrom.isEmpty())
        throw UsageError{"--chars-from takes a file name"};
    if (parser.isSet(set.encoding)) {
        const QString name = parser.value(set.encoding);
        options.encoding = choiceNamed("--encoding", name, font::encodingNamed(name.toStdString()),
                                       font::encodingNameList());
    }
    if (parser.isSet(set.format)) {
        const QString name = parser.value(set.format);
        options.format = choiceNamed("--format", name, font::fontFormatNamed(name.toStdString()),
                                     font::fontFormatNameList());
    }
    if (parser.isSet(set.face)) {
        bool ok = false;
        options.face = parser.value(set.face).toInt(&ok);
        if (!ok || options.face < 0)
            throw UsageError{"--face takes a face's number from 0, not '" +
                             parser.value(set.face).toStdString() + "'"};
    }
    const std::string formatName(font::fontFormatName(options.format));
    if ((options.format == Format::Lvgl || options.format == Format::Vlw) &&
        options.encoding != font::Encoding::Unicode)
        throw UsageError{"--encoding is for the other formats; " + formatName +
                         " fonts keep Unicode codes, as the library decodes UTF-8 text"};
    if (parser.isSet(set.noKerning) && options.format != Format::Lvgl)
        throw UsageError{"--no-kerning is for --format lvgl; " + formatName +
                         " fonts hold no kerning"};
    options.kerning = !parser.isSet(set.noKerning);
    if (parser.isSet(set.bpp)) {
        options.bpp = numberNamed("--bpp", parser.value(set.bpp), 1, 8);
        if (!font::isBitsPerPixel(options.bpp))
            throw UsageError{"--bpp takes " + font::bitsPerPixelList() + ", not '" +
                             parser.value(set.bpp).toStdString() + "'"};
        if (options.bpp > 1 && !font::takesBitsPerPixel(options.format))
            throw UsageError{"--bpp above 1 is for --format " + font::bitsPerPixelFormatList() +
                             "; " + formatName + " fonts are of 1 bit a pixel"};
        if (options.bpp > 1 && parser.isSet(set.layout))
            throw UsageError{"--layout is for tables of 1 bit; at --bpp " +
                             std::to_string(options.bpp) + " a table's cells are rows of gray" +
                             std::to_string(options.bpp)};
    }
    if (parser.isSet(set.compress)) {
        if (options.format != Format::Lvgl)
            throw UsageError{"--compress is for --format lvgl; " + formatName +
                             " fonts are not compressed"};
        if (parser.value(set.compress) != QLatin1String("rle"))
            throw UsageError{"--compress takes rle, not '" +
                             parser.value(set.compress).toStdString() + "'"};
        if (options.bpp != 2 && options.bpp != 4)
            throw UsageError{"--compress rle is for glyphs of --bpp 2 or 4; LVGL decompresses "
                             "no others"};
        options.compress = true;
    }
    if (parser.isSet(set.layout)) {
        if (options.format == Format::Gfx)
            throw UsageError{"--layout is for --format table; GFX fonts have their own"};
        if (options.format != Format::Table)
            throw UsageError{"--layout is for --format table; " + formatName +
                             " fonts have their own"};
        const QString name = parser.value(set.layout);
        options.layout = choiceNamed("--layout", name, picture::layoutNamed(name.toStdString()),
                                     picture::layoutNameList());
    }
    if (parser.isSet(set.prefix)) {
        if (options.format == Format::Gfx)
            throw UsageError{"--prefix is for --format table; GFX fonts declare their own names"};
        if (options.format != Format::Table)
            throw UsageError{"--prefix is for --format table; " + formatName +
                             " fonts declare their own names"};
        options.prefix = parser.value(set.prefix);
        // The header is UTF-8 throughout (its comments name the characters): so is the prefix.
        std::vector<char32_t> raw;
        for (const QChar unit : options.prefix) {
            if (unit.unicode() >= picture::RawByteBase + 0x80 &&
                unit.unicode() <= picture::RawByteBase + 0xFF)
                raw.push_back(unit.unicode());
        }
        if (!raw.empty())
            throw UsageError{"--prefix: the header is UTF-8, and " + charactersNamed(raw) +
                             (raw.size() == 1 ? " is" : " are") + " no part of UTF-8"};
    }
    if (parser.isSet(set.name)) {
        options.name = parser.value(set.name);
        if (!picture::isCIdentifier(options.name.toStdU16String()))
            throw UsageError{"--name takes a C identifier, not '" + options.name.toStdString() +
                             "'"};
    }
    const bool bytesAsText = options.format == Format::U8g2 || options.format == Format::U8x8 ||
                             options.format == Format::Bdf;
    if (parser.isSet(set.radix) && bytesAsText)
        throw UsageError{"--radix is for --format table and gfx; " + formatName +
                         " fonts are written as " +
                         (options.format == Format::Bdf ? "BDF's hexadecimal" : "a string")};
    if (parser.isSet(set.radix))
        options.radix = choiceNamed("--radix", parser.value(set.radix),
                                    picture::radixNamed(parser.value(set.radix).toStdString()),
                                    picture::radixNameList());
    if (parser.isSet(set.crlf) && options.format == Format::Bdf)
        throw UsageError{"--crlf is for C headers; a BDF font has LF line ends"};
    options.crlf = parser.isSet(set.crlf);
    options.output = parser.value(set.output);
    if (parser.isSet(set.output) && options.output.isEmpty())
        throw UsageError{"-o takes a file name"};
    const std::string_view binary = font::binaryExtension(options.format);
    options.binary = !binary.empty() &&
                     options.output.endsWith(QLatin1Char('.') + text(binary), Qt::CaseInsensitive);
    if (!options.binary)
        options.imageFormat = imageFormatOf(options.output, images);
    // An image is the glyphs' preview, in no font format.
    if (parser.isSet(set.format) && !options.imageFormat.isEmpty())
        throw UsageError{"-o " + displayName(options.output) +
                         " writes a preview of the glyphs: not with --format " + formatName};
    options.commandLine = commandLineOf(arguments);
    return options;
}

// A text in UTF-16 with its byte-order mark as UTF-8; any other text as it is.
QByteArray utf8OfMarkedUtf16(const QByteArray& bytes, const std::string& name) {
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF"))
        return bytes;
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = decoder.decode(bytes.mid(2));
    if (decoder.hasError())
        throw font::FontError(name + ": not UTF-16 as its byte-order mark says; save it as UTF-8");
    return text.toUtf8();
}

// The characters asked for; a list written wrongly is a usage error, a text that cannot be read
// a failure.
std::vector<char32_t> charactersOf(const Options& options) {
    font::CharacterSet set;
    try {
        // --chars '' is an empty set, not the default.
        if (options.chars || options.charsFrom.isEmpty()) {
            const std::size_t surrogates =
                set.addList(options.chars ? *options.chars : font::DefaultCharacterSet);
            if (surrogates > 0)
                report("tessarin font: --chars: note: " + std::to_string(surrogates) +
                       " surrogate codes (U+D800 to U+DFFF) are left out, as they are no "
                       "characters");
        }
    } catch (const font::CharacterSetError& error) {
        throw UsageError{std::string("--chars: ") + error.what()};
    }
    if (!options.charsFrom.isEmpty()) {
        const bool standardInput = options.charsFrom == QLatin1String("-");
        const std::string name = displayName(options.charsFrom);
        QByteArray bytes;
        if (standardInput) {
            try {
                bytes = readStandardInput();
            } catch (const std::runtime_error& e) {
                throw font::FontError(name + ": " + e.what());
            }
        } else {
            // A pipe or a device named as a file could block or never end.
            const QFileInfo info(options.charsFrom);
            if (!info.isFile())
                throw font::FontError(name +
                                      (info.exists() ? ": is no regular file" : ": no such file"));
            QFile file(options.charsFrom);
            if (!file.open(QIODevice::ReadOnly))
                throw font::FontError(name + ": cannot open: " + file.errorString().toStdString());
            // As long as an array text may be.
            bytes = file.read(exchange::MaxTextBytes + 1);
        }
        if (bytes.size() > exchange::MaxTextBytes)
            throw font::FontError(name + ": more than " +
                                  std::to_string(exchange::MaxTextMegabytes) + " MiB");
        bytes = utf8OfMarkedUtf16(bytes, name);
        std::vector<char32_t> controls;
        try {
            controls = set.addText(bytes);
        } catch (const font::CharacterSetError& error) {
            throw font::FontError(name + ": " + error.what() + "; save it as UTF-8");
        }
        if (set.isEmpty())
            throw font::FontError(name + ": holds no characters (line ends and control "
                                         "characters aside)");
        if (!controls.empty())
            report(name + ": note: " + std::to_string(controls.size()) +
                   (controls.size() == 1 ? " control character is" : " control characters are") +
                   " left out, as no glyph draws one: " + charactersNamed(controls));
    }
    return set.characters();
}

// Every character has a code in --encoding, or a failure naming where the first that has none
// came from and the code pages that have them all.
void checkEncodingHasAll(const Options& options, const std::vector<char32_t>& characters) {
    const font::CodeMap codes(options.encoding);
    const auto lacking = std::find_if(characters.begin(), characters.end(),
                                      [&codes](char32_t c) { return !codes.codeOf(c); });
    if (lacking == characters.end())
        return;
    std::vector<std::string_view> fitting;
    for (const font::Encoding encoding : font::Encodings) {
        if (encoding == font::Encoding::Unicode || encoding == options.encoding)
            continue;
        const font::CodeMap other(encoding);
        if (std::all_of(characters.begin(), characters.end(),
                        [&other](char32_t c) { return other.codeOf(c).has_value(); }))
            fitting.push_back(font::encodingName(encoding));
    }
    // The list given, or the default one, names a character it holds; the file the rest.
    font::CharacterSet listed;
    if (options.chars || options.charsFrom.isEmpty())
        listed.addList(options.chars ? *options.chars : font::DefaultCharacterSet);
    const std::vector<char32_t> inList = listed.characters();
    const bool fromList = std::find(inList.begin(), inList.end(), *lacking) != inList.end();
    const std::string source = fromList ? "--chars" : displayName(options.charsFrom);
    std::string message = "tessarin font: " + source + ": the encoding " +
                          std::string(font::encodingName(options.encoding)) + " has no " +
                          font::characterName(*lacking) + "; ";
    if (fitting.empty())
        message += "no code page has every character: --encoding unicode takes them all";
    else
        message += picture::nameList(fitting, [](std::string_view name) { return name; }) +
                   (fitting.size() == 1 ? " has" : " have") + " every character";
    throw font::FontError(message);
}

// "DejaVuSans16px" from DejaVuSans.ttf at 16 pixels (font/fontname.h).
QString defaultName(const Options& options, const font::Face& face) {
    const int pixels = options.pixels              ? *options.pixels
                       : face.fixedSizes().empty() ? 0
                                                   : face.fixedSizes().front();
    return QString::fromStdU16String(picture::cIdentifier(
        font::defaultFontName(options.fontPath, options.points, pixels).toStdU16String()));
}

void setSize(const Options& options, font::Face& face) {
    if (options.pixels)
        face.setPixelSize(*options.pixels);
    else if (options.points)
        face.setPointSize(*options.points, options.dpi);
    else
        face.setFirstSize();
}

void noteMissing(const std::string& fontName, const font::GlyphSet& glyphs) {
    std::string missing;
    int count = 0;
    for (const font::GlyphEntry& entry : glyphs.entries) {
        if (!entry.missing)
            continue;
        missing += (count++ > 0 ? ", " : "") + font::characterName(entry.character);
    }
    if (count > 0)
        report(fontName + ": note: " + std::to_string(count) +
               (count == 1 ? " character is" : " characters are") +
               " not in the font and stored blank: " + missing);
}

// The size and style a BDF names: points at the resolution when given in points, else pixels at
// 72 dpi, where a point is a pixel.
font::BdfNaming bdfNaming(const Options& options, const font::Face& face) {
    font::BdfNaming naming;
    naming.family = face.family();
    naming.bold = face.isBold();
    naming.italic = face.isItalic();
    naming.encoding = options.encoding;
    if (options.points) {
        naming.points = *options.points;
        naming.dpi = options.dpi;
        naming.pixelSize = int(std::lround(*options.points * options.dpi / 72.0));
    } else {
        naming.pixelSize = options.pixels              ? *options.pixels
                           : face.fixedSizes().empty() ? 0
                                                       : face.fixedSizes().front();
        naming.points = naming.pixelSize;
        naming.dpi = 72;
    }
    return naming;
}

// A font header (GFX, glyph table, u8g2, u8x8), read as the window reads it; none for any other
// file, which FreeType renders (a BDF among them) or refuses.
std::optional<font::FontFile> headerFontOf(const Options& options, const std::string& fontName) {
    const QString path = QFile::decodeName(argumentBytes(options.fontPath));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.read(exchange::MaxTextBytes + 1);
    if (content.size() > exchange::MaxTextBytes)
        return std::nullopt;
    const std::string_view text(content.constData(), std::size_t(content.size()));
    const std::optional<font::FontForm> form = font::fontFormOf(text);
    if (!form || *form == font::FontForm::Bdf)
        return std::nullopt;
    return font::readFontFile(text, fontName);
}

int makeFont(const Options& options, const exchange::ImageFunctions& images) {
    const std::string fontName = displayName(options.fontPath);
    const std::vector<char32_t> characters = charactersOf(options);
    checkEncodingHasAll(options, characters);
    font::FontTextOptions written;
    font::HeaderOptions& header = written.header;
    font::GlyphSet glyphs;
    if (const std::optional<font::FontFile> read = headerFontOf(options, fontName)) {
        if (options.pixels || options.points || options.face != 0)
            throw UsageError{"--size, --points and --face are for fonts FreeType renders; " +
                             fontName + " is a font header of one size"};
        glyphs =
            font::glyphsOfFont(read->glyphs, fontName, characters, font::CodeMap(options.encoding));
        header.name = options.name.isEmpty() ? read->header.name : options.name.toStdString();
        written.naming.family = read->header.name;
        written.naming.pixelSize = read->glyphs.lineHeight;
        written.naming.points = read->glyphs.lineHeight;
        written.naming.encoding = options.encoding;
    } else {
        font::Face face(argumentBytes(options.fontPath).toStdString(), fontName, options.face);
        if (!face.mapNote().empty())
            report(fontName + ": note: " + face.mapNote());
        setSize(options, face);
        face.setBitsPerPixel(options.bpp);
        glyphs = font::renderGlyphs(face, characters, font::CodeMap(options.encoding));
        if (options.format == Format::Lvgl && options.kerning) {
            glyphs.kerning = font::pairKerning(face, glyphs);
            const auto drawn = std::count_if(
                glyphs.entries.begin(), glyphs.entries.end(),
                [](const font::GlyphEntry& entry) { return entry.asked && !entry.missing; });
            if (std::size_t(drawn) > font::MaxKernedGlyphs)
                report(fontName + ": note: more than " + std::to_string(font::MaxKernedGlyphs) +
                       " glyphs are written without kerning");
        }
        header.name =
            (options.name.isEmpty() ? defaultName(options, face) : options.name).toStdString();
        written.naming = bdfNaming(options, face);
    }
    // A font of one bit (a bitmap font, a header read) is written at any --bpp as full coverage.
    glyphs.bpp = options.bpp;
    header.commandLine = options.commandLine;
    header.radix = options.radix;
    header.lineEnd = options.crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf;
    written.layout = options.layout;
    written.prefix = options.prefix.toStdString();
    written.binary = options.binary;
    written.lvgl.kerning = options.kerning;
    written.lvgl.compress = options.compress;
    written.lvgl.size = written.naming.pixelSize;

    std::string text;
    std::optional<picture::Picture> sheet;
    std::vector<std::string> notes;
    // The writers name the glyph and the limit; the message names the font too.
    try {
        if (!options.imageFormat.isEmpty()) {
            sheet = font::previewSheet(glyphs);
        } else {
            text = font::fontText(glyphs, options.format, written);
            notes = font::fontNotes(glyphs, options.format, written);
        }
    } catch (const font::FontError& error) {
        throw font::FontError(fontName + ": " + error.what());
    }
    noteMissing(fontName, glyphs);
    for (const std::string& note : notes) {
        std::string line = fontName;
        line += ": note: ";
        line += note;
        report(line);
    }
    QByteArray content = QByteArray::fromStdString(text);
    if (sheet && !encodeImage(*sheet, options.imageFormat, options.output, images, content))
        return ExitFailed;
    return writeOutput(options.output, content, "font") ? ExitConverted : ExitFailed;
}

} // namespace

int fontCommand(int argc, char** argv, const exchange::ImageFunctions& images) {
    holdStandardInput();
    const OptionSet set;
    const Operand font{QStringLiteral("FONT"),
                       QStringLiteral("A TrueType, OpenType, PCF (.pcf or .pcf.gz) or BDF font "
                                      "file, or a font header Tessarin wrote."),
                       QString()};
    return runCommand(
        {"font", usage(), Description, Closing}, argc, argv, set.all(), font,
        [&set, &images](const QCommandLineParser& parser, const QStringList& arguments) {
            return makeFont(parse(parser, set, arguments, images), images);
        });
}

} // namespace cli
