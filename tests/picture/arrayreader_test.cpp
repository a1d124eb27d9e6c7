/*
 * Checks that array text from C sources is read into the right picture, or refused with the right
 * message and place. Tables of texts run through one helper that reads with the window's limits,
 * and each table has one test body: equality for the accepted texts, the caught error for the
 * refused ones. A fixed sample ties the reader to the writer, and seeded random pictures are
 * written and read back in three radices. The last tests cover very long input and the row
 * layouts, where the width has to be worked out from whole bytes.
 */
#include "drawn.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/layout.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace picture;

namespace {

// The window's reading: its width for a flat list, at most 100 x 96.
Picture readAsEditor(std::string_view text, int flatWidth) {
    // The width is passed as a default, so a size found in the text overrides it. With 0 there is
    // no width at all, and a flat list that declares no width or page count is refused.
    ReadOptions options;
    options.width = flatWidth;
    options.widthIsDefault = true;
    options.limit = {100, 96, "Tessarin edits"};
    return readArrayText(text, options);
}

// Writes with the fixed declaration "const char out", so the result can be compared with the
// sample texts character by character.
std::string textOf(const Picture& picture, Radix radix) {
    return arrayText(picture.width, picture.height, "const char out", radix,
                     [&picture](int column, int row) { return picture.at(column, row); });
}

// Three columns, two pages: the values 0x01 0x80 0xff on the first page, 0x00 0x0a 0x00 on the
// second, so the top row is bit 0.
const Picture Sample = drawn({
    "#.#",
    "..#",
    "..#",
    "..#",
    "..#",
    "..#",
    "..#",
    ".##",
    "...",
    ".#.",
    "...",
    ".#.",
    "...",
    "...",
    "...",
    "...",
});

// Each value is one column of eight rows, lowest bit at the top. In the first page column 0 has
// only row 0 set, giving 0x1, column 1 only row 7, giving 0x80, and column 2 all eight, giving
// 0xff. In the second page column 1 has rows 9 and 11 set, which are bits 1 and 3: 2 + 8 = 0xa.
const char* const SampleHex = "const char out[2][3]={\r\n{ 0x1, 0x80, 0xff }, \r\n"
                              "{ 0x0, 0xa, 0x0 }\r\n};";
// Binary values are padded to eight digits, while hex and decimal ones are written without leading
// zeros.
const char* const SampleBin = "const char out[2][3]={\r\n"
                              "{ 0b00000001, 0b10000000, 0b11111111 }, \r\n"
                              "{ 0b00000000, 0b00001010, 0b00000000 }\r\n};";
const char* const SampleDec = "const char out[2][3]={\r\n{ 1, 128, 255 }, \r\n{ 0, 10, 0 }\r\n};";

// The sample texts serve as input to the reading cases below. Comparing them with the writer's
// output first shows that those cases really read what the program writes, down to the space
// before each line break.
TEST(ArrayReader, SampleTextsAreTheWritersOwn) {
    EXPECT_EQ(textOf(Sample, Hex), SampleHex);
    EXPECT_EQ(textOf(Sample, Bin), SampleBin);
    EXPECT_EQ(textOf(Sample, Dec), SampleDec);
}

// One text to be accepted. A flatWidth of 0 means the text has to give the picture's size by
// itself.
struct ReadCase {
    const char* name;
    std::string text;
    int flatWidth;
    Picture expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadText, GivesThePicture) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readAsEditor(c.text, c.flatWidth), c.expected);
}

