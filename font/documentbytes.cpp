/*
 * Turns a document into text or file bytes by choosing the writer for the form asked and gathering
 * its options. Where a document holds a font, its text and its sheet come from the font, else from
 * the pictures; the raw form reads the pictures in either case. fontTextOptions() serves both the
 * text and the binary form of a font, so the two share their settings.
 */
#include "font/documentbytes.h"

#include "font/fontwriter.h"
#include "picture/settext.h"

#include <algorithm>
#include <stdexcept>

namespace font {

namespace {

// Entries are compared in order, and a different number of them counts as a difference.
bool sameGlyphs(const GlyphSet& one, const GlyphSet& other) {
    return one.first == other.first && one.lineHeight == other.lineHeight &&
           one.ascent == other.ascent &&
           std::equal(one.entries.begin(), one.entries.end(), other.entries.begin(),
                      other.entries.end(), [](const GlyphEntry& a, const GlyphEntry& b) {
                          return a.character == b.character && a.asked == b.asked &&
                                 a.missing == b.missing && a.glyph == b.glyph;
                      });
}

// The reference points into the document, which must outlive it.
const DocumentFont& fontOf(const Document& document) {
    if (!document.font)
        throw std::invalid_argument("the document holds no font");
    return *document.font;
}

std::string fontFileOf(const DocumentFont& font, const TextForm& form) {
    if (!font.file)
        throw std::invalid_argument("the font came from no file of a form Tessarin writes");
    const FontFile& read = *font.file;
    FontFile file = read;
    // The file is kept without its glyphs, so the copy takes the present ones and the present
    // cell; read stays untouched for the comparison below.
    file.glyphs = font.glyphs;
    file.cell = font.tableCell;
    if (file.form != FontForm::Bdf) {
        // The values in the form's radix; the first comment names what made the file, which is
        // the window's save unless the font goes back as it came.
        file.header.radix = form.radix;
        // The first comment survives only if the file had one and radix, cell and glyphs are all
        // unchanged: the same glyphs saved in another radix name madeBy instead. Without opened
        // glyphs the font counts as changed, and that test must come before the dereference.
        const bool asItCame = !read.header.commandLine.empty() &&
                              file.header.radix == read.header.radix && file.cell == read.cell &&
                              font.opened && sameGlyphs(file.glyphs, *font.opened);
        if (!asItCame)
            file.header.commandLine = font.madeBy;
    }
    return fontFileText(file);
}

} // namespace

FontTextOptions fontTextOptions(const DocumentFont& font, const TextForm& form) {
    FontTextOptions options;
    options.header.name = font.name;
    options.header.commandLine = font.madeBy;
    options.header.radix = form.radix;
    options.header.lineEnd = form.lineEnd;
    options.layout = form.layout;
    // The document's own prefix wins, even an empty one, then that of the table it was read from;
    // otherwise the default in FontTextOptions stays.
    if (font.tablePrefix)
        options.prefix = *font.tablePrefix;
    else if (font.file && font.file->form == FontForm::Table)
        options.prefix = font.file->prefix;
    options.cell = font.tableCell;
    options.naming = font.naming;
    options.lvgl = font.lvgl;
    return options;
}

std::string documentText(const Document& document, const TextForm& form) {
    if (document.font)
        return fontText(document.font->glyphs, form.fontFormat,
                        fontTextOptions(*document.font, form));
    // A single picture is written as its array (picture::setText() writes one so).
    return picture::setText(
        document.set, form.prefix,
        {form.layout, form.radix, form.lineEnd, form.compression, document.isSet});
}

std::string documentBytes(const Document& document, FileForm file, const TextForm& form) {
    switch (file) {
    case FileForm::FontFile:
        return fontFileOf(fontOf(document), form);
    case FileForm::Bdf: {
        const DocumentFont& font = fontOf(document);
        // No verbatim lines are passed, so the names come from the naming alone.
        return bdfText(font.glyphs, font.naming);
    }
    case FileForm::Raw: {
        const std::vector<std::uint8_t> bytes = picture::setBytes(document.set, form.layout);
        // Built from the range, so zero bytes are kept and do not end the string.
        return std::string(bytes.begin(), bytes.end());
    }
    case FileForm::FontBinary: {
        const DocumentFont& font = fontOf(document);
        FontTextOptions options = fontTextOptions(font, form);
        options.binary = true;
        return fontText(font.glyphs, form.fontFormat, options);
    }
    case FileForm::Text:
        break;
    }
    std::string text = documentText(document, form);
    endLastLine(text, form.lineEnd);
    return text;
}

void endLastLine(std::string& text, picture::LineEnd lineEnd) {
    // Both kinds of line end finish in '\n', so one test covers them; an empty text stays empty.
    if (!text.empty() && text.back() != '\n')
        text += lineEnd == picture::LineEnd::CrLf ? "\r\n" : "\n";
}

picture::Picture sheetOf(const Document& document) {
    return document.font ? previewSheet(document.font->glyphs) : picture::sheet(document.set);
}

} // namespace font
