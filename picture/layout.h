#pragma once

#include "picture/arraytext.h"
#include "picture/picture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// How a picture's cells are packed into the bytes of an array, and how the bytes are laid out in
// its two dimensions [outer][inner]. A set (black) cell is a 1 bit.
//
//   Pages     8 cells of a column per byte, the top one in bit 0; [pages][width], one page after
//             the other (SSD1306, SH1106 and PCD8544 memory, u8x8 tiles).
//   PagesMsb  the same with the top cell in bit 7 (LED-matrix column drivers).
//   Columns   the bytes of Pages, all pages of a column before the next column; [width][pages].
//   Rows      8 cells of a row per byte, the left one in bit 7, each row padded with 0 bits to
//             whole bytes; [height][(width + 7) / 8] (Adafruit GFX and u8g2 drawBitmap).
//   Xbm       the same with the left cell in bit 0 (XBM files, drawXBM, drawXBitmap).
//
// The page layouts pad the last page with clear rows; the row layouts keep the exact height.
enum class Layout : int { Pages, PagesMsb, Columns, Rows, Xbm };

inline constexpr std::array<Layout, 5> Layouts = {Layout::Pages, Layout::PagesMsb, Layout::Columns,
                                                  Layout::Rows, Layout::Xbm};

// The layout's name everywhere: "pages", "pages-msb", "columns", "rows", "xbm".
std::string_view layoutName(Layout layout);
// A few words on the layout, short enough for a menu entry beside its name.
std::string_view layoutSummary(Layout layout);
// The drawing calls and memories that take the layout, for menus, help and documentation.
std::string_view layoutCalls(Layout layout);
// The layout of a name, or none for a name that is no layout's.
std::optional<Layout> layoutNamed(std::string_view name);
// "pages, pages-msb, columns, rows or xbm".
std::string layoutNameList();

// The names of one line of the table ("page", "column", "row") for messages.
std::string_view lineName(Layout layout);

// The array's dimensions [outer][inner] for a picture of width x height cells.
struct TableShape {
    int outer = 0;
    int inner = 0;
    friend bool operator==(const TableShape&, const TableShape&) = default;
};
TableShape tableShape(Layout layout, int width, int height);

// The table's bytes, outer line after outer line: tableShape().outer * inner values.
std::vector<std::uint8_t> layoutBytes(const Picture& picture, Layout layout);

// The picture whose layoutBytes are the shape.outer * shape.inner bytes given, the inverse of
// layoutBytes. The shape fixes the size, but for the row layouts, whose width is any of the 8
// widths inside the last byte of a row: rowWidth picks it (8 * inner - 7 to 8 * inner; any other
// value takes 8 * inner). Padding bits are ignored.
Picture pictureOfBytes(const std::uint8_t* bytes, TableShape shape, Layout layout, int rowWidth);

// The picture's C source as a constant byte array in the layout:
//
//     <prefix>[outer][inner]={
//     { v, v, ... v },
//     { v, v, ... v }
//     };
//
// one line per outer index, the line end after every line but the last "};". The prefix is
// written verbatim. For Pages with CR LF it is byte for byte the window's arrayText.
std::string arrayText(const Picture& picture, Layout layout, std::string_view prefix, Radix radix,
                      LineEnd lineEnd);

// "v, v, ... v": count values in the radix, for writers that nest tables of their own.
std::string valueList(const std::uint8_t* values, int count, Radix radix);

} // namespace picture
