/*
 * Describes the options of the font command and turns a parsed command line into FontOptions.
 * fontOptions() hands out the descriptions for the parser to register, and parseFontOptions()
 * later asks that parser about the same objects, so the names registered and the names looked up
 * cannot differ. parse() reads the values that others depend on first: the resolution before the
 * points, the format before the rules about formats, the bits before the compression. A
 * combination that makes no sense ends in a UsageError before a font is opened.
 */
#include "cli/fontoptions.h"

#include "cli/commandline.h"
#include "font/antialias.h"
#include "font/characterset.h"
#include "font/encoding.h"
#include "font/face.h"
#include "font/fontformat.h"
#include "font/lvglfont.h"
#include "picture/identifier.h"
#include "picture/layout.h"
#include "picture/namelist.h"

#include <QCommandLineParser>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

// The default table declaration, in front of the sizes.
const QString DefaultPrefix = QString::fromLatin1(font::DefaultTablePrefix.data(),
                                                  qsizetype(font::DefaultTablePrefix.size()));

using Format = font::FontFormat;

// The length is passed along because a string_view need not end in a zero byte. Every byte becomes
// one character, which is right for ASCII and would garble UTF-8.
QString text(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), qsizetype(ascii.size()));
}

// The options with their descriptions, the one source of --help (cli/commandline.h adds --help
// and --version).
struct OptionSet {
    // Each member names the option, its help text and, third, the name of its value. Giving a
    // value name is what makes QCommandLineOption expect a value; the options without one,
    // --no-kerning and --crlf, are plain switches.
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("The pixel size. A bitmap font picks the size it has "
                                           "(default: its first); a scalable one needs this or "
                                           "--points."),
                            QStringLiteral("px")};
    QCommandLineOption points{QStringLiteral("points"),
                              QStringLiteral("A point size instead, at --dpi."),
                              QStringLiteral("pt")};
    // The default shown is taken from the constant, so the help follows when the constant changes.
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
    // The names come from the encodings' own list, which also goes into the error message in
    // parse(), so a new encoding shows up in both places.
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
    // Both texts go into one arg() call, which fills %1 and %2 in a single pass. With two calls in
    // a row, a percent sign and digit inside the first text could be taken for a place to fill.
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
    // Although it takes a value, just one is accepted: parse() compares it with
    // font::LvglFontCompression.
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
    // The {name} in the help is literal text. Only %1 is replaced here, by the default
    // declaration.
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
    // The parser learns of an option through this list. One that is declared above but left out
    // here would be refused on the command line as unknown, and isSet() in parse() would be false
    // for it.
    QList<QCommandLineOption> all() const {
        return {size,     points, dpi,    chars, charsFrom, encoding, format, bpp,   noKerning,
                compress, face,   layout, name,  prefix,    radix,    crlf,   output};
    }
};

// One set is built at the first call and shared by fontOptions() and parseFontOptions(), so the
// texts are put together once.
const OptionSet& optionSet() {
    static const OptionSet set;
    return set;
}

// The arguments as a shell would take them back, for the header's comment.
std::string commandLineOf(const QStringList& arguments) {
    // The first argument is dropped by mid(1), as the fixed words "tessarin font" stand in its
    // place. The rest keep their order.
    std::string line = "tessarin font";
    for (const QString& argument : arguments.mid(1)) {
        // An empty argument is not plain and is written as '', since it would otherwise vanish
        // from the line and the option before it would take the next word as its value.
        bool plain = !argument.isEmpty();
        for (const QChar ch : argument) {
            const char16_t unit = ch.unicode();
            // A single character outside this list is enough to have the argument quoted. Letters
            // beyond ASCII are outside it too, as are spaces, braces and asterisks.
            plain = plain &&
                    ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                     (unit >= u'0' && unit <= u'9') || QStringView(u"_-.,/:=+@%").contains(ch));
        }
        line += ' ';
        if (plain) {
            line += argument.toStdString();
        } else {
            QString quoted = argument;
            // Nothing can be escaped inside single quotes in a shell, so the quoting is closed, an
            // escaped quote is written, and the quoting is opened again: a'b becomes 'a'\''b'.
            quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
            line += "'" + quoted.toStdString() + "'";
        }
    }
    return line;
}

// Builds the options from top to bottom and throws at the first problem, so a command line with
// several mistakes reports one of them. Steps that use an earlier value have to stay below it.
FontOptions parse(const QCommandLineParser& parser, const OptionSet& set,
                  const QStringList& arguments, const exchange::ImageFunctions& images) {
    FontOptions options;
    // Set before anything is read, so that without --prefix the table gets the default
    // declaration. An empty --prefix replaces it with nothing.
    options.prefix = DefaultPrefix;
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
    // The resolution matters just for turning points into pixels, so giving it with --size or
    // alone is refused and not silently ignored.
    if (parser.isSet(set.dpi) && !parser.isSet(set.points))
        throw UsageError{"--dpi goes with --points"};
    if (parser.isSet(set.size))
        options.pixels = numberNamed("--size", parser.value(set.size), 1, font::MaxPixelSize);
    // Read before --points, whose check below turns the points into pixels at this resolution.
    if (parser.isSet(set.dpi))
        options.dpi = numberNamed("--dpi", parser.value(set.dpi), font::MinDpi, font::MaxDpi);
    if (parser.isSet(set.points)) {
        bool ok = false;
        const double points = parser.value(set.points).toDouble(&ok);
        // Points are checked by the pixels they give: 12 points at 96 dpi are 16 pixels and pass,
        // while half a point at 72 dpi is half a pixel and is refused.
        const double pixels = points * options.dpi / 72.0;
        if (!ok || !(pixels >= 1 && pixels <= font::MaxPixelSize))
            throw UsageError{"--points takes a size that gives 1 to " +
                             std::to_string(font::MaxPixelSize) + " pixels at " +
                             std::to_string(options.dpi) + " dpi, not '" +
                             parser.value(set.points).toStdString() + "'"};
        options.points = points;
    }

    // isSet() and not the value decides, so --chars '' sets an empty list, which charactersOf()
    // tells apart from no list at all.
    if (parser.isSet(set.chars)) {
        // Converting to UCS-4 joins surrogate pairs, so a character such as U+1F600 arrives as one
        // code and not as two halves.
        const QList<uint> characters = parser.value(set.chars).toUcs4();
        options.chars = std::u32string(characters.begin(), characters.end());
    }
    // An empty name stands for "not given" from here on, in charactersOf() too. That is why an
    // empty value that was really given is refused right below.
    options.charsFrom = parser.value(set.charsFrom);
    if (parser.isSet(set.charsFrom) && options.charsFrom.isEmpty())
        throw UsageError{"--chars-from takes a file name"};
    if (parser.isSet(set.encoding)) {
        const QString name = parser.value(set.encoding);
        // The lookup gives an optional choice. choiceNamed() gets it together with the text typed
        // and the list of names, which is what a message about an unknown name needs.
        options.encoding = choiceNamed("--encoding", name, font::encodingNamed(name.toStdString()),
                                       font::encodingNameList());
    }
    // The format has to be settled here, since most of the checks further down compare against it.
    if (parser.isSet(set.format)) {
        const QString name = parser.value(set.format);
        options.format = choiceNamed("--format", name, font::fontFormatNamed(name.toStdString()),
                                     font::fontFormatNameList());
    }
    if (parser.isSet(set.face)) {
        bool ok = false;
        // toInt() reports text and numbers too large for an int through ok. Whether the collection
        // has a face of that number is not known yet; that shows when the font is opened.
        options.face = parser.value(set.face).toInt(&ok);
        if (!ok || options.face < 0)
            throw UsageError{"--face takes a face's number from 0, not '" +
                             parser.value(set.face).toStdString() + "'"};
    }
    // Used in the messages below, so it must follow the reading of --format. Without that option
    // it names the default format.
    const std::string formatName(font::fontFormatName(options.format));
    // The test is on the encoding and not on whether the option was given, so --encoding unicode
    // is accepted with these two formats.
    if ((options.format == Format::Lvgl || options.format == Format::Vlw) &&
        options.encoding != font::Encoding::Unicode)
        throw UsageError{"--encoding is for the other formats; " + formatName +
                         " fonts keep Unicode codes, as the library decodes UTF-8 text"};
    if (parser.isSet(set.noKerning) && options.format != Format::Lvgl)
        throw UsageError{"--no-kerning is for --format lvgl; " + formatName +
                         " fonts hold no kerning"};
    // Stays true for formats that have no kerning. That does no harm in makeFont(), which looks
    // for pairs when the format is LVGL as well.
    options.kerning = !parser.isSet(set.noKerning);
    if (parser.isSet(set.bpp)) {
        // Two checks in a row: the range first, then the values in use. 3 passes the range and is
        // refused by the second check, which lists the values allowed.
        options.bpp = numberNamed("--bpp", parser.value(set.bpp), 1, 8);
        if (!font::isBitsPerPixel(options.bpp))
            throw UsageError{"--bpp takes " + font::bitsPerPixelList() + ", not '" +
                             parser.value(set.bpp).toStdString() + "'"};
        // --bpp 1 is accepted with all formats, as it asks for what they do anyway. Above 1 the
        // format has to be one that can hold gray levels.
        if (options.bpp > 1 && !font::takesBitsPerPixel(options.format))
            throw UsageError{"--bpp above 1 is for --format " + font::bitsPerPixelFormatList() +
                             "; " + formatName + " fonts are of 1 bit a pixel"};
        // The layouts arrange single bits into bytes. Above 1 bit the cells are rows of gray, so
        // --layout could have no effect and is refused; --bpp 1 with --layout is fine.
        if (options.bpp > 1 && parser.isSet(set.layout))
            throw UsageError{"--layout is for tables of 1 bit; at --bpp " +
                             std::to_string(options.bpp) + " a table's cells are rows of gray" +
                             std::to_string(options.bpp)};
    }
    if (parser.isSet(set.compress)) {
        if (options.format != Format::Lvgl)
            throw UsageError{"--compress is for --format lvgl; " + formatName +
                             " fonts are not compressed"};
        const std::string compression(font::LvglFontCompression);
        if (parser.value(set.compress).toStdString() != compression)
            throw UsageError{"--compress takes " + compression + ", not '" +
                             parser.value(set.compress).toStdString() + "'"};
        // Needs options.bpp, so it must come after --bpp has been read. --compress rle without
        // --bpp is refused as well when the default is 1 bit.
        if (options.bpp != 2 && options.bpp != 4)
            throw UsageError{"--compress " + compression +
                             " is for glyphs of --bpp 2 or 4; LVGL decompresses no others"};
        options.compress = true;
    }
    if (parser.isSet(set.layout)) {
        // GFX has its own branch for the wording of the message, here and at --prefix. The other
        // formats share one message with their name filled in.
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
        // The units from RawByteBase + 0x80 to RawByteBase + 0xFF stand for single bytes that were
        // not valid UTF-8 and could not be written into a UTF-8 header. They are all collected
        // before the error is thrown, so the message names them together.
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
        // A given name that is no C identifier is refused and not altered, unlike the default
        // name, which makeFont() converts. The user thus gets exactly the name typed or an error.
        if (!picture::isCIdentifier(options.name.toStdU16String()))
            throw UsageError{"--name takes a C identifier, not '" + options.name.toStdString() +
                             "'"};
    }
    // These formats hold their bytes in a string or in BDF's own hexadecimal, so there is no list
    // of numbers whose base could be chosen.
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
    // The BDF text has fixed line ends, so asking for CR LF is an error here and not an option
    // without effect.
    if (parser.isSet(set.crlf) && options.format == Format::Bdf)
        throw UsageError{"--crlf is for C headers; a BDF font has LF line ends"};
    options.crlf = parser.isSet(set.crlf);
    // Empty means standard output. As value() also gives an empty text when -o is absent, an empty
    // name that was typed needs the separate check below.
    options.output = parser.value(set.output);
    if (parser.isSet(set.output) && options.output.isEmpty())
        throw UsageError{"-o takes a file name"};
    // Empty for a format without a binary form, which then cannot become binary whatever the
    // output is called.
    const std::string_view binary = font::binaryExtension(options.format);
    // The dot is part of the comparison, and case is ignored: with --format lvgl the names
    // font.bin and FONT.BIN ask for the binary font, while fontbin does not.
    options.binary = !binary.empty() &&
                     options.output.endsWith(QLatin1Char('.') + text(binary), Qt::CaseInsensitive);
    // A binary font's extension takes precedence: the image formats are asked about when it does
    // not match. So options.binary and an image format are never set together, and makeFont() can
    // test one before the other.
    if (!options.binary)
        options.imageFormat = imageFormatOf(options.output, images);
    // An image is the glyphs' preview, in no font format.
    if (parser.isSet(set.format) && !options.imageFormat.isEmpty())
        throw UsageError{"-o " + displayName(options.output) +
                         " writes a preview of the glyphs: not with --format " + formatName};
    // Kept as text because makeFont() puts it in the document as what the font was made by.
    options.commandLine = commandLineOf(arguments);
    return options;
}

} // namespace

// Returns copies of the options, in the order of all(). They have to be registered with the parser
// before parseFontOptions() is called on it.
QList<QCommandLineOption> fontOptions() {
    return optionSet().all();
}

// Expects a parser that knows the options from fontOptions() and has already processed the command
// line. The arguments are passed as well because the parser does not give back the line as typed,
// which commandLineOf() needs.
FontOptions parseFontOptions(const QCommandLineParser& parser, const QStringList& arguments,
                             const exchange::ImageFunctions& images) {
    return parse(parser, optionSet(), arguments, images);
}

} // namespace cli