// Most cases spell the sample's six values in another way. With a width of 3 a flat list makes 6 /
// 3 = 2 pages, so 3 x 16. Where the text has nested lists or a declared width, the width passed is
// 0 or a wrong one such as 24 or 7, which must not matter. EveryNumberForm mixes radices: 0200 is
// octal for 128, B11111111 is 255 and 0B1010UL is 10. The case names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadText,
    ::testing::Values(
        ReadCase{"OwnHex", SampleHex, 0, Sample}, ReadCase{"OwnBin", SampleBin, 0, Sample},
        ReadCase{"OwnDec", SampleDec, 0, Sample},
        // A declared size wins over the window's width.
        ReadCase{"OwnHexWithFlatWidth", SampleHex, 24, Sample},
        ReadCase{"LineFeedsOnly",
                 "const char out[2][3]={\n{ 0x1, 0x80, 0xff }, \n{ 0x0, 0xa, 0x0 }\n};", 0, Sample},
        ReadCase{"LoneCarriageReturns",
                 "// logo\rconst char out[2][3]={\r{ 0x1, 0x80, 0xff },\r{ 0x0, 0xa, 0x0 }\r};", 0,
                 Sample},
        ReadCase{"U8g2Style",
                 "#define smile_width 3\n#define smile_height 16\n"
                 "static const unsigned char smile_bits[] U8X8_PROGMEM = {\n"
                 "   0x01, 0x80, 0xFF, 0x00, 0x0A, 0x00 };\n",
                 3, Sample},
        ReadCase{"AdafruitStyle",
                 "#include <Adafruit_GFX.h>\r\n\r\nconst uint8_t PROGMEM logo[] = {\r\n"
                 "\t0x01, 0x80, 0xff,\r\n\t0x00, 0x0a, 0x00,\r\n};\r\n",
                 3, Sample},
        ReadCase{"CommentsBetweenValues",
                 "const uint8_t glyph[2][3] = { /* page 0 */\n"
                 "  { 0x01, // top left\n    0x80, /* bottom */ 0xff },\n"
                 "  // page 1\n  { 0x00, 0x0a, 0x00 } /* } */\n};",
                 0, Sample},
        ReadCase{"NestedWithoutSizes", "const uint8_t x[] = {{1, 128, 255}, {0, 10, 0}};", 0,
                 Sample},
        ReadCase{"NestedWithWidthOnly", "char x[][3] = {{1, 128, 255}, {0, 10, 0}};", 7, Sample},
        ReadCase{"FlatWithDeclaredPagesAndWidth", "char x[2][3] = {1, 128, 255, 0, 10, 0};", 0,
                 Sample},
        ReadCase{"FlatWithDeclaredWidth", "char x[][3] = {1, 128, 255, 0, 10, 0};", 0, Sample},
        ReadCase{"FlatWithDeclaredPages", "char x[2][] = {1, 128, 255, 0, 10, 0};", 0, Sample},
        ReadCase{"FlatWithDeclaredCount", "char x[6] = {1, 128, 255, 0, 10, 0};", 3, Sample},
        ReadCase{"SizeNamedByAMacro", "char x[LOGO_SIZE] = {1, 128, 255, 0, 10, 0};", 3, Sample},
        ReadCase{"BareBraceList", "{ 0x01, 0x80, 0xff, 0x00, 0x0a, 0x00 }", 3, Sample},
        ReadCase{"BareNestedList", "/* glyph */ { { 1, 128, 255 }, { 0, 10, 0 }, }", 0, Sample},
        // A converter's "plain" output: the values alone, sized by the width.
        ReadCase{"BareList", "0x01, 0x80, 0xff, 0x00, 0x0a, 0x00", 3, Sample},
        ReadCase{"BareListOverLines", "0x01, 0x80, 0xff, // page 0\r\n0, 10, 0,\r\n", 3, Sample},
        // A converter's default output: the picture, then a table of pointers to every picture.
        ReadCase{"ArrayThenPointerTable",
                 "// 'logo', 3x16px\nconst unsigned char epd_bitmap_logo [] PROGMEM = {\n"
                 "\t0x01, 0x80, 0xff, 0x00, 0x0a, 0x00\n};\n"
                 "const int epd_bitmap_allArray_LEN = 1;\n"
                 "const unsigned char* epd_bitmap_allArray[1] = {\n\tepd_bitmap_logo\n};\n",
                 3, Sample},
        ReadCase{"EveryNumberForm", "const char x[] = { 1u, 0200, B11111111, 0X0, 0B1010UL, 0 };",
                 3, Sample},
        ReadCase{
            "SuffixesAndCasts",
            "char x[] = { 1ull, (uint8_t)128LU, (unsigned char) 255Ul, (const uint8_t)(char)0, "
            "+10lu, -0 };",
            3, Sample},
        ReadCase{"QualifiersAndAttributes",
                 "#pragma once\n#if defined(__AVR__)\n#  include <avr/pgmspace.h>\n#endif\n"
                 "[[maybe_unused]] static alignas(4) const uint8_t __attribute__((aligned(4), "
                 "section(\".progmem\"))) glyph[2][3] PROGMEM = {\n"
                 "\t{ 0x01, 0x80, 0xff, },\n\t{ 0x00, 0x0a, 0x00, },\n};",
                 0, Sample},
        ReadCase{"ContinuedDirective",
                 "#define GLYPH { 1, 2, \\\r\n  3 }\nchar x[2][3] = {{1,128,255},{0,10,0}};", 0,
                 Sample},
        // The first array is read and the rest of the text is not looked at.
        ReadCase{"FirstOfSeveralArrays",
                 "extern const char out[2][3];\nint count = 2, table[4][5];\n" +
                     std::string(SampleHex) + "\nconst char other[1][1] = {{ 0x5 }};\n@@@",
                 0, Sample},
        ReadCase{"InsideAFunction",
                 "void draw(int x) {\n  if (x) { return; }\n"
                 "  static const char g[][3] = { {1, 128, 255}, {0, 10, 0} };\n}",
                 0, Sample},
        // Before the array, stray characters and unmatched quotes are passed over.
        ReadCase{"ProseAround",
                 "Here's my logo, it's 3 wide! @you: `x` \x01\n"
                 "const uint8_t logo[] PROGMEM = { 1, 128, 255, 0, 10, 0 }; // that's all",
                 3, Sample},
        ReadCase{"QuotesHideBraces",
                 "don't \"stop\nconst char* s = \"= {9}\", c = '{';\n"
                 "char x[] = {1, 128, 255, 0, 10, 0};",
                 3, Sample},
        ReadCase{"OddPrefix",
                 "} const char $logo@`\\[2][3]={\r\n{ 0x1, 0x80, 0xff }, \r\n"
                 "{ 0x0, 0xa, 0x0 }\r\n};",
                 0, Sample},
        ReadCase{"NamesInTheCodePage", "const char \xeb\xee\xe3\xee[1][1]={\r\n{ 0xff }\r\n};", 0,
                 drawn({"#", "#", "#", "#", "#", "#", "#", "#"})}),
    [](const auto& info) { return std::string(info.param.name); });

