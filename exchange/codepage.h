#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Conversion between UTF-16 and the 8-bit code page that stands in for the system's ANSI code
// page ("windows-1251", so Cyrillic survives).

// Every character the code page lacks becomes exactly one '?', a character outside the Basic
// Multilingual Plane and a lone surrogate included.
std::string toAnsi(QStringView text);

QString fromAnsi(std::string_view bytes);

// The characters of the text that the code page lacks, each once, in the order of the text (a lone
// surrogate as its own code); none when toAnsi() writes every one.
std::vector<char32_t> ansiLacks(QStringView text);

// The code page's name as messages give it.
inline constexpr std::string_view AnsiName = "windows-1251";

} // namespace exchange
