/*
 * Holds the rules for the glyphs of an open font, as functions that keep no state. For a glyph to
 * add, characterAnswer() turns what was typed into a character, newGlyph() finds its code and
 * refuses one already taken, and placeOf() gives the index that keeps the glyphs in code order.
 * newGlyph() does not look at codesKnown, which is checkTakesGlyphs()'s part.
 */
#include "ui/glyphrules.h"

#include "font/characterset.h"
#include "font/encoding.h"
#include "font/fonterror.h"
#include "toolkit/dialogs.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace glyphrules {

QString labelOf(const font::CellGlyph& glyph) {
    QString code = QStringLiteral("%1").arg(glyph.code, 2, 16, QLatin1Char('0')).toUpper();
    const char32_t c = glyph.character;
    // Controls, spaces, surrogates and values past 0x10FFFF have nothing to show, so the code
    // stands alone: code 0x0A gives "0A", while an A at 0x41 gives "A 41".
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return code;
    return QString::fromUcs4(&c, 1) + QLatin1Char(' ') + code;
}

std::optional<char32_t> characterAnswer(const QString& answer) {
    const std::u32string text = answer.trimmed().toStdU32String();
    if (text.empty())
        return std::nullopt;
    // Taken as itself before any list is parsed: a typed 5 is the digit, not a code.
    if (text.size() == 1)
        return text.front();
    font::CharacterSet set;
    set.addList(text);
    const std::vector<char32_t> characters = set.characters();
    if (characters.size() != 1)
        throw std::invalid_argument("'" + answer.toStdString() + "' is more than one character");
    return characters.front();
}

std::optional<char32_t> askCharacter(QWidget* parent, const QString& caption) {
    const std::optional<QStringList> answer = toolkit::askForTexts(
        parent, {caption, {{QStringLiteral("Character (or its code: 0xE9, 233):"), QString()}}});
    // A declined dialog and a blank answer both give none.
    if (!answer)
        return std::nullopt;
    return characterAnswer(answer->front());
}

void checkTakesGlyphs(const FontSource& source) {
    if (!source.codesKnown)
        throw std::invalid_argument("the font's codes are in a code page Tessarin has no table of; "
                                    "it takes no new glyph");
}

font::CellGlyph newGlyph(char32_t character, const FontSource& source,
                         const std::vector<font::CellGlyph>& glyphs) {
    const std::optional<std::uint32_t> code =
        font::CodeMap(source.naming.encoding).codeOf(character);
    if (!code)
        throw std::invalid_argument("the font's encoding has no " + font::characterName(character));
    // Codes are compared, not characters, so two characters that share a code cannot both be
    // added.
    for (const font::CellGlyph& glyph : glyphs) {
        if (glyph.code == *code)
            throw std::invalid_argument("the font has " + font::characterName(character) +
                                        " already");
    }
    return font::CellGlyph{*code, character, 0, std::nullopt};
}

// Needs the glyphs sorted by code: among 0x41 and 0x43, 0x42 gets index 1, and a code above both
// gets 2, the end.
int placeOf(const std::vector<font::CellGlyph>& glyphs, std::uint32_t code) {
    return int(std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                [](const font::CellGlyph& glyph, std::uint32_t value) {
                                    return glyph.code < value;
                                }) -
               glyphs.begin());
}

// None means no own cell and nothing resized. With an own cell of 5 x 7, opened as 5 x 8 and now
// shown as 6 x 8, the result is 6 x 7.
std::optional<font::Cell> tableCell(const font::Cell& shown, const font::Cell& opened,
                                    const std::optional<font::Cell>& own) {
    const bool widthKept = shown.width == opened.width;
    const bool heightKept = shown.height == opened.height;
    if (!own)
        return widthKept && heightKept ? std::nullopt : std::optional(shown);
    // A table keeps its own width or height where the window's is as it came (a height of whole
    // pages in the window): only ink beyond it grows the table.
    font::Cell cell = shown;
    if (widthKept)
        cell.width = own->width;
    if (heightKept)
        cell.height = own->height;
    return cell;
}

} // namespace glyphrules
