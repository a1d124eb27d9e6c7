#include "picture/arraytext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace picture {

namespace detail {

namespace {

// A value's text followed by ", ", padded to a whole entry so that it is copied with one
// fixed-size copy; size counts the value's characters only.
struct ValueText {
    std::array<char, 15> chars;
    std::uint8_t size;
};
constexpr std::size_t EntrySize = sizeof(ValueText);
static_assert(EntrySize == 16);

using ValueTable = std::array<ValueText, 256>;

constexpr ValueText valueText(unsigned value, int radix) {
    constexpr std::string_view digits = "0123456789abcdef";
    ValueText entry{};
    std::size_t n = 0;
    switch (radix) {
    case Hex:
        entry.chars[n++] = '0';
        entry.chars[n++] = 'x';
        if (value >= 16)
            entry.chars[n++] = digits[value >> 4];
        entry.chars[n++] = digits[value & 15];
        break;
    case Bin:
        entry.chars[n++] = '0';
        entry.chars[n++] = 'b';
        for (int bit = 7; bit >= 0; --bit)
            entry.chars[n++] = char('0' + ((value >> bit) & 1));
        break;
    case Dec:
        if (value >= 100)
            entry.chars[n++] = char('0' + value / 100);
        if (value >= 10)
            entry.chars[n++] = char('0' + value / 10 % 10);
        entry.chars[n++] = char('0' + value % 10);
        break;
    default:
        // An unknown radix writes no value; the separators around it stay.
        break;
    }
    entry.size = std::uint8_t(n);
    entry.chars[n++] = ',';
    entry.chars[n++] = ' ';
    return entry;
}

constexpr ValueTable valueTable(int radix) {
    ValueTable table{};
    for (unsigned value = 0; value < 256; ++value)
        table[value] = valueText(value, radix);
    return table;
}

constexpr std::array<ValueTable, 4> Tables = {valueTable(Hex), valueTable(Bin), valueTable(Dec),
                                              valueTable(-1)};

const ValueTable& tableFor(Radix radix) {
    return radix >= Hex && radix <= Dec ? Tables[std::size_t(radix)] : Tables[3];
}

// The longest value ("0b" and eight digits) and its separator.
constexpr std::int64_t MaxValueSize = 10 + 2;
// "{ ", " }", ", " and CR LF around a page's values.
constexpr std::int64_t PageFrameSize = 8;
// "[", two 32-bit numbers with signs, "][", "]={" and CR LF, then the closing "};".
constexpr std::int64_t HeaderAndClosingSize = 1 + 11 + 2 + 11 + 3 + 2 + 2;

char* appendLineEnd(char* out, LineEnd lineEnd) {
    if (lineEnd == LineEnd::CrLf)
        *out++ = '\r';
    *out++ = '\n';
    return out;
}

char* appendNumber(char* out, int value) {
    // Eleven characters hold any 32-bit number with its sign.
    return std::to_chars(out, out + 11, value).ptr;
}

} // namespace

std::size_t arrayTextCapacity(int width, int pages, std::size_t prefixSize) {
    const std::int64_t perPage =
        PageFrameSize + (width > 0 ? std::int64_t{width} * MaxValueSize : 0);
    const std::int64_t body = pages > 0 ? std::int64_t{pages} * perPage : 0;
    return prefixSize + std::size_t(HeaderAndClosingSize + body + std::int64_t{EntrySize});
}

char* appendHeader(char* out, std::string_view prefix, int pages, int width, LineEnd lineEnd) {
    if (!prefix.empty())
        std::memcpy(out, prefix.data(), prefix.size());
    out += prefix.size();
    *out++ = '[';
    out = appendNumber(out, pages);
    *out++ = ']';
    *out++ = '[';
    out = appendNumber(out, width);
    constexpr std::string_view opening = "]={";
    std::memcpy(out, opening.data(), opening.size());
    return appendLineEnd(out + opening.size(), lineEnd);
}

// Each value is copied as a whole entry, which may write past the value and its separator; the
// next write starts where the text ends, so whatever lies beyond it is overwritten or cut off.
char* appendPage(char* out, const std::uint8_t* values, int count, Radix radix, bool lastPage,
                 LineEnd lineEnd) {
    const ValueTable& table = tableFor(radix);
    *out++ = '{';
    *out++ = ' ';
    if (count > 0 && radix == Bin) {
        // Every value is ten characters: the copies do not wait for one another's length.
        constexpr std::size_t Stride = 10 + 2;
        for (std::size_t column = 0; column < std::size_t(count); ++column)
            std::memcpy(out + column * Stride, table[values[column]].chars.data(), EntrySize);
        out += std::size_t(count) * Stride - 2;
    } else if (count > 0) {
        for (int column = 0; column < count - 1; ++column) {
            const ValueText& entry = table[values[column]];
            std::memcpy(out, entry.chars.data(), EntrySize);
            out += entry.size + 2;
        }
        const ValueText& last = table[values[count - 1]];
        std::memcpy(out, last.chars.data(), EntrySize);
        out += last.size;
    }
    constexpr std::string_view closing = " }, ";
    constexpr std::string_view closingLast = " }";
    out = lastPage ? std::copy(closingLast.begin(), closingLast.end(), out)
                   : std::copy(closing.begin(), closing.end(), out);
    return appendLineEnd(out, lineEnd);
}

char* appendClosing(char* out) {
    *out++ = '}';
    *out++ = ';';
    return out;
}

} // namespace detail

