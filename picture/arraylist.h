#pragma once

#include "picture/ctokens.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The brace list of the array reader (picture/arrayreader.h): its values and the lists that hold
// them, read without recursion, and the plain lists of numbers of a set's companion arrays.
namespace picture::detail {

struct Body {
    std::vector<std::uint8_t> values; // the first that the largest picture or set can hold
    std::int64_t count = 0;
    bool nested = false;
    std::int64_t pages = 0;       // inner lists, when nested
    std::int64_t pageWidth = -1;  // values in each inner list, when nested
    int lineDepth = 0;            // 1 for a picture's lines, 2 for lines inside frames
    std::int64_t frames = 0;      // frame lists, when lineDepth is 2
    std::int64_t frameLines = -1; // lines in each frame list
};

// What the list may hold and how it is checked as it is read.
struct ListRules {
    // A set's list: frame lists may hold the picture's line lists.
    bool sets = false;
    // The text is a bare list of values (picture/arraydeclarator.h): it ends at the text's end.
    bool bare = false;
    // Values past this many are counted, not stored.
    std::int64_t maxValues = 0;
    // The values of each line the declarator gives, which every inner list must hold.
    std::optional<std::uint64_t> declaredWidth;
    // What a line of the table is called in messages ("page", "row", "column").
    std::string_view line;
};

// The values between the braces opened at `opening`, each a byte. Throws ArrayTextError.
Body readBody(Tokens& tokens, const Token& opening, const ListRules& rules);

// A flat list of numbers up to 2^32 (a set's offsets or delays), `range` saying what they may be
// when one is negative; more than maxFrames + 1 numbers are refused.
std::vector<std::uint64_t> readNumbers(Tokens& tokens, const Token& opening, std::string_view range,
                                       int maxFrames);

} // namespace picture::detail
