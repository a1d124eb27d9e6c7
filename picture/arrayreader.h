#pragma once

#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"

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

// The largest picture a caller takes, and who takes it, for the refusal's message: "the array is
// 128 x 64; Tessarin edits at most 100 x 96".
struct SizeLimit {
    int width = 0;
    int height = 0;
    std::string_view holder = "Tessarin takes";
};

struct ReadOptions {
    Layout layout = Layout::Pages;
    // The caller's width in cells, 0 for none. It sizes a flat list of values (Pages and PagesMsb:
    // values per page; Columns: columns; Rows and Xbm: cells per row), and picks the width of a
    // row layout's picture inside the last byte of a row, which must then lie in 8 * n - 7 to
    // 8 * n for rows of n bytes (without it the width is 8 * n, or the limit's width when that is
    // less and lies in the last byte).
    int width = 0;
    // A width given for this text (a command line's --width) must agree with the array's shape,
    // or the text is refused. A default width (the window's current width) gives way where it
    // does not agree.
    bool widthIsDefault = false;
    SizeLimit limit;
    // A set's limits (readSetText): its frames, and its cells in all frames together.
    int maxFrames = MaxFrames;
    std::int64_t maxSetCells = MaxSetCells;
};

// Reads C source that declares a byte array in the options' layout (see picture/layout.h) and
// returns its picture: the exact inverse of arrayText for every layout, size and radix, and
// tolerant of what people paste from their own code (comments, preprocessor lines, qualifiers,
// suffixes, other number forms).
//
// The shape [outer][inner] comes from a [a][b] declaration, else from the inner brace lists (one
// per line of the table), else, for a flat list of values, from the caller's width; without one
// a flat list is an error. A picture larger than the limit is refused, never cropped. Throws
// ArrayTextError.
//
// The rules, in full:
// - The array is the first brace list that follows "=" (at any depth of braces, so a static
//   array inside a function body is found too), or a brace list that opens the text, or, in a
//   text that holds no brace list and starts with a number, the whole text: a bare list of
//   values ("0xff, 0x00, ..."), flat, so sized by the caller's width. Everything
//   after its closing brace is ignored: of several arrays, the first is read. Before it, any C
//   tokens may stand (other declarations, functions, qualifiers, attributes such as
//   __attribute__((...)), alignas(...) and [[...]]); bytes above 0x7F count as letters of names;
//   stray characters and quotes that nothing closes on their line are passed over, so prose or
//   an odd prefix before the array does no harm. Quoted text and comments hide what they hold.
// - Its declarator is the bracket pairs of the declaration that holds the "=". A pair that holds
//   one integer constant gives a size; an empty pair or any other content ("[LOGO_SIZE]") gives
//   none. With two sizes, the list must match them exactly: A inner lists of B values, or a flat
//   list of A * B values (C's elided braces). "[][B]" and "[A][]" take the missing size from the
//   list; "[N]" must list N values. More than two pairs are refused.
// - The list holds either values only (flat) or inner lists only, one per line of the table, all
//   of the same length; deeper lists are refused. A comma may follow the last item of any list.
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
Picture readArrayText(std::string_view text, const ReadOptions& options);

} // namespace picture

namespace picture {

// A set read from its text, and the form the text had.
struct SetReading {
    PictureSet set;
    // The text was a three-dimensional array or the PackBits form; a two-dimensional text gives a
    // set of one picture and leaves this clear.
    bool framed = false;
    Compression compression = Compression::None;
    // The layout the text's first comment names (layoutNoted()), which it was read in.
    std::optional<Layout> layout;
};

// Reads the text of a set (settext.h) in the layout its first comment names (setComment(),
// setNote()), else in the options' layout, and with the comment's width unless the options give
// one that is not a default: the exact inverse of setText for every layout, radix, line end and
// compression, and a two-dimensional text as a set of one.
// Everything readArrayText takes, it takes, by the same rules, and also:
// - A third bracket pair in front, "[frames][outer][inner]", and a list of frame lists, each
//   holding its lines as a picture's list does; every frame has the same number of lines. A flat
//   list of values is taken under a declarator that gives all three sizes.
// - The PackBits form: a one-dimensional array whose next declaration is NAME_offsets, NAME
//   being the array's own name. The options' width is then required (the streams do not tell
//   it); the offsets must start at 0, never fall and end at the array's size, and every stream
//   must unpack to the same whole number of lines.
// - Then, for either form, when the next declaration is NAME_delays, one delay in milliseconds
//   for each frame, each at most MaxDelay.
// Anything else after the array is ignored: another array (a table of pointers to the pictures,
// as some converters write after each picture) ends the set's text. Each picture is refused beyond
// the options' limit, a set beyond maxFrames frames or maxSetCells cells in all, before the set is
// built. Throws ArrayTextError. The checks of the frames, the PackBits streams and the delays are
// in setreader.cpp.
SetReading readSetText(std::string_view text, const ReadOptions& options);

} // namespace picture
