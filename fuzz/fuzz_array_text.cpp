// Checks arrayText against a slow reference built with plain string appends, and checks the
// text's layout on its own so that a failure says which rule broke; the raster's own reader must
// agree with the cell reader, also on a raster whose size is not the text's.
//
// Input: the trailing bytes give width (-4..140), height (-16..120), radix (-2..4), whether the
// cells come through a Raster, and the prefix length; then the prefix bytes (any, NUL
// included); the rest is the cell bitmap, bit (row * width + column) repeated over its length.

#include "picture/arraytext.h"
#include "picture/cells.h"
#include "picture/raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One decoded fuzz input. Width, height and radix are kept as drawn, zero and negative values
// included, so code that sizes a container or runs a loop from them has to clamp first or rely on
// a loop that does not start.
struct Input {
    int width = 0;
    int height = 0;
    int radix = 0;
    std::string prefix;
    std::vector<std::uint8_t> bitmap;

    // Columns are bounded because one past the width would alias a cell of the next row. Rows have
    // no upper bound, since the bitmap repeats. The empty test also keeps the modulo below from
    // dividing by zero.
    bool cell(int column, int row) const {
        if (bitmap.empty() || column < 0 || row < 0 || column >= width)
            return false;
        // With width 10, column 2 of row 3 is bit 32; a 3-byte bitmap has 24 bits, so this wraps
        // to bit 8, the lowest bit of byte 1.
        const std::size_t bit =
            (std::size_t(row) * std::size_t(width) + std::size_t(column)) % (bitmap.size() * 8);
        return (bitmap[bit / 8] >> (bit % 8)) & 1;
    }

    // Division truncates toward zero, so rows past the last full page are dropped. With a CellSize
    // of 8, height 23 gives 2 pages, -7 gives 0 and -16 gives -2.
    int pages() const { return height / picture::CellSize; }
};

[[noreturn]] void fail(const Input& in, const std::string& text, const char* what,
                       const std::string& detail = {}) {
    std::fprintf(stderr,
                 "fuzz_array_text: %s%s%s\n  width %d, height %d, radix %d, prefix %zu bytes, "
                 "bitmap %zu bytes\n  text (%zu bytes): ",
                 what, detail.empty() ? "" : ": ", detail.c_str(), in.width, in.height, in.radix,
                 in.prefix.size(), in.bitmap.size(), text.size());
    // The prefix may contain NUL, so the text is written by length rather than as a C string.
    std::fwrite(text.data(), 1, std::min<std::size_t>(text.size(), 600), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// The top row of the page is the lowest bit: if only rows 8 and 11 are set in a column, its value
// on page 1 is 1 + 8 = 9.
unsigned columnValue(const Input& in, int page, int column) {
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (in.cell(column, page * 8 + bit))
            value |= 1u << bit;
    }
    return value;
}

// Hex and decimal are unpadded, binary has a fixed eight digits: 5 becomes 0x5, 0b00000101 or 5.
// Any other radix gives an empty string, leaving just the separators on a page line. The value
// must stay below 256, or the hex digit index runs past the table.
std::string referenceValue(unsigned value, int radix) {
    static const char* const hexDigits = "0123456789abcdef";
    std::string text;
    switch (radix) {
    case 0:
        text = "0x";
        if (value > 15)
            text += hexDigits[value / 16];
        text += hexDigits[value % 16];
        break;
    case 1:
        text = "0b";
        for (int bit = 7; bit >= 0; --bit)
            text += (value >> bit & 1) ? '1' : '0';
        break;
    case 2:
        text = std::to_string(value);
        break;
    default:
        break;
    }
    return text;
}

// The header prints the page count and width unclamped, so negative numbers appear there while the
// loops add no pages or values. A page without columns is still written, as its two braces with
// two spaces between them.
std::string referenceText(const Input& in) {
    std::string text = in.prefix;
    text += "[" + std::to_string(in.pages()) + "][" + std::to_string(in.width) + "]={\r\n";
    for (int page = 0; page < in.pages(); ++page) {
        text += "{ ";
        for (int column = 0; column < in.width; ++column) {
            text += referenceValue(columnValue(in, page, column), in.radix);
            if (column + 1 < in.width)
                text += ", ";
        }
        text += " }";
        // The comma and its space come before the line end, so a page line other than the last
        // ends in a space; checkLayout expects the same.
        if (page + 1 < in.pages())
            text += ", ";
        text += "\r\n";
    }
    text += "};";
    return text;
}

// Returns at least one part, so empty text gives one empty part. The parts are views into the
// caller's text, which must outlive them. The separator must not be empty: it would be found at 0
// each time and the loop would never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + separator.size());
    }
}

