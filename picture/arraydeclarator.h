#pragma once

#include "picture/ctokens.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Where the array reader (picture/arrayreader.h) finds its array in C text, and the declarator
// it reads there: the statement around the first "{" after "=", its bracket pairs and name.
namespace picture::detail {

// The declarator of the array: how many bracket pairs, and the sizes written in the first two.
// A pair that is empty or holds anything but one number ("[]", "[LOGO_SIZE]") has no size.
//
// A set's array has one pair more in front, the frames: framed is set, frames holds its size,
// and dimensions, sizes and brackets describe the pairs of the table that follow, as for one
// picture.
struct Declarator {
    int dimensions = 0;
    std::array<std::optional<std::uint64_t>, 2> sizes;
    std::array<Token, 2> brackets; // the first two "[" of the table
    Token third;                   // the "[" one too many, when there is one
    std::string_view name;         // the identifier right before the first "["
    bool framed = false;
    std::optional<std::uint64_t> frames;
};

// The array found: the "{" that opens its list and the declarator of its statement.
struct FoundArray {
    Token opening;
    Declarator declarator;
    // The text is a bare list of values, without braces: `tokens` start again at the text's
    // start, and the opening is a "{" at line 1, column 1 that the text does not hold.
    bool bare = false;
};

// The first "{" that follows "=", at any depth of braces, or a "{" that opens the text; with sets,
// the declarator takes a third pair in front (the frames). Without one, an error (ArrayTextError
// "no array found"), or none when not required (a companion array after a set's), unless the text
// starts with a number: then it is a bare list of values.
std::optional<FoundArray> findArray(Tokens& tokens, std::string_view text, bool sets,
                                    bool required);

} // namespace picture::detail
