#pragma once

#include "picture/picture.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace picture {

// A text that is no array the editor can take. line() and column() count from 1 and are 0 when
// the fault has no one place (a count of values that fills no whole page, a picture too large).
class ArrayTextError : public std::runtime_error {
public:
    ArrayTextError(int line, int column, const std::string& message);

    int line() const { return m_line; }
    int column() const { return m_column; }
    // The message without its place.
    const std::string& message() const { return m_message; }
    // what() is "line 3, column 17: 300 does not fit in a byte", or the bare message.

private:
    int m_line;
    int m_column;
    std::string m_message;
};

// Reads C source that declares a byte array in the array text's layout (one row of the array per
// page of PageRows rows, one byte per column, the top row in bit 0) and returns its picture: the
// exact inverse of arrayText for every size and radix, and tolerant of what people paste from
// their own code (comments, preprocessor lines, qualifiers, suffixes, other number forms).
//
// The size comes from a [P][W] declaration, else from the inner brace lists (one per page), else,
// for a flat list of values, from flatWidth; a flatWidth of 0 makes a flat list an error. A
// picture larger than MaxWidth x MaxHeight is refused, never cropped. Throws ArrayTextError.
Picture readArrayText(std::string_view text, int flatWidth);

} // namespace picture
