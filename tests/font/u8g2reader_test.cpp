// The u8g2 and u8x8 readers as the inverses of their writers: DejaVu's glyphs written with every
// choice of run fields and read back to the same glyphs and the same bytes, the headers' literals
// read as C reads them, and bytes that are no font refused with what is wrong.
#include "font/fontfile.h"
#include "font/fontwriter.h"
#include "font/glyphcells.h"
#include "font/u8g2reader.h"
#include "font/u8g2writer.h"
#include "font/u8x8writer.h"

#ifdef DEJAVU_FONT
#include "font/characterset.h"
#include "font/face.h"
#endif

#include "tests/font/fontmessage.h"
#include "tests/font/glyphrows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using fontmessage::messageOf;

// A glyph as text, so that a difference shows where it is.
std::string glyphText(const font::Glyph& glyph) {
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

// What a u8g2 font keeps of a glyph: its ink's box from the pen; no ink is no bitmap.
font::Glyph inkOf(const font::Glyph& glyph) {
    const picture::Picture& bitmap = glyph.bitmap;
    return font::glyphOf(bitmap,
                         font::Cell{bitmap.width, bitmap.height, -glyph.yOffset, -glyph.xOffset},
                         glyph.xAdvance);
}

// Every glyph asked for that the font has comes back as its ink, at its code, as its own
// character; every other code is not asked for.
void expectU8g2Glyphs(const font::GlyphSet& written, const font::GlyphSet& read) {
    std::size_t held = 0;
    for (std::size_t i = 0; i < written.entries.size(); ++i) {
        const font::GlyphEntry& want = written.entries[i];
        const std::uint32_t code = written.first + std::uint32_t(i);
        const bool inFont = want.asked && !want.missing;
        if (code < read.first || code > read.last()) {
            EXPECT_FALSE(inFont) << "code " << code;
            continue;
        }
        const font::GlyphEntry& got = read.entries[code - read.first];
        EXPECT_EQ(got.asked, inFont) << "code " << code;
        EXPECT_FALSE(got.missing) << "code " << code;
        if (!inFont)
            continue;
        ++held;
        EXPECT_EQ(std::uint32_t(got.character), code);
        EXPECT_EQ(glyphText(got.glyph), glyphText(inkOf(want.glyph))) << "code " << code;
    }
    EXPECT_GT(held, 0u);
}

font::GlyphSet twoGlyphs() {
    font::GlyphSet set;
    set.first = 'A';
    set.lineHeight = 8;
    set.ascent = 6;
    set.entries.push_back(glyphrows::entry(U'A', {".#.", "#.#", "###", "#.#"}, 4, 0, -3));
    set.entries.push_back(glyphrows::entry(U'B', {"##.", "###", "#.#", "##."}, 4, 0, -3));
    return set;
}

std::string header(const std::string& declaration, const std::string& literal) {
    return "/* Made by: hand */\n#include <u8g2.h>\n" + declaration + " =\n  " + literal + ";\n";
}

} // namespace

#ifdef DEJAVU_FONT
namespace {

struct DejaVuCase {
    const char* name;
    int pixels;
    const char* chars;
};

void PrintTo(const DejaVuCase& c, std::ostream* out) {
    *out << c.name;
}

font::GlyphSet dejaVu(const DejaVuCase& c, font::Encoding encoding = font::Encoding::Unicode) {
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    face.setPixelSize(c.pixels);
    font::CharacterSet set;
    const std::string chars = c.chars;
    set.addList(std::u32string(chars.begin(), chars.end()));
    return font::renderGlyphs(face, set.characters(), font::CodeMap(encoding));
}

class U8g2Read : public ::testing::TestWithParam<DejaVuCase> {};

} // namespace

