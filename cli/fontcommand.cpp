/*
 * Makes one display font from one font file and writes it as text, as a binary file or as a
 * preview picture. fontCommand() gives runCommand() a callback that parses the arguments into
 * FontOptions and passes them to makeFont(). There the characters are gathered and checked against
 * the encoding first, then the glyphs come from a font header or from FreeType, are put in a
 * font::Document, and become bytes. The output is written as the last step, so a UsageError or
 * FontError thrown on the way leaves no output behind.
 */
#include "cli/fontcommand.h"

#include "cli/commandline.h"
#include "cli/fontoptions.h"
#include "exchange/codepage.h"
#include "exchange/content.h"
#include "exchange/imagefunctions.h"
#include "exchange/source.h"
#include "font/antialias.h"
#include "font/bdfwriter.h"
#include "font/characterset.h"
#include "font/documentbytes.h"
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
    // Put together at the first call, because the format choices are computed at run time, and
    // kept for the rest of the run, so the reference returned stays valid.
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

using Format = font::FontFormat;

// A text in UTF-16 with its byte-order mark as UTF-8; any other text as it is.
QByteArray utf8OfMarkedUtf16(const QByteArray& bytes, const std::string& name) {
    // The bytes FF FE mark little-endian text and FE FF big-endian text. FF FE 41 00 is thus read
    // as a little-endian A and returned as the single byte 41.
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF"))
        return bytes;
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    // The mark is cut off so that it does not count as a character of the text. Storing the result
    // in a QString is what runs the decoder, so hasError() has to be asked after this line.
    const QString text = decoder.decode(bytes.mid(2));
    if (decoder.hasError())
        throw font::FontError(name + ": not UTF-16 as its byte-order mark says; save it as UTF-8");
    return text.toUtf8();
}