namespace {

// The page value of the cell whose corner pixel is at corner, from the first rows of its page
// (rowStep pixels apart), by the rule of isCellSet: the corner's colour, alpha aside, is black.
std::uint8_t cellByte(const std::uint32_t* corner, std::size_t rowStep, int rows) {
    unsigned value = 0;
    for (int bit = 0; bit < rows; ++bit)
        value |= unsigned((corner[std::size_t(bit) * rowStep] & 0xFFFFFFu) == Black) << bit;
    return std::uint8_t(value);
}

// The values of columns [0, columns) of a page whose PageRows rows all lie in the raster. Four
// columns at a time: their eight corners of a row compared at once, the results masked into
// their bits; scattered single reads and per-cell bounds checks cost three times as much.
void readFullPage(const std::uint32_t* corner, std::size_t rowStep, std::size_t columns,
                  std::uint8_t* values) {
    std::size_t column = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i black = _mm_set1_epi32(int(Black));
    // The corners of the second to fourth column, from the first one's.
    constexpr std::size_t Second = CellSize;
    constexpr std::size_t Third = 2 * Second;
    constexpr std::size_t Fourth = 3 * Second;
    for (; column + 4 <= columns; column += 4) {
        const std::uint32_t* p = corner + column * CellSize;
        __m128i value = _mm_setzero_si128();
        for (int bit = 0; bit < PageRows; ++bit, p += rowStep) {
            const __m128i ab =
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p[0])), _mm_cvtsi32_si128(int(p[Second])));
            const __m128i cd = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p[Third])),
                                                  _mm_cvtsi32_si128(int(p[Fourth])));
            const __m128i set =
                _mm_cmpeq_epi32(_mm_and_si128(_mm_unpacklo_epi64(ab, cd), colour), black);
            value = _mm_or_si128(value, _mm_and_si128(set, _mm_set1_epi32(1 << bit)));
        }
        // Each lane holds a value below 256: narrow the four lanes to four bytes.
        value = _mm_packs_epi32(value, value);
        value = _mm_packus_epi16(value, value);
        const auto four = std::uint32_t(_mm_cvtsi128_si32(value));
        std::memcpy(values + column, &four, sizeof four);
    }
#endif
    for (; column < columns; ++column)
        values[column] = cellByte(corner + column * CellSize, rowStep, PageRows);
}

} // namespace

std::string arrayText(int width, int height, std::string_view prefix, Radix radix,
                      const Raster& raster, LineEnd lineEnd) {
    const int pages = height / PageRows;
    std::string text(detail::arrayTextCapacity(width, pages, prefix.size()), '\0');
    char* out = detail::appendHeader(text.data(), prefix, pages, width, lineEnd);
    const std::uint32_t* bits = raster.bits();
    // Only cells whose corner pixel lies in the raster can be set.
    const std::int64_t rasterColumns = (std::int64_t{raster.width()} + CellSize - 1) / CellSize;
    const std::size_t readable =
        bits ? std::size_t(std::clamp<std::int64_t>(rasterColumns, 0, std::max(width, 0))) : 0;
    const std::size_t rowStep = std::size_t(raster.width()) * CellSize;
    std::vector<std::uint8_t> values(std::size_t(std::max(width, 0)));
    for (int page = 0; page < pages; ++page) {
        std::fill(values.begin(), values.end(), std::uint8_t{0});
        const std::int64_t top = std::int64_t{page} * PageRows * CellSize;
        const std::int64_t rows = std::clamp<std::int64_t>(
            (std::int64_t{raster.height()} - top + CellSize - 1) / CellSize, 0, PageRows);
        if (readable > 0 && rows > 0) {
            const std::uint32_t* corner = bits + std::size_t(top) * std::size_t(raster.width());
            if (rows == PageRows) {
                readFullPage(corner, rowStep, readable, values.data());
            } else {
                for (std::size_t column = 0; column < readable; ++column)
                    values[column] = cellByte(corner + column * CellSize, rowStep, int(rows));
            }
        }
        out = detail::appendPage(out, values.data(), width, radix, page == pages - 1, lineEnd);
    }
    out = detail::appendClosing(out);
    text.resize(std::size_t(out - text.data()));
    return text;
}

} // namespace picture
