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
//
// The rules, in full:
// - The array is the first brace list that follows "=" (at any depth of braces, so a static
//   array inside a function body is found too), or a brace list that opens the text. Everything
//   after its closing brace is ignored: of several arrays, the first is read. Before it, any C
//   tokens may stand (other declarations, functions, qualifiers, attributes such as
//   __attribute__((...)), alignas(...) and [[...]]); bytes above 0x7F count as letters of names;
//   stray characters and quotes that nothing closes on their line are passed over, so prose or
//   an odd prefix before the array does no harm. Quoted text and comments hide what they hold.
// - Its declarator is the bracket pairs of the declaration that holds the "=". A pair that holds
//   one integer constant gives a size; an empty pair or any other content ("[LOGO_SIZE]") gives
//   none. With two sizes, the list must match them exactly: P inner lists of W values, or a flat
//   list of P * W values (C's elided braces). "[][W]" and "[P][]" take the missing size from the
//   list; "[N]" must list N values. More than two pairs are refused.
// - The list holds either values only (flat) or inner lists only, one per page, all of the same
//   length; deeper lists are refused. A comma may follow the last item of any list.
// - A value is an optional run of casts, "(" names ")", an optional sign and one integer
//   constant: decimal, 0x or 0X hex, 0b or 0B binary, octal after a leading 0 (so 010 is 8 and
//   09 is an error), any suffix C allows (u, l, ll in either order and case, ll not mixed), or
//   Arduino's B followed by binary digits. Values above 255 are errors, as are negative values
//   (-0 is 0). Long digit runs saturate instead of overflowing. Expressions, character constants
//   and names other than B-binary are refused.
// - Comments, preprocessor lines (with backslash continuations), blanks, tabs and line ends
//   (LF, CR LF or a lone CR) separate tokens. Lines count from 1; columns count bytes from 1, a
//   tab being one column.
// - Time is linear in the text's length whatever it holds, and memory is bounded: values beyond
//   the largest picture are counted, not stored, so an oversized list still reports its size.
Picture readArrayText(std::string_view text, int flatWidth);

} // namespace picture
