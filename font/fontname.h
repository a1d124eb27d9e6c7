#pragma once

#include <QString>
#include <optional>

namespace font {

// The name a font's identifiers are made of when none is given, the one rule of the command line
// and the window: the font file's name without a .gz and its extension, then its size in points
// ("9pt", "7.5pt" as pointsText writes it) or else in pixels ("16px"; none when `pixels` is 0),
// with a '_' between them where the name ends in a digit, so that "6x13-ISO8859-1.pcf.gz" at 13
// pixels gives "6x13-ISO8859-1_13px", not "...-113px". The caller makes it a C identifier
// (picture/identifier.h) as it makes every name.
QString defaultFontName(const QString& fontFile, std::optional<double> points, int pixels);

} // namespace font