// Every run field pair the format allows, so that runs split over pairs and pairs repeated are
// both read; the font read and written again with the same fields is the same bytes.
TEST_P(U8g2Read, EveryRunFieldChoiceReadsBackToTheGlyphsAndTheBytes) {
    const font::GlyphSet glyphs = dejaVu(GetParam());
    int encoded = 0;
    for (int zeros = 1; zeros <= 8; ++zeros) {
        for (int ones = 1; ones <= 8; ++ones) {
            std::vector<std::uint8_t> bytes;
            try {
                bytes = font::u8g2FontBytes(glyphs, std::pair{zeros, ones});
            } catch (const font::FontError&) {
                continue; // a glyph past 254 bytes with these fields
            }
            ++encoded;
            SCOPED_TRACE(std::to_string(zeros) + " and " + std::to_string(ones) + " bits");
            const font::GlyphSet read = font::u8g2FontGlyphs(bytes);
            expectU8g2Glyphs(glyphs, read);
            EXPECT_EQ(font::u8g2FontBytes(read, std::pair{zeros, ones}), bytes);
        }
    }
    EXPECT_GT(encoded, 0);
    // The fields the writer picks are the same again.
    const std::vector<std::uint8_t> chosen = font::u8g2FontBytes(glyphs);
    EXPECT_EQ(font::u8g2FontBytes(font::u8g2FontGlyphs(chosen)), chosen);
}

