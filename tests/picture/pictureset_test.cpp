/*
 * Exercises sets of frames: first what is refused when the text of an array is read as a set, then
 * the rules of PictureSet itself, then cutting a picture into tiles, laying them out again and
 * choosing frames by number. The refusals run as a table of texts, each with the exact message
 * expected. Every test builds its own sets, so none depends on another having run.
 */
#include "examplesets.h"
#include "picture/arrayreader.h"
#include "picture/pictureset.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace picture;
using namespace examplesets;

namespace {

struct RefusalCase {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by the argument's type and prints the case's name on failure instead of
// the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class SetRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SetRefusal, SaysWhy) {
    const RefusalCase& c = GetParam();
    // Two columns wide, at most 16 x 16; the string becomes the subject of the limit messages, as
    // in "the test takes at most 4".
    ReadOptions options{Layout::Pages, 2, false, {16, 16, "the test takes"}};
    options.maxFrames = 4;
    // In TooManyCells each frame is within 16 x 16, but three frames of 2 x 16 come to 96 cells,
    // over this limit.
    options.maxSetCells = 64;
    try {
        readSetText(c.text, options);
        FAIL() << "read " << c.text;
    } catch (const ArrayTextError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Columns count from 1: NegativeDelay points at the minus sign in column 19, DelayTooLong at the
// brace in column 18. With a second array x_offsets the first is read as PackBits: 0xff repeats
// the next byte twice and 0xfd four times, hence frames of 2 and 4 values; 0x5 promises six
// literal bytes but one follows; 0x81 asks for 128 copies where 32 bytes are the most.
INSTANTIATE_TEST_SUITE_P(
    Texts, SetRefusal,
    ::testing::Values(
        RefusalCase{"FourDimensions", "x[1][1][1][2]={{{1,2}}};",
                    "line 1, column 11: the array has more than three dimensions"},
        RefusalCase{"TooManyFramesDeclared", "x[5][1][2]={0};",
                    "the set has 5 frames; the test takes at most 4"},
        RefusalCase{"TooManyFramesListed", "x[][1][2]={{{1,2}},{{1,2}},{{1,2}},{{1,2}},{{1,2}}};",
                    "the set has 5 frames; the test takes at most 4"},
        RefusalCase{"FramesCountedPastTheLimit",
                    "x[][1][2]={{{1,2}},{{1,2}},{{1,2}},{{1,2}},{{1,2}},{{1,2}},{{1,2}}};",
                    "the set has 7 frames; the test takes at most 4"},
        RefusalCase{"TooManyCells", "x[][2][2]={{{1,2},{1,2}},{{1,2},{1,2}},{{1,2},{1,2}}};",
                    "the set is 3 frames of 2 x 16; the test takes at most 64 cells in all"},
        RefusalCase{"FramesOfOtherLines", "x[][][2]={{{1,2}},{{1,2},{3,4}}};",
                    "line 1, column 19: this frame has 2 pages; the first has 1"},
        RefusalCase{"ValuesBesideFrames", "x[][][2]={{{1,2}},{1,2}};",
                    "line 1, column 19: a frame lists values where the first lists pages"},
        RefusalCase{"LinesBesideFrames", "x[][][2]={{1,2},{{1,2}}};",
                    "line 1, column 18: an inner list cannot hold lists"},
        RefusalCase{"TwoDimensionsListingFrames", "x[1][2]={{{1,2}}};",
                    "line 1, column 9: the array declares two dimensions but lists frames"},
        RefusalCase{"DeclaredFramesDiffer", "x[2][1][2]={{{1,2}}};",
                    "the array declares 2 frames but lists 1"},
        RefusalCase{"DelaysOfAnotherCount", "x[2][1][2]={{{1,2}},{{1,2}}};\nshort x_delays[]={5};",
                    "line 2, column 18: the delays list 1 numbers for 2 frames"},
        RefusalCase{"DelayTooLong", "x[1][1][2]={{{1,2}}};\nshort x_delays[]={65536};",
                    "line 2, column 18: a delay of 65536 ms is longer than 65535"},
        RefusalCase{"NegativeDelay", "x[1][1][2]={{{1,2}}};\nshort x_delays[]={-5};",
                    "line 2, column 19: -5 is negative; a delay is 0 to 65535 ms"},
        RefusalCase{"NegativeOffset", "x[2]={0xff,0};\nshort x_offsets[]={-1,2};",
                    "line 2, column 20: -1 is negative; an offset is 0 or more"},
        RefusalCase{"PackBitsDeclaringMoreValues", "x[9]={0xff,0};\nshort x_offsets[]={0,2};",
                    "the array declares 9 values but lists 2"},
        RefusalCase{"OffsetsPastTheArray", "x[3]={0x1,1,2};\nshort x_offsets[]={0,4};",
                    "line 2, column 19: the offsets run from 0 to 4; the array holds 3 values"},
        RefusalCase{"StreamCutShort", "x[2]={0x5,1};\nshort x_offsets[]={0,2};",
                    "frame 0: the PackBits stream ends inside a run"},
        RefusalCase{"OffsetsFalling", "x[4]={0xff,0,0xff,0};\nshort x_offsets[]={0,3,2,4};",
                    "line 2, column 19: the offsets fall at frame 1"},
        RefusalCase{"FramesOfOtherSizes", "x[4]={0xff,0,0xfd,0};\nshort x_offsets[]={0,2,4};",
                    "frame 1 holds 4 values; frame 0 holds 2"},
        RefusalCase{"StreamTooLong", "x[2]={0x81,0};\nshort x_offsets[]={0,2};",
                    "frame 0: the PackBits stream stands for more than 32 bytes"}),
    [](const auto& info) { return info.param.name; });

// The offsets say where a frame's bytes lie but not how many columns they fill, so a width of 0
// leaves its shape unknown.
TEST(SetRefusal, PackBitsNeedsAWidth) {
    EXPECT_THROW(readSetText("x[2]={0xff,0};\nshort x_offsets[]={0,2};",
                             ReadOptions{Layout::Pages, 0, false, {16, 16}}),
                 ArrayTextError);
}

TEST(PictureSet, KeepsOneSize) {
    PictureSet set;
    set.append(Example);
    EXPECT_EQ(set.width(), 10);
    EXPECT_EQ(set.height(), 3);
    // The first picture fixed the size at 10 x 3; 3 x 10 has as many cells and is still refused.
    EXPECT_THROW(set.append(Picture(3, 10)), std::invalid_argument);
    EXPECT_THROW(set.setPicture(0, Picture(1, 1)), std::invalid_argument);
    // With one frame, 2 is past even the place after the last. The refused calls must leave the
    // set as it was, so its size is still 1.
    EXPECT_THROW(set.insert(2, Clear), std::out_of_range);
    EXPECT_THROW(set.remove(1), std::out_of_range);
    EXPECT_EQ(set.size(), 1);
    set.remove(0);
    EXPECT_TRUE(set.empty());
    // An emptied set keeps its size, so this is refused with no frame left to compare it with.
    EXPECT_THROW(set.append(Picture(3, 10)), std::invalid_argument);
    set.append(Clear, -5);
    set.setDelay(0, 70000);
    EXPECT_EQ(set.delay(0), MaxDelay);
}

TEST(PictureSet, MovesAndResizes) {
    PictureSet set;
    set.append(Example, 1);
    set.append(Clear, 2);
    set.append(Full, 3);
    // The frame is taken out and put back at 2, so delays 1, 2, 3 become 2, 3, 1; a swap would
    // give 3, 2, 1.
    set.move(0, 2);
    EXPECT_EQ(set.delay(0), 2);
    EXPECT_EQ(set.delay(2), 1);
    set.move(2, 0);
    EXPECT_EQ(set.picture(0), Example);
    // Each frame keeps its top left corner and gains a clear row below; the delays stay.
    set.resize(2, 4);
    EXPECT_EQ(set.picture(0), drawn({"#.", ".#", "##", ".."}));
    EXPECT_EQ(set.picture(2), drawn({"##", "##", "##", ".."}));
    EXPECT_EQ(set.delay(2), 3);
}

} // namespace

namespace {

TEST(Tiles, CutLeftToRightThenTopToBottomAndSheetPutsThemBack) {
    const Picture picture = drawn({
        "#..##.",
        "....#.",
        ".#.###",
        "......",
    });
    const PictureSet set = tiles(picture, 2, 2);
    ASSERT_EQ(set.size(), 6);
    EXPECT_EQ(set.picture(0), drawn({"#.", ".."}));
    EXPECT_EQ(set.picture(1), drawn({".#", ".."}));
    EXPECT_EQ(set.picture(2), drawn({"#.", "#."}));
    EXPECT_EQ(set.picture(3), drawn({".#", ".."}));
    EXPECT_EQ(set.picture(5), drawn({"##", ".."}));
    // Six tiles: rows of three, two rows.
    EXPECT_EQ(sheet(set), picture);
    // Five: rows of three, the last place clear.
    PictureSet five = set;
    five.remove(5);
    EXPECT_EQ(sheet(five), drawn({"#..##.", "....#.", ".#.#..", "......"}));
    // The sheet does not record how many frames it holds: cutting it gives six tiles, the last one
    // clear, so the first five have to be picked.
    EXPECT_EQ(selectFrames(tiles(sheet(five), 2, 2), {0, 1, 2, 3, 4}), five);
}

TEST(Tiles, RefusesSizesThatAreNoMultiple) {
    try {
        tiles(Picture(30, 20), 8, 8);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "the picture is 30 x 20, no multiple of the tile 8 x 8");
    }
    EXPECT_THROW(tiles(Picture(8, 8), 0, 8), std::invalid_argument);
    // Tiles of one cell would make 65536 frames, which is refused by its own exception type.
    EXPECT_THROW(tiles(Picture(65536, 1), 1, 1), std::length_error);
}

TEST(FrameList, IndicesAndRanges) {
    EXPECT_EQ(frameList("0-3,7"), (std::vector<int>{0, 1, 2, 3, 7}));
    EXPECT_EQ(frameList("5,5,2"), (std::vector<int>{5, 5, 2}));
    // A range may run backwards: 1-0 gives 1, then 0. Repeats and order are kept.
    EXPECT_EQ(frameList("0-2,1-0"), (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(frameList("0-65534")->size(), 65535u);
    for (const char* bad : {"", ",", "1,", "-1", "1 ,2", "a", "1-", "0-65535", "1234567"})
        EXPECT_EQ(frameList(bad), std::nullopt) << bad;
}

TEST(FrameList, SelectionNamesTheCount) {
    try {
        selectFrames(threeFrames(), {0, 3});
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "there is no frame 3: the input has 3 frames, 0 to 2");
    }
    const PictureSet picked = selectFrames(threeFrames(), {2, 0});
    EXPECT_EQ(picked.picture(0), Full);
    EXPECT_EQ(picked.delay(1), 100);
}

} // namespace
