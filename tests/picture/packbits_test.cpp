/*
 * Checks packBits and unpackBits with a table of exact streams and with random data. The table
 * fixes how runs are split where several streams would be equally short. The random test compares
 * the packed length with a minimum found by brute force, then unpacks the stream to get the data
 * back. The last test feeds broken or overlong streams to unpackBits, which must throw.
 */
#include "picture/packbits.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace picture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Parentheses matter here: braces would ask for a list of two elements.
Bytes repeated(std::size_t count, std::uint8_t value) {
    return Bytes(count, value);
}

// Neighbours differ by 7 modulo 256, so no two adjacent bytes are equal and only literals can be
// made.
Bytes counting(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(i * 7 + 1);
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// The shortest PackBits stream's length by trying every run at every position.
std::size_t shortestLength(const Bytes& bytes) {
    const std::size_t n = bytes.size();
    // cost[i] is the fewest stream bytes that cover the first i bytes. A literal of length 1
    // always reaches the next position, so no entry still at SIZE_MAX is ever added to.
    std::vector<std::size_t> cost(n + 1, SIZE_MAX);
    cost[0] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t length = 1; length <= 128 && i + length <= n; ++length) {
            // A literal costs its header and its bytes; an equal run of 2 to 128 costs two bytes
            // whatever its length.
            cost[i + length] = std::min(cost[i + length], cost[i] + 1 + length);
            const bool equal =
                std::all_of(bytes.begin() + long(i), bytes.begin() + long(i + length),
                            [&](std::uint8_t b) { return b == bytes[i]; });
            if (length >= 2 && equal)
                cost[i + length] = std::min(cost[i + length], cost[i] + 2);
        }
    }
    return cost[n];
}

struct RunCase {
    const char* name;
    Bytes bytes;
    Bytes stream;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class PackBitsRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(PackBitsRuns, PacksAndUnpacks) {
    const RunCase& c = GetParam();
    EXPECT_EQ(packBits(c.bytes), c.stream);
    EXPECT_EQ(unpackBits(c.stream.data(), c.stream.size(), c.bytes.size()), c.bytes);
}

// A header of n - 1 opens a literal of n bytes, and 257 - n a run of n: ten equal bytes give 247,
// three give 0xFE. Lengths stop at 128, so 129 zeros become a full run and a literal of one, and
// 130 a pair followed by a full run.
INSTANTIATE_TEST_SUITE_P(
    Table, PackBitsRuns,
    ::testing::Values(
        RunCase{"Empty", {}, {}}, RunCase{"OneByte", {9}, {0, 9}},
        RunCase{"AllLiteral", {1, 2, 3, 4, 5}, {4, 1, 2, 3, 4, 5}},
        RunCase{"AllRepeated", repeated(10, 0xAA), {247, 0xAA}},
        RunCase{"TwoEqual", {3, 3}, {0xFF, 3}}, RunCase{"Run127", repeated(127, 0), {130, 0}},
        RunCase{"Run128", repeated(128, 0), {129, 0}},
        RunCase{"Run129", repeated(129, 0), {129, 0, 0, 0}},
        RunCase{"Run130", repeated(130, 0), {0xFF, 0, 129, 0}},
        RunCase{"Literal128", counting(128), joined({{127}, counting(128)})},
        RunCase{"Literal129", counting(129),
                joined({{127}, counting(128), {0, std::uint8_t(128 * 7 + 1)}})},
        RunCase{"Alternating", {1, 2, 1, 2, 1, 2}, {5, 1, 2, 1, 2, 1, 2}},
        RunCase{"RunInsideLiterals", {1, 2, 5, 5, 5, 3, 4}, {1, 1, 2, 0xFE, 5, 1, 3, 4}},
        // Two equal bytes between literals cost as much inside the literal as on their own.
        RunCase{"PairInsideLiterals", {1, 5, 5, 2}, {3, 1, 5, 5, 2}}),
    [](const auto& info) { return info.param.name; });

// Against every run tried at every position, on data of few values with long and short runs.
TEST(PackBits, IsShortestAndBounded) {
    std::mt19937 random(1215);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes;
        const std::size_t size = random() % 700;
        const unsigned values = 1 + random() % 4;
        while (bytes.size() < size) {
            const std::size_t run = 1 + random() % (random() % 2 ? 3 : 200);
            // The last run is cut to land exactly on the chosen size.
            bytes.insert(bytes.end(), std::min(run, size - bytes.size()),
                         std::uint8_t(random() % values));
        }
        const Bytes stream = packBits(bytes);
        ASSERT_EQ(stream.size(), shortestLength(bytes));
        // At worst there is one header for each started block of 128 bytes: 699 bytes pack into at
        // most 705.
        EXPECT_LE(stream.size(), bytes.size() + (bytes.size() + 127) / 128);
        EXPECT_EQ(unpackBits(stream.data(), stream.size(), bytes.size()), bytes);
    }
}

TEST(PackBits, UnpackRefusesCutRunsAndOverflow) {
    // The header 128 stands for nothing and is skipped, both in front of the literal and at the
    // end.
    const Bytes skipped = {128, 0, 7, 128};
    EXPECT_EQ(unpackBits(skipped.data(), skipped.size(), 10), Bytes{7});
    // The header 3 promises four bytes, but two follow; below, 0xF0 lacks the byte to repeat.
    const Bytes cutLiteral = {3, 1, 2};
    EXPECT_THROW(unpackBits(cutLiteral.data(), cutLiteral.size(), 100), std::runtime_error);
    const Bytes cutRepeat = {0xF0};
    EXPECT_THROW(unpackBits(cutRepeat.data(), cutRepeat.size(), 100), std::runtime_error);
    // Two runs of 128 fill a limit of 256 exactly, and a limit of 255 must throw.
    const Bytes large = {129, 1, 129, 1};
    EXPECT_EQ(unpackBits(large.data(), large.size(), 256).size(), 256u);
    EXPECT_THROW(unpackBits(large.data(), large.size(), 255), std::runtime_error);
}

} // namespace
