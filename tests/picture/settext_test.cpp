/*
 * Checks how picture sets are written as C arrays or Python modules and how the C text is read
 * back. Most tests build a set, write it with setText, and either compare the text with a literal
 * or hand it to readSetText and compare the resulting set. The reader can't recover everything the
 * writer was given: layouts that stack rows in a byte come back with a height in whole bytes, and
 * a missing delay beside given ones comes back as 0, so expected sets are adjusted before
 * comparing. The remaining tests cover the helpers for prefixes, names, notes and languages, and
 * the plain bytes of a set. The tests share no state, so their order is free.
 */
#include "examplesets.h"
#include "picture/arrayreader.h"
#include "picture/packbits.h"
#include "picture/pictureset.h"
#include "picture/settext.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace picture;
using namespace examplesets;

namespace {

// One layout with the exact text expected for threeFrames() in it, hexadecimal and with LF line
// ends. The name also becomes the last part of the test's name, so googletest needs it unique and
// made of letters, digits or underscores.
struct SetCase {
    const char* name;
    Layout layout;
    const char* text;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as SetCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.name;
}

class ThreeFrames : public ::testing::TestWithParam<SetCase> {};

TEST_P(ThreeFrames, TextIsSpelledOutAndReadsBack) {
    const SetCase& c = GetParam();
    const PictureSet set = threeFrames();
    const std::string text = setText(set, "const unsigned char PROGMEM anim", {c.layout, Hex});
    EXPECT_EQ(text, c.text);

    // The width is passed because an array of rows only bounds it: two bytes a row would fit 9 to
    // 16 cells.
    ReadOptions options{c.layout, 10, false, {4096, 4096}};
    const SetReading read = readSetText(text, options);
    EXPECT_TRUE(read.framed);
    EXPECT_EQ(read.compression, Compression::None);
    PictureSet expected = set;
    // The delays array has a number for each frame, so a frame without a delay is written as 0 and
    // reads back with the delay 0 rather than none. The middle entry of { 100, 0, 250 } is that
    // case.
    expected.setDelay(1, 0);
    if (c.layout != Layout::Rows && c.layout != Layout::Xbm)
        expected.resize(10, 8);
    // For the pages and columns layouts the expected height is 8 by now: one byte covers eight
    // rows, and the array's sizes don't tell that only three were used. Rows and xbm have one
    // array row per picture row, so their height stays 3.
    EXPECT_EQ(read.set, expected);

    // CR LF ends every line but the last; the rest stays.
    std::string crlf;
    // Built from the same literal, so the two line ends can't drift apart. The literals have no
    // line end after the last line, hence none is expected there.
    for (const char ch : std::string(c.text))
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(setText(set, "const unsigned char PROGMEM anim", {c.layout, Hex, LineEnd::CrLf}),
              crlf);
}

// The first frame shows how the layouts differ. Its column 0 is black in rows 0 and 2: 0x5 with
// the top row in bit 0 (pages, columns), 0xa0 with it in bit 7 (pages-msb). Its row 0 is black in
// columns 0 and 9: 0x80, 0x40 with the left cell in bit 7 (rows), 0x1, 0x2 with it in bit 0 (xbm).
// Bits past the tenth column or third row stay 0. The blanks after "}," at the ends of lines are
// part of the expected text, so an editor that strips them breaks these cases.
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
        // The last field asks for the framed form, which keeps the outer dimension and the first
        // comment even for a single picture.
        const std::string framed =
            setText(one, "const char out", {layout, Bin, LineEnd::Lf, Compression::None, true});
        // Searching backwards from position 0 can only match at 0, so this tests that the text
        // starts with the comment and the declaration.
        EXPECT_EQ(framed.rfind("/* out: 1 frame of 10 x 3 cells in the layout " +
                                   std::string(layoutName(layout)) + " */\nconst char out[1][",
                               0),
                  0u)
            << framed;
        // The two-dimensional form has no frame dimension, so it must read as a set of one with
        // framed false; writing it again can then keep the plain form.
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
    // Frames are packed separately. The ten zero bytes of the clear one become a run: 0xf7 is 247,
    // and 257 - 247 = 10 copies of 0x0. The other one is a literal of two bytes (0x1 means 1 + 1),
    // a run of 257 - 251 = 6 times 0x4, and a literal of two again, 8 bytes in all. The offsets
    // are therefore 0, 2 and 10: one more than there are frames, the last being the array's
    // length.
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
    // One page byte spans eight rows, so the three rows written come back as eight.
    expected.resize(10, 8);
    EXPECT_EQ(read.set, expected);
}

