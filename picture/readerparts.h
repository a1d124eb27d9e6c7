#pragma once

#include "picture/arrayreader.h"
#include "picture/ctokens.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

// The pieces the array reader's parts share (arrayreader.cpp, and the declarator, the list, the
// shape and the set's checks beside it): the faults and the numbers of its messages.
namespace picture::detail {

inline std::uint64_t saturatingMultiply(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > Saturated / b ? Saturated : a * b;
}

inline int clampToInt(std::int64_t value) {
    return int(std::min<std::int64_t>(value, INT_MAX));
}

inline std::string decimal(std::uint64_t value) {
    return std::to_string(value);
}

// "1 value" or "24 values".
inline std::string values(std::uint64_t count) {
    return decimal(count) + (count == 1 ? " value" : " values");
}

// "1 page" or "2 pages", "1 row" or "2 rows": count lines of the table.
inline std::string linesText(std::uint64_t count, std::string_view line) {
    return decimal(count) + " " + std::string(line) + (count == 1 ? "" : "s");
}

[[noreturn]] inline void fail(std::int64_t line, std::int64_t column, const std::string& message) {
    throw ArrayTextError(clampToInt(line), clampToInt(column), message);
}

[[noreturn]] inline void fail(const Token& at, const std::string& message) {
    fail(at.line, at.column, message);
}

[[noreturn]] inline void fail(const std::string& message) {
    throw ArrayTextError(0, 0, message);
}

} // namespace picture::detail