// One text to be refused. Line and column count from 1; both are 0 when the refusal is about the
// array as a whole and has no single place.
struct RejectCase {
    const char* name;
    std::string text;
    int flatWidth;
    int line;
    int column;
    const char* message;
};

void PrintTo(const RejectCase& c, std::ostream* out) {
    *out << c.name;
}

class RejectText : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectText, SaysWhyAndWhere) {
    const RejectCase& c = GetParam();
    // The try block holds the whole read, so an error of another type is not caught here and fails
    // the test by itself.
    try {
        const Picture picture = readAsEditor(c.text, c.flatWidth);
        // Reached only when the text was accepted. The size that was read goes into the failure,
        // as it tells how the text was understood.
        ADD_FAILURE() << "read as " << picture.width << " x " << picture.height;
    } catch (const ArrayTextError& error) {
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.line(), c.line);
        EXPECT_EQ(error.column(), c.column);
        const std::string place = c.line > 0 ? "line " + std::to_string(c.line) + ", column " +
                                                   std::to_string(c.column) + ": "
                                             : "";
        EXPECT_EQ(error.what(), place + c.message);
    }
}

// One inner list per page, each of `width` values.
std::string nested(int pages, int width) {
    // The width is declared but the page count is left open, so the reader has to count the inner
    // lists. Commas after the last value and the last page are accepted.
    std::string text = "const char big[][" + std::to_string(width) + "] = {";
    for (int page = 0; page < pages; ++page) {
        text += "{";
        for (int column = 0; column < width; ++column)
            text += "0, ";
        text += "},\n";
    }
    return text + "};";
}