// Another array after the set's that is not one of its own ends the set's text, as the pointer
// table some converters write after each picture. A bare list of values reads as a set of one.
TEST(SetText, OtherArraysAfterTheSetAreNotItsOwn) {
    const std::string picture = arrayText(Example, Layout::Rows, "x", Hex, LineEnd::Lf);
    // Cuts off the declaration and the outermost braces. The braces around the rows are still in
    // bare and are dropped next, which leaves nothing but values and commas.
    const std::string values = picture.substr(picture.find('{') + 1);
    const std::string bare = values.substr(0, values.rfind('}'));
    const std::string flatValues = [&] {
        std::string flat;
        for (const char c : bare)
            if (c != '{' && c != '}')
                flat += c;
        return flat;
    }();
    // None of these texts gives the picture's dimensions, so the shape comes from the options
    // alone: at 10 cells a row takes 2 bytes, and the six values make three rows.
    const std::vector<std::string> texts = {
        "const unsigned char epd_bitmap_logo [] PROGMEM = {" + flatValues +
            "};\nconst int epd_bitmap_allArray_LEN = 1;\n"
            "const unsigned char* epd_bitmap_allArray[1] = {\n\tepd_bitmap_logo\n};\n",
        "const unsigned char a [] = {" + flatValues + "};\nconst unsigned char* b[] = { a, a };",
        flatValues,
    };
    for (const std::string& text : texts) {
        const SetReading read =
            readSetText(text, ReadOptions{Layout::Rows, Example.width, false, {4096, 4096}});
        EXPECT_FALSE(read.framed) << text;
        EXPECT_EQ(read.set, PictureSet(Example)) << text;
    }
}

// A set's text names its layout in its first comment, and is read in that layout whatever the
// reader's own: a rows set opened where the layout is pages. A text without the comment is read
// in the reader's layout.
TEST(SetText, FirstCommentNamesTheLayoutItIsReadIn) {
    const PictureSet set = threeFrames();
    for (const Layout layout : Layouts) {
        for (const Compression compression : {Compression::None, Compression::PackBits}) {
            // The framed form is asked for and the line ends are CR LF, so the note must also be
            // found in a text with those line ends. The packed form is a flat array without a
            // width or height, which makes the layout in the note matter even more there.
            const std::string text =
                setText(set, "const char s", {layout, Hex, LineEnd::CrLf, compression, true});
            for (const Layout reader : Layouts) {
                const SetReading read =
                    readSetText(text, ReadOptions{reader, 10, false, {4096, 4096}});
                EXPECT_EQ(read.layout, layout);
                PictureSet expected = set;
                expected.setDelay(1, 0);
                // The height depends on the layout written, 3 for rows and xbm and 8 for the
                // others, so it is taken from the result; the cells and the width are still
                // compared.
                expected.resize(10, read.set.height());
                EXPECT_EQ(read.set, expected) << text;
            }
        }
    }
    // Only a first comment counts, and only a layout it names.
    EXPECT_EQ(
        setNote("\r\n /* logo: 1 frame of 13 x 4 cells in the layout xbm */ x[1][2]={{1,2}};"),
        (SetNote{Layout::Xbm, 13}));
    // A layout without a size before it is still taken; the width 0 then says that the note gave
    // none.
    EXPECT_EQ(setNote("/* logo in the layout rows, by hand */"), (SetNote{Layout::Rows, 0}));
    EXPECT_EQ(setNote("x[1][2]={{1,2}}; /* in the layout xbm */"), SetNote{});
    EXPECT_EQ(setNote("/* a */ /* in the layout xbm */"), SetNote{});
    EXPECT_EQ(setNote("/* in the layout squares */"), SetNote{});
    // A comment that is never closed gives no note, although the layout it names is a known one.
    EXPECT_EQ(setNote("/* in the layout rows"), SetNote{});
    // In the columns layout the sizes mean 2 frames, 1 column and 2 bytes a column, hence the
    // width 1. Read as pages, the same sizes would mean 1 page of 2 columns, so the width shows
    // that the reader's own layout was used.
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
    // Pairs of a set's prefix and the start of its companions' declarations. The element type
    // becomes unsigned short wherever the storage words and attributes stand around it, const is
    // added where the prefix has none, and the star of a pointer is dropped.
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
        // The clear frame packs into 2 bytes, so the offsets are { 0, 2 }. The line end before the
        // declaration makes the match start at the beginning of a line; without it, a stray word
        // in front of the companion would go unnoticed.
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
    // The last two come close to a companion's name: icon_delays has the right ending but another
    // set's name, and logo_offsets_delays starts with the set's name but isn't logo_delays. Their
    // contents don't fit a list of delays for one frame, so reading them by mistake would show.
    for (const std::string after : {
             "const char icon[1][3]={{4,5,6}};",
             "const char icon[2][1][3]={{{4,5,6}},{{7,8,9}}};",
             "const char icon_delays[2]={{1},{2}};",
             "const char logo_offsets_delays[1]={'a'};",
         }) {
        const std::string text = "const char logo[1][3]={{1,2,3}};\n" + after;
        SetReading read;
        // The result is declared outside the macro, since a variable declared in the macro's
        // statement would be gone before the checks below.
        ASSERT_NO_THROW(read = readSetText(text, options)) << text;
        EXPECT_EQ(read.set.size(), 1) << text;
        EXPECT_EQ(read.set.width(), 3) << text;
        EXPECT_FALSE(read.set.delay(0)) << text;
    }
    // Its own delays are still read, and checked.
    EXPECT_EQ(readSetText("const char logo[1][3]={{1,2,3}};\nshort logo_delays[1]={7};", options)
                  .set.delay(0),
              7);
    // One frame with two delays: a companion that is recognised must have as many values as the
    // set has frames, or the whole text is refused.
    EXPECT_THROW(
        readSetText("const char logo[1][3]={{1,2,3}};\nshort logo_delays[2]={7,8};", options),
        ArrayTextError);
}

TEST(SetText, NameIsTheIdentifierThatEndsThePrefix) {
    EXPECT_EQ(setName("const unsigned char PROGMEM anim"), "anim");
    EXPECT_EQ(setName("static const uint8_t walk_2"), "walk_2");
    // Nothing that could be a name stands after the star, so the fallback name is used, as for an
    // empty prefix.
    EXPECT_EQ(setName("const char *"), "frames");
    EXPECT_EQ(setName(""), "frames");
}

// A prefix, whether PROGMEM is to be in it, and the prefix that must come out. The name serves as
// the test's name, with the same limits as in SetCase.
struct WordCase {
    const char* name;
    const char* prefix;
    bool with;
    const char* expected;
};

