#pragma once

#include <QString>

namespace toolkit {

// The spin box's reading of its whole text: leading blanks, one sign, then decimal digits, or
// hexadecimal ones after "$", "x" or "0x" (either case), as a signed 32-bit value. Any other
// text (empty, a lone sign, a decimal separator, any other character, a trailing blank, a number
// outside the 32-bit range) reads as `fallback`. A rule of its own, so that whoever holds a text
// (a test, a fuzzer) reads it as the box does without building a widget.
int readSpinValue(const QString& text, int fallback);

} // namespace toolkit
