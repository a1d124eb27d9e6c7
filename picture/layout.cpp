/*
 * Packs a black-and-white picture into the bytes of a chosen display layout, unpacks such bytes
 * again, and prints them as C source. tableShape turns the picture's size into outer and inner
 * counts, layoutBytes fills that table one byte at a time through packed, and arrayText formats
 * the result. pictureOfBytes walks the same table the other way, so its bit order has to stay in
 * step with layoutBytes. The names and descriptions come from one constant table indexed by the
 * layout's numeric value.
 */
#include "picture/layout.h"

#include "picture/namelist.h"

#include <algorithm>
#include <cstddef>

namespace picture {

namespace {

// The views point at string literals, so what the lookup functions return stays valid for the
// whole run.
struct LayoutInfo {
    std::string_view name;
    std::string_view summary;
    std::string_view calls;
    std::string_view line;
};

// The rows must stand in the order of Layout's enumerators, because infoOf indexes by the numeric
// value. The size follows Layouts: a row too many does not compile, but a missing one compiles and
// leaves an entry of empty strings.
constexpr std::array<LayoutInfo, Layouts.size()> Infos = {{
    {"pages", "SSD1306 pages, top cell in bit 0",
     "SSD1306, SH1106 and PCD8544 memory, u8x8 tiles and drawTile, MicroPython MONO_VLSB", "page"},
    {"pages-msb", "LED matrix, top cell in bit 7",
     "LED-matrix column drivers (LedControl setColumn)", "page"},
    {"columns", "ThingPulse, column by column", "ThingPulse drawFastImage", "column"},
    {"rows", "drawBitmap, left cell in bit 7",
     "Adafruit GFX drawBitmap, u8g2 drawBitmap, MicroPython MONO_HLSB", "row"},
    {"xbm", "u8g2 drawXBM, left cell in bit 0",
     "u8g2 drawXBM and drawXBMP, Adafruit GFX drawXBitmap, ThingPulse drawXbm, MicroPython "
     "MONO_HMSB, XBM files",
     "row"},
}};

const LayoutInfo& infoOf(Layout layout) {
    // A negative value becomes a huge unsigned index, so the single comparison below catches both
    // ends. An unknown layout gets the entry of Pages, as the default branches of tableShape and
    // layoutBytes treat it.
    const auto index = std::size_t(layout);
    return Infos[index < Infos.size() ? index : 0];
}

// Rounds up to whole bytes: width 8 gives 1, width 9 gives (9 + 7) / 8 = 2, and zero or less gives
// 0.
int rowBytesOf(int width) {
    return (std::max(width, 0) + 7) / 8;
}

// The byte of 8 cells from (column, row) on, stepping (dx, dy); cells beyond the picture are 0.
// The first cell goes to bit 0, or to bit 7 when msbFirst.
std::uint8_t packed(const Picture& picture, int column, int row, int dx, int dy, bool msbFirst) {
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int x = column + bit * dx;
        const int y = row + bit * dy;
        // Only the upper bounds are tested, so callers must pass a start and steps that are not
        // negative. With a height of 10, the page starting at row 8 reads rows 8 and 9 into its
        // first two bits and leaves the other six 0.
        if (x < picture.width && y < picture.height && picture.at(x, y))
            value |= 1u << (msbFirst ? 7 - bit : bit);
    }
    return std::uint8_t(value);
}

} // namespace

std::string_view layoutName(Layout layout) {
    return infoOf(layout).name;
}

std::string_view layoutSummary(Layout layout) {
    return infoOf(layout).summary;
}

std::string_view layoutCalls(Layout layout) {
    return infoOf(layout).calls;
}

std::string_view lineName(Layout layout) {
    return infoOf(layout).line;
}

// Searches through layoutName itself, so the names accepted are the ones printed.
std::optional<Layout> layoutNamed(std::string_view name) {
    return itemNamed(Layouts, layoutName, name);
}

std::string layoutNameList() {
    return nameList(Layouts, layoutName);
}

// Any value other than Bin and Dec reads as "hex".
std::string_view radixName(Radix radix) {
    switch (radix) {
    case Bin:
        return "bin";
    case Dec:
        return "dec";
    case Hex:
    default:
        return "hex";
    }
}

std::optional<Radix> radixNamed(std::string_view name) {
    return itemNamed(Radixes, radixName, name);
}

std::string radixNameList() {
    return nameList(Radixes, radixName);
}

// Negative sides count as 0 and give an empty table. A 20 x 10 picture has the shape {2, 20} in
// pages, {20, 2} in columns and {10, 3] in rows.
TableShape tableShape(Layout layout, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    switch (layout) {
    case Layout::Columns:
        return {width, pagesOf(height)};
    case Layout::Rows:
    case Layout::Xbm:
        return {height, rowBytesOf(width)};
    case Layout::Pages:
    case Layout::PagesMsb:
    default:
        return {pagesOf(height), width};
    }
}

