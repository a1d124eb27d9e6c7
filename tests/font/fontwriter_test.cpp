// The header writers on glyph sets made here: the GFX bit stream and text, GFX's limits, the
// table's cell, and the preview sheet.
#include "font/fonterror.h"
#include "font/fontformat.h"
#include "font/fontwriter.h"
#include "tests/font/fontmessage.h"
#include "tests/font/glyphrows.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using glyphrows::entry;
using glyphrows::pictureOf;

// 'A' (3 x 3 on the baseline), 'B' not asked, 'C' missing, 'D' (2 x 2, one left of the pen and
// one row below the baseline).
font::GlyphSet smallSet() {
    // An entry's place in the vector gives its code: entry i stands for first + i. The four pushes
    // below therefore have to stay in code order, 0x41 to 0x44.
    font::GlyphSet set;
    set.first = 0x41;
    set.lineHeight = 5;
    // The last three arguments are advance, x offset and y offset. Offsets place the top left
    // pixel relative to the pen, with y growing downwards, so y offset -2 puts the three rows at
    // -2, -1 and 0, the last one on the baseline.
    set.entries.push_back(entry(U'A', {".#.", "#.#", "###"}, 4, 0, -2));
    // A default entry holds the place of 0x42. Without it 'C' and 'D' would slide down to 0x42 and
    // 0x43.
    set.entries.emplace_back();
    font::GlyphEntry missing;
    missing.character = U'C';
    // Asked and missing together mean a requested character the font lacks. The writers still
    // count it as a glyph and store an empty one, unlike the unasked 0x42.
    missing.asked = true;
    missing.missing = true;
    set.entries.push_back(missing);
    // x offset -1 puts the left column one left of the pen; y offset 0 puts the rows at 0 and 1,
    // so the second one hangs below the baseline.
    set.entries.push_back(entry(U'D', {"##", "#."}, 2, -1, 0));
    return set;
}

// The name prefixes every identifier in the expected headers and their include guard, and the
// command line is quoted in their first comment, so a change to either alters the exact texts
// below.
font::HeaderOptions options() {
    font::HeaderOptions options;
    options.name = "Small";
    options.commandLine = "tessarin font --size 4 small.bdf";
    return options;
}

using fontmessage::messageOf;

} // namespace

TEST(GfxBits, OneStreamPerGlyphLeftPixelInTheTopBitPaddedAtTheEnd) {
    // 3 x 3: .#. #.# ### is 010 101 111, then 7 bits of padding.
    EXPECT_EQ(font::gfxBits(pictureOf({".#.", "#.#", "###"})),
              (std::vector<std::uint8_t>{0x57, 0x80}));
    // Eight pixels fill their byte exactly, so no padding byte may follow; an empty picture gives
    // no bytes at all.
    EXPECT_EQ(font::gfxBits(pictureOf({"########"})), (std::vector<std::uint8_t>{0xFF}));
    EXPECT_TRUE(font::gfxBits(picture::Picture()).empty());
}

TEST(GfxText, Exact) {
    // The offsets follow the bit stream: 'A' takes two bytes, so 0x42, 'C' and 'D' have offset 2,
    // the two empty ones adding nothing. The bits of 'D' are 11 10, padded to 1110 0000, which is
    // 0xe0. Only 0x42 counts as blank, since the missing 'C' is among the 3 glyphs.
    EXPECT_EQ(font::gfxFontText(smallSet(), options()),
              "/* Made by: tessarin font --size 4 small.bdf */\n"
              "/* Small: an Adafruit GFX font, codes 0x41 to 0x44, 4 entries for 3 glyphs (1 blank "
              "code between them), line height 5. "
              "GFXfont, GFXglyph and PROGMEM come from the library (gfxfont.h). */\n"
              "#ifndef TESSARIN_FONT_Small_H\n"
              "#define TESSARIN_FONT_Small_H\n"
              "\n"
              "#include <stdint.h>\n"
              "\n"
              "const uint8_t SmallBitmaps[] PROGMEM = {\n"
              "0x57, 0x80, /* 0x41 'A' (U+0041) */\n"
              "0xe0 /* 0x44 'D' (U+0044) */\n"
              "};\n"
              "\n"
              "/* { bitmapOffset, width, height, xAdvance, xOffset, yOffset } */\n"
              "const GFXglyph SmallGlyphs[] PROGMEM = {\n"
              "{ 0, 3, 3, 4, 0, -2 }, /* 0x41 'A' (U+0041) */\n"
              "{ 2, 0, 0, 0, 0, 0 }, /* 0x42 */\n"
              "{ 2, 0, 0, 0, 0, 0 }, /* 0x43 'C' (U+0043), not in the font */\n"
              "{ 2, 2, 2, 2, -1, 0 } /* 0x44 'D' (U+0044) */\n"
              "};\n"
              "\n"
              "const GFXfont Small PROGMEM = {\n"
              "(uint8_t*)SmallBitmaps, (GFXglyph*)SmallGlyphs, 0x41, 0x44, 5 };\n"
              "\n"
              "#endif\n");
}