// No size is declared, so the count must be a multiple of the width passed beside it: 24 values at
// width 10 leave 4 over and are refused.
std::string flat(int count) {
    std::string text = "const char big[] = {";
    for (int value = 0; value < count; ++value)
        text += "1, ";
    return text + "};";
}

// Errors in a token point at its first character, unclosed braces, comments and strings at where
// they open, and size errors nowhere. The size cases step just past the limit of 100 x 96: 13
// pages are 104 rows, and 202 values at width 101 fill two pages exactly, so only the limit can
// refuse them. A huge declared count stops at 18446744073709551615, the largest 64-bit number.
// ControlBytesInAConstant passes its length of 8, since the text holds a zero byte that would
// otherwise end it, and expects both control bytes shown as question marks.
INSTANTIATE_TEST_SUITE_P(
    Texts, RejectText,
    ::testing::Values(
        RejectCase{"ValueAboveAByte", "// glyph\n\nconst char out[1][3]={{ 1, 300, 0 }};", 0, 3, 28,
                   "300 does not fit in a byte"},
        RejectCase{"HexAboveAByte", "{ 0x100 }", 1, 1, 3, "0x100 does not fit in a byte"},
        RejectCase{"ArduinoAboveAByte", "{ B111111111 }", 1, 1, 3,
                   "B111111111 does not fit in a byte"},
        // Saturated, not wrapped to a small value; the spelling is cut short.
        RejectCase{"ManyDigits", "{ 18446744073709551617000000000000 }", 1, 1, 3,
                   "184467440737095516170... does not fit in a byte"},
        RejectCase{"Negative", "char x[] = {\n  1, -2 };", 2, 2, 6,
                   "-2 is negative; bytes are 0 to 255"},
        RejectCase{"NegativeAfterCast", "{ (int8_t)-1 }", 1, 1, 11,
                   "-1 is negative; bytes are 0 to 255"},
        RejectCase{"FlatCountFillsNoPage", flat(24), 10, 0, 0,
                   "24 values do not fill pages of width 10"},
        RejectCase{"OneValueFillsNoPage", flat(1), 10, 0, 0,
                   "1 value does not fill pages of width 10"},
        RejectCase{"FlatCountAgainstDeclaredWidth", "char x[][4] = {1, 2, 3, 4, 5, 6};", 0, 0, 0,
                   "6 values do not fill pages of width 4"},
        RejectCase{"FlatCountAgainstDeclaredPages", "char x[4][] = {1, 2, 3, 4, 5, 6};", 0, 0, 0,
                   "6 values do not split into 4 pages"},
        RejectCase{"FlatCountAgainstDeclaredSize", "char x[2][3] = {1, 2, 3, 4, 5};", 0, 0, 0,
                   "the array declares 6 values but lists 5"},
        RejectCase{"FlatCountAgainstDeclaredCount", "char x[7] = {1, 2, 3, 4, 5, 6};", 3, 0, 0,
                   "the array declares 7 values but lists 6"},
        RejectCase{"FlatWithoutWidth", "const uint8_t logo[] = { 1, 2 };", 0, 0, 0,
                   "a flat list of values needs a width"},
        RejectCase{"MorePagesThanDeclared", "char x[2][1] = {{1}, {2}, {3}};", 0, 0, 0,
                   "the array declares 2 pages but lists 3"},
        RejectCase{"UnevenInnerLists", "char x[][2] = {\n{ 1, 2 },\n{ 3 } };", 0, 3, 1,
                   "this page has 1 value; the array declares 2"},
        RejectCase{"UnevenUndeclaredInnerLists", "{ {1, 2}, {3, 4}, {5, 6, 7} }", 0, 1, 19,
                   "this page has 3 values; the first has 2"},
        RejectCase{"DeclaredTooLarge", "const char out[8][128]={{0}};", 0, 0, 0,
                   "the array is 128 x 64; Tessarin edits at most 100 x 96"},
        RejectCase{"DeclaredHugely", "char x[99999999999999999999999][3] = {0};", 0, 0, 0,
                   "the array is 3 x 18446744073709551615; Tessarin edits at most 100 x 96"},
        RejectCase{"ListedTooWide", nested(2, 101), 0, 0, 0,
                   "the array is 101 x 16; Tessarin edits at most 100 x 96"},
        RejectCase{"ListedTooTall", nested(13, 1), 0, 0, 0,
                   "the array is 1 x 104; Tessarin edits at most 100 x 96"},
        RejectCase{"FlatWidthTooWide", flat(202), 101, 0, 0,
                   "the array is 101 x 16; Tessarin edits at most 100 x 96"},
        RejectCase{"NoText", "", 24, 0, 0, "no array found"},
        RejectCase{"BareListClosed", "1, 2, 3 };", 3, 1, 9, "unexpected character '}'"},
        RejectCase{"BareListWithoutWidth", "1, 2, 3", 0, 0, 0,
                   "a flat list of values needs a width"},
        RejectCase{"BareListOfNames", "1, two, 3", 3, 1, 4, "two is not a number"},
        RejectCase{"NoArray", "// nothing here\nint x = 5;\nvoid f() { g(); }\n", 24, 0, 0,
                   "no array found"},
        RejectCase{"DeclarationOnly", "extern const char out[2][24];", 24, 0, 0, "no array found"},
        RejectCase{"UnclosedComment", "const char x[] = { 1, /* 2, 3 };", 1, 1, 23,
                   "unclosed comment"},
        RejectCase{"UnclosedBrace", "const char x[][2] = {\n{ 1, 2 },\n{ 3, 4 }\n", 0, 1, 21,
                   "unclosed brace"},
        RejectCase{"UnclosedInnerBrace", "{ { 1, 2 }, { 3, 4", 0, 1, 13, "unclosed brace"},
        RejectCase{"UnclosedAfterCast", "{ 1, (uint8_t", 0, 1, 1, "unclosed brace"},
        RejectCase{"UnclosedString", "char x[] = {1, \"2 };\n", 1, 1, 16, "unclosed string"},
        RejectCase{"StrayCharacter", "const char x[] = { 1, @ };", 1, 1, 23,
                   "unexpected character '@'"},
        RejectCase{"ControlCharacter", "const char x[] = { 1,\x01 2 };", 1, 1, 22,
                   "unexpected character 0x01"},
        RejectCase{"Expression", "{ 0x01 | 0x02 }", 1, 1, 8, "unexpected character '|'"},
        RejectCase{"DoubleComma", "{ 1,, 2 }", 1, 1, 5, "unexpected character ','"},
        RejectCase{"MissingComma", "{ 1 2 }", 1, 1, 5, "expected a comma or '}'"},
        RejectCase{"EmptyArray", "const char x[] = {};", 1, 1, 18, "the array is empty"},
        RejectCase{"EmptyPages", "const char x[2][0] = { {}, {} };", 1, 1, 22,
                   "the array is empty"},
        RejectCase{"ThreeDimensions", "char x[2][3][4] = {0};", 1, 1, 13,
                   "the array has more than two dimensions"},
        RejectCase{"ListInAnInnerList", "{ { {1} } }", 1, 1, 5, "an inner list cannot hold lists"},
        RejectCase{"ListAfterValues", "{ 1, {2} }", 1, 1, 6, "an inner list after plain values"},
        RejectCase{"ValueAfterLists", "{ {1}, 2 }", 1, 1, 8, "a value outside the inner lists"},
        RejectCase{"NameAsValue", "{ PIXEL_ON }", 1, 1, 3, "PIXEL_ON is not a number"},
        RejectCase{"CharacterConstant", "{ 'A' }", 1, 1, 3, "'A' is not a number"},
        RejectCase{"ControlBytesInAConstant", std::string("{ '\0\t' }", 8), 1, 1, 3,
                   "'?\?' is not a number"},
        RejectCase{"Fraction", "{ 1.5 }", 1, 1, 3, "1.5 is not a number"},
        RejectCase{"HexWithoutDigits", "{ 0x }", 1, 1, 3, "0x is not a number"},
        RejectCase{"BinaryDigitTwo", "{ 0b102 }", 1, 1, 3, "0b102 is not a number"},
        RejectCase{"DoubleSuffix", "{ 1uu }", 1, 1, 3, "1uu is not a number"},
        RejectCase{"MixedCaseLongLong", "{ 1lL }", 1, 1, 3, "1lL is not a number"},
        RejectCase{"OctalNine", "{ 09 }", 1, 1, 3,
                   "09 is not a number: a leading 0 makes it octal"},
        RejectCase{"CastWithoutType", "{ (0x1) }", 1, 1, 4, "expected a type name"}),
    [](const auto& info) { return std::string(info.param.name); });

