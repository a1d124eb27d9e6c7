#include "ui/documentfile.h"

#include "exchange/codepage.h"
#include "exchange/content.h"
#include "exchange/image.h"
#include "exchange/source.h"
#include "font/characterset.h"
#include "font/encoding.h"
#include "font/face.h"
#include "font/fonterror.h"
#include "font/fontformat.h"
#include "font/fontname.h"
#include "picture/identifier.h"
#include "toolkit/dialogs.h"
#include "ui/editorrules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// Who refuses a set's pictures that are too large, in the reader's message.
constexpr const char* SetHolder = "tessarin convert takes any size; the window edits";

// The first bytes of the font files FreeType reads that Tessarin does not write.
bool isScalableFont(const QByteArray& content) {
    return content.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || content.startsWith("true") ||
           content.startsWith("OTTO") || content.startsWith("ttcf");
}

bool isBitmapFont(const QByteArray& name, const QByteArray& content) {
    return content.startsWith("\x01"
                              "fcp") ||
           (content.startsWith("\x1f\x8b") && name.toLower().endsWith(".pcf.gz"));
}

// Whether every glyph asked for stands at its code in the encoding.
bool codesIn(font::Encoding encoding, const font::GlyphSet& glyphs) {
    const font::CodeMap codes(encoding);
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const font::GlyphEntry& entry = glyphs.entries[i];
        if (entry.asked && !entry.missing &&
            codes.codeOf(entry.character) != glyphs.first + std::uint32_t(i))
            return false;
    }
    return true;
}

// The encoding that stores every glyph of the font at its code, Unicode when none does: a header
// says its encoding only in its command line, which one the window wrote does not hold.
font::Encoding encodingOf(const font::GlyphSet& glyphs) {
    for (const font::Encoding encoding : font::Encodings) {
        if (codesIn(encoding, glyphs))
            return encoding;
    }
    return font::Encoding::Unicode;
}

picture::Picture paged(const picture::Picture& read) {
    picture::Picture paged(read.width, picture::pagedHeight(read.height));
    std::copy(read.cells.begin(), read.cells.end(), paged.cells.begin());
    return paged;
}

// The font a file holds into `opened`; false for content that holds no font. A scalable font
// asks its size and characters first (cancelled when declined).
bool readFont(const QByteArray& name, const QByteArray& content, const DocumentRules& rules,
              OpenedDocument& opened) {
    const std::string shown = exchange::shownName(name);
    const QString fileName = QFileInfo(QFile::decodeName(name)).fileName();
    // The command line's name for the font at its size (font/fontname.h).
    const auto nameAt = [&name](int pixels) {
        return QString::fromStdU16String(
                   picture::cIdentifier(
                       font::defaultFontName(QFile::decodeName(name), std::nullopt, pixels)
                           .toStdU16String()))
            .toStdString();
    };
    auto source = std::make_shared<FontSource>();
    font::GlyphSet glyphs;
    std::optional<font::Cell> cell;
    const std::string_view text(content.constData(), std::size_t(content.size()));
    if (font::fontFormOf(text)) {
        font::FontFile file = font::readFontFile(text, shown);
        glyphs = std::move(file.glyphs);
        file.glyphs = {};
        // A table's glyphs stand in its own cell, blank margins and all.
        cell = file.cell;
        source->name = file.header.name.empty() ? nameAt(file.naming.pixelSize) : file.header.name;
        source->naming = file.naming;
        if (file.form != font::FontForm::Bdf) {
            source->naming = {};
            source->naming.encoding = encodingOf(glyphs);
            source->naming.family = source->name;
            source->naming.pixelSize = glyphs.lineHeight;
            source->naming.points = glyphs.lineHeight;
            // tessarin font reads a BDF (through FreeType), not a header.
            source->writer.clear();
        }
        source->file = std::move(file);
        // New glyphs take their codes in the font's encoding only where it is the one every
        // glyph's code is in (a BDF may name a code page Tessarin has no table of).
        source->codesKnown = codesIn(source->naming.encoding, glyphs);
    } else {
        const bool scalable = isScalableFont(content);
        if (!scalable && !isBitmapFont(name, content))
            return false;
        font::Face face(name.toStdString(), shown);
        std::vector<char32_t> characters;
        int pixels = 0;
        if (scalable) {
            std::optional<FontRendering> rendering;
            if (rules.askRendering)
                rendering = rules.askRendering(fileName);
            if (!rendering) {
                opened.cancelled = true;
                return false;
            }
            pixels = rendering->pixels;
            characters = std::move(rendering->characters);
            face.setPixelSize(pixels);
        } else {
            face.setFirstSize();
            pixels = face.fixedSizes().empty() ? 0 : face.fixedSizes().front();
            characters = face.characters();
        }
        glyphs = font::renderGlyphs(face, characters, font::CodeMap(font::Encoding::Unicode));
        // As tessarin font notes it: a font without a Unicode map is read in its charset's code
        // page, or by its own codes.
        source->note = face.mapNote();
        source->name = nameAt(pixels);
        source->naming.family = face.family();
        source->naming.bold = face.isBold();
        source->naming.italic = face.isItalic();
        source->naming.pixelSize = pixels;
        source->naming.points = pixels;
    }
    source->madeBy = "the Tessarin window, from " + QFile::encodeName(fileName).toStdString();
    // The cell is checked before a picture of it is made for every glyph: a font's advances and
    // offsets can ask for far more than the window holds.
    const font::Cell fits = font::cellOf(glyphs, picture::Layout::Pages, cell);
    const auto count =
        std::count_if(glyphs.entries.begin(), glyphs.entries.end(),
                      [](const font::GlyphEntry& entry) { return entry.asked && !entry.missing; });
    editor::checkFits(fits.width, fits.height, count, source->writer);
    opened.font = font::cellFontOf(glyphs, cell);
    opened.fontSource = std::move(source);
    return true;
}

// The set or the picture the content holds into `opened`.
void readPictures(const QByteArray& content, const DocumentRules& rules, OpenedDocument& opened) {
    // A text is read as a set, whose reader takes every text the picture's reader takes; a still
    // image scaled to fit, as a single picture always is. The pictures of an animation are never
    // scaled: one the window cannot hold is refused by its size.
    exchange::ReadRules read = editor::readRules(rules.width, rules.layout);
    read.text.limit.holder = SetHolder;
    read.text.maxSetCells = editor::MaxSetCells;
    read.frames = read.image;
    read.frames->fit = QSize();
    read.frames->holder = SetHolder;
    exchange::ImportedSet imported =
        exchange::readPictureOrSet(content, read, exchange::imageFunctions());
    if (imported.image && imported.inputFrames >= 2) {
        opened.set = std::move(imported.set);
        opened.saveForm = SaveForm::None;
    } else if (!imported.image && imported.framed) {
        opened.set = std::move(imported.set);
        opened.saveForm = SaveForm::Text;
        opened.layout = imported.layout;
    } else {
        opened.single = paged(imported.set.picture(0));
    }
}

} // namespace

RenderingQuestion renderingQuestion(QWidget* parent) {
    return [parent](const QString& fileName) -> std::optional<FontRendering> {
        const std::optional<QStringList> answer = toolkit::askForTexts(
            parent, {QStringLiteral("Open %1").arg(fileName),
                     {{QStringLiteral("Pixel size:"), QStringLiteral("16")},
                      {QStringLiteral("Characters:"),
                       QString::fromStdU32String(std::u32string(font::DefaultCharacterSet))}}});
        if (!answer || answer->size() != 2)
            return std::nullopt;
        bool ok = false;
        const int pixels = answer->at(0).trimmed().toInt(&ok);
        if (!ok || pixels < 1 || pixels > font::MaxPixelSize)
            throw std::invalid_argument("the pixel size is a whole number from 1 to " +
                                        std::to_string(font::MaxPixelSize) + ", not '" +
                                        answer->at(0).toStdString() + "'");
        font::CharacterSet characters;
        characters.addList(answer->at(1).toStdU32String());
        if (characters.isEmpty())
            throw std::invalid_argument("no characters were given");
        return FontRendering{pixels, characters.characters()};
    };
}

OpenedDocument readDocument(const QByteArray& name, const QByteArray& content,
                            const DocumentRules& rules) {
    try {
        OpenedDocument opened;
        if (!readFont(name, content, rules, opened) && !opened.cancelled)
            readPictures(content, rules, opened);
        return opened;
    } catch (const std::exception& error) {
        throw std::runtime_error(exchange::shownName(name) + ": " + error.what());
    }
}

OpenedDocument readDocument(const QByteArray& name, const DocumentRules& rules) {
    // Opened once, as a regular file only: a pipe or a device never blocks the window.
    return readDocument(name, exchange::readFileContent(name), rules);
}

SaveForm saveFormOfName(const QString& path, const QString& file, const FontSource* font) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string shown = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
    if (font && font->file && path == file)
        return SaveForm::FontFile;
    if (suffix == QLatin1String("bdf")) {
        if (!font)
            throw std::invalid_argument(shown + ": a BDF holds a font, and this set is none");
        // A BDF keeps what it held beyond the glyphs under any name.
        if (font->file && font->file->form == font::FontForm::Bdf)
            return SaveForm::FontFile;
        return SaveForm::Bdf;
    }
    if (suffix == QLatin1String("bin"))
        return SaveForm::Raw;
    if (suffix == QLatin1String("png") || suffix == QLatin1String("bmp"))
        return SaveForm::Sheet;
    if (QImageReader::supportedImageFormats().contains(suffix.toLatin1()) ||
        QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
        throw std::invalid_argument(shown + ": Tessarin saves a set as .h, " +
                                    std::string(font ? ".bdf, " : "") + ".png, .bmp or .bin");
    return SaveForm::Text;
}

QStringList saveFilters(bool font) {
    QStringList filters{QStringLiteral("C header (*.h)")};
    if (font)
        filters.append(QStringLiteral("BDF font (*.bdf)"));
    filters.append(QStringLiteral("Sprite sheet (*.png *.bmp)"));
    filters.append(QStringLiteral("Raw bytes (*.bin)"));
    return filters;
}

QString saveStart(const QString& file, SaveForm form) {
    if (file.isEmpty() || form != SaveForm::None)
        return file;
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".h"));
}

QByteArray documentBytes(const font::Document& document, SaveForm form, const font::TextForm& text,
                         const QByteArray& imageFormat) {
    font::FileForm file = font::FileForm::Text;
    switch (form) {
    case SaveForm::None:
        throw std::logic_error("no form to write the document in");
    case SaveForm::Sheet:
        return exchange::encodeImage(font::sheetOf(document), imageFormat, QByteArray("sheet"));
    case SaveForm::FontFile:
        file = font::FileForm::FontFile;
        break;
    case SaveForm::Bdf:
        file = font::FileForm::Bdf;
        break;
    case SaveForm::Raw:
        file = font::FileForm::Raw;
        break;
    case SaveForm::Text:
        break;
    }
    return QByteArray::fromStdString(font::documentBytes(document, file, text));
}

std::string shownText(const font::Document& document, const font::TextForm& form) {
    if (!document.font)
        return font::documentText(document, form);
    try {
        return font::documentText(document, form);
    } catch (const font::FontError& error) {
        const std::string_view name = font::fontFormatName(form.fontFormat);
        return "/* The font cannot be written as " + std::string(name) + ": " + error.what() +
               ". Pick another format from the menu's Font format. */\r\n";
    }
}

QByteArray textFile(const QString& shown) {
    std::string text =
        exchange::toAnsi(QString(shown).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    font::endLastLine(text);
    return QByteArray::fromStdString(text);
}
