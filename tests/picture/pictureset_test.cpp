#include "drawn.h"
#include "picture/arrayreader.h"
#include "picture/pictureset.h"
#include "picture/settext.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>

using namespace picture;

namespace picture {

// A set as its size, frames and delays, for failures.
void PrintTo(const PictureSet& set, std::ostream* out) {
    *out << set.size() << " frames of " << set.width() << " x " << set.height() << ", delays";
    for (const Frame& frame : set.frames())
        *out << ' ' << (frame.delay ? std::to_string(*frame.delay) : std::string("-"));
}

} // namespace picture

namespace {

const Picture Example = drawn({
    "#........#",
    ".#......#.",
    "##########",
});
const Picture Clear = drawn({"..........", "..........", ".........."});
const Picture Full = drawn({"##########", "##########", "##########"});

// The example, a clear and a full picture, the second one shown without a delay.
PictureSet threeFrames() {
    PictureSet set;
    set.append(Example, 100);
    set.append(Clear);
    set.append(Full, 250);
    return set;
}

struct SetCase {
    const char* name;
    Layout layout;
    const char* text;
};

void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.name;
}

class ThreeFrames : public ::testing::TestWithParam<SetCase> {};

TEST_P(ThreeFrames, TextIsSpelledOutAndReadsBack) {
    const SetCase& c = GetParam();
    const PictureSet set = threeFrames();
    const std::string text = setText(set, "const unsigned char PROGMEM anim", {c.layout, Hex});
    EXPECT_EQ(text, c.text);

    ReadOptions options{c.layout, 10, false, {4096, 4096}};
    const SetReading read = readSetText(text, options);
    EXPECT_TRUE(read.framed);
    EXPECT_EQ(read.compression, Compression::None);
    PictureSet expected = set;
    expected.setDelay(1, 0);
    if (c.layout != Layout::Rows && c.layout != Layout::Xbm)
        expected.resize(10, 8);
    EXPECT_EQ(read.set, expected);

    // CR LF ends every line but the last; the rest stays.
    std::string crlf;
    for (const char ch : std::string(c.text))
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(setText(set, "const unsigned char PROGMEM anim", {c.layout, Hex, LineEnd::CrLf}),
              crlf);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ThreeFrames,
    ::testing::Values(SetCase{"Pages", Layout::Pages,
                              R"(/* anim: 3 frames of 10 x 3 cells in the layout pages */
const unsigned char PROGMEM anim[3][1][10]={
{
{ 0x5, 0x6, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x6, 0x5 }
},
{
{ 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0 }
},
{
{ 0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7, 0x7 }
}
};
const unsigned short PROGMEM anim_delays[3]={ 100, 0, 250 };)"},
                      SetCase{"PagesMsb", Layout::PagesMsb,
                              R"(/* anim: 3 frames of 10 x 3 cells in the layout pages-msb */
const unsigned char PROGMEM anim[3][1][10]={
{
{ 0xa0, 0x60, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x60, 0xa0 }
},
{
{ 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0 }
},
{
{ 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0 }
}
};
const unsigned short PROGMEM anim_delays[3]={ 100, 0, 250 };)"},
                      SetCase{"Columns", Layout::Columns,
                              R"(/* anim: 3 frames of 10 x 3 cells in the layout columns */
const unsigned char PROGMEM anim[3][10][1]={
{
{ 0x5 }, 
{ 0x6 }, 
{ 0x4 }, 
{ 0x4 }, 
{ 0x4 }, 
{ 0x4 }, 
{ 0x4 }, 
{ 0x4 }, 
{ 0x6 }, 
{ 0x5 }
},
{
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }, 
{ 0x0 }
},
{
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }, 
{ 0x7 }
}
};
const unsigned short PROGMEM anim_delays[3]={ 100, 0, 250 };)"},
                      SetCase{"Rows", Layout::Rows,
                              R"(/* anim: 3 frames of 10 x 3 cells in the layout rows */
const unsigned char PROGMEM anim[3][3][2]={
{
{ 0x80, 0x40 }, 
{ 0x40, 0x80 }, 
{ 0xff, 0xc0 }
},
{
{ 0x0, 0x0 }, 
{ 0x0, 0x0 }, 
{ 0x0, 0x0 }
},
{
{ 0xff, 0xc0 }, 
{ 0xff, 0xc0 }, 
{ 0xff, 0xc0 }
}
};
const unsigned short PROGMEM anim_delays[3]={ 100, 0, 250 };)"},
                      SetCase{"Xbm", Layout::Xbm,
                              R"(/* anim: 3 frames of 10 x 3 cells in the layout xbm */
const unsigned char PROGMEM anim[3][3][2]={
{
{ 0x1, 0x2 }, 
{ 0x2, 0x1 }, 
{ 0xff, 0x3 }
},
{
{ 0x0, 0x0 }, 
{ 0x0, 0x0 }, 
{ 0x0, 0x0 }
},
{
{ 0xff, 0x3 }, 
{ 0xff, 0x3 }, 
{ 0xff, 0x3 }
}
};
const unsigned short PROGMEM anim_delays[3]={ 100, 0, 250 };)"}),
    [](const auto& info) { return info.param.name; });