// Judges only the spelling, so checkLayout can report a badly written number apart from a
// well-written wrong one.
bool hasForm(std::string_view value, int radix) {
    const auto all = [](std::string_view digits, auto isDigit) {
        return std::all_of(digits.begin(), digits.end(), isDigit);
    };
    switch (radix) {
    case 0: {
        // The clamp matters for values shorter than two characters, where substr would throw.
        const std::string_view digits = value.substr(std::min<std::size_t>(2, value.size()));
        return value.starts_with("0x") && !digits.empty() && digits.size() <= 2 &&
               (digits.size() == 1 || digits[0] != '0') &&
               all(digits, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    }
    case 1:
        return value.size() == 10 && value.starts_with("0b") &&
               all(value.substr(2), [](char c) { return c == '0' || c == '1'; });
    case 2:
        // The length and digit tests come first so that stoi sees one to three digits and cannot
        // throw.
        return !value.empty() && value.size() <= 3 && (value.size() == 1 || value[0] != '0') &&
               all(value, [](char c) { return c >= '0' && c <= '9'; }) &&
               std::stoi(std::string(value)) <= 255;
    default:
        return value.empty();
    }
}

// The layout rules one by one, on the text after the prefix (the prefix may hold anything,
// line ends included).
void checkLayout(const Input& in, const std::string& text) {
    // Must come first: the substr below relies on the text being at least as long as the prefix.
    if (!std::string_view(text).starts_with(in.prefix))
        fail(in, text, "the text does not start with the prefix");
    const std::vector<std::string_view> lines =
        split(std::string_view(text).substr(in.prefix.size()), "\r\n");
    const int pages = std::max(in.pages(), 0);
    // One header, one line per page and one closing line: 3 pages make 5 lines. The indexing below
    // depends on this count.
    if (lines.size() != std::size_t(pages) + 2)
        fail(in, text, "wrong line count", std::to_string(lines.size()));
    for (std::string_view line : lines) {
        if (line.find_first_of("\r\n") != std::string_view::npos)
            fail(in, text, "a CR or LF outside a CR LF pair");
    }
    const std::string header =
        "[" + std::to_string(in.pages()) + "][" + std::to_string(in.width) + "]={";
    if (lines.front() != header)
        fail(in, text, "wrong header", std::string(lines.front()));
    if (lines.back() != "};")
        fail(in, text, "the text does not end with a line \"};\"", std::string(lines.back()));

    for (int page = 0; page < pages; ++page) {
        std::string_view line = lines[std::size_t(page) + 1];
        const std::string_view end = page + 1 < pages ? " }, " : " }";
        // The size test catches a line such as "{ }", where both frame parts match by sharing one
        // space; the length computed below would then wrap around.
        if (!line.starts_with("{ ") || !line.ends_with(end) || line.size() < 2 + end.size())
            fail(in, text, "page line not framed by \"{ \" and \" }\"", std::to_string(page));
        line = line.substr(2, line.size() - 2 - end.size());
        // split would return one empty part for an empty line, so a page without columns is given
        // no values here.
        const std::vector<std::string_view> values =
            in.width > 0 ? split(line, ", ") : std::vector<std::string_view>{};
        if (in.width <= 0 && !line.empty())
            fail(in, text, "values on a page without columns", std::to_string(page));
        // This also guards the indexing below. For an unknown radix, width 3 leaves two
        // separators, which split into the expected three empty values.
        if (values.size() != std::size_t(std::max(in.width, 0)))
            fail(in, text, "wrong value count on page", std::to_string(page));
        for (int column = 0; column < in.width; ++column) {
            const std::string_view value = values[std::size_t(column)];
            if (!hasForm(value, in.radix))
                fail(in, text, "value in the wrong form", std::string(value));
            if (value != referenceValue(columnValue(in, page, column), in.radix))
                fail(in, text, "wrong value",
                     "page " + std::to_string(page) + " column " + std::to_string(column));
        }
    }
}

// The layout goes first so that a failure names the broken rule; the full comparison then catches
// whatever those rules let through.
void checkText(const Input& in, const std::string& text) {
    checkLayout(in, text);
    if (text != referenceText(in))
        fail(in, text, "the text differs from the reference");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    Input in;
    in.width = provider.ConsumeIntegralInRange(-4, 140);
    in.height = provider.ConsumeIntegralInRange(-16, 120);
    in.radix = provider.ConsumeIntegralInRange(-2, 4);
    const bool throughRaster = provider.ConsumeBool();
    in.prefix = provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<std::size_t>(0, 80));
    in.bitmap = provider.ConsumeRemainingBytes<std::uint8_t>();

    // The reader must be asked exactly once for every cell of the full pages, and for no other.
    const int pages = std::max(in.pages(), 0);
    const int columns = std::max(in.width, 0);
    // One counter per cell of the full pages, row by row; it is empty when there are no columns or
    // pages.
    std::vector<unsigned char> asked(std::size_t(columns) * std::size_t(pages) * 8, 0);
    const std::string text = picture::arrayText(
        in.width, in.height, in.prefix, picture::Radix(in.radix),
        [&in, &asked, columns, pages](int c, int r) {
            // The bounds are tested before the counter is indexed. in.cell would hide such a
            // request by answering false or wrapping in the bitmap.
            if (c < 0 || r < 0 || c >= columns || r >= pages * 8)
                fail(in, {}, "cell asked outside the full pages",
                     std::to_string(c) + ", " + std::to_string(r));
            if (asked[std::size_t(r) * std::size_t(columns) + std::size_t(c)]++)
                fail(in, {}, "cell asked twice", std::to_string(c) + ", " + std::to_string(r));
            return in.cell(c, r);
        });
    if (std::find(asked.begin(), asked.end(), 0) != asked.end())
        fail(in, text, "a cell of the full pages was never asked");
    checkText(in, text);

    if (throughRaster && in.width <= 100 && in.height <= 96) {
        // The same picture painted on a raster, read back through isCellSet; only within the
        // window's sizes, as the largest rasters would slow every other run down.
        picture::Raster raster;
        picture::resizeCells(raster, in.width, in.height);
        for (int row = 0; row < in.height; ++row) {
            for (int column = 0; column < in.width; ++column) {
                // The painted point varies inside the cell: column 3, row 6 gives x = 24 + 1 = 25
                // and y = 55, within pixels 24..31 and 48..55. Rows below the last full page are
                // painted too and must not show in the text.
                if (in.cell(column, row))
                    picture::paintCell(raster, column * 8 + (row + column) % 8, row * 8 + 7,
                                       picture::Black);
            }
        }
        checkText(in, picture::arrayText(in.width, in.height, in.prefix, picture::Radix(in.radix),
                                         raster));

        // A raster of another size than the text's, as after a resize that failed, part cells
        // at its edges included: its reader must agree with the raster read cell by cell.
        raster.setWidth(in.width * 8 + (in.width * 7 + in.height) % 23 - 11);
        // The offsets depend only on the input, so a failure repeats. Width 10 and height 16 give
        // 80 + 17 - 11 = 86 by 128 + 21 - 18 = 131 pixels.
        raster.setHeight(in.height * 8 + (in.height * 3 + in.width) % 37 - 18);
        const auto byCell = [&raster](int column, int row) {
            return picture::isCellSet(raster, column, row);
        };
        // The raster no longer matches in.cell, so referenceText cannot serve here; the expected
        // text comes from the cell reader overload, already checked above.
        const std::string expected =
            picture::arrayText(in.width, in.height, in.prefix, picture::Radix(in.radix), byCell);
        const std::string text =
            picture::arrayText(in.width, in.height, in.prefix, picture::Radix(in.radix), raster);
        if (text != expected)
            fail(in, text, "the raster's text differs from its cells' on a raster of another size");
    }
    return 0;
}