// One size and radix to write and read back. Heights are multiples of 8, because each value holds
// eight rows.
struct RoundTripCase {
    int width;
    int height;
    Radix radix;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << " radix " << int(c.radix);
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Pictures from a fixed seed, each at a different density, plus all clear and all set.
TEST_P(RoundTrip, ReadingTheTextGivesThePictureBack) {
    const auto [width, height, radix] = GetParam();
    // The seed depends on the size alone, 24016 for 24 x 16, so a failure repeats on every run and
    // the three radices of one size get the same pictures.
    std::mt19937 bits(std::uint32_t(width * 1000 + height));
    // bits() & 7 is 0 to 7, so a cell is set in about density of 8 cases: density 0 sets none, 3
    // about three eighths, and 8 all of them. That is why the loop includes 8.
    for (unsigned density = 0; density <= 8; ++density) {
        Picture picture(width, height);
        for (std::uint8_t& cell : picture.cells)
            cell = (bits() & 7u) < density ? 1 : 0;
        const std::string text = textOf(picture, radix);
        // Width 0 makes the reader rely on the size the writer declared. The text goes into the
        // failure message, so a bad picture can be studied without running the test again.
        EXPECT_EQ(readAsEditor(text, 0), picture) << "density " << density << "\n" << text;
    }
}

std::vector<RoundTripCase> roundTripCases() {
    std::vector<RoundTripCase> cases;
    // The first entry spells out std::pair so that the list's type can be deduced; the others
    // convert to it. The sizes run from a single column to the largest picture the limit allows,
    // 100 x 96, with odd widths between.
    for (const auto& [width, height] :
         {std::pair{1, 8}, {24, 16}, {7, 40}, {1, 96}, {100, 8}, {53, 72}, {100, 96}}) {
        for (Radix radix : {Hex, Bin, Dec})
            cases.push_back({width, height, radix});
    }
    return cases;
}

// Names such as W24xH16_Hex keep to letters, digits and underscores, which GoogleTest requires,
// and differ for each size and radix.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RoundTrip, ::testing::ValuesIn(roundTripCases()), [](const auto& info) {
        const RoundTripCase& c = info.param;
        const char* radix = c.radix == Hex ? "Hex" : c.radix == Bin ? "Bin" : "Dec";
        return "W" + std::to_string(c.width) + "xH" + std::to_string(c.height) + "_" + radix;
    });