std::vector<std::uint8_t> layoutBytes(const Picture& picture, Layout layout) {
    const TableShape shape = tableShape(layout, picture.width, picture.height);
    std::vector<std::uint8_t> bytes;
    // Each factor is widened before multiplying, so the product is not computed in int.
    bytes.reserve(std::size_t(shape.outer) * std::size_t(shape.inner));
    for (int outer = 0; outer < shape.outer; ++outer) {
        for (int inner = 0; inner < shape.inner; ++inner) {
            // The loops run in the table's memory order, so each case only has to map (outer,
            // inner) to the byte's first cell and a direction. Columns and Pages read the same
            // bytes with the two indexes swapped; Rows and Xbm differ only in bit order.
            switch (layout) {
            case Layout::Columns:
                bytes.push_back(packed(picture, outer, inner * PageRows, 0, 1, false));
                break;
            case Layout::Rows:
                bytes.push_back(packed(picture, inner * 8, outer, 1, 0, true));
                break;
            case Layout::Xbm:
                bytes.push_back(packed(picture, inner * 8, outer, 1, 0, false));
                break;
            case Layout::PagesMsb:
                bytes.push_back(packed(picture, inner, outer * PageRows, 0, 1, true));
                break;
            case Layout::Pages:
            default:
                bytes.push_back(packed(picture, inner, outer * PageRows, 0, 1, false));
                break;
            }
        }
    }
    return bytes;
}

// The length of bytes is not passed, so the caller must guarantee shape.outer * shape.inner of
// them.
Picture pictureOfBytes(const std::uint8_t* bytes, TableShape shape, Layout layout, int rowWidth) {
    const int outer = std::max(shape.outer, 0);
    const int inner = std::max(shape.inner, 0);
    const auto byteAt = [&](int o, int i) {
        return unsigned(bytes[std::size_t(o) * std::size_t(inner) + std::size_t(i)]);
    };
    switch (layout) {
    case Layout::Rows:
    case Layout::Xbm: {
        const int full = inner * 8;
        // With inner 3, full is 24 and a rowWidth of 17 to 24 is kept, while 16 or 25 gives 24.
        const int width = rowWidth > full - 8 && rowWidth <= full ? rowWidth : full;
        const bool msbFirst = layout == Layout::Rows;
        Picture picture(width, outer);
        for (int row = 0; row < outer; ++row) {
            for (int column = 0; column < width; ++column) {
                // Mirrors the bit choice in packed: column 10 of Rows lies in byte 1 at bit 7 - 2
                // = 5, and of Xbm at bit 2.
                const int bit = msbFirst ? 7 - column % 8 : column % 8;
                picture.set(column, row, ((byteAt(row, column / 8) >> bit) & 1u) != 0);
            }
        }
        return picture;
    }
    case Layout::Columns: {
        // Here the outer index is the column, so the shape's outer count is the width.
        Picture picture(outer, inner * PageRows);
        for (int column = 0; column < outer; ++column) {
            for (int row = 0; row < picture.height; ++row)
                picture.set(column, row, ((byteAt(column, row / 8) >> (row % 8)) & 1u) != 0);
        }
        return picture;
    }
    case Layout::Pages:
    case Layout::PagesMsb:
    default: {
        const bool msbFirst = layout == Layout::PagesMsb;
        Picture picture(inner, outer * PageRows);
        for (int row = 0; row < picture.height; ++row) {
            // The bit depends only on the row, so it is worked out once for all columns.
            const int bit = msbFirst ? 7 - row % 8 : row % 8;
            for (int column = 0; column < inner; ++column)
                picture.set(column, row, ((byteAt(row / 8, column) >> bit) & 1u) != 0);
        }
        return picture;
    }
    }
}

std::string arrayText(const Picture& picture, Layout layout, std::string_view prefix, Radix radix,
                      LineEnd lineEnd) {
    const TableShape shape = tableShape(layout, picture.width, picture.height);
    const std::vector<std::uint8_t> bytes = layoutBytes(picture, layout);
    // The text is allocated at its full capacity first, because the append functions write through
    // a raw pointer and return the new end. The capacity must therefore cover the longest output;
    // the resize at the end cuts off what was not used.
    std::string text(detail::tableTextCapacity(shape.outer, shape.inner, prefix.size()), '\0');
    char* out = detail::appendHeader(text.data(), prefix, shape.outer, shape.inner, lineEnd);
    for (int line = 0; line < shape.outer; ++line) {
        // The last line is flagged because it takes no comma after its closing brace.
        out = detail::appendPage(out, bytes.data() + std::size_t(line) * std::size_t(shape.inner),
                                 shape.inner, radix, line == shape.outer - 1, lineEnd);
    }
    out = detail::appendClosing(out);
    text.resize(std::size_t(out - text.data()));
    return text;
}

std::string valueList(const std::uint8_t* values, int count, Radix radix) {
    std::string text(detail::tableTextCapacity(1, count, 0), '\0');
    // appendPage frames the values with "{ " and " }" and a line end: keep what lies between.
    char* end = detail::appendPage(text.data(), values, count, radix, true, LineEnd::Lf);
    const std::size_t frame = 2;
    // The 3 is the " }" and the single LF, so the subtraction depends on passing LineEnd::Lf and
    // the last-line flag above. For "{ 1, 2 }" and its LF, 9 characters less 2 and 3 leave the 4
    // of "1, 2".
    const std::size_t size = std::size_t(end - text.data()) - frame - 3;
    return text.substr(frame, size);
}

} // namespace picture
