#pragma once

#include <QString>

namespace cli {

// A text made a C identifier, the rule behind every name the command line makes up: each
// character other than an ASCII letter, digit or '_' becomes '_', and a '_' goes in front of an
// empty text or one that starts with a digit. "my-logo" gives "my_logo", "10x20" "_10x20".
QString cIdentifier(const QString& text);

// True when the text is a C identifier already: ASCII letters, digits and '_', not starting with
// a digit, not empty.
bool isCIdentifier(const QString& text);

} // namespace cli