TEST(SetText, OnePictureIsTheTwoDimensionalTextUnlessFramed) {
    const PictureSet one(Example);
    for (const Layout layout : Layouts) {
        EXPECT_EQ(setText(one, "const char out", {layout, Bin}),
                  arrayText(Example, layout, "const char out", Bin, LineEnd::Lf));
        const std::string framed =
            setText(one, "const char out", {layout, Bin, LineEnd::Lf, Compression::None, true});
        EXPECT_EQ(framed.rfind("/* out: 1 frame of 10 x 3 cells in the layout " +
                                   std::string(layoutName(layout)) + " */\nconst char out[1][",
                               0),
                  0u)
            << framed;
        const SetReading read = readSetText(arrayText(Example, layout, "x", Hex, LineEnd::Lf),
                                            ReadOptions{layout, 10, false, {4096, 4096}});
        EXPECT_FALSE(read.framed);
        EXPECT_EQ(read.set.size(), 1);
    }
    // A delay makes even one picture a set.
    EXPECT_NE(setText(PictureSet(Example, 40), "x", {}).find("x_delays[1]={ 40 };"),
              std::string::npos);
}

TEST(SetText, PackBitsForm) {
    PictureSet set;
    set.append(Clear, 100);
    set.append(Example, 20);
    const std::string text = setText(set, "const uint8_t anim",
                                     {Layout::Pages, Hex, LineEnd::Lf, Compression::PackBits});
    EXPECT_EQ(text, "/* anim: 2 frames of 10 x 3 cells in the layout pages */\n"
                    "const uint8_t anim[10]={\n"
                    "0xf7, 0x0,\n"
                    "0x1, 0x5, 0x6, 0xfb, 0x4, 0x1, 0x6, 0x5\n"
                    "};\n"
                    "const unsigned short anim_offsets[3]={ 0, 2, 10 };\n"
                    "const unsigned short anim_delays[2]={ 100, 20 };");
    const SetReading read = readSetText(text, ReadOptions{Layout::Pages, 10, false, {64, 64}});
    EXPECT_TRUE(read.framed);
    EXPECT_EQ(read.compression, Compression::PackBits);
    PictureSet expected = set;
    expected.resize(10, 8);
    EXPECT_EQ(read.set, expected);
}

// A set's text names its layout in its first comment, and is read in that layout whatever the
// reader's own: a rows set opened where the layout is pages. A text without the comment is read
// in the reader's layout.
TEST(SetText, FirstCommentNamesTheLayoutItIsReadIn) {
    const PictureSet set = threeFrames();
    for (const Layout layout : Layouts) {
        for (const Compression compression : {Compression::None, Compression::PackBits}) {
            const std::string text =
                setText(set, "const char s", {layout, Hex, LineEnd::CrLf, compression, true});
            for (const Layout reader : Layouts) {
                const SetReading read =
                    readSetText(text, ReadOptions{reader, 10, false, {4096, 4096}});
                EXPECT_EQ(read.layout, layout);
                PictureSet expected = set;
                expected.setDelay(1, 0);
                expected.resize(10, read.set.height());
                EXPECT_EQ(read.set, expected) << text;
            }
        }
    }
    // Only a first comment counts, and only a layout it names.
    EXPECT_EQ(
        setNote("\r\n /* logo: 1 frame of 13 x 4 cells in the layout xbm */ x[1][2]={{1,2}};"),
        (SetNote{Layout::Xbm, 13}));
    EXPECT_EQ(setNote("/* logo in the layout rows, by hand */"), (SetNote{Layout::Rows, 0}));
    EXPECT_EQ(setNote("x[1][2]={{1,2}}; /* in the layout xbm */"), SetNote{});
    EXPECT_EQ(setNote("/* a */ /* in the layout xbm */"), SetNote{});
    EXPECT_EQ(setNote("/* in the layout squares */"), SetNote{});
    EXPECT_EQ(setNote("/* in the layout rows"), SetNote{});
    const SetReading plain = readSetText("x[2][1][2]={{{1,2}},{{3,4}}};",
                                         ReadOptions{Layout::Columns, 1, false, {64, 64}});
    EXPECT_EQ(plain.layout, std::nullopt);
    EXPECT_EQ(plain.set.width(), 1);
}

// The companions are stored as the set's array: its storage words, attributes and sections
// kept, its type replaced.
TEST(SetText, CompanionsTakeThePrefixsStorageWords) {
    PictureSet set;
    set.append(Clear, 100);
    const SetForm packed{Layout::Pages, Hex, LineEnd::Lf, Compression::PackBits};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"const char anim", "const unsigned short anim"},
        {"anim", "const unsigned short anim"},
        {"static const unsigned char PROGMEM anim", "static const unsigned short PROGMEM anim"},
        {"static uint8_t anim", "static const unsigned short anim"},
        {"const uint8_t PROGMEM anim", "const unsigned short PROGMEM anim"},
        {"extern const __flash uint8_t anim", "extern const __flash unsigned short anim"},
        {"static const uint8_t __attribute__ ((section(\".art\"), aligned (4))) anim",
         "static const unsigned short __attribute__ ((section(\".art\"), aligned (4))) anim"},
        {"[[gnu::section(\".art\")]] static const char anim",
         "[[gnu::section(\".art\")]] static const unsigned short anim"},
        {"alignas(4) static const BYTE DRAM_ATTR anim",
         "alignas(4) static const unsigned short DRAM_ATTR anim"},
        {"const unsigned char* anim", "const unsigned short anim"},
    };
    for (const auto& [prefix, companion] : cases) {
        const std::string text = setText(set, prefix, packed);
        EXPECT_NE(text.find("\n" + companion + "_offsets[2]={ 0, 2 };\n" + companion +
                            "_delays[1]={ 100 };"),
                  std::string::npos)
            << text;
        // The set's own text reads back with its companions.
        EXPECT_EQ(readSetText(text, ReadOptions{Layout::Pages, 10, false, {64, 64}}).set.delay(0),
                  100)
            << text;
    }
}

// A header of several pictures is read as its first, whatever arrays follow it; only the set's
// own companions, SET_offsets and SET_delays, are read after it.
TEST(SetText, ArraysAfterTheSetAreIgnoredUnlessTheyAreItsCompanions) {
    const ReadOptions options{Layout::Pages, 3, false, {64, 64}};
    for (const std::string after : {
             "const char icon[1][3]={{4,5,6}};",
             "const char icon[2][1][3]={{{4,5,6}},{{7,8,9}}};",
             "const char icon_delays[2]={{1},{2}};",
             "const char logo_offsets_delays[1]={'a'};",
         }) {
        const std::string text = "const char logo[1][3]={{1,2,3}};\n" + after;
        SetReading read;
        ASSERT_NO_THROW(read = readSetText(text, options)) << text;
        EXPECT_EQ(read.set.size(), 1) << text;
        EXPECT_EQ(read.set.width(), 3) << text;
        EXPECT_FALSE(read.set.delay(0)) << text;
    }
    // Its own delays are still read, and checked.
    EXPECT_EQ(readSetText("const char logo[1][3]={{1,2,3}};\nshort logo_delays[1]={7};", options)
                  .set.delay(0),
              7);
    EXPECT_THROW(
        readSetText("const char logo[1][3]={{1,2,3}};\nshort logo_delays[2]={7,8};", options),
        ArrayTextError);
}