// The u8x8 cell comes back with the tiles, so the font written again is the same bytes.
TEST_P(U8g2Read, U8x8ReadsBackToTheTilesAndTheBytes) {
    font::GlyphSet glyphs = dejaVu(GetParam());
    if (glyphs.last() > font::MaxU8x8Code)
        GTEST_SKIP() << "codes past u8x8's";
    const std::vector<std::uint8_t> bytes = font::u8x8FontBytes(glyphs);
    const font::GlyphSet read = font::u8x8FontGlyphs(bytes);
    const font::Cell cell = font::u8x8CellOf(bytes);
    EXPECT_EQ(cell.width, bytes[2] * 8);
    EXPECT_EQ(cell.height, bytes[3] * 8);
    ASSERT_EQ(read.first, glyphs.first);
    ASSERT_EQ(read.entries.size(), glyphs.entries.size());
    EXPECT_EQ(font::u8x8FontBytes(read, cell), bytes);
    // Each glyph is where it was in the cell: the writer's cell picture of it is the same.
    const font::Cell written = font::cellOf(glyphs, picture::Layout::Pages);
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        EXPECT_TRUE(read.entries[i].asked);
        const font::GlyphEntry& want = glyphs.entries[i];
        const picture::Picture wanted =
            font::cellPicture(want.asked && !want.missing ? want.glyph : font::Glyph(), written);
        const picture::Picture got = font::cellPicture(read.entries[i].glyph, cell);
        for (int y = 0; y < cell.height; ++y) {
            for (int x = 0; x < cell.width; ++x) {
                const bool ink = x < wanted.width && y < wanted.height && wanted.at(x, y);
                ASSERT_EQ(got.at(x, y), ink)
                    << "code " << read.first + i << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DejaVu, U8g2Read,
    ::testing::Values(DejaVuCase{"Ascii8px", 8, "32-126"},
                      DejaVuCase{"AsciiAndCyrillic16px", 16, "32-126,0x410-0x44F,0x20AC"},
                      // 336 glyphs past 255: a Unicode table of three blocks.
                      DejaVuCase{"LatinExtended12px", 12, "32-0x24F"},
                      // Glyphs wider than 63 pixels: more than 6 bits of width.
                      DejaVuCase{"Wide72px", 72, "32,W,M,A,a,g,(,0x416"}),
    [](const ::testing::TestParamInfo<DejaVuCase>& info) { return std::string(info.param.name); });

// A header's characters are the codes in the encoding its command line names.
TEST(U8g2Header, CodesAreCharactersInTheCommandLinesEncoding) {
    const DejaVuCase c{"Cyrillic", 12, "0x410-0x44F"};
    font::FontFile file;
    file.form = font::FontForm::U8g2;
    file.glyphs = dejaVu(c, font::Encoding::Cp1251);
    file.header.name = "Cyr";
    file.header.commandLine = "tessarin font --encoding cp1251 --chars 0x410-0x44F DejaVuSans.ttf";
    const std::string text = font::fontFileText(file);
    const font::FontFile read = font::readFontFile(text, "cyr.h");
    EXPECT_EQ(read.glyphs.first, 0xC0u);
    EXPECT_EQ(std::uint32_t(read.glyphs.entries[0].character), 0x410u);
    EXPECT_EQ(std::uint32_t(read.glyphs.entries.back().character), 0x44Fu);
    EXPECT_EQ(font::fontFileText(read), text);
}
#endif

// The forms Tessarin writes come back from their text, with their names, command line and line
// ends, and are written again to the same text.
TEST(U8g2Header, TessarinsOwnTextReadAndWrittenAgainIsTheSameBytes) {
    for (const font::FontForm form : {font::FontForm::U8g2, font::FontForm::U8x8}) {
        for (const picture::LineEnd end : {picture::LineEnd::Lf, picture::LineEnd::CrLf}) {
            font::FontFile file;
            file.form = form;
            file.glyphs = twoGlyphs();
            file.header.name = "Two";
            file.header.commandLine = "tessarin font two.bdf --format u8g2";
            file.header.lineEnd = end;
            const std::string text = font::fontFileText(file);
            SCOPED_TRACE(text);
            ASSERT_EQ(font::fontFormOf(text), form);
            const font::FontFile read = font::readFontFile(text, "two.h");
            EXPECT_EQ(read.form, form);
            EXPECT_EQ(read.header.name, "Two");
            EXPECT_EQ(read.header.commandLine, file.header.commandLine);
            EXPECT_EQ(read.header.lineEnd, end);
            EXPECT_EQ(font::fontFileText(read), text);
        }
    }
}

// As C reads it: literals joined, every kind of escape, and the literal's own 0 the last byte
// where the size holds it. The bytes are a u8x8 font of one 8 x 8 glyph 'A' whose last tile
// byte is that 0.
TEST(U8g2Header, TheLiteralIsReadAsCReadsIt) {
    const std::string text =
        header("const uint8_t u8x8_font_a[12] U8X8_FONT_SECTION(\"u8x8_font_a\")",
               "\"A\\101\\x01\\001\\377\\x7e\" \"\\n\\t\\\\\\?\\x10\"");
    const font::FontFile read = font::readFontFile(text, "a.h");
    ASSERT_EQ(read.form, font::FontForm::U8x8);
    EXPECT_EQ(read.header.name, "u8x8_font_a");
    EXPECT_EQ(read.header.commandLine, "hand");
    EXPECT_EQ(
        font::u8x8FontBytes(read.glyphs, read.cell),
        (std::vector<std::uint8_t>{'A', 'A', 1, 1, 0xFF, 0x7E, '\n', '\t', '\\', '?', 0x10, 0}));
}

namespace {

struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool u8x8;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// A u8g2 header of 1-bit runs and 4-bit box fields, then the glyphs.
std::vector<std::uint8_t> u8g2Of(std::vector<std::uint8_t> glyphs) {
    std::vector<std::uint8_t> bytes = {1, 0, 1, 1, 4, 4, 4, 4, 4, 2, 2, 0,
                                       0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    const auto table = std::uint16_t(bytes.size() - 23);
    bytes[21] = std::uint8_t(table >> 8);
    bytes[22] = std::uint8_t(table & 0xFF);
    bytes.insert(bytes.end(), {0, 4, 0xFF, 0xFF, 0, 0});
    return bytes;
}

class NoFont : public ::testing::TestWithParam<RefusalCase> {};

} // namespace

TEST_P(NoFont, NamesWhatIsWrong) {
    const RefusalCase& c = GetParam();
    EXPECT_EQ(messageOf([&] {
                  (void)(c.u8x8 ? font::u8x8FontGlyphs(c.bytes) : font::u8g2FontGlyphs(c.bytes));
              }),
              c.message);
}

// A glyph 'A' of 2 x 2 pixels: width 2, height 2, x 0 (+8), y 0 (+8), advance 3 (+8) in 4 bits
// each, then a pair of one 0 and one 1, a bit that repeats it and a 0 bit that ends it (0x7B);
// with a second repeat (0xFB) its ink passes the box.
INSTANTIATE_TEST_SUITE_P(
    Bytes, NoFont,
    ::testing::Values(
        RefusalCase{"U8g2ShorterThanItsHeader",
                    {1, 0, 2},
                    false,
                    "it is 3 bytes, shorter than u8g2's header of 23"},
        RefusalCase{"U8g2FieldPastEightBits",
                    {1, 0, 9, 1, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    false,
                    "its header gives 9 bits to a glyph's run of 0s, not 1 to 8"},
        RefusalCase{"U8g2NoRunBits",
                    {1, 0, 1, 0, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    false,
                    "its header gives 0 bits to a glyph's run of 1s, not 1 to 8"},
        RefusalCase{"U8g2SizePastTheEnd", u8g2Of({'A', 60, 0x22, 0x88}), false,
                    "the glyph at 0x41 has a size past the font's bytes"},
        RefusalCase{"U8g2BitsPastTheSize", u8g2Of({'A', 3, 0x22, 0, 0}), false,
                    "the glyph at 0x41 runs past the bytes its size gives"},
        RefusalCase{"U8g2InkPastTheBox", u8g2Of({'A', 5, 0x22, 0x88, 0xFB, 0, 0}), false,
                    "the glyph at 0x41 has ink past its box of 2 x 2"},
        RefusalCase{"U8g2CodeTwice",
                    u8g2Of({'A', 5, 0x22, 0x88, 0x7B, 'A', 5, 0x22, 0x88, 0x7B, 0, 0}), false,
                    "it holds the glyph at 0x41 twice"},
        RefusalCase{"U8g2NoGlyph", u8g2Of({0, 0}), false, "it holds no glyph"},
        RefusalCase{
            "U8x8Short", {0x41, 0x41, 1}, true, "it is 3 bytes, shorter than u8x8's header of 4"},
        RefusalCase{"U8x8LastBeforeFirst",
                    {0x42, 0x41, 1, 1},
                    true,
                    "its last code 0x41 comes before its first 0x42"},
        RefusalCase{"U8x8NoTiles", {0x41, 0x41, 0, 1}, true, "its cell is 0 x 1 tiles"},
        RefusalCase{"U8x8FewerBytesThanTiles",
                    {0x41, 0x42, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                    true,
                    "its 2 glyphs of 1 tiles take 20 bytes; it has 12"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(U8g2Header, ARefusalNamesTheInputTheLineAndTheArray) {
    const std::string cut =
        header("const uint8_t Cut[4] U8G2_FONT_SECTION(\"Cut\")", "\"\\1\\0\\2\"");
    EXPECT_EQ(messageOf([&] { font::readFontFile(cut, "cut.h"); }),
              "cut.h:3: Cut is no u8g2 font: it is 4 bytes, shorter than u8g2's header of 23");
    const std::string sized = header("const uint8_t S[9] U8G2_FONT_SECTION(\"S\")", "\"ab\"");
    EXPECT_EQ(messageOf([&] { font::readFontFile(sized, "s.h"); }),
              "s.h:3: S[9] is not the 2 bytes of its literal (3 with the literal's end)");
    const std::string escape = header("const uint8_t E[3] U8G2_FONT_SECTION(\"E\")", "\"a\\qb\"");
    EXPECT_EQ(messageOf([&] { font::readFontFile(escape, "e.h"); }),
              "e.h:4: unknown escape \\q in the font's bytes");
}
