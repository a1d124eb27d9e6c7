// The font files read back: Tessarin's own BDF, GFX and table texts read and written again byte
// for byte; a BDF in the style of other tools and a GFX header in Adafruit's style read, written
// and read again to the same glyphs, metrics and names; DejaVu's glyphs through every writer and
// back; and hostile texts refused with the input and the line named.
#include "font/fonterror.h"
#include "font/fontfile.h"
#include "font/glyphcells.h"
#include "font/u8x8writer.h"

#ifdef DEJAVU_FONT
#include "font/face.h"
#endif

#include "tests/font/fontmessage.h"
#include "tests/font/glyphrows.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace font {

// The verbatim lines as text, for messages.
void PrintTo(const BdfVerbatim& verbatim, std::ostream* out) {
    *out << "FONT " << verbatim.font << "; SIZE " << verbatim.size << ";";
    // The properties and glyph records follow the FONT and SIZE values on one line; the glyphs
    // print under their code, the key of the map.
    for (const BdfProperty& property : verbatim.properties)
        *out << " " << property.name << " " << property.value << ";";
    for (const auto& [code, glyph] : verbatim.glyphs)
        *out << " " << code << ": " << glyph.name << " " << glyph.swidth << " (" << glyph.advance
             << ");";
}

// Stands in namespace font because GoogleTest finds PrintTo through the namespace of the type it
// prints; in the unnamed namespace of this test it would go unseen and a failed comparison of
// properties would show raw bytes.
void PrintTo(const BdfProperty& property, std::ostream* out) {
    *out << property.name << " " << property.value;
}

} // namespace font

namespace {

using glyphrows::entry;
using glyphrows::pictureOf;

// A space without ink, a code not asked for (or '!' in the dense form), a character the font
// lacks, a glyph wider than its advance that reaches left of the pen, and a 'g'-like glyph two
// rows below the baseline. Every bitmap is its ink's box, as a table gives it back.
font::GlyphSet fixture(bool dense) {
    font::GlyphSet set;
    // An entry's code is its place plus first, so ' ' to '$' take the places 0 to 4. A code not
    // asked for still needs an entry, or the glyphs after it would slip to a lower code.
    set.first = 0x20;
    set.lineHeight = 9;
    // One more than the glyphs need, which tells an ascent read from the file (6) from one worked
    // out from the glyphs (5).
    set.ascent = 6;
    set.entries.push_back(entry(U' ', {}, 3, 0, 0));
    if (dense)
        set.entries.push_back(entry(U'!', {"#", "#", ".", "#"}, 2, 0, -3));
    else
        set.entries.emplace_back();
    font::GlyphEntry missing;
    missing.character = U'"';
    missing.asked = true;
    missing.missing = true;
    set.entries.push_back(missing);
    // Six columns from -1 are the columns -1 to 4, while the advance of 4 covers 0 to 3, so ink
    // stands on both sides of it.
    set.entries.push_back(entry(U'#', {"#....#", ".####.", "#....#"}, 4, -1, -4));
    set.entries.push_back(entry(U'$', {".##.", "#..#", ".###", "...#", "...#", "##.."}, 5, 0, -3));
    return set;
}

// A glyph as text, so that a difference shows where it is.
std::string glyphText(const font::Glyph& glyph) {
    // The size, offsets and advance go first, so two glyphs with the same picture but another
    // place or advance still differ.
    std::string text = std::to_string(glyph.bitmap.width) + "x" +
                       std::to_string(glyph.bitmap.height) + " at " +
                       std::to_string(glyph.xOffset) + "," + std::to_string(glyph.yOffset) +
                       " advance " + std::to_string(glyph.xAdvance);
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        text += "\n";
        for (int column = 0; column < glyph.bitmap.width; ++column)
            text += glyph.bitmap.at(column, row) ? '#' : '.';
    }
    return text;
}

// The glyph as a table draws it: its ink's box, placed from the pen; no ink is no bitmap.
font::Glyph inkOf(const font::Glyph& glyph) {
    const picture::Picture& bitmap = glyph.bitmap;
    // The bitmap is taken as a cell of its own: the baseline's row in it is -yOffset and the pen's
    // column -xOffset. The fixture's '#' at -1,-4 has its pen in column 1 and its baseline at row
    // 4, below its three rows.
    return font::glyphOf(bitmap,
                         font::Cell{bitmap.width, bitmap.height, -glyph.yOffset, -glyph.xOffset},
                         glyph.xAdvance);
}

// What a BDF holds of a set: the glyphs asked for that the font has; it cannot say that a
// character is missing.
font::GlyphSet asBdfHoldsIt(font::GlyphSet set) {
    // The set is taken by value, so the caller's copy keeps its missing entries. A default entry
    // is not asked for, which is how a code without a glyph in the BDF is read.
    for (font::GlyphEntry& one : set.entries) {
        if (one.missing)
            one = font::GlyphEntry();
    }
    return set;
}

// Compares the sets code by code. inkOnly cuts the expected glyphs, not those read, to their ink's
// box, for forms that do not keep empty margins.
void expectSameEntries(const font::GlyphSet& expected, const font::GlyphSet& actual, bool inkOnly) {
    EXPECT_EQ(actual.first, expected.first);
    // Stops here when the sizes differ, because the loop indexes both sets by the expected size.
    // The return leaves this function only; the calling test goes on.
    ASSERT_EQ(actual.entries.size(), expected.entries.size());
    for (std::size_t i = 0; i < expected.entries.size(); ++i) {
        const font::GlyphEntry& want = expected.entries[i];
        const font::GlyphEntry& got = actual.entries[i];
        const std::uint32_t code = expected.first + std::uint32_t(i);
        EXPECT_EQ(got.asked, want.asked) << "code " << code;
        EXPECT_EQ(got.missing, want.missing) << "code " << code;
        // The character of a code not asked for is not compared; its flags and its glyph are.
        if (want.asked) {
            EXPECT_EQ(std::uint32_t(got.character), std::uint32_t(want.character))
                << "code " << code;
        }
        EXPECT_EQ(glyphText(got.glyph), glyphText(inkOnly ? inkOf(want.glyph) : want.glyph))
            << "code " << code;
    }
}

using fontmessage::messageOf;

// One round trip: the form, the choices the text must carry (layout, radix, line ends, prefix) and
// the metrics expected after reading. A case that names only the form takes the defaults, which
// are a BDF's metrics.
struct TripCase {
    const char* name;
    font::FontForm form;
    bool dense = false;
    picture::Layout layout = picture::Layout::Pages;
    picture::Radix radix = picture::Hex;
    picture::LineEnd lineEnd = picture::LineEnd::Lf;
    const char* prefix = "const uint8_t {name}";
    // The metrics read back: a GFX font keeps no ascent, a table neither line height nor ascent.
    int lineHeight = 9;
    // Worked out from the glyphs, the ascent is 5: '#' starts at -4, and the rows -4 to 0 count
    // the baseline's own row.
    int ascent = 6;
};