TEST(SetText, NameIsTheIdentifierThatEndsThePrefix) {
    EXPECT_EQ(setName("const unsigned char PROGMEM anim"), "anim");
    EXPECT_EQ(setName("static const uint8_t walk_2"), "walk_2");
    EXPECT_EQ(setName("const char *"), "frames");
    EXPECT_EQ(setName(""), "frames");
}

// Every layout, radix, line end and compression reads back the set it wrote, with and without
// delays, at sizes that leave part of a byte empty.
TEST(SetText, RandomSetsRoundTrip) {
    std::mt19937 random(15122026);
    for (int round = 0; round < 40; ++round) {
        const int frames = 1 + int(random() % 20);
        const int width = 1 + int(random() % 40);
        const int pages = 1 + int(random() % 5);
        const bool delays = random() % 2 == 0;
        for (const Layout layout : Layouts) {
            const bool rows = layout == Layout::Rows || layout == Layout::Xbm;
            const int height = rows ? 1 + int(random() % 40) : pages * PageRows;
            PictureSet set(width, height);
            for (int frame = 0; frame < frames; ++frame) {
                Picture picture(width, height);
                const unsigned density = random() % 5;
                for (auto& cell : picture.cells)
                    cell = random() % 4 < density ? 1 : 0;
                set.append(picture,
                           delays ? std::optional<int>(int(random() % 2000)) : std::nullopt);
            }
            for (const Radix radix : {Hex, Bin, Dec}) {
                for (const Compression compression : {Compression::None, Compression::PackBits}) {
                    const LineEnd lineEnd = random() % 2 ? LineEnd::Lf : LineEnd::CrLf;
                    const std::string text =
                        setText(set, "const char s", {layout, radix, lineEnd, compression, true});
                    const SetReading read =
                        readSetText(text, ReadOptions{layout, width, false, {64, 64}});
                    ASSERT_EQ(read.set, set) << text;
                    EXPECT_TRUE(read.framed);
                    EXPECT_EQ(read.compression, compression);
                    // The same text again.
                    EXPECT_EQ(setText(read.set, "const char s",
                                      {layout, radix, lineEnd, read.compression, read.framed}),
                              text);
                }
            }
        }
    }
}

struct RefusalCase {
    const char* name;
    const char* text;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class SetRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SetRefusal, SaysWhy) {
    const RefusalCase& c = GetParam();
    ReadOptions options{Layout::Pages, 2, false, {16, 16, "the test takes"}};
    options.maxFrames = 4;
    options.maxSetCells = 64;
    try {
        readSetText(c.text, options);
        FAIL() << "read " << c.text;
    } catch (const ArrayTextError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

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
    EXPECT_THROW(set.append(Picture(3, 10)), std::invalid_argument);
    EXPECT_THROW(set.setPicture(0, Picture(1, 1)), std::invalid_argument);
    EXPECT_THROW(set.insert(2, Clear), std::out_of_range);
    EXPECT_THROW(set.remove(1), std::out_of_range);
    EXPECT_EQ(set.size(), 1);
    set.remove(0);
    EXPECT_TRUE(set.empty());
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
    set.move(0, 2);
    EXPECT_EQ(set.delay(0), 2);
    EXPECT_EQ(set.delay(2), 1);
    set.move(2, 0);
    EXPECT_EQ(set.picture(0), Example);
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
    EXPECT_THROW(tiles(Picture(65536, 1), 1, 1), std::length_error);
}

TEST(FrameList, IndicesAndRanges) {
    EXPECT_EQ(frameList("0-3,7"), (std::vector<int>{0, 1, 2, 3, 7}));
    EXPECT_EQ(frameList("5,5,2"), (std::vector<int>{5, 5, 2}));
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
