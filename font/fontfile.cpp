/*
 * Recognises which font form a text is in from its content, reads it with that form's reader and
 * writes a font back through the matching writer. The tests run in a fixed order, BDF, GFX, glyph
 * table, then u8g2 and u8x8, and the first that holds decides. They work on the text alone and
 * keep no state between calls. Writing follows the form stored in the FontFile, not a fresh look
 * at any text.
 */
#include "font/fontfile.h"

#include "font/bdfreader.h"
#include "font/fonterror.h"
#include "font/gfxreader.h"
#include "font/tablereader.h"
#include "font/u8g2reader.h"
#include "font/u8g2writer.h"
#include "font/u8x8writer.h"
#include "font/writerparts.h"
#include "picture/ctokens.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace font {

namespace {

using detail::AdvancesArray;
using detail::ByteOrderMark;
using detail::LayoutNote;

constexpr std::string_view BdfStart = "STARTFONT";

// Passes the byte on as 0 to 255: where char is signed, a byte of a UTF-8 character would
// otherwise arrive negative.
bool isIdentifierPart(char c) {
    return picture::isIdentifierPart(static_cast<unsigned char>(c));
}

// The word as a whole identifier somewhere in the text.
bool holdsWord(std::string_view text, std::string_view word) {
    // A match inside a longer identifier is passed over and the search resumes one character
    // later. In "xaCount aCount" the word "aCount" is rejected at 1, because an 'x' stands before
    // it, and accepted at 8.
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isIdentifierPart(text[at - 1])) &&
            (end == text.size() || !isIdentifierPart(text[end])))
            return true;
    }
    return false;
}

// The text with its comments blanked out, so that a word a comment mentions (a kept first comment
// of another form's header, say) is not taken for code. String and character literals are
// stepped over whole: a "/*" inside one opens no comment.
std::string withoutComments(std::string_view text) {
    // Blanks are written over a copy, so the result is as long as the text and the code in it
    // keeps its positions.
    std::string code(text);
    std::size_t at = 0;
    while (at < code.size()) {
        const char c = code[at];
        if (c == '"' || c == '\'') {
            // A literal ends at its own quote or at the line end, so a stray apostrophe hides no
            // more than the rest of its line. A backslash skips the next character, which keeps \"
            // from closing the string. The index may pass the end here; the outer loop's test
            // allows for that.
            for (++at; at < code.size() && code[at] != c && code[at] != '\n'; ++at) {
                if (code[at] == '\\')
                    ++at;
            }
            ++at;
        } else if (code.compare(at, 2, "/*") == 0) {
            // A comment that is never closed blanks everything to the end of the text.
            const std::size_t close = code.find("*/", at + 2);
            const std::size_t end = close == std::string::npos ? code.size() : close + 2;
            std::fill(code.begin() + static_cast<std::ptrdiff_t>(at),
                      code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            at = end;
        } else if (code.compare(at, 2, "//") == 0) {
            const std::size_t close = code.find('\n', at);
            // The line break itself is kept, so the code on the next line stays apart from this
            // one.
            const std::size_t end = close == std::string::npos ? code.size() : close;
            std::fill(code.begin() + static_cast<std::ptrdiff_t>(at),
                      code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            at = end;
        } else {
            ++at;
        }
    }
    return code;
}

// A declaration of the type with an initialiser ("const GFXfont Name PROGMEM = {"), not only a
// mention of it ("extern const GFXfont Name;", a cast): the first '=' or ';' after a whole word of
// the type is an '='.
bool initialises(std::string_view text, std::string_view type) {
    for (std::size_t at = text.find(type); at != std::string_view::npos;
         at = text.find(type, at + 1)) {
        const std::size_t end = at + type.size();
        if ((at > 0 && isIdentifierPart(text[at - 1])) ||
            (end < text.size() && isIdentifierPart(text[end])))
            continue;
        // Each mention is judged by itself: in "extern const GFXfont A; const GFXfont B = {" the
        // first meets ';' and the search goes on, the second meets '=' and settles it.
        const std::size_t stop = text.find_first_of("=;", end);
        if (stop != std::string_view::npos && text[stop] == '=')
            return true;
    }
    return false;
}

bool isBdf(std::string_view text) {
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return false;
    text.remove_prefix(start);
    // The keyword must be followed by white space or the end of the text, so "STARTFONTS" does not
    // count.
    return text.starts_with(BdfStart) &&
           (text.size() == BdfStart.size() ||
            std::string_view(" \t\r\n").find(text[BdfStart.size()]) != std::string_view::npos);
}

// The first <name>Advances[ and the constants the table's writer declares beside it.
bool isTable(std::string_view text) {
    // Searches the raw text, comments included, because glyphTableText writes LayoutNote into the
    // header's comment.
    const std::size_t at = text.find(AdvancesArray);
    if (at == std::string_view::npos || text.find(LayoutNote) == std::string_view::npos)
        return false;
    // Walks back from the match to the start of the identifier: "Font9Advances[" gives the name
    // Font9, and then Font9Count, Font9Width and the others must all be present as whole words. An
    // array with nothing in front of "Advances[" gives an empty name and is refused.
    std::size_t start = at;
    while (start > 0 && isIdentifierPart(text[start - 1]))
        --start;
    const std::string name(text.substr(start, at - start));
    return !name.empty() && holdsWord(text, name + "Count") && holdsWord(text, name + "Width") &&
           holdsWord(text, name + "Height") && holdsWord(text, name + "Baseline") &&
           holdsWord(text, name + "Pen");
}

} // namespace

std::optional<FontForm> fontFormOf(std::string_view text) {
    if (isBdf(text))
        return FontForm::Bdf;
    // The plain search comes first so that only a text that mentions GFXfont pays for the copy
    // without comments. A text that mentions the types but does not initialise both still goes on
    // to the tests below.
    if (text.find("GFXfont") != std::string_view::npos) {
        const std::string code = withoutComments(text);
        if (initialises(code, "GFXglyph") && initialises(code, "GFXfont"))
            return FontForm::Gfx;
    }
    if (isTable(text))
        return FontForm::Table;
    return detail::u8g2FormOf(text);
}

FontFile readFontFile(std::string_view text, const std::string& name) {
    const std::optional<FontForm> form = fontFormOf(text);
    if (!form)
        throw FontError(name + ": is no BDF font, GFX font header, glyph table or u8g2 font");
    switch (*form) {
    case FontForm::Bdf:
        return detail::readBdf(text, name);
    case FontForm::Gfx:
        return detail::readGfxHeader(text, name);
    // Both forms share one reader, which is not told which of the two was found.
    case FontForm::U8g2:
    case FontForm::U8x8:
        return detail::readU8g2Header(text, name);
    case FontForm::Table:
    default:
        return detail::readGlyphTable(text, name);
    }
}

// Each writer gets just the fields its form uses, so a caller that changes the form must also fill
// in what the new form's writer takes.
std::string fontFileText(const FontFile& font) {
    switch (font.form) {
    case FontForm::Bdf:
        return bdfText(font.glyphs, font.naming, font.verbatim);
    case FontForm::Gfx:
        return gfxFontText(font.glyphs, font.header);
    case FontForm::U8g2:
        return u8g2FontText(font.glyphs, font.header);
    case FontForm::U8x8:
        return u8x8FontText(font.glyphs, font.header, font.cell);
    case FontForm::Table:
    default:
        return glyphTableText(font.glyphs, font.layout, font.prefix, font.header, font.cell);
    }
}

} // namespace font