void PrintTo(const WordCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefixWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(PrefixWord, StandsBeforeTheNameOrGoes) {
    const WordCase& c = GetParam();
    const std::string result = prefixWithWord(c.prefix, "PROGMEM", c.with);
    EXPECT_EQ(result, c.expected);
    // Asks the query function about the result, so that it and prefixWithWord have to agree on
    // what counts as the word: MY_PROGMEM_ATTR isn't it.
    EXPECT_EQ(prefixHasWord(result, "PROGMEM"), c.with);
    // The name the companions and a module are called by stays the prefix's, where it has one.
    if (c.with && setName(c.prefix) != "frames") {
        // A prefix such as "const char *" gives the fallback name "frames" and so has no name to
        // keep, which is why it is left out here.
        EXPECT_EQ(setName(result), setName(c.prefix));
    }
    // Taken out again, the word leaves the prefix as it was before it went in.
    if (c.with && !prefixHasWord(c.prefix, "PROGMEM")) {
        // Only holds if the word was absent at first. For "const uint8_t PROGMEM logo", taking it
        // out gives "const uint8_t logo", not the prefix the case began with.
        EXPECT_EQ(prefixWithWord(result, "PROGMEM", false), c.prefix);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SetText, PrefixWord,
    ::testing::Values(
        WordCase{"Mono", "const unsigned char out", true, "const unsigned char PROGMEM out"},
        WordCase{"PlaceHolder", "{declaration} out", true, "{declaration} PROGMEM out"},
        WordCase{"BlankAtTheEnd", "static const uint8_t logo ", true,
                 "static const uint8_t PROGMEM logo "},
        WordCase{"NoName", "const char *", true, "const char * PROGMEM"},
        WordCase{"AlreadyThere", "const uint8_t PROGMEM logo", true, "const uint8_t PROGMEM logo"},
        WordCase{"Out", "const uint8_t PROGMEM logo", false, "const uint8_t logo"},
        WordCase{"OutAfterTheName", "const uint8_t logo PROGMEM", false, "const uint8_t logo"},
        WordCase{"OutEveryTime", "PROGMEM const uint8_t PROGMEM logo", false, "const uint8_t logo"},
        WordCase{"PartOfAWordStays", "const uint8_t MY_PROGMEM_ATTR logo", false,
                 "const uint8_t MY_PROGMEM_ATTR logo"},
        WordCase{"PartOfAWordIsNotIt", "const uint8_t PROGMEM_far logo", true,
                 "const uint8_t PROGMEM_far PROGMEM logo"}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// Every layout, radix, line end and compression reads back the set it wrote, with and without
// delays, at sizes that leave part of a byte empty.
TEST(SetText, RandomSetsRoundTrip) {
    // A fixed seed, and a generator whose sequence the C++ standard defines, give the same numbers
    // on each run, so a failure can be repeated. Adding or moving a draw changes the sets that
    // follow.
    std::mt19937 random(15122026);
    for (int round = 0; round < 40; ++round) {
        const int frames = 1 + int(random() % 20);
        const int width = 1 + int(random() % 40);
        const int pages = 1 + int(random() % 5);
        // Drawn once for the whole set, so that its frames have delays either throughout or not at
        // all. A mixture would read back with 0 for the missing ones and no longer equal the set
        // written.
        const bool delays = random() % 2 == 0;
        for (const Layout layout : Layouts) {
            const bool rows = layout == Layout::Rows || layout == Layout::Xbm;
            // Layouts that stack eight rows in a byte get a height in whole pages, because any
            // other height would come back rounded up. Rows and xbm may have any height from 1 to
            // 40.
            const int height = rows ? 1 + int(random() % 40) : pages * PageRows;
            PictureSet set(width, height);
            for (int frame = 0; frame < frames; ++frame) {
                Picture picture(width, height);
                // From 0 to 4, compared with a draw from 0 to 3: 0 leaves the frame clear, 4 fills
                // it, and those between blacken about a quarter, a half or three quarters of the
                // cells. PackBits thus meets long runs as well as mixed bytes.
                const unsigned density = random() % 5;
                for (auto& cell : picture.cells)
                    cell = random() % 4 < density ? 1 : 0;
                set.append(picture,
                           delays ? std::optional<int>(int(random() % 2000)) : std::nullopt);
            }
            for (const Radix radix : {Hex, Bin, Dec}) {
                for (const Compression compression : {Compression::None, Compression::PackBits}) {
                    const LineEnd lineEnd = random() % 2 ? LineEnd::Lf : LineEnd::CrLf;
                    // Always framed, because a set may have just one frame here, and its plain
                    // form would read back with framed false.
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

// The offsets are unsigned short while the packed streams hold fewer than 65536 bytes, and
// unsigned long from there on; either form reads back.
TEST(SetText, OffsetsTakeALongTypeOnceTheStreamsReach65536Bytes) {
    // Frames whose neighbouring bytes always differ, so that PackBits packs no runs.
    const auto set = [](int frames) {
        // 100 columns by 12 pages are 1200 bytes a frame before packing. 54 frames make 64800 and
        // 55 make 66000, so the bound of 65536 lies between them as long as PackBits adds only
        // little: one count byte for a literal of up to 128 bytes, at least ten a frame.
        PictureSet result(100, 96);
        for (int frame = 0; frame < frames; ++frame) {
            Picture picture(100, 96);
            for (int page = 0; page < 12; ++page) {
                for (int column = 0; column < 100; ++column) {
                    // Going one column on adds 37 modulo 256, which is never 0, so bytes side by
                    // side in a page differ.
                    const unsigned value = unsigned(column * 37 + page * 11 + frame * 5) & 0xFFU;
                    // Bit 0 goes to the top row of the page, as in the pages layout, so
                    // layoutBytes gives back exactly this value.
                    for (int bit = 0; bit < 8; ++bit)
                        picture.set(column, page * 8 + bit, ((value >> unsigned(bit)) & 1U) != 0);
                }
            }
            result.append(picture);
        }
        return result;
    };
    const SetForm packed{Layout::Pages, Hex, LineEnd::Lf, Compression::PackBits};
    std::vector<std::size_t> sizes;
    for (const int frames : {54, 55}) {
        const PictureSet frameSet = set(frames);
        std::size_t size = 0;
        // Adds up the frames packed one by one, as the offsets need each frame's stream to begin
        // on its own.
        for (const Frame& frame : frameSet.frames())
            size += packBits(layoutBytes(frame.picture, Layout::Pages)).size();
        sizes.push_back(size);
        const std::string type = size < 65536 ? "unsigned short" : "unsigned long";
        const std::string text = setText(frameSet, "const uint8_t anim", packed);
        const std::string offsets =
            "\nconst " + type + " anim_offsets[" + std::to_string(frames + 1) + "]={ 0, ";
        EXPECT_NE(text.find(offsets), std::string::npos) << frames << " frames, " << size;
        // The frames have no delays, so the offsets are the last array and the text ends with
        // their final entry, the total size.
        EXPECT_TRUE(text.ends_with(", " + std::to_string(size) + " };")) << frames;
        ReadOptions options{Layout::Pages, 100, false, {100, 96}};
        EXPECT_EQ(readSetText(text, options).set, frameSet) << frames;
    }
    // The two sets lie on either side of the bound.
    EXPECT_LT(sizes.front(), 65536U);
    EXPECT_GE(sizes.back(), 65536U);
}

// A module of one picture without delays holds the picture's bytes, in parentheses that make no
// tuple; framed, with delays or with more pictures it holds a tuple, one literal for each.
TEST(PythonText, OnePictureIsOneLiteralAndASetATuple) {
    const PictureSet one(Example);
    // The last field is framed. Without a comma after the literal the parentheses only group it,
    // so logo is a bytes object. The height can be given as 3 here, since the module states it
    // beside the bytes.
    EXPECT_EQ(pythonText(one, "logo", Layout::Pages, LineEnd::Lf, false),
              "import framebuf\n"
              "logo = (\n"
              "    b'\\x05\\x06\\x04\\x04\\x04\\x04\\x04\\x04\\x06\\x05'\n"
              ")\n"
              "logo_width = 10\n"
              "logo_height = 3\n"
              "logo_format = framebuf.MONO_VLSB");
    // The comma after the literal is what makes a tuple of one in Python.
    EXPECT_NE(
        pythonText(one, "logo", Layout::Pages, LineEnd::Lf, true)
            .find("logo = (\n    b'\\x05\\x06\\x04\\x04\\x04\\x04\\x04\\x04\\x06\\x05',\n)\n"),
        std::string::npos);
    // A tuple of one delay is written as one.
    const std::string delayed =
        pythonText(PictureSet(Example, 40), "logo", Layout::Xbm, LineEnd::Lf, false);
    EXPECT_NE(delayed.find("\\x03',\n)\n"), std::string::npos) << delayed;
    // The xbm layout has the left cell in bit 0, which framebuf calls MONO_HMSB; the rows layout,
    // with it in bit 7, is MONO_HLSB. The two are easily swapped, as the names suggest the
    // reverse.
    EXPECT_NE(delayed.find("\nlogo_delays = (40,)\nlogo_format = framebuf.MONO_HMSB"),
              std::string::npos)
        << delayed;

    EXPECT_EQ(pythonText(threeFrames(), "anim", Layout::Rows, LineEnd::CrLf, false),
              "import framebuf\r\n"
              "anim = (\r\n"
              "    b'\\x80\\x40\\x40\\x80\\xff\\xc0',\r\n"
              "    b'\\x00\\x00\\x00\\x00\\x00\\x00',\r\n"
              "    b'\\xff\\xc0\\xff\\xc0\\xff\\xc0',\r\n"
              ")\r\n"
              "anim_width = 10\r\n"
              "anim_height = 3\r\n"
              "anim_delays = (100, 0, 250,)\r\n"
              "anim_format = framebuf.MONO_HLSB");
}

// Sixteen bytes a line, the next line's literal continuing the same bytes inside the
// parentheses; a layout framebuf cannot draw has format None and imports nothing.
TEST(PythonText, LongLiteralsGoOnByLinesAndOtherLayoutsHaveNoFormat) {
    // Only the top row is black, so in the columns layout its 20 bytes are all 0x01: a line of
    // sixteen and a line of four.
    Picture wide(20, 8);
    for (int column = 0; column < 20; ++column)
        wide.set(column, 0, true);
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += "\\x01";
    EXPECT_EQ(pythonText(PictureSet(wide), "wide", Layout::Columns, LineEnd::Lf, false),
              "wide = (\n"
              "    b'" +
                  sixteen +
                  "'\n"
                  "    b'\\x01\\x01\\x01\\x01'\n"
                  ")\n"
                  "wide_width = 20\n"
                  "wide_height = 8\n"
                  "wide_format = None");
    // The text must begin with the assignment itself, so this also shows that no import is
    // written. The top row is now in bit 7, hence 0x80.
    EXPECT_EQ(pythonText(PictureSet(wide), "wide", Layout::PagesMsb, LineEnd::Lf, false)
                  .rfind("wide = (\n    b'\\x80\\x80", 0),
              0u);
}

TEST(PythonText, KeywordsAndTheModulesNameGetAnUnderscore) {
    // Case counts: None is a keyword and none isn't. Names of built-ins such as int and print may
    // be bound again and stay as they are, while framebuf would hide the module that the text
    // imports.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"del", "del_"},     {"None", "None_"},         {"lambda", "lambda_"},
        {"yield", "yield_"}, {"framebuf", "framebuf_"}, {"int", "int"},
        {"none", "none"},    {"Framebuf", "Framebuf"},  {"del_", "del_"},
        {"print", "print"},  {"logo", "logo"}};
    for (const auto& [name, python] : names)
        EXPECT_EQ(pythonName(name), python) << name;
    // Every name the module binds starts with it.
    const std::string text =
        pythonText(PictureSet(Example), "None", Layout::Pages, LineEnd::Lf, false);
    // The underscore belongs to the name, so the suffixes follow it: None_ and _width give
    // None__width, with two underscores.
    EXPECT_NE(text.find("\nNone_ = (\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nNone__width = 10\nNone__height = 3\nNone__format = "), std::string::npos)
        << text;
}

TEST(PythonText, LanguagesByName) {
    EXPECT_EQ(languageNamed("c"), Language::C);
    EXPECT_EQ(languageNamed("micropython"), Language::MicroPython);
    // Names must match exactly, in lower case, and the empty string is no language.
    for (const char* other : {"C", "python", "MicroPython", ""})
        EXPECT_EQ(languageNamed(other), std::nullopt) << other;
    EXPECT_EQ(languageNameList(), "c or micropython");
}

// The bytes of a set are its frames' bytes in the layout, one frame after another.
TEST(SetBytes, AreTheFramesBytesInTurn) {
    // The three frames are ten bytes each in pages: the drawn one, the clear one, and the full
    // one, whose three rows set bits 0 to 2, or 0x7. resize fills only the elements it adds, so
    // the second call leaves the zeros in place.
    std::vector<std::uint8_t> pages = {0x5, 0x6, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x6, 0x5};
    pages.resize(20, 0);
    pages.resize(30, 0x7);
    EXPECT_EQ(setBytes(threeFrames(), Layout::Pages), pages);
    EXPECT_EQ(setBytes(threeFrames(), Layout::Rows),
              (std::vector<std::uint8_t>{0x80, 0x40, 0x40, 0x80, 0xff, 0xc0, 0, 0, 0, 0, 0, 0, 0xff,
                                         0xc0, 0xff, 0xc0, 0xff, 0xc0}));
    EXPECT_TRUE(setBytes(PictureSet(), Layout::Pages).empty());
}

} // namespace