// The constructor takes line, column and message. Zeros for the place leave the message without a
// prefix, which the refusals about a whole array depend on.
TEST(ArrayReader, WhatHasThePlaceOnlyWhenThereIsOne) {
    EXPECT_STREQ(ArrayTextError(3, 17, "300 does not fit in a byte").what(),
                 "line 3, column 17: 300 does not fit in a byte");
    EXPECT_STREQ(ArrayTextError(0, 0, "no array found").what(), "no array found");
}

// Input far beyond the largest picture is read to its end with bounded memory and still gives
// the exact size it claims.
TEST(ArrayReader, HugeFlatListIsRefusedWithItsSize) {
    // 1,200,000 values at width 24 are 50,000 pages, so 400,000 rows. The width is within the
    // limit and the count fills its pages, so the height is the only reason to refuse.
    try {
        readAsEditor(flat(24 * 50000), 24);
        FAIL() << "a huge list was read";
    } catch (const ArrayTextError& error) {
        EXPECT_STREQ(error.what(), "the array is 24 x 400000; Tessarin edits at most 100 x 96");
    }
}

} // namespace

// Rows of 13 bytes hold 97 to 104 cells; a reader that takes at most 100 reads them as 100 wide
// when its width does not say which, so the window reads back what it wrote at 97 to 100.
TEST(ArrayReader, RowsPastTheLimitTakeTheWidestPictureInTheLastByte) {
    for (const Layout layout : {Layout::Rows, Layout::Xbm}) {
        for (int width = 97; width <= 100; ++width) {
            SCOPED_TRACE(std::string(layoutName(layout)) + " " + std::to_string(width));
            Picture picture(width, 16);
            // The mark moves 7 columns per row and wraps at the width, so nearly every row has its
            // own column and a shifted or swapped row shows up. At width 97, row 13 is marked at
            // column 91 and row 14 at column 98 - 97 = 1.
            for (int row = 0; row < 16; ++row)
                picture.cells[std::size_t(row * width + (row * 7) % width)] = 1;
            // Sets the last column of the top row, which lies in the thirteenth byte (columns 96
            // to 103), so losing that byte would be noticed at each width.
            picture.cells[std::size_t(width - 1)] = 1;
            const std::string text =
                arrayText(picture, layout, "const char out", Hex, LineEnd::CrLf);
            ReadOptions options;
            options.layout = layout;
            // A width of 24 needs only 3 bytes a row and cannot match rows of 13. Being a default,
            // it gives way to the width worked out from the rows.
            options.width = 24;
            options.widthIsDefault = true;
            options.limit = {100, 96, "Tessarin edits"};
            const Picture read = readArrayText(text, options);
            // The size is asserted before the cells are compared, because the loops below index
            // the read picture as 100 x 16.
            ASSERT_EQ(read.width, 100);
            ASSERT_EQ(read.height, 16);
            for (int row = 0; row < 16; ++row) {
                // Columns from the written width up to 99 are padding bits and must read as clear.
                // The test column < width comes first, so the source picture is not asked for a
                // column it does not have.
                for (int column = 0; column < 100; ++column)
                    EXPECT_EQ(read.at(column, row), column < width && picture.at(column, row))
                        << column << ", " << row;
            }
            // The true width also needs 13 bytes a row, so here the default is kept and the
            // picture comes back exactly, without the padding columns.
            options.width = width;
            EXPECT_EQ(readArrayText(text, options), picture);
            // A width given for the text stays a rule.
            options.width = 24;
            // The same 24 that gave way as a default is now binding, and rows of 13 bytes
            // contradict it, so the read must throw.
            options.widthIsDefault = false;
            EXPECT_THROW(readArrayText(text, options), ArrayTextError);
        }
    }
    // Past the last byte, the refusal stands.
    ReadOptions options;
    // The row has 14 bytes, which hold 105 to 112 cells. Even the narrowest of these is wider than
    // 100, so no allowed width fits.
    options.layout = Layout::Rows;
    options.limit = {100, 96, "Tessarin edits"};
    EXPECT_THROW(readArrayText("{ {0,0,0,0,0,0,0,0,0,0,0,0,0,0} }", options), ArrayTextError);
}
