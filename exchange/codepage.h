#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace exchange {

// Conversion between UTF-16 and the 8-bit code page that stands in for the system's ANSI code
// page ("windows-1251", so Cyrillic survives).

// Every character the code page lacks becomes exactly one '?', a character outside the Basic
// Multilingual Plane and a lone surrogate included.
std::string toAnsi(QStringView text);

QString fromAnsi(std::string_view bytes);

} // namespace exchange
