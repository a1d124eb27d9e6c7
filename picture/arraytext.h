#pragma once

#include "picture/cells.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// The number base of the array values, as the radio group's item index.
enum Radix : int { Hex = 0, Bin = 1, Dec = 2 };

// The window writes CR LF; the command line LF unless asked for CR LF.

enum class LineEnd { CrLf, Lf };

namespace detail {

// An upper bound on the text's length, so the text is built in one buffer; it leaves room for
// appendPage's whole-entry copies past the last value.
std::size_t arrayTextCapacity(int width, int pages, std::size_t prefixSize);
// The same for any table of outer lines of inner values.
inline std::size_t tableTextCapacity(int outer, int inner, std::size_t prefixSize) {
    return arrayTextCapacity(inner, outer, prefixSize);
}

// "<prefix>[outer][inner]={" and the line end, the numbers in base 10.
char* appendHeader(char* out, std::string_view prefix, int outer, int inner, LineEnd lineEnd);

// One line of the table, "{ v, v, ... v }", then ", " unless it is the last line, then the line
// end. An unknown radix writes no values; the separators around them stay.
char* appendPage(char* out, const std::uint8_t* values, int count, Radix radix, bool last,
                 LineEnd lineEnd);

// The closing "};".
char* appendClosing(char* out);

} // namespace detail

// The C source of the picture as a constant byte array, in 8-bit characters with CR LF line
// ends and no line end after the closing "};":
//
//     <prefix>[P][W]={
//     { v, v, ... v },
//     { v, v, ... v }
//     };
//
// P = height / PageRows pages, one line each; value c of page p has bit i set when cell
// (c, p * PageRows + i) is set, so the top cell of a page is bit 0. The prefix is written
// verbatim. isCellSet(column, row) is asked once for every cell of the P full pages.
template <class CellReader>
requires std::predicate<CellReader&, int, int> std::string
arrayText(int width, int height, std::string_view prefix, Radix radix, CellReader&& isCellSet,
          LineEnd lineEnd = LineEnd::CrLf) {
    const int pages = height / PageRows;
    std::string text(detail::arrayTextCapacity(width, pages, prefix.size()), '\0');
    char* out = detail::appendHeader(text.data(), prefix, pages, width, lineEnd);
    std::vector<std::uint8_t> values(std::size_t(std::max(width, 0)));
    for (int page = 0; page < pages; ++page) {
        for (int column = 0; column < width; ++column) {
            unsigned value = 0;
            for (int bit = 0; bit < PageRows; ++bit) {
                if (isCellSet(column, page * PageRows + bit))
                    value |= 1u << bit;
            }
            values[std::size_t(column)] = std::uint8_t(value);
        }
        out = detail::appendPage(out, values.data(), width, radix, page == pages - 1, lineEnd);
    }
    out = detail::appendClosing(out);
    text.resize(std::size_t(out - text.data()));
    return text;
}

// The text of a raster's cells, as isCellSet(raster, column, row) reads them, byte for byte the
// text of the cell reader above. The raster is read once, row by row; only the window's sizes
// are fast, any size is right.
std::string arrayText(int width, int height, std::string_view prefix, Radix radix,
                      const Raster& raster, LineEnd lineEnd = LineEnd::CrLf);

} // namespace picture