void PrintTo(const TripCase& c, std::ostream* out) {
    *out << c.name;
}

// Fills the fields of every form at once; a writer takes those its form has, and the test compares
// only these.
font::FontFile fixtureFile(const TripCase& c) {
    font::FontFile file;
    file.form = c.form;
    file.glyphs = fixture(c.dense);
    file.naming.family = "Fixture Sans";
    file.naming.bold = true;
    file.naming.italic = true;
    file.naming.pixelSize = 9;
    file.naming.points = 9;
    file.naming.encoding = font::Encoding::Unicode;
    file.header.name = "Fixture";
    file.header.commandLine = "tessarin font fixture.ttf --size 9 --name Fixture";
    file.header.radix = c.radix;
    file.header.lineEnd = c.lineEnd;
    file.layout = c.layout;
    file.prefix = c.prefix;
    return file;
}

class RoundTrip : public ::testing::TestWithParam<TripCase> {};

} // namespace

TEST_P(RoundTrip, TessarinsOwnTextReadAndWrittenAgainIsTheSameBytes) {
    const TripCase& c = GetParam();
    // The text is written, told apart by content, read and written again. Equal bytes alone would
    // not show a loss that writer and reader share, so the glyphs and settings are compared with
    // the original too.
    const font::FontFile original = fixtureFile(c);
    const std::string text = font::fontFileText(original);
    // A form taken wrongly would make every later message misleading, so the test ends here.
    ASSERT_EQ(font::fontFormOf(text), c.form);

    const font::FontFile read = font::readFontFile(text, "fixture");
    EXPECT_EQ(read.form, c.form);
    EXPECT_EQ(font::fontFileText(read), text);
    EXPECT_EQ(read.glyphs.lineHeight, c.lineHeight);
    EXPECT_EQ(read.glyphs.ascent, c.ascent);
    if (c.form == font::FontForm::Bdf) {
        // A missing character turns into one not asked for on the way, so the original is changed
        // likewise first; in the fixture this is the '"' at 0x22.
        expectSameEntries(asBdfHoldsIt(original.glyphs), read.glyphs, false);
        EXPECT_EQ(read.naming.family, original.naming.family);
        EXPECT_TRUE(read.naming.bold);
        EXPECT_TRUE(read.naming.italic);
        EXPECT_EQ(read.naming.pixelSize, 9);
        EXPECT_EQ(read.naming.points, 9);
        EXPECT_EQ(read.naming.dpi, 72);
        // Nothing differs from what the writer computes, so nothing is kept verbatim.
        EXPECT_EQ(read.verbatim, font::BdfVerbatim());
        // A BDF has no C name, command line, radix or layout, which the rest compares.
        return;
    }
    // Whole bitmaps can be compared for tables too, since the fixture's bitmaps have no empty
    // margin to lose.
    expectSameEntries(original.glyphs, read.glyphs, false);
    EXPECT_EQ(read.header.name, "Fixture");
    EXPECT_EQ(read.header.commandLine, original.header.commandLine);
    EXPECT_EQ(read.header.radix, c.radix);
    EXPECT_EQ(read.header.lineEnd, c.lineEnd);
    // A GFX header has no such choice, and its cases leave the prefix empty.
    if (c.form == font::FontForm::Table) {
        EXPECT_EQ(read.layout, c.layout);
        EXPECT_EQ(read.prefix, c.prefix);
    }
}

// The fixture's cell: the pen one column in ('#' starts left of it), the baseline at row 4 ('#'
// reaches 4 rows above it), 7 rows ('$' reaches 2 below), 8 in the page layouts.
INSTANTIATE_TEST_SUITE_P(
    Forms, RoundTrip,
    ::testing::Values(
        TripCase{"Bdf", font::FontForm::Bdf}, TripCase{"BdfDense", font::FontForm::Bdf, true},
        TripCase{"GfxHex", font::FontForm::Gfx, false, {}, picture::Hex, {}, "", 9, 5},
        TripCase{"GfxBinCrLf",
                 font::FontForm::Gfx,
                 false,
                 {},
                 picture::Bin,
                 picture::LineEnd::CrLf,
                 "",
                 9,
                 5},
        TripCase{"GfxDecDense", font::FontForm::Gfx, true, {}, picture::Dec, {}, "", 9, 5},
        TripCase{"TablePages",
                 font::FontForm::Table,
                 false,
                 picture::Layout::Pages,
                 picture::Hex,
                 {},
                 "const uint8_t {name}",
                 8,
                 5},
        TripCase{"TablePagesMsbDense",
                 font::FontForm::Table,
                 true,
                 picture::Layout::PagesMsb,
                 picture::Hex,
                 {},
                 "const uint8_t {name}",
                 8,
                 5},
        TripCase{"TableColumnsDec",
                 font::FontForm::Table,
                 false,
                 picture::Layout::Columns,
                 picture::Dec,
                 {},
                 "const uint8_t {name}",
                 8,
                 5},
        TripCase{"TableRowsBinDense",
                 font::FontForm::Table,
                 true,
                 picture::Layout::Rows,
                 picture::Bin,
                 {},
                 "const uint8_t {name}",
                 7,
                 5},
        TripCase{"TableXbmCrLfOwnPrefix", font::FontForm::Table, false, picture::Layout::Xbm,
                 picture::Hex, picture::LineEnd::CrLf, "static const unsigned char {name}_glyphs",
                 7, 5}),
    [](const ::testing::TestParamInfo<TripCase>& info) { return std::string(info.param.name); });

namespace {

// In the style of X11's misc fonts: its own FONT name, properties the writer does not write,
// glyph names and SWIDTHs of its own, every glyph in the full cell, a glyph without a code, and
// the KOI8-R charset (its byte 0xC1 is Cyrillic 'а').
const char* const ForeignBdf = R"(STARTFONT 2.1
COMMENT  A hand-made font in the style of the X11 misc fonts
FONT -Misc-Fixture-Medium-R-SemiCondensed--8-80-75-75-C-50-KOI8-R
SIZE 8 75 75
FONTBOUNDINGBOX 5 8 0 -2
STARTPROPERTIES 22
FONTNAME_REGISTRY ""
FOUNDRY "Misc"
FAMILY_NAME "Fixture"
WEIGHT_NAME "Medium"
SLANT "R"
SETWIDTH_NAME "SemiCondensed"
ADD_STYLE_NAME ""
PIXEL_SIZE 8
POINT_SIZE 80
RESOLUTION_X 75
RESOLUTION_Y 75
SPACING "C"
AVERAGE_WIDTH 50
CHARSET_REGISTRY "KOI8"
CHARSET_ENCODING "R"
DEFAULT_CHAR 32
FONT_DESCENT 2
FONT_ASCENT 6
COPYRIGHT "Public domain, made for this test"
CAP_HEIGHT 5
ENDPROPERTIES
CHARS 5
STARTCHAR space
ENCODING 32
SWIDTH 640 0
DWIDTH 5 0
BBX 5 8 0 -2
BITMAP
00
00
00
00
00
00
00
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 640 0
DWIDTH 5 0
BBX 5 8 0 -2
BITMAP
00
20
50
88
F8
88
00
00
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 640 0
DWIDTH 5 0
BBX 5 8 0 -2
BITMAP
00
00
78
88
78
08
70
00
ENDCHAR
COMMENT a glyph with no code of the charset
STARTCHAR unencoded
ENCODING -1
SWIDTH 640 0
DWIDTH 5 0
BBX 5 8 0 -2
BITMAP
F8
F8
F8
F8
F8
F8
F8
F8
ENDCHAR
STARTCHAR afii10065
ENCODING 193
SWIDTH 640 0
DWIDTH 5 0
BBX 5 8 0 -2
BITMAP
00
00
70
08
78
88
78
00
ENDCHAR
ENDFONT
)";

} // namespace