// The characters asked for; a list written wrongly is a usage error, a text that cannot be read
// a failure.
std::vector<char32_t> charactersOf(const FontOptions& options) {
    // The list and the file are added to the same set, so --chars and --chars-from together give
    // the characters of both. The default list comes in when neither option is given: --chars-from
    // alone skips the block below.
    font::CharacterSet set;
    try {
        // --chars '' is an empty set, not the default.
        if (options.chars || options.charsFrom.isEmpty()) {
            // addList() returns how many surrogate codes it left out. They lead to a note and not
            // to an error, so a wide range that runs across them can still be used.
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
                // The error is thrown again as a FontError that begins with the input's display
                // name, in the same form as the messages for a named file.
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
        // One byte more than the limit was asked for above, so a file that is too long shows here
        // without having been read whole. Standard input goes through the same test. It counts the
        // bytes as they came in, before UTF-16 is turned into UTF-8.
        if (bytes.size() > exchange::MaxTextBytes)
            throw font::FontError(name + ": more than " +
                                  std::to_string(exchange::MaxTextMegabytes) + " MiB");
        // This has to come before addText(), which reads UTF-8 and would refuse the bytes of a
        // UTF-16 text.
        bytes = utf8OfMarkedUtf16(bytes, name);
        std::vector<char32_t> controls;
        try {
            // addText() returns the control characters it left out, which are named in a note
            // further down. It throws when the text cannot be read, and the message then gets the
            // file's name and the advice to save it as UTF-8.
            controls = set.addText(bytes);
        } catch (const font::CharacterSetError& error) {
            throw font::FontError(name + ": " + error.what() + "; save it as UTF-8");
        }
        // The test is of the whole set, not of the file's share: with --chars A a file of nothing
        // but line ends passes, and without --chars it is an error.
        if (set.isEmpty())
            throw font::FontError(name + ": holds no characters (line ends and control "
                                         "characters aside)");
        if (!controls.empty())
            report(name + ": note: " + std::to_string(controls.size()) +
                   (controls.size() == 1 ? " control character is" : " control characters are") +
                   " left out, as no glyph draws one: " + charactersNamed(controls));
    }
    // The result can be empty after --chars '' alone, as the test for an empty set above belongs
    // to the --chars-from branch.
    return set.characters();
}

// Every character has a code in --encoding, or a failure naming where the first that has none
// came from and the code pages that have them all.
void checkEncodingHasAll(const FontOptions& options, const std::vector<char32_t>& characters) {
    // An empty list of characters passes, because find_if() then returns the end at once. The work
    // below that line is done just for the error message.
    const font::CodeMap codes(options.encoding);
    const auto lacking = std::find_if(characters.begin(), characters.end(),
                                      [&codes](char32_t c) { return !codes.codeOf(c); });
    if (lacking == characters.end())
        return;
    std::vector<std::string_view> fitting;
    for (const font::Encoding encoding : font::Encodings) {
        // Unicode is left out because the message offers it by itself when no code page fits, and
        // the chosen encoding because it has just been found to lack a character.
        if (encoding == font::Encoding::Unicode || encoding == options.encoding)
            continue;
        const font::CodeMap other(encoding);
        if (std::all_of(characters.begin(), characters.end(),
                        [&other](char32_t c) { return other.codeOf(c).has_value(); }))
            fitting.push_back(font::encodingName(encoding));
    }
    // The list given, or the default one, names a character it holds; the file the rest.
    font::CharacterSet listed;
    // The same condition as in charactersOf(), so the list looked at here is the one that was used
    // there. It has been accepted once already and its surrogates reported, so the count returned
    // is not needed.
    if (options.chars || options.charsFrom.isEmpty())
        listed.addList(options.chars ? *options.chars : font::DefaultCharacterSet);
    const std::vector<char32_t> inList = listed.characters();
    // A character that is both in the list and in the file is blamed on --chars. The file is named
    // when the list does not hold the character.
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
QString defaultName(const FontOptions& options, const font::Face& face) {
    // A given pixel size comes first, then a bitmap font's first size. A scalable font sized with
    // --points has neither and gives 0, and defaultFontName() gets the points beside it.
    const int pixels = options.pixels              ? *options.pixels
                       : face.fixedSizes().empty() ? 0
                                                   : face.fixedSizes().front();
    // The name is derived from a file name, which may hold spaces, dashes or a leading digit, so
    // it is made into a C identifier before it is used in declarations.
    return QString::fromStdU16String(picture::cIdentifier(
        font::defaultFontName(options.fontPath, options.points, pixels).toStdU16String()));
}

// Has to run before renderGlyphs(), which draws at the size set on the face. The parser refuses
// --size together with --points, so the order of the two tests decides nothing.
void setSize(const FontOptions& options, font::Face& face) {
    if (options.pixels)
        face.setPixelSize(*options.pixels);
    else if (options.points)
        face.setPointSize(*options.points, options.dpi);
    else
        face.setFirstSize();
}

// Gathers the missing characters into one note, in the order of the entries. The count goes up as
// the separator is chosen, so the first name has no comma before it: two missing characters read
// "2 characters are not in the font and stored blank: " and then both names.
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
font::BdfNaming bdfNaming(const FontOptions& options, const font::Face& face) {
    font::BdfNaming naming;
    naming.family = face.family();
    naming.bold = face.isBold();
    naming.italic = face.isItalic();
    naming.encoding = options.encoding;
    if (options.points) {
        naming.points = *options.points;
        naming.dpi = options.dpi;
        // The division by 72.0 keeps the fraction until lround() rounds it: 12 points at 141 dpi
        // are 23.5 pixels and become 24.
        naming.pixelSize = int(std::lround(*options.points * options.dpi / 72.0));
    } else {
        // The same choice as in defaultName(), so the size in the default name and the size in the
        // naming agree. 0 means that the options and the face name no size.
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
std::optional<font::FontFile> headerFontOf(const FontOptions& options,
                                           const std::string& fontName) {
    // makeFont() builds the path for font::Face from the same argumentBytes(), so the header test
    // and FreeType look at the same file.
    const QString path = QFile::decodeName(argumentBytes(options.fontPath));
    // Nothing is reported when the file is missing, cannot be opened or is too long: no value is
    // returned, makeFont() goes on to font::Face, and the error is left to come from there.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the limit tells a longer file without loading it whole. Such a file is
    // not taken for a header text, so a very large font still goes to FreeType.
    const QByteArray content = file.read(exchange::MaxTextBytes + 1);
    if (content.size() > exchange::MaxTextBytes)
        return std::nullopt;
    // The view borrows the bytes of content and must not be used once this function has returned.
    const std::string_view text(content.constData(), std::size_t(content.size()));
    const std::optional<font::FontForm> form = font::fontFormOf(text);
    if (!form || *form == font::FontForm::Bdf)
        return std::nullopt;
    return font::readFontFile(text, fontName);
}

// Carries out one run after the options are parsed and returns the exit status. False from
// encodeImage() or writeOutput() gives ExitFailed; other problems leave as exceptions.
int makeFont(const FontOptions& options, const exchange::ImageFunctions& images) {
    const std::string fontName = displayName(options.fontPath);
    const std::vector<char32_t> characters = charactersOf(options);
    // Done before the font is opened, so a character without a code fails before any glyph is
    // rendered.
    checkEncodingHasAll(options, characters);
    // The font as the window's document holds one, written by the same function.
    font::DocumentFont document;
    // A reference into document, so the glyphs assigned in either branch below land in the
    // document. It must not be used after document has been moved from.
    font::GlyphSet& glyphs = document.glyphs;
    if (const std::optional<font::FontFile> read = headerFontOf(options, fontName)) {
        // This cannot be checked with the other options, because it takes a look into the file to
        // know that it is a header. --face 0 passes, as it equals the default.
        if (options.pixels || options.points || options.face != 0)
            throw UsageError{"--size, --points and --face are for fonts FreeType renders; " +
                             fontName + " is a font header of one size"};
        glyphs =
            font::glyphsOfFont(read->glyphs, fontName, characters, font::CodeMap(options.encoding));
        document.name = options.name.isEmpty() ? read->header.name : options.name.toStdString();
        document.naming.family = read->header.name;
        // A header names no size in pixels or points, so its line height serves as both: a line
        // height of 16 gives 16 pixels and 16 points.
        document.naming.pixelSize = read->glyphs.lineHeight;
        document.naming.points = read->glyphs.lineHeight;
        document.naming.encoding = options.encoding;
    } else {
        font::Face face(argumentBytes(options.fontPath).toStdString(), fontName, options.face);
        if (!face.mapNote().empty())
            report(fontName + ": note: " + face.mapNote());
        // The size and the bits per pixel are settings of the face, so both have to be set before
        // renderGlyphs() draws with it.
        setSize(options, face);
        face.setBitsPerPixel(options.bpp);
        glyphs = font::renderGlyphs(face, characters, font::CodeMap(options.encoding));
        if (options.format == Format::Lvgl && options.kerning) {
            // Kerning is looked up for the glyphs just rendered, so it has to follow
            // renderGlyphs(). Other formats skip it, as they hold none.
            glyphs.kerning = font::pairKerning(face, glyphs);
            // Counts the glyphs that were asked for and found in the font. Missing characters and
            // entries that nobody asked for do not count towards the limit on kerned glyphs.
            const auto drawn = std::count_if(
                glyphs.entries.begin(), glyphs.entries.end(),
                [](const font::GlyphEntry& entry) { return entry.asked && !entry.missing; });
            if (std::size_t(drawn) > font::MaxKernedGlyphs)
                report(fontName + ": note: more than " + std::to_string(font::MaxKernedGlyphs) +
                       " glyphs are written without kerning");
        }
        // A name given with --name is used unchanged, as the parser has made sure it is a C
        // identifier. The default one needs the face, whose first size may be part of it.
        document.name =
            (options.name.isEmpty() ? defaultName(options, face) : options.name).toStdString();
        document.naming = bdfNaming(options, face);
    }
    // A font of one bit (a bitmap font, a header read) is written at any --bpp as full coverage.
    glyphs.bpp = options.bpp;
    document.madeBy = options.commandLine;
    document.tablePrefix = options.prefix.toStdString();
    document.lvgl.kerning = options.kerning;
    document.lvgl.compress = options.compress;
    // The size comes from the naming, so this has to stay after the branches above, each of which
    // fills it.
    document.lvgl.size = document.naming.pixelSize;
    const font::TextForm form{options.layout, options.radix, std::string(), options.format,
                              options.crlf ? picture::LineEnd::CrLf : picture::LineEnd::Lf};
    // The document is moved into the whole here. From this line on the font is read through
    // written; document and glyphs must not be used again.
    const font::Document whole{picture::PictureSet(), false, std::move(document)};
    const font::DocumentFont& written = *whole.font;

    std::string text;
    std::optional<picture::Picture> sheet;
    std::vector<std::string> notes;
    // The writers name the glyph and the limit; the message names the font too.
    try {
        // With an image format the glyphs are drawn as a sheet, and text and notes stay empty.
        // Otherwise text holds the bytes to write, which are binary data when options.binary is
        // set.
        if (!options.imageFormat.isEmpty()) {
            sheet = font::sheetOf(whole);
        } else {
            text = font::documentBytes(
                whole, options.binary ? font::FileForm::FontBinary : font::FileForm::Text, form);
            // The notes are made from the same form and the same binary flag as the bytes above,
            // so that they speak of the file that is written.
            font::FontTextOptions noted = font::fontTextOptions(written, form);
            noted.binary = options.binary;
            notes = font::fontNotes(written.glyphs, options.format, noted);
        }
    } catch (const font::FontError& error) {
        throw font::FontError(fontName + ": " + error.what());
    }
    // Notes are reported after the bytes have been made, so a font that a writer refused gives its
    // error without notes about a result that does not exist.
    noteMissing(fontName, written.glyphs);
    for (const std::string& note : notes) {
        std::string line = fontName;
        line += ": note: ";
        line += note;
        report(line);
    }
    QByteArray content = QByteArray::fromStdString(text);
    // Without a sheet the test stops at once and content keeps the text. With one, content starts
    // empty and encodeImage() fills it; if that fails, nothing is written.
    if (sheet && !encodeImage(*sheet, options.imageFormat, options.output, images, content))
        return ExitFailed;
    return writeOutput(options.output, content, "font") ? ExitConverted : ExitFailed;
}

} // namespace

int fontCommand(int argc, char** argv, const exchange::ImageFunctions& images) {
    holdStandardInput();
    const Operand font{QStringLiteral("FONT"),
                       QStringLiteral("A TrueType, OpenType, PCF (.pcf or .pcf.gz) or BDF font "
                                      "file, or a font header Tessarin wrote."),
                       QString()};
    // The callback borrows images, which belongs to the caller and lives through this call.
    // Parsing and the work itself both happen inside it, so the exceptions of parseFontOptions()
    // and makeFont() reach runCommand().
    return runCommand({"font", usage(), Description, Closing}, argc, argv, fontOptions(), font,
                      [&images](const QCommandLineParser& parser, const QStringList& arguments) {
                          return makeFont(parseFontOptions(parser, arguments, images), images);
                      });
}

} // namespace cli
