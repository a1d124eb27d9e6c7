#pragma once

#include "font/glyphcells.h"
#include "ui/documentfile.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

// The rules of a font's glyphs as the window edits them: their labels in the strip, and the
// character of a glyph added, asked, checked and placed by its code.
namespace glyphrules {

// A glyph's label: its character and its code in hexadecimal ("A 41"); the code alone for a
// control, a space or a surrogate, which have no shape to show.
QString labelOf(const font::CellGlyph& glyph);

// The character an answer names: one character stands for itself, a digit too; anything longer
// is a code (0xE9, 233). None for an empty answer; throws std::invalid_argument for more than one
// character.
std::optional<char32_t> characterAnswer(const QString& answer);
// Asks it in the toolkit's text box over `parent`; none when the user cancelled.
std::optional<char32_t> askCharacter(QWidget* parent, const QString& caption);

// Throws std::invalid_argument for a font that takes no new glyph: its codes are in a code page
// Tessarin has no table of.
void checkTakesGlyphs(const FontSource& source);
// The new glyph of the character, at its code in the font's encoding, no advance yet. Throws
// std::invalid_argument for a character the encoding lacks or the font holds already.
font::CellGlyph newGlyph(char32_t character, const FontSource& source,
                         const std::vector<font::CellGlyph>& glyphs);
// Where a glyph of that code goes among the glyphs, which are in the order of their codes.
int placeOf(const std::vector<font::CellGlyph>& glyphs, std::uint32_t code);

// The cell a glyph table of the font is written in at the least, the font shown in the cell
// `shown`, opened in `opened`, and read from a table of the cell `own` (none for another form): in
// each dimension the shown one once it has changed, else the table's own; none for another form
// while neither has changed, where the glyphs' own cell is written.
std::optional<font::Cell> tableCell(const font::Cell& shown, const font::Cell& opened,
                                    const std::optional<font::Cell>& own);

} // namespace glyphrules
