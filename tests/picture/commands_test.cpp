/*
 * Runs each editing command on a small drawn picture and compares the cells with rows written out
 * by hand. Commands change the picture they are given and return nothing the tests use, so each
 * case draws its own and reads it back as text.
 */
#include "picture/commands.h"
#include "tests/support/drawn.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace picture;

namespace {

// Four columns and three rows, no symmetry, so every command gives a different picture.
const std::vector<std::string> Start = {
    "##..",
    "#...",
    "...#",
};

struct CommandCase {
    const char* name;
    std::function<void(Picture&)> command;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument type and prints the case's name in a failure.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, ChangesTheCellsInPlace) {
    Picture picture = drawn(Start);
    GetParam().command(picture);
    // Width and height differ, so a command that swapped them would fail here.
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(rowsOf(picture), GetParam().expected);
}

// A positive shift goes right and down, and cells pushed off one edge return at the opposite one:
// one to the right, "...#" becomes "#...". Offsets count modulo the size, so 5 and 4 on 4 x 3
// cells give the same picture as 1 and 1. The shifts are wrapped in lambdas to bind their offsets.
INSTANTIATE_TEST_SUITE_P(
    Commands, Command,
    ::testing::Values(
        CommandCase{"Invert", invert, {"..##", ".###", "###."}},
        CommandCase{"FlipLeftRight", flipLeftRight, {"..##", "...#", "#..."}},
        // The middle row of an odd height stays.
        CommandCase{"FlipTopBottom", flipTopBottom, {"...#", "#...", "##.."}},
        CommandCase{"Clear", clear, {"....", "....", "...."}},
        CommandCase{"ShiftRight", [](Picture& p) { shift(p, 1, 0); }, {".##.", ".#..", "#..."}},
        CommandCase{"ShiftLeft", [](Picture& p) { shift(p, -1, 0); }, {"#..#", "...#", "..#."}},
        CommandCase{"ShiftDown", [](Picture& p) { shift(p, 0, 1); }, {"...#", "##..", "#..."}},
        CommandCase{"ShiftUp", [](Picture& p) { shift(p, 0, -1); }, {"#...", "...#", "##.."}},
        CommandCase{"ShiftDiagonal", [](Picture& p) { shift(p, 1, 1); }, {"#...", ".##.", ".#.."}},
        CommandCase{"ShiftByWholeTurns", [](Picture& p) { shift(p, 8, -3); }, Start},
        CommandCase{
            "ShiftBeyondATurn", [](Picture& p) { shift(p, 5, 4); }, {"#...", ".##.", ".#.."}},
        // INT_MIN % 4 == 0 and INT_MAX % 3 == 1: neither may overflow on the way.
        CommandCase{"ShiftByExtremes",
                    [](Picture& p) { shift(p, INT_MIN, INT_MAX); },
                    {"...#", "##..", "#..."}},
        // Negative remainders: INT_MIN + 1 is 1 to the right modulo 4, INT_MIN 1 down modulo 3.
        CommandCase{"ShiftByNegativeExtremes",
                    [](Picture& p) { shift(p, INT_MIN + 1, INT_MIN); },
                    {"#...", ".##.", ".#.."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, EmptyPictureStaysEmpty) {
    // Either side may be 0 while the other is not. Taking an offset modulo such a side would
    // divide by zero, so shift() has to cope with it before any remainder.
    for (Picture picture : {Picture(0, 0), Picture(0, 8), Picture(5, 0)}) {
        const Picture before = picture;
        invert(picture);
        flipLeftRight(picture);
        flipTopBottom(picture);
        shift(picture, 3, -7);
        clear(picture);
        EXPECT_EQ(picture, before);
    }
}

} // namespace