TEST(GfxText, CommentsCannotBeClosedByTheCommandLine) {
    font::HeaderOptions header = options();
    header.commandLine = "tessarin font --chars '*/,x' a.ttf\nint bad;";
    const std::string text = font::gfxFontText(smallSet(), header);
    EXPECT_NE(text.find("/* Made by: tessarin font --chars '* /,x' a.ttf int bad; */\n"),
              std::string::npos);
}

namespace {

// One way to break a GFX limit: change edits a new smallSet(), and message is the whole text of
// the error that must follow.
struct LimitCase {
    const char* name;
    std::function<void(font::GlyphSet&)> change;
    std::string message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name;
// otherwise it would dump the bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

// Returns a reference into the set, so the cases edit the glyph in place. It relies on 'A' being
// the first entry, as smallSet() leaves it.
font::GlyphEntry& glyphA(font::GlyphSet& set) {
    return set.entries.front();
}

} // namespace

class GfxLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(GfxLimit, RefusedNamingTheGlyphAndTheLimit) {
    // Each case starts from its own copy of a set that is within the limits, so the refusal can
    // only come from its one change. If nothing is thrown, messageOf gives "(no error)" and the
    // comparison fails.
    font::GlyphSet set = smallSet();
    GetParam().change(set);
    EXPECT_EQ(messageOf([&] { font::gfxFontText(set, options()); }), GetParam().message);
}

// The numeric cases lie one step past a bound, such as 256 for 0 ... 255 or -129 for -128 ... 127,
// so a check that is off by one shows up. The line height belongs to the whole set, which is why
// its message names no glyph. The generator at the end turns each name into part of the test's
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Limits, GfxLimit,
    ::testing::Values(
        LimitCase{"Width",
                  [](font::GlyphSet& set) { glyphA(set).glyph.bitmap = picture::Picture(256, 1); },
                  "the glyph of 'A' (U+0041) at 0x41: width 256 is outside GFX's 0 ... 255"},
        LimitCase{"Height",
                  [](font::GlyphSet& set) { glyphA(set).glyph.bitmap = picture::Picture(1, 256); },
                  "the glyph of 'A' (U+0041) at 0x41: height 256 is outside GFX's 0 ... 255"},
        LimitCase{"Advance", [](font::GlyphSet& set) { glyphA(set).glyph.xAdvance = 256; },
                  "the glyph of 'A' (U+0041) at 0x41: advance 256 is outside GFX's 0 ... 255"},
        LimitCase{"NegativeAdvance", [](font::GlyphSet& set) { glyphA(set).glyph.xAdvance = -1; },
                  "the glyph of 'A' (U+0041) at 0x41: advance -1 is outside GFX's 0 ... 255"},
        LimitCase{"XOffsetLow", [](font::GlyphSet& set) { glyphA(set).glyph.xOffset = -129; },
                  "the glyph of 'A' (U+0041) at 0x41: x offset -129 is outside GFX's -128 ... "
                  "127"},
        LimitCase{"YOffsetHigh", [](font::GlyphSet& set) { glyphA(set).glyph.yOffset = 128; },
                  "the glyph of 'A' (U+0041) at 0x41: y offset 128 is outside GFX's -128 ... "
                  "127"},
        LimitCase{"LineHeight", [](font::GlyphSet& set) { set.lineHeight = 256; },
                  "at this size: line height 256 is outside GFX's 0 ... 255"},
        LimitCase{"Code",
                  [](font::GlyphSet& set) {
                      // The last of the four entries has index 3, so this start puts it exactly on
                      // 0x1F600. The earlier entries are past 65,535 too, but the message names
                      // the last one.
                      set.first = 0x1F600 - 3;
                      // The message prints both the character and the code, so the character has
                      // to be changed to agree with its new place.
                      set.entries.back().character = U'😀';
                  },
                  "the glyph of '😀' (U+1F600) at 0x1F600: the code is past 65,535, GFX's "
                  "last"},
        LimitCase{"BitmapBytes",
                  [](font::GlyphSet& set) {
                      // Nine glyphs of 255 x 255 bits are 73,161 bytes.
                      set.entries.clear();
                      // The advance of 255 is the largest GFX takes, so these glyphs break no
                      // limit but that of the total size.
                      for (char32_t c = U'a'; c < U'a' + 9; ++c)
                          set.entries.push_back(entry(c, {}, 255, 0, 0));
                      // Each bitmap is 65,025 bits, rounded up to 8,129 bytes. Eight of them make
                      // 65,032 bytes and still fit; the ninth, 'i', brings the sum to 73,161, so
                      // it is the one named.
                      for (font::GlyphEntry& one : set.entries)
                          one.glyph.bitmap = picture::Picture(255, 255);
                      // Cleared and refilled, the set no longer starts at 'A'; first must follow
                      // the new first entry or the codes in the message would be wrong.
                      set.first = U'a';
                  },
                  "the glyph of 'i' (U+0069) at 0x69: the bitmaps reach 73,161 bytes, past "
                  "GFX's 65,535"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// A cell is width, height, baseline row and pen column. Columns run from -1, the left of 'D', to
// 3, the end of the advance of 'A': 5 wide with the pen at 1. Rows run from -2 to 1: 4 high with
// the baseline at 2.
TEST(GlyphCell, HoldsEveryGlyphsInkAndAdvance) {
    const font::GlyphSet set = smallSet();
    // 'D' reaches one left of the pen and one row below the baseline; 'A' two rows above it.
    EXPECT_EQ(font::cellOf(set, picture::Layout::Rows), (font::Cell{5, 4, 2, 1}));
    EXPECT_EQ(font::cellOf(set, picture::Layout::Xbm), (font::Cell{5, 4, 2, 1}));
    // These layouts pack eight rows into a byte, so the height of 4 is rounded up to 8. The extra
    // rows go below, leaving baseline and pen as they were.
    for (const picture::Layout layout :
         {picture::Layout::Pages, picture::Layout::PagesMsb, picture::Layout::Columns})
        EXPECT_EQ(font::cellOf(set, layout), (font::Cell{5, 8, 2, 1}));

    // A glyph without ink still needs its advance of 3 as width. Its y offset of 1 does not count,
    // and the height is 1 rather than 0, so the cell is not empty.
    font::GlyphSet blank;
    blank.entries.push_back(entry(U' ', {}, 3, 0, 1));
    EXPECT_EQ(font::cellOf(blank, picture::Layout::Rows), (font::Cell{3, 1, 0, 0}));
}

// 'B' is not asked for: the codes are not contiguous, so only the asked ones are stored, with
// their list.
TEST(GlyphTable, ExactInRowsWithTheCodeListWhenCodesAreSkipped) {
    // The declaration's {name} is replaced by the font's name, and the dimensions follow as
    // entries, rows and bytes per row. The pen is at column 1, so the top row of 'A' has its pixel
    // in column 2: 0010 0000, or 0x20. 'D' starts in column 0 of row 2, giving 0xc0 and 0x80. The
    // missing 'C' keeps a cell of zeros and its place in the code list.
    EXPECT_EQ(font::glyphTableText(smallSet(), picture::Layout::Rows, "const uint8_t {name}_x",
                                   options()),
              "/* Made by: tessarin font --size 4 small.bdf */\n"
              "/* Small: 3 glyphs of codes 0x41 to 0x44, 3 entries, each in a cell of 5 x 4 "
              "pixels in the layout rows; the codes are not contiguous, so SmallCodes[] lists "
              "them in ascending order and code c is Small[i] where SmallCodes[i] == c (a binary "
              "search). Draw the cell at x - SmallPen, y - SmallBaseline for the pen at (x, y) on "
              "the baseline, then add SmallAdvances[i] to x. */\n"
              "#ifndef TESSARIN_FONT_Small_H\n"
              "#define TESSARIN_FONT_Small_H\n"
              "\n"
              "#include <stdint.h>\n"
              "\n"
              "enum {\n"
              "    SmallCount = 3,\n"
              "    SmallWidth = 5,\n"
              "    SmallHeight = 4,\n"
              "    SmallBaseline = 2,\n"
              "    SmallPen = 1\n"
              "};\n"
              "\n"
              "static const uint16_t SmallCodes[3] = {\n"
              "    0x41, 0x43, 0x44\n"
              "};\n"
              "static const uint8_t SmallAdvances[3] = { 4, 0, 2 };\n"
              "\n"
              "const uint8_t Small_x[3][4][1]={\n"
              "{ /* 0x41 'A' (U+0041) */\n"
              "{ 0x20 }, \n"
              "{ 0x50 }, \n"
              "{ 0x70 }, \n"
              "{ 0x0 }\n"
              "}, \n"
              "{ /* 0x43 'C' (U+0043), not in the font */\n"
              "{ 0x0 }, \n{ 0x0 }, \n{ 0x0 }, \n{ 0x0 }\n"
              "}, \n"
              "{ /* 0x44 'D' (U+0044) */\n"
              "{ 0x0 }, \n"
              "{ 0x0 }, \n"
              "{ 0xc0 }, \n"
              "{ 0x80 }\n"
              "}\n"
              "};\n"
              "\n"
              "#endif\n");
}

// Every code from the first to the last asked for: indexed by c - First, no code list.
TEST(GlyphTable, ContiguousCodesKeepTheDenseForm) {
    font::GlyphSet set = smallSet();
    // Filling the one gap is all it takes to change the form. The new glyph lies within the ink
    // and advances of the others, so the cell stays 5 x 4.
    set.entries[1] = entry(U'B', {"#"}, 1, 0, 0);
    const std::string text =
        font::glyphTableText(set, picture::Layout::Rows, "const uint8_t {name}", options());
    EXPECT_NE(text.find("/* Small: codes 0x41 to 0x44, 4 entries, each in a cell of 5 x 4 pixels "
                        "in the layout rows; code c is Small[i] with i = c - SmallFirst. "),
              std::string::npos);
    EXPECT_NE(text.find("    SmallFirst = 65,\n    SmallCount = 4,\n"), std::string::npos);
    EXPECT_NE(text.find("const uint8_t Small[4][4][1]={"), std::string::npos);
    // In this form the index is computed from the code, so the list must be absent, not merely
    // unused.
    EXPECT_EQ(text.find("SmallCodes"), std::string::npos);
}

// 'A,あ,中' spread over 0x41 ... 0x4E2D: the table keeps three entries with a uint16_t code
// list, and a code past 0xFFFF makes the list uint32_t.
TEST(GlyphTable, FarApartCodesStayThreeEntries) {
    font::GlyphSet set;
    set.first = 0x41;
    set.lineHeight = 5;
    // The set itself stays dense: resize makes 19,949 entries, all unasked until three are filled
    // in below. Only the written table leaves the others out.
    set.entries.resize(0x4E2D - 0x41 + 1);
    set.entries.front() = entry(U'A', {"#"}, 1, 0, 0);
    set.entries[0x3042 - 0x41] = entry(U'\u3042', {"##"}, 2, 0, 0);
    set.entries.back() = entry(U'\u4E2D', {"#", "#"}, 2, 0, 0);
    const std::string text = font::glyphTableText(set, picture::Layout::Pages, "x", options());
    EXPECT_NE(text.find("Small: 3 glyphs of codes 0x41 to 0x4E2D, 3 entries"), std::string::npos);
    EXPECT_NE(text.find("static const uint16_t SmallCodes[3] = {\n    0x41, 0x3042, 0x4E2D\n};"),
              std::string::npos);
    // The tallest glyph has 2 rows, rounded up to one page of eight, and the widest cell is 2
    // columns: three entries, one page, two bytes.
    EXPECT_NE(text.find("x[3][1][2]={"), std::string::npos);

    // Growing the vector keeps the earlier entries at their indices, so the three old codes remain
    // and 0x10000 becomes the fourth. It is the first code that does not fit in uint16_t.
    set.entries.resize(0x10000 - 0x41 + 1);
    set.entries.back() = entry(U'\U00010000', {"#"}, 1, 0, 0);
    EXPECT_NE(font::glyphTableText(set, picture::Layout::Pages, "x", options())
                  .find("static const uint32_t SmallCodes[4] = {\n    0x41, 0x3042, 0x4E2D, "
                        "0x10000\n};"),
              std::string::npos);
}

// GFX cannot skip a code: far-apart codes are written with their blank entries between, and a
// note says what they cost (fontNotes).
TEST(GfxText, WritesCodesAnyDistanceApartWithTheirBlankEntries) {
    font::GlyphSet set;
    set.first = 0x41;
    set.lineHeight = 5;
    // 0x3042 - 0x41 + 1 is 12,290 entries; without the two glyphs at the ends, 12,288 are blank.
    set.entries.resize(0x3042 - 0x41 + 1);
    set.entries.front() = entry(U'A', {"#"}, 1, 0, 0);
    set.entries.back() = entry(U'\u3042', {"##"}, 2, 0, 0);
    const std::string text = font::gfxFontText(set, options());
    EXPECT_NE(text.find("12,290 entries for 2 glyphs (12,288 blank codes between them)"),
              std::string::npos);
    EXPECT_NE(text.find("(uint8_t*)SmallBitmaps, (GFXglyph*)SmallGlyphs, 0x41, 0x3042, 5 };"),
              std::string::npos);
}

namespace {

// A glyph set, the format it is written in and the exact notes expected, in order. An empty list
// means that no note may appear.
struct NoteCase {
    const char* name;
    font::FontFormat format;
    font::GlyphSet glyphs;
    std::vector<std::string> notes;
};

void PrintTo(const NoteCase& c, std::ostream* out) {
    *out << c.name;
}

// Glyphs at the codes, each of the one bitmap.
font::GlyphSet glyphsAt(const std::vector<std::uint32_t>& codes, const picture::Picture& bitmap) {
    // The codes must be in ascending order and not empty: the first and last give the start and
    // size of the set, and each code is used as an index from that start. Codes left out stay as
    // unasked blank entries.
    font::GlyphSet set;
    set.first = codes.front();
    set.lineHeight = bitmap.height;
    set.entries.resize(codes.back() - codes.front() + 1);
    for (const std::uint32_t code : codes) {
        font::GlyphEntry& one = set.entries[code - set.first];
        one.character = char32_t(code);
        one.asked = true;
        one.glyph.bitmap = bitmap;
        one.glyph.xAdvance = bitmap.width;
        // Puts the bottom row on the baseline whatever the height: for 8 rows the offset is -7, so
        // they run from -7 to 0.
        one.glyph.yOffset = 1 - bitmap.height;
    }
    return set;
}

// Both ends are included, so range(0x41, 0x45) gives five codes.
std::vector<std::uint32_t> range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> codes;
    for (std::uint32_t code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

// One pixel is enough here, because the sizes in the notes come from a picture's width and height
// and not from how much of it is inked.
picture::Picture inked(int width, int height) {
    picture::Picture picture(width, height);
    picture.set(0, 0, true);
    return picture;
}

class Notes : public ::testing::TestWithParam<NoteCase> {};

} // namespace

TEST_P(Notes, SayWhatTheClientsMeet) {
    const NoteCase& c = GetParam();
    // Writing the font first shows that the set is one the format accepts: an error thrown there
    // fails the test. The notes are thus about fonts that can be written, not about refusals.
    font::FontTextOptions written;
    written.header = options();
    (void)font::fontText(c.glyphs, c.format, written);
    EXPECT_EQ(font::fontNotes(c.glyphs, c.format, written), c.notes);
}

// A GFX entry costs 7 bytes beside its bitmap. In the first case 215 blanks take 1,505 bytes
// against 8 x (8 + 7) = 120 for the glyphs; in the second, one blank takes 7 against 2 x (1 + 7) =
// 16, so there is no note. For the AVR limit, nine bitmaps of 3,825 bytes make 34,425, and sixteen
// cells of 2,048 make 32,768, just one byte too many. The U8g2 and Bdf cases check that such notes
// stay with the formats they concern.
INSTANTIATE_TEST_SUITE_P(
    Fonts, Notes,
    ::testing::Values(
        // A cp1251 menu "Меню: Ёж": 8 glyphs over 223 codes.
        NoteCase{"GfxBlankEntriesPastTheGlyphs",
                 font::FontFormat::Gfx,
                 glyphsAt({0x20, 0x3A, 0xA8, 0xCC, 0xE5, 0xE6, 0xED, 0xFE}, inked(8, 8)),
                 {"codes 0x20 to 0xFE take 223 GFX entries for 8 glyphs: the 215 blank ones "
                  "between them take 1,505 bytes, more than the glyphs' own 120 (GFX cannot skip a "
                  "code); --format table or u8g2 stores only the codes asked for, and ranges of "
                  "nearby codes, one font each, need no blank entries"}},
        NoteCase{"GfxBlankEntriesFewerThanTheGlyphs",
                 font::FontFormat::Gfx,
                 glyphsAt({0x41, 0x43}, inked(2, 2)),
                 {}},
        NoteCase{"GfxPast255",
                 font::FontFormat::Gfx,
                 glyphsAt(range(0xF0, 0x44F), inked(1, 1)),
                 {"Adafruit GFX's print() and write() take a byte, so they reach codes up to 255 "
                  "only, not 0x100 to 0x44F: --encoding with a code page (cp1251, koi8-r, ...) "
                  "stores the characters at its bytes"}},
        NoteCase{
            "U8g2Past255", font::FontFormat::U8g2, glyphsAt(range(0x410, 0x44F), inked(1, 1)), {}},
        NoteCase{
            "GfxBitmapsPastAvrsLargestObject",
            font::FontFormat::Gfx,
            glyphsAt(range(0x41, 0x49), inked(255, 120)),
            {"SmallBitmaps takes 34,425 bytes, past the 32,767 of AVR's largest object: avr-gcc "
             "refuses it (\"size of variable is too large\"); fewer characters or a smaller "
             "size fit"}},
        NoteCase{
            "TablePastAvrsLargestObject",
            font::FontFormat::Table,
            glyphsAt(range(0x41, 0x50), inked(128, 128)),
            {"Small takes 32,768 bytes, past the 32,767 of AVR's largest object: avr-gcc refuses "
             "it (\"size of variable is too large\"); fewer characters or a smaller size "
             "fit"}},
        NoteCase{
            "BdfNone", font::FontFormat::Bdf, glyphsAt(range(0x41, 0x45), inked(255, 255)), {}}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

TEST(GlyphTable, RefusesTablesPastTheLimit) {
    // A cell of 1024 x 1024 takes 131,072 bytes, so 65,536 of them need 2 to the power of 33. That
    // product is 0 in 32-bit arithmetic, so the size check must be done in a wider type or stop
    // before the overflow.
    font::GlyphSet set;
    set.first = 0;
    for (int i = 0; i < 65536; ++i)
        set.entries.push_back(entry(char32_t(i), {}, 0, 0, 0));
    // One large bitmap is enough, since all entries share the size of the common cell.
    set.entries.front().glyph.bitmap = picture::Picture(1024, 1024);
    EXPECT_EQ(messageOf([&] { font::glyphTableText(set, picture::Layout::Pages, "x", options()); }),
              "the table of 65,536 cells of 1024 x 1024 pixels needs more than 16,777,216 bytes");
}

TEST(PreviewSheet, AskedGlyphsSixteenToARowOnTheirBaseline) {
    // The set brings three asked glyphs, the missing 'C' among them, and the loop adds 14 from 'E'
    // to 'R', continuing the codes after 'D'. The unasked 0x42 gets no cell.
    font::GlyphSet set = smallSet();
    for (char32_t c = U'E'; c < U'E' + 14; ++c)
        set.entries.push_back(entry(c, {"#"}, 1, 0, 0));
    // 17 asked glyphs in cells of 5 x 4: two rows of cells.
    const picture::Picture sheet = font::previewSheet(set);
    // A gap comes before the first cell and after each one, so n cells need n + 1 gaps; the height
    // follows the same rule.
    EXPECT_EQ(sheet.width, font::SheetGap + 16 * (5 + font::SheetGap));
    EXPECT_EQ(sheet.height, font::SheetGap + 2 * (4 + font::SheetGap));
    // 'A' in the first cell: its top pixel at column pen + 1, row 0.
    EXPECT_TRUE(sheet.at(font::SheetGap + 1 + 1, font::SheetGap));
    // The 17th glyph, 'R', starts the second row: on the baseline, at the pen.
    const int top = font::SheetGap + 4 + font::SheetGap;
    // Within the cell the pen is column 1 and the baseline row 2, as in the cell of smallSet(),
    // which the added dots do not enlarge.
    EXPECT_TRUE(sheet.at(font::SheetGap + 1, top + 2));
    int ink = 0;
    for (const std::uint8_t cell : sheet.cells)
        ink += cell;
    // 'A' has 6 pixels, 'D' has 3 and each of the 14 dots has 1. The total would reveal a glyph
    // that is clipped or drawn twice, or ink in the cell of the missing 'C'.
    EXPECT_EQ(ink, 6 + 3 + 14);
}