// The glyph without a code is dropped on reading, so the written text is not compared with the
// source. What counts is that nothing more is lost: the first text written, read and written
// again, gives itself.
TEST(ForeignBdf, ReadWithItsNamesWrittenAndReadAgainToTheSameFont) {
    const font::FontFile read = font::readFontFile(ForeignBdf, "fixture.bdf");
    EXPECT_EQ(read.form, font::FontForm::Bdf);
    EXPECT_EQ(read.naming.family, "Fixture");
    EXPECT_FALSE(read.naming.bold);
    EXPECT_FALSE(read.naming.italic);
    EXPECT_EQ(read.naming.pixelSize, 8);
    // POINT_SIZE is in tenths of a point: 80 is 8 points.
    EXPECT_EQ(read.naming.points, 8);
    EXPECT_EQ(read.naming.dpi, 75);
    EXPECT_EQ(read.naming.encoding, font::Encoding::Koi8R);
    EXPECT_EQ(read.glyphs.ascent, 6);
    // FONT_ASCENT 6 and FONT_DESCENT 2 together.
    EXPECT_EQ(read.glyphs.lineHeight, 8);
    EXPECT_EQ(read.glyphs.first, 32u);
    // 162 entries for codes 32 to 193, though just 4 have a glyph; the entry of a code is at code
    // - 32. Fatal because the lines below index up to the last.
    ASSERT_EQ(read.glyphs.entries.size(), std::size_t(193 - 32 + 1));
    int asked = 0;
    for (const font::GlyphEntry& one : read.glyphs.entries)
        asked += one.asked ? 1 : 0;
    EXPECT_EQ(asked, 4) << "the glyph at ENCODING -1 is left out";
    const font::GlyphEntry& g = read.glyphs.entries[103 - 32];
    EXPECT_EQ(std::uint32_t(g.character), std::uint32_t(U'g'));
    // The full cell, 2 rows below the baseline: the top row is 5 above the baseline's row.
    EXPECT_EQ(glyphText(g.glyph), "5x8 at 0,-5 advance 5\n"
                                  ".....\n.....\n.####\n#...#\n.####\n....#\n.###.\n.....");
    // The entry's place comes from the font's own code 193, its character from KOI8-R's table:
    // byte 0xC1 is U+0430.
    EXPECT_EQ(std::uint32_t(read.glyphs.entries[193 - 32].character), 0x430u);

    EXPECT_EQ(read.verbatim.font, "-Misc-Fixture-Medium-R-SemiCondensed--8-80-75-75-C-50-KOI8-R");
    EXPECT_EQ(read.verbatim.size, "") << "SIZE is the one the writer computes";
    // Those in place of the writer's values first, as the writer puts them, then the others.
    EXPECT_EQ(read.verbatim.properties, (std::vector<font::BdfProperty>{
                                            {"SETWIDTH_NAME", "\"SemiCondensed\""},
                                            {"SPACING", "\"C\""},
                                            {"FONTNAME_REGISTRY", "\"\""},
                                            {"FOUNDRY", "\"Misc\""},
                                            {"ADD_STYLE_NAME", "\"\""},
                                            {"DEFAULT_CHAR", "32"},
                                            {"COPYRIGHT", "\"Public domain, made for this test\""},
                                            {"CAP_HEIGHT", "5"}}));
    ASSERT_EQ(read.verbatim.glyphs.size(), 4u);
    EXPECT_EQ(read.verbatim.glyphs.at(193).name, "afii10065");
    // Kept because it differs from the writer's own figure: 5 pixels at 8 to the em would be 625.
    EXPECT_EQ(read.verbatim.glyphs.at(193).swidth, "640 0");

    const std::string written = font::fontFileText(read);
    // Each line is looked for with the newline before it, so a keyword in the middle of another
    // line does not count. CHARS is 4, not the source's 5.
    for (const char* line :
         {"\nFONT -Misc-Fixture-Medium-R-SemiCondensed--8-80-75-75-C-50-KOI8-R\n",
          "\nSETWIDTH_NAME \"SemiCondensed\"\n", "\nSPACING \"C\"\n",
          "\nCOPYRIGHT \"Public domain, made for this test\"\n", "\nCHARSET_REGISTRY \"KOI8\"\n",
          "\nSTARTCHAR afii10065\nENCODING 193\nSWIDTH 640 0\n", "\nCHARS 4\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    EXPECT_EQ(written.find("unencoded"), std::string::npos);

    const font::FontFile again = font::readFontFile(written, "written.bdf");
    expectSameEntries(read.glyphs, again.glyphs, false);
    EXPECT_EQ(again.glyphs.ascent, read.glyphs.ascent);
    EXPECT_EQ(again.glyphs.lineHeight, read.glyphs.lineHeight);
    EXPECT_EQ(again.naming.family, read.naming.family);
    EXPECT_EQ(again.naming.encoding, read.naming.encoding);
    EXPECT_EQ(again.verbatim, read.verbatim);
    EXPECT_EQ(font::fontFileText(again), written);
}

// Codes further apart than 16 bits reach: a BDF and a sparse table (its code list uint32_t) hold
// them, read back and write again to the same text.
TEST(FarCodes, ABdfAndASparseTableHoldCodesAnyDistanceApart) {
    font::FontFile file;
    file.glyphs.first = 0x41;
    file.glyphs.lineHeight = 9;
    file.glyphs.ascent = 6;
    // One entry for each code from 0x41 to 0x10FFFF, 1,114,047 in all; those left as made are not
    // asked for.
    file.glyphs.entries.resize(0x10FFFF - 0x41 + 1);
    file.glyphs.entries.front() = entry(U'A', {"#.#", "###", "#.#"}, 4, 0, -2);
    // Past 0xFFFF, so a list of 16-bit codes could not hold it.
    file.glyphs.entries[0x1F600 - 0x41] = entry(U'\U0001F600', {"##", "##"}, 3, 0, -1);
    file.glyphs.entries.back() = entry(U'\U0010FFFF', {"#"}, 2, 0, 0);
    file.header.name = "Far";
    file.prefix = "const uint8_t {name}";
    file.naming.family = "Far";
    file.naming.pixelSize = 9;
    file.naming.points = 9;
    // Only the form changes between the two turns. The table's text lists 3 codes, so its size
    // follows the glyphs and not the million entries of the set.
    for (const font::FontForm form : {font::FontForm::Bdf, font::FontForm::Table}) {
        file.form = form;
        const std::string text = font::fontFileText(file);
        if (form == font::FontForm::Table) {
            EXPECT_NE(text.find("static const uint32_t FarCodes[3] = {\n    0x41, 0x1F600, "
                                "0x10FFFF\n};"),
                      std::string::npos)
                << text;
        }
        const font::FontFile read = font::readFontFile(text, "far");
        EXPECT_EQ(read.glyphs.first, 0x41u);
        EXPECT_EQ(read.glyphs.last(), 0x10FFFFu);
        EXPECT_TRUE(read.glyphs.entries[0x1F600 - 0x41].asked);
        EXPECT_EQ(font::fontFileText(read), text);
    }
}

// A BDF's COMMENT lines (a licence at the top, notes beside glyphs) are written again where they
// stood; those of a glyph no longer there go before the next glyph.
TEST(BdfComments, KeptWhereTheyStoodThroughEdits) {
    font::FontFile file;
    file.form = font::FontForm::Bdf;
    file.glyphs = fixture(true);
    file.naming.family = "Fixture Sans";
    file.naming.pixelSize = 9;
    file.naming.points = 9;
    std::string text = font::fontFileText(file);
    // Puts lines in front of the first line that starts with the given words. The newline in the
    // search pins them to a line's start, and at + 1 lands after it.
    const auto insert = [&text](const std::string& before, const std::string& lines) {
        const std::size_t at = text.find("\n" + before);
        ASSERT_NE(at, std::string::npos) << before;
        text.insert(at + 1, lines);
    };
    // The space after FONT keeps the search from stopping at a longer keyword such as
    // FONTBOUNDINGBOX.
    insert("FONT ",
           "COMMENT Copyright 2026 the fixture's makers\nCOMMENT  Licence: public domain\n");
    insert("STARTPROPERTIES", "COMMENT the properties\n");
    insert("STARTCHAR U+0021", "COMMENT the exclamation mark\n");
    // Only '!' has an advance of 2 here, so this comment goes inside its glyph, between STARTCHAR
    // and BITMAP. It is an empty one, which must come back without a trailing space.
    insert("DWIDTH 2 0", "COMMENT\n");
    insert("STARTCHAR U+0023", "COMMENT the number sign\n");
    insert("ENDFONT", "COMMENT the end\n");
    const font::FontFile read = font::readFontFile(text, "commented.bdf");
    // Also checks the two spaces before Licence: a comment's text is kept as it stands.
    EXPECT_EQ(font::fontFileText(read), text);

    // '!' edited, '#' gone: every comment stays, the number sign's before '$'.
    font::FontFile edited = read;
    // The empty third cell of '!' is filled in, a change of ink that leaves its box and advance
    // alone.
    edited.glyphs.entries[1].glyph.bitmap.set(0, 2, true);
    edited.glyphs.entries[3] = font::GlyphEntry();
    const std::string written = font::fontFileText(edited);
    // rfind from position 0 can match only at the start, so this is a test of how the text begins.
    EXPECT_EQ(written.rfind("STARTFONT 2.1\nCOMMENT Copyright 2026 the fixture's makers\nCOMMENT  "
                            "Licence: public domain\nFONT ",
                            0),
              0u)
        << written;
    EXPECT_NE(written.find("COMMENT the properties\nSTARTPROPERTIES"), std::string::npos);
    EXPECT_NE(written.find("COMMENT the exclamation mark\nSTARTCHAR U+0021\n"), std::string::npos);
    EXPECT_NE(written.find("COMMENT\nDWIDTH 2 0\n"), std::string::npos);
    // U+0023 has no glyph now, and U+0024 is the next code that does.
    EXPECT_NE(written.find("COMMENT the number sign\nSTARTCHAR U+0024\n"), std::string::npos);
    EXPECT_NE(written.find("COMMENT the end\nENDFONT\n"), std::string::npos);
}

TEST(ForeignBdf, CrLfLinesReadAsLf) {
    std::string crLf;
    for (const char* at = ForeignBdf; *at != '\0'; ++at)
        crLf += *at == '\n' ? std::string("\r\n") : std::string(1, *at);
    const font::FontFile lf = font::readFontFile(ForeignBdf, "lf.bdf");
    const font::FontFile cr = font::readFontFile(crLf, "crlf.bdf");
    expectSameEntries(lf.glyphs, cr.glyphs, false);
    // A carriage return left at the end of a line would show in these strings.
    EXPECT_EQ(cr.verbatim, lf.verbatim);
}

TEST(ForeignBdf, AGlyphsOwnSwidthGoesWhenItsAdvanceChanges) {
    font::FontFile read = font::readFontFile(ForeignBdf, "fixture.bdf");
    // entries[33] is 'A': 65 less the first code 32. Its stored SWIDTH 640 was for 5 pixels and no
    // longer fits.
    read.glyphs.entries[65 - 32].glyph.xAdvance = 6;
    const std::string written = font::fontFileText(read);
    // 6 pixels at 8 pixels to the em: 750 thousandths.
    EXPECT_NE(written.find("STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\n"),
              std::string::npos);
    // The glyph not touched keeps its own 640, not the 625 the writer would work out.
    EXPECT_NE(written.find("STARTCHAR g\nENCODING 103\nSWIDTH 640 0\nDWIDTH 5 0\n"),
              std::string::npos);
}

TEST(ForeignBdf, CharsetFromTheFontNameAloneAndCodesOfNoKnownCharsetAsCharacters) {
    std::string named = ForeignBdf;
    // Each erase takes a whole line with its newline, which leaves KOI8-R in the FONT line as the
    // only mention of the charset.
    named.erase(named.find("CHARSET_REGISTRY"), std::string("CHARSET_REGISTRY \"KOI8\"\n").size());
    named.erase(named.find("CHARSET_ENCODING"), std::string("CHARSET_ENCODING \"R\"\n").size());
    const font::FontFile byName = font::readFontFile(named, "named.bdf");
    EXPECT_EQ(std::uint32_t(byName.glyphs.entries[193 - 32].character), 0x430u);
    EXPECT_EQ(byName.naming.encoding, font::Encoding::Koi8R);

    std::string odd = named;
    // Six characters, KOI8-R in the FONT name, give way to a charset no code page belongs to; byte
    // 193 is then taken as U+00C1.
    odd.replace(odd.find("KOI8-R"), 6, "FOO-1");
    const font::FontFile unknown = font::readFontFile(odd, "odd.bdf");
    EXPECT_EQ(std::uint32_t(unknown.glyphs.entries[193 - 32].character), 193u);
}

namespace {

// In the style of Adafruit's Fonts/*.h, written here: line comments after each glyph (the last
// after the array's end), block comments between values, hex and decimal bytes, and the
// yOffset of 1 Adafruit's converter gives a space.
const char* const AdafruitGfx = R"(// A hand-made font in the style of the shipped fonts
const uint8_t Fixture7ptBitmaps[] PROGMEM = {
  0xE8, /* '!' */ 180, /* '"' */
  0x79, 0x97, 0x1E };

const GFXglyph Fixture7ptGlyphs[] PROGMEM = {
  {     0,   0,   0,   3,    0,    1 },   // 0x20 ' '
  {     0,   1,   5,   2,    0,   -4 },   // 0x21 '!'
  {     1,   3,   2,   2,    0,   -4 },   // 0x22 '"'
  {     2,   4,   6,   5,    1,   -3 } }; // 0x23 '#'

const GFXfont Fixture7pt PROGMEM = {
  (uint8_t  *)Fixture7ptBitmaps,
  (GFXglyph *)Fixture7ptGlyphs,
  0x20, /* first */ 0x23, 9 };

// Approx. 40 bytes
)";

// What AdafruitGfx must read as. The bits of a glyph run on from row to row without padding: 180
// is 0xB4, 10110100, whose first 6 bits are '#.#' twice, and the 24 bits of 0x79, 0x97, 0x1E are
// the 6 rows of 4 of '#'.
font::GlyphSet adafruitGlyphs() {
    font::GlyphSet set;
    set.first = 0x20;
    set.lineHeight = 9;
    set.ascent = 5;
    // The space's yOffset of 1 must survive, though without a bitmap it moves nothing.
    set.entries.push_back(entry(U' ', {}, 3, 0, 1));
    set.entries.push_back(entry(U'!', {"#", "#", "#", ".", "#"}, 2, 0, -4));
    set.entries.push_back(entry(U'"', {"#.#", "#.#"}, 2, 0, -4));
    set.entries.push_back(entry(U'#', {".###", "#..#", "#..#", ".###", "...#", "###."}, 5, 1, -3));
    return set;
}

} // namespace

TEST(AdafruitGfx, ReadWrittenAndReadAgainToTheSameFontAndNames) {
    // Takes out PROGMEM with the space before it, 8 characters each time, until none is left.
    std::string withoutProgmem = AdafruitGfx;
    for (std::size_t at = withoutProgmem.find(" PROGMEM"); at != std::string::npos;
         at = withoutProgmem.find(" PROGMEM"))
        withoutProgmem.erase(at, 8);
    // Both texts must read alike and be written alike: the PROGMEM looked for below is there even
    // when the source had none.
    for (const std::string& text : {std::string(AdafruitGfx), withoutProgmem}) {
        ASSERT_EQ(font::fontFormOf(text), font::FontForm::Gfx);
        const font::FontFile read = font::readFontFile(text, "Fixture7pt.h");
        const font::GlyphSet expected = adafruitGlyphs();
        expectSameEntries(expected, read.glyphs, false);
        EXPECT_EQ(read.glyphs.lineHeight, 9);
        EXPECT_EQ(read.glyphs.ascent, 5) << "'!' reaches 5 rows up from the baseline's row";
        EXPECT_EQ(read.header.name, "Fixture7pt");
        // The one decimal value, 180, does not outweigh the hexadecimal ones.
        EXPECT_EQ(read.header.radix, picture::Hex);

        const std::string written = font::fontFileText(read);
        for (const char* name :
             {"const uint8_t Fixture7ptBitmaps[]", "const GFXglyph Fixture7ptGlyphs[]",
              "const GFXfont Fixture7pt PROGMEM"})
            EXPECT_NE(written.find(name), std::string::npos) << name;
        const font::FontFile again = font::readFontFile(written, "written.h");
        expectSameEntries(expected, again.glyphs, false);
        EXPECT_EQ(again.glyphs.lineHeight, 9);
        EXPECT_EQ(again.glyphs.ascent, 5);
        EXPECT_EQ(again.header.name, "Fixture7pt");
        // The source's layout is not kept, but the writer's own text comes back byte for byte.
        EXPECT_EQ(font::fontFileText(again), written);
    }
}

// A GFX font of line height 0 named as the command line and the window name a header's font
// (its line height as the pixel and point size) still gives a BDF of a size, which BDF readers
// require: its glyphs' height, from '!' 5 rows up to '#' 2 rows down.
TEST(AdafruitGfx, LineHeightZeroGivesABdfOfItsGlyphsHeight) {
    std::string text = AdafruitGfx;
    text.replace(text.find("0x23, 9 }"), 9, "0x23, 0 }");
    font::FontFile bdf;
    bdf.form = font::FontForm::Bdf;
    bdf.glyphs = font::readFontFile(text, "Fixture7pt.h").glyphs;
    ASSERT_EQ(bdf.glyphs.lineHeight, 0);
    bdf.naming.pixelSize = bdf.glyphs.lineHeight;
    bdf.naming.points = bdf.glyphs.lineHeight;
    const std::string written = font::fontFileText(bdf);
    // Rows -4 to 2 make 7 pixels, taken as 7 points at 72 dpi, and POINT_SIZE gives tenths. The
    // ascent 5 and descent 2 add up to it. The space's advance of 3 is 3/7 of the em, 428.57
    // thousandths, rounded to 429.
    for (const char* line : {"\nSIZE 7 72 72\n", "\nPIXEL_SIZE 7\n", "\nPOINT_SIZE 70\n",
                             "\nFONT_ASCENT 5\n", "\nFONT_DESCENT 2\n", "\nSWIDTH 429 0\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
    const font::FontFile again = font::readFontFile(written, "Fixture7pt.bdf");
    // The height is in the BDF now: it reads as 7, where the header said 0.
    EXPECT_EQ(again.glyphs.lineHeight, 7);
    EXPECT_EQ(font::fontFileText(again), written);
}

TEST(GfxHeader, WithoutGlyphCommentsTheCodesAreInTheCommandLinesEncoding) {
    // The dense fixture has five entries, so with the first code 0xE1 they end at 0xE5.
    font::FontFile file = fixtureFile({"", font::FontForm::Gfx, true});
    // Not the character of its code: cp1251 has 'д' at 0xE4, while this entry is at 0xE5. Getting
    // 'е' back shows that the code and the encoding decide once the comments are gone.
    file.glyphs.entries[4].character = U'д';
    file.header.commandLine = "tessarin font fixture.ttf --encoding cp1251 --chars 32-35,д";
    file.glyphs.first = 0xE1;
    std::string text = font::fontFileText(file);
    // Every comment beside a glyph or its bytes starts with its code.
    for (std::size_t open = text.find("/* 0x"); open != std::string::npos;
         open = text.find("/* 0x"))
        text.erase(open, text.find("*/", open) + 2 - open);
    const font::FontFile read = font::readFontFile(text, "cp1251.h");
    // 0xE1 and 0xE5 are cp1251's 'б' and 'е'; the missing glyph's zeros are a blank code.
    EXPECT_EQ(std::uint32_t(read.glyphs.entries[0].character), 0x431u);
    EXPECT_EQ(std::uint32_t(read.glyphs.entries[4].character), 0x435u);
    EXPECT_FALSE(read.glyphs.entries[2].asked);
    EXPECT_EQ(glyphText(read.glyphs.entries[4].glyph), glyphText(file.glyphs.entries[4].glyph));
}

#ifdef DEJAVU_FONT
namespace {

// ranges takes both ends of each pair. encoding decides the codes the characters get, and with
// them how far the set stretches.
struct RenderedCase {
    const char* name;
    int size;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    font::Encoding encoding;
};

void PrintTo(const RenderedCase& c, std::ostream* out) {
    *out << c.name;
}

class Rendered : public ::testing::TestWithParam<RenderedCase> {};

} // namespace

TEST_P(Rendered, EveryFormWrittenAndReadBackGivesTheSameGlyphs) {
    const RenderedCase& c = GetParam();
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    face.setPixelSize(c.size);
    std::vector<char32_t> characters;
    for (const auto& [low, high] : c.ranges) {
        for (char32_t character = low; character <= high; ++character)
            characters.push_back(character);
    }
    // The codes, not the characters, set the number of entries: ASCII with А to я is 1,072 entries
    // in Unicode (0x20 to 0x44F) and 224 in cp1251, where я is 0xFF.
    const font::GlyphSet glyphs = font::renderGlyphs(face, characters, font::CodeMap(c.encoding));

    font::FontFile bdf;
    bdf.form = font::FontForm::Bdf;
    bdf.glyphs = glyphs;
    bdf.naming.family = face.family();
    bdf.naming.pixelSize = c.size;
    bdf.naming.points = c.size;
    bdf.naming.encoding = c.encoding;
    const std::string bdfText = font::fontFileText(bdf);
    const font::FontFile bdfRead = font::readFontFile(bdfText, "dejavu.bdf");
    // A BDF keeps the whole bitmap, empty margins included, so the glyphs must match as rendered.
    // The font has all of these characters, so no entry is missing and the set needs no change
    // first.
    expectSameEntries(glyphs, bdfRead.glyphs, false);
    EXPECT_EQ(bdfRead.glyphs.lineHeight, glyphs.lineHeight);
    EXPECT_EQ(bdfRead.glyphs.ascent, glyphs.ascent);
    EXPECT_EQ(font::fontFileText(bdfRead), bdfText);

    font::FontFile header;
    header.glyphs = glyphs;
    header.header.name = "DejaVu";
    header.header.commandLine = "tessarin font DejaVuSans.ttf";
    // Of the four cases, this leaves out the one with Cyrillic at its Unicode codes, whose 1,072
    // entries are past the limit.
    if (glyphs.entries.size() < 256) {
        header.form = font::FontForm::Gfx;
        const std::string gfxText = font::fontFileText(header);
        const font::FontFile gfxRead = font::readFontFile(gfxText, "dejavu.h");
        expectSameEntries(glyphs, gfxRead.glyphs, false);
        EXPECT_EQ(gfxRead.glyphs.lineHeight, glyphs.lineHeight);
        EXPECT_EQ(font::fontFileText(gfxRead), gfxText);
    }
    header.form = font::FontForm::Table;
    header.prefix = "const uint8_t {name}";
    for (const picture::Layout layout : picture::Layouts) {
        header.layout = layout;
        const std::string tableText = font::fontFileText(header);
        const font::FontFile tableRead = font::readFontFile(tableText, "dejavu.h");
        // expectSameEntries names only the code in a failure; the trace adds which layout it was.
        SCOPED_TRACE(std::string(picture::layoutName(layout)));
        // A table's cell has no record of a glyph's empty margins, so the expected glyphs are cut
        // to their ink.
        expectSameEntries(glyphs, tableRead.glyphs, true);
        EXPECT_EQ(font::fontFileText(tableRead), tableText);
    }
    // u8g2 and u8x8 keep less than the font had (font/u8g2reader.h), but what they give back is
    // what they came from: the same u8g2 text, the same u8x8 bytes (a code left blank comes back
    // as a blank glyph, so the count in the comment may differ).
    header.form = font::FontForm::U8g2;
    const std::string u8g2Text = font::fontFileText(header);
    const font::FontFile u8g2Read = font::readFontFile(u8g2Text, "dejavu.h");
    EXPECT_EQ(u8g2Read.form, font::FontForm::U8g2);
    EXPECT_EQ(font::fontFileText(u8g2Read), u8g2Text);
    // u8x8 reaches only up to a highest code, so a set that goes past it is left out here.
    if (glyphs.last() <= font::MaxU8x8Code) {
        header.form = font::FontForm::U8x8;
        const font::FontFile u8x8Read = font::readFontFile(font::fontFileText(header), "dejavu.h");
        EXPECT_EQ(u8x8Read.form, font::FontForm::U8x8);
        // The bytes are compared, not the texts. The side read back is packed into the cell that
        // was read with it.
        EXPECT_EQ(font::u8x8FontBytes(u8x8Read.glyphs, u8x8Read.cell), font::u8x8FontBytes(glyphs));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DejaVu, Rendered,
    ::testing::Values(
        RenderedCase{"Ascii6px", 6, {{32, 126}}, font::Encoding::Unicode},
        RenderedCase{"Ascii16px", 16, {{32, 126}}, font::Encoding::Unicode},
        RenderedCase{
            "AsciiAndCyrillic12px", 12, {{32, 126}, {0x410, 0x44F}}, font::Encoding::Unicode},
        RenderedCase{
            "CyrillicInCp1251At9px", 9, {{32, 126}, {0x410, 0x44F}}, font::Encoding::Cp1251}),
    [](const ::testing::TestParamInfo<RenderedCase>& info) {
        return std::string(info.param.name);
    });
#endif

namespace {

// Each hostile text is one of these with a line replaced (or cut), so its lines are known.
const char* const HostileBdf = R"(STARTFONT 2.1
FONT -x-y-medium-r-normal--8-80-75-75-c-50-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 4 4 0 0
STARTPROPERTIES 2
FONT_ASCENT 4
FONT_DESCENT 0
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
DWIDTH 5 0
BBX 4 2 0 0
BITMAP
90
F0
ENDCHAR
ENDFONT
)";

const char* const HostileGfx = R"(const uint8_t HBitmaps[] PROGMEM = {
  0xE8, 0xB4 };
const GFXglyph HGlyphs[] PROGMEM = {
  { 0, 1, 5, 2, 0, -4 },   // 0x21 '!'
  { 1, 3, 2, 4, 0, -4 } }; // 0x22 '"'
const GFXfont H PROGMEM = {
  (uint8_t *)HBitmaps, (GFXglyph *)HGlyphs, 0x21, 0x22, 7 };
)";

const char* const HostileTable = R"(/* Made by: tessarin font t.bdf */
/* T: codes 0x41 to 0x42, 2 entries, each in a cell of 2 x 8 pixels in the layout pages */
enum {
    TFirst = 65,
    TCount = 2,
    TWidth = 2,
    THeight = 8,
    TBaseline = 6,
    TPen = 0
};
static const uint8_t TAdvances[2] = { 3, 3 };
const uint8_t T[2][1][2]={
{ /* 0x41 'A' (U+0041) */
{ 0x7e, 0x7e }
}, 
{ /* 0x42 'B' (U+0042) */
{ 0x7f, 0x49 }
}
};
)";

struct HostileCase {
    const char* name;
    const char* base;
    // The text from `from` on is replaced by `to`, once; an empty `from` appends `to`.
    const char* from;
    const char* to;
    // The whole message, with h.txt as the input's name and, when the fault has a place, the line
    // after the replacement.
    const char* message;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

std::string hostileText(const HostileCase& c) {
    std::string text = c.base;
    // find with an empty string gives 0, so without this branch the text would go in front instead
    // of at the end.
    if (std::string_view(c.from).empty())
        return text + c.to;
    const std::size_t at = text.find(c.from);
    // Names the words not found before replace, given npos, throws std::out_of_range.
    EXPECT_NE(at, std::string::npos) << c.from;
    return text.replace(at, std::string_view(c.from).size(), c.to);
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

} // namespace

// Glyphs that all point at the same bits unfold to more pixels than their bytes say: the reader
// counts the pixels, and refuses the font before it draws them.
TEST(HostileGfx, SharedBitsAreCountedAsThePixelsTheyMake) {
    // Each glyph is 255 x 255, 65,025 pixels, so 1,032 of them stay just below 67,108,864 and the
    // next one passes it; 1,100 leaves some to spare.
    const int glyphs = 1100;
    std::string text = "const uint8_t BBitmaps[] PROGMEM = {";
    // 65,025 bits are 8,128 bytes and one bit, hence the 1: 8,129 bytes, enough for any one glyph,
    // so the offsets are not what is refused.
    for (int i = 0; i < 255 * 255 / 8 + 1; ++i)
        text += i == 0 ? "0xFF" : ", 0xFF";
    text += " };\nconst GFXglyph BGlyphs[] PROGMEM = {\n";
    for (int i = 0; i < glyphs; ++i)
        text += std::string(i == 0 ? "" : ",\n") + "  { 0, 255, 255, 255, 0, -128 }";
    // The last code goes with the number of glyphs, 0x20 + 1099, or the mismatch of codes and
    // glyphs would be refused instead of the pixels.
    text += " };\nconst GFXfont B PROGMEM = { (uint8_t *)BBitmaps, (GFXglyph *)BGlyphs, 0x20, " +
            std::to_string(0x20 + glyphs - 1) + ", 255 };\n";
    const std::string message = messageOf([&] { font::readFontFile(text, "b.h"); });
    // Only parts of the message are looked for: the input's name and the limit.
    EXPECT_NE(message.find("b.h:"), std::string::npos) << message;
    EXPECT_NE(message.find("pass 67,108,864 pixels"), std::string::npos) << message;
}

TEST_P(Hostile, RefusedNamingTheInputAndTheLine) {
    const std::string text = hostileText(GetParam());
    EXPECT_EQ(messageOf([&] { font::readFontFile(text, "h.txt"); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Hostile,
    ::testing::Values(
        HostileCase{"NoFont", "const char out[1][8]={ { 0 } };", "", "",
                    "h.txt: is no BDF font, GFX font header, glyph table or u8g2 font"},
        HostileCase{"BdfCutInsideTheBitmap", HostileBdf, "F0\nENDCHAR\nENDFONT\n", "",
                    "h.txt:14: the BITMAP ends with the text after 1 of its 2 rows (BBX)"},
        HostileCase{"BdfWithoutEndChar", HostileBdf, "ENDCHAR\nENDFONT\n", "",
                    "h.txt:10: STARTCHAR has no ENDCHAR"},
        HostileCase{"BdfWithoutEndFont", HostileBdf, "ENDFONT\n", "",
                    "h.txt:17: the font ends without ENDFONT"},
        HostileCase{"BdfFewerRowsThanTheBox", HostileBdf, "F0\n", "",
                    "h.txt:16: the BITMAP has 1 of the 2 rows its BBX gives"},
        HostileCase{"BdfHugeBoxRefusedBeforeAllocating", HostileBdf, "BBX 4 2 0 0",
                    "BBX 10000 10000 0 0",
                    "h.txt:13: BBX 10000 x 10000 takes the glyphs past 67,108,864 pixels"},
        HostileCase{"BdfBoxPastTheLargestMetric", HostileBdf, "BBX 4 2 0 0", "BBX 2147483647 0 0 0",
                    "h.txt:13: BBX's value 1, 2147483647, is outside -32767 ... 32767"},
        HostileCase{"BdfOffsetPastTheLargestMetric", HostileBdf, "BBX 4 2 0 0",
                    "BBX 4 2 0 -2147483648",
                    "h.txt:13: BBX's value 4, -2147483648, is outside -32767 ... 32767"},
        HostileCase{"BdfAdvancePastTheLargestMetric", HostileBdf, "DWIDTH 5 0", "DWIDTH 100000 0",
                    "h.txt:12: DWIDTH's value 1, 100000, is outside -32767 ... 32767"},
        HostileCase{"BdfNegativeSize", HostileBdf, "BBX 4 2 0 0", "BBX -4 2 0 0",
                    "h.txt:13: BBX -4 x 2 has a negative size"},
        HostileCase{"BdfNonHexDigit", HostileBdf, "F0\n", "FG\n",
                    "h.txt:16: 'G' in row 2 of the BITMAP is no hexadecimal digit"},
        HostileCase{"BdfRowShorterThanTheBox", HostileBdf, "BBX 4 2 0 0", "BBX 12 2 0 0",
                    "h.txt:15: row 1 of the BITMAP has 2 hexadecimal digits; its BBX width 12 "
                    "needs 4"},
        HostileCase{"BdfNumberOutOfRange", HostileBdf, "DWIDTH 5 0", "DWIDTH 99999999999 0",
                    "h.txt:12: DWIDTH's value 1 '99999999999' is no whole number in range"},
        HostileCase{"BdfCodePastUnicode", HostileBdf, "ENCODING 65", "ENCODING 1114112",
                    "h.txt:11: ENCODING 1114112 is no code from 0 to 0x10FFFF (or -1)"},
        HostileCase{"BdfCodeTwice", HostileBdf, "ENDFONT\n",
                    "STARTCHAR B\nENCODING 65\nDWIDTH 5 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
                    "ENDFONT\n",
                    "h.txt:18: the code 65 again; line 10 has it"},
        HostileCase{"GfxOffsetPastTheBitmaps", HostileGfx, "{ 1, 3, 2", "{ 9, 3, 2",
                    "h.txt:5: the glyph at 0x22: its 1 bitmap bytes from offset 9 pass the end "
                    "of the 2 bytes of HBitmaps"},
        HostileCase{"GfxSizePastTheBitmaps", HostileGfx, "{ 1, 3, 2", "{ 1, 8, 8",
                    "h.txt:5: the glyph at 0x22: its 8 bitmap bytes from offset 1 pass the end "
                    "of the 2 bytes of HBitmaps"},
        HostileCase{"GfxFewerGlyphsThanCodes", HostileGfx, "0x21, 0x22, 7", "0x21, 0x23, 7",
                    "h.txt:3: the GFXglyph array HGlyphs has 2 glyphs; the GFXfont's codes take "
                    "3"},
        HostileCase{"GfxMoreGlyphsThanCodes", HostileGfx, "0x21, 0x22, 7", "0x21, 0x21, 7",
                    "h.txt:3: the GFXglyph array HGlyphs has more glyphs than the 1 of the "
                    "GFXfont's codes"},
        HostileCase{"GfxLastBeforeFirst", HostileGfx, "0x21, 0x22, 7", "0x22, 0x21, 7",
                    "h.txt:6: the GFXfont's last code 0x21 is before its first 0x22"},
        HostileCase{"GfxWidthPastAByte", HostileGfx, "{ 0, 1, 5", "{ 0, 300, 5",
                    "h.txt:4: the glyph at 0x21: width 300 is outside GFX's 0 ... 255"},
        HostileCase{"GfxNegativeHeight", HostileGfx, "{ 0, 1, 5", "{ 0, 1, -5",
                    "h.txt:4: the glyph at 0x21: height -5 is outside GFX's 0 ... 255"},
        HostileCase{"GfxBytePastAByte", HostileGfx, "0xE8", "0x1E8",
                    "h.txt:2: '0x1E8' does not fit in a byte"},
        HostileCase{"GfxNonHexDigit", HostileGfx, "0xB4", "0xG4", "h.txt:2: '0xG4' is no number"},
        HostileCase{"GfxUnclosedComment", HostileGfx, "", "/* the end",
                    "h.txt:8: unclosed comment"},
        HostileCase{
            "GfxBitmapsDeclaredNowhere", HostileGfx, "(uint8_t *)HBitmaps", "(uint8_t *)XBitmaps",
            "h.txt:6: the GFXfont's bitmaps XBitmaps are declared nowhere with their values"},
        HostileCase{"TableLineShort", HostileTable, "{ 0x7f, 0x49 }", "{ 0x7f }",
                    "h.txt:17: a line of the cell holds 1 of its 2 values"},
        HostileCase{"TableSizeAgainstTheCount", HostileTable, "TCount = 2", "TCount = 1",
                    "h.txt:11: TAdvances has more values than the 1 of the table"},
        HostileCase{"TableAdvancesShort", HostileTable, "{ 3, 3 }", "{ 3 }",
                    "h.txt:11: TAdvances holds 1 of its 2 values"},
        HostileCase{"TableAdvancePastAByte", HostileTable, "{ 3, 3 }", "{ 3, 256 }",
                    "h.txt:11: TAdvances: 256 is outside the table's 0 ... 255"},
        HostileCase{"TableBaselineOutsideTheCell", HostileTable, "TBaseline = 6", "TBaseline = 8",
                    "h.txt:8: TBaseline 8 is outside 0 ... 7"},
        HostileCase{"TableHugeCell", HostileTable, "TWidth = 2,\n    THeight = 8",
                    "TWidth = 100000,\n    THeight = 100000",
                    "h.txt:7: the cell of 100,000 x 100,000 pixels is larger than 67,108,864"},
        HostileCase{"TableLayoutNamedNowhere", HostileTable, "in the layout pages",
                    "in the layout squares",
                    "h.txt: its comment names no layout (\"in the layout pages, pages-msb, "
                    "columns, rows or xbm\")"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

namespace {

// form is empty for a text that is no font the reader knows.
struct FormCase {
    const char* name;
    std::string text;
    std::optional<font::FontForm> form;
};

void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name;
}

class FormOf : public ::testing::TestWithParam<FormCase> {};

} // namespace

TEST_P(FormOf, ToldByContent) {
    // The text is not read as a font here, so short pieces with the telling words will do.
    EXPECT_EQ(font::fontFormOf(GetParam().text), GetParam().form);
}

// STARTFONT counts only as a whole word and as the first text after a byte order mark and blank
// lines. The C forms are told by names in code: those in comments do not count, nor do parts of
// longer names, extern declarations without values or a #define of the section macro. A string
// holding the opening of a comment starts none, so the GFX types after it are still found. A table
// needs its constants beside the layout comment.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormOf,
    ::testing::Values(FormCase{"BdfAfterAMarkAndBlankLines",
                               "\xEF\xBB\xBF\n\r\n \t\nSTARTFONT 2.1\n", font::FontForm::Bdf},
                      FormCase{"BdfKeywordInALongerWord", "STARTFONTS 2.1\n", std::nullopt},
                      FormCase{"BdfKeywordNotFirst", "COMMENT x\nSTARTFONT 2.1\n", std::nullopt},
                      FormCase{"Gfx", HostileGfx, font::FontForm::Gfx},
                      FormCase{"GfxNamesInsideOtherNames", "MyGFXglyphs GFXfonts", std::nullopt},
                      FormCase{"GfxTypesOnlyMentioned",
                               "extern const GFXfont Sans;\nextern const GFXglyph SansGlyphs[];\n"
                               "const char out[1][8]={\n{ 0x0 }\n};",
                               std::nullopt},
                      FormCase{"Table", HostileTable, font::FontForm::Table},
                      FormCase{
                          "TableWithoutItsConstants",
                          "/* in the layout pages */ static const uint8_t TAdvances[1] = { 3 };",
                          std::nullopt},
                      FormCase{"U8g2", "const uint8_t f[2] U8G2_FONT_SECTION(\"f\") = \"\\1\";",
                               font::FontForm::U8g2},
                      FormCase{"U8x8", "const uint8_t f[2] U8X8_FONT_SECTION(\"f\") = \"\\1\";",
                               font::FontForm::U8x8},
                      FormCase{"U8x8UnderACommentNamingTheGfxTypes",
                               "/* kept from a GFX font: GFXfont, GFXglyph and PROGMEM */\n"
                               "// GFXglyph too\nconst uint8_t f[2] U8X8_FONT_SECTION(\"f\") = "
                               "\"\\1\";",
                               font::FontForm::U8x8},
                      FormCase{"GfxTypesInStringsAfterAComment",
                               "/* x */ const char* s = \"/*\"; const GFXglyph g[] = {};\n"
                               "const GFXfont f = {};",
                               font::FontForm::Gfx},
                      FormCase{"U8g2SectionOnlyMentioned",
                               "/* U8G2_FONT_SECTION comes from u8g2.h */\n#define "
                               "U8G2_FONT_SECTION(name)\n",
                               std::nullopt},
                      FormCase{"PictureArray", "const char out[1][8]={\n{ 0x0 }\n};", std::nullopt},
                      FormCase{"Empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });
