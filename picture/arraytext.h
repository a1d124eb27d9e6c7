#pragma once

#include "picture/cells.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace picture {

// The number base of the array values, as the radio group's item index.
enum Radix : int { Hex = 0, Bin = 1, Dec = 2 };

namespace detail {

// An upper bound on the text's length, so the text is built in one buffer.
std::size_t arrayTextCapacity(int width, int pages, std::size_t prefixSize);

// "<prefix>[pages][width]={\r\n", the numbers in base 10.
char* appendHeader(char* out, std::string_view prefix, int pages, int width);

inline char* appendValue(char* out, unsigned value, int radix) {
    constexpr std::string_view digits = "0123456789abcdef";
    switch (radix) {
    case Hex:
        *out++ = '0';
        *out++ = 'x';
        if (value >= 16)
            *out++ = digits[value >> 4];
        *out++ = digits[value & 15];
        break;
    case Bin:
        *out++ = '0';
        *out++ = 'b';
        for (int bit = 7; bit >= 0; --bit)
            *out++ = char('0' + ((value >> bit) & 1));
        break;
    case Dec:
        if (value >= 100)
            *out++ = char('0' + value / 100);
        if (value >= 10)
            *out++ = char('0' + value / 10 % 10);
        *out++ = char('0' + value % 10);
        break;
    default:
        // An unknown radix writes no value; the separators around it stay.
        break;
    }
    return out;
}

} // namespace detail

// The C source of the picture as a constant byte array, in 8-bit characters with CR LF line
// ends and no line end after the closing "};":
//
//     <prefix>[P][W]={
//     { v, v, ... v },
//     { v, v, ... v }
//     };
//
// P = height / 8 pages, one line each; value c of page p has bit i set when cell
// (c, p * 8 + i) is set, so the top cell of a page is bit 0. The prefix is written verbatim.
// isCellSet(column, row) is asked once for every cell of the P full pages.
template <class CellReader>
requires std::predicate<CellReader&, int, int> std::string
arrayText(int width, int height, std::string_view prefix, int radix, CellReader&& isCellSet) {
    const int pages = height / CellSize;
    std::string text(detail::arrayTextCapacity(width, pages, prefix.size()), '\0');
    char* out = detail::appendHeader(text.data(), prefix, pages, width);
    for (int page = 0; page < pages; ++page) {
        *out++ = '{';
        *out++ = ' ';
        for (int column = 0; column < width; ++column) {
            unsigned value = 0;
            for (int bit = 0; bit < CellSize; ++bit) {
                if (isCellSet(column, page * CellSize + bit))
                    value |= 1u << bit;
            }
            out = detail::appendValue(out, value, radix);
            if (column < width - 1) {
                *out++ = ',';
                *out++ = ' ';
            }
        }
        *out++ = ' ';
        *out++ = '}';
        if (page < pages - 1) {
            *out++ = ',';
            *out++ = ' ';
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    *out++ = '}';
    *out++ = ';';
    text.resize(std::size_t(out - text.data()));
    return text;
}

// The text of a raster's cells.
inline std::string arrayText(int width, int height, std::string_view prefix, int radix,
                             const Raster& raster) {
    return arrayText(width, height, prefix, radix,
                     [&raster](int column, int row) { return isCellSet(raster, column, row); });
}

} // namespace picture
