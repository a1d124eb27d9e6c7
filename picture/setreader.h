#pragma once

#include "picture/arrayreader.h"
#include "picture/ctokens.h"
#include "picture/pictureset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The set part of readSetText() (arrayreader.h, where its rules are written): a set's frame
// count, the PackBits form's streams and offsets, and the delays. The array reader finds the
// arrays and reads their numbers; these check and unpack what it read. Each throws
// ArrayTextError.
namespace picture::detail {

// A list of numbers after the array (a set's offsets or delays), and where it opens.
struct Companion {
    std::string_view name;
    Token opening;
    std::vector<std::uint64_t> values;
};

// A set of more frames than the options take.
[[noreturn]] void refuseFrames(std::uint64_t frames, const ReadOptions& options);

// What the numbers of a companion array named so may be, said when one is negative.
std::string companionRange(std::string_view name);

// The frames of the PackBits form, unpacked: `frames` frames of outer x inner bytes each, one
// after the other.
struct UnpackedFrames {
    std::vector<std::uint8_t> bytes;
    std::uint64_t frames = 0;
    std::uint64_t outer = 0;
    std::uint64_t inner = 0;
};

// The PackBits form: the array (the first of its `count` values, opening at `opening`) holds
// the frames' streams one after the other, the offsets where each starts and, last, the total.
// The options' width gives the table's shape.
UnpackedFrames unpackFrames(const std::vector<std::uint8_t>& arrayValues, std::int64_t count,
                            const Companion& offsets, const Token& opening,
                            const ReadOptions& options);

// One delay for each frame of the set, each at most MaxDelay.
void setDelays(PictureSet& set, const Companion& delays);

} // namespace picture::detail
