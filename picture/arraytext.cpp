#include "picture/arraytext.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace picture::detail {

namespace {

// The longest value ("0b" and eight digits) and its separator.
constexpr std::int64_t MaxValueSize = 10 + 2;
// "{ ", " }", ", " and CR LF around a page's values.
constexpr std::int64_t PageFrameSize = 8;
// "[", two 32-bit numbers with signs, "][", "]={" and CR LF, then the closing "};".
constexpr std::int64_t HeaderAndClosingSize = 1 + 11 + 2 + 11 + 3 + 2 + 2;

char* appendNumber(char* out, int value) {
    // Eleven characters hold any 32-bit number with its sign.
    return std::to_chars(out, out + 11, value).ptr;
}

} // namespace

std::size_t arrayTextCapacity(int width, int pages, std::size_t prefixSize) {
    const std::int64_t perPage =
        PageFrameSize + (width > 0 ? std::int64_t{width} * MaxValueSize : 0);
    const std::int64_t body = pages > 0 ? std::int64_t{pages} * perPage : 0;
    return prefixSize + std::size_t(HeaderAndClosingSize + body);
}

char* appendHeader(char* out, std::string_view prefix, int pages, int width) {
    if (!prefix.empty())
        std::memcpy(out, prefix.data(), prefix.size());
    out += prefix.size();
    *out++ = '[';
    out = appendNumber(out, pages);
    *out++ = ']';
    *out++ = '[';
    out = appendNumber(out, width);
    constexpr std::string_view opening = "]={\r\n";
    return std::copy(opening.begin(), opening.end(), out);
}

} // namespace picture::detail
