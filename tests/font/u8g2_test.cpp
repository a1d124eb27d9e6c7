// The u8g2 and u8x8 fonts and the BDF read back by decoders written here from the formats' own
// descriptions, every glyph compared with what FreeType renders directly.
#include "font/bdfwriter.h"
#include "font/characterset.h"
#include "font/encoding.h"
#include "font/face.h"
#include "font/fonterror.h"
#include "font/u8g2writer.h"
#include "font/u8x8writer.h"
#include "tests/font/freetypereference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Renders real fonts to glyph sets, has the u8g2, u8x8 and BDF writers encode them, and checks the
// results against FreeType. A Case names font, size and characters; rendered() makes the glyph set
// from it, and a reference::FreeTypeFont at the same size gives the expected pixels. The u8g2
// bytes go through U8g2Font, the u8x8 tiles are unpacked inside their test, and the BDF text is
// written to a temporary file for both readers. Glyph sets made by hand then push the writers past
// their limits, where the error's text is compared.
const char* const DejaVu = DEJAVU_FONT;
const char* const MiscPcf = "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz";

// ---- u8g2 -------------------------------------------------------------------------------------

struct Decoded {
    // The box is given from the pen with y upwards: x is its left edge and y its bottom edge, so
    // the top is y + height. The rows run from the top down, '#' for ink and '.' for blank, each
    // width characters long.
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int advance = 0;
    std::vector<std::string> rows;
};

// A u8g2 font: a 23-byte header, glyphs up to 255 found from the jump offsets to 'A' and 'a',
// glyphs past 255 found through the Unicode table.
class U8g2Font {
public:
    // All reads go through at(), so a wrong offset or size in the font throws and fails the test
    // instead of reading past the bytes.
    explicit U8g2Font(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    int byte(std::size_t at) const { return m_bytes.at(at); }
    int signedByte(std::size_t at) const { return static_cast<std::int8_t>(m_bytes.at(at)); }
    // Two bytes, high byte first: 0x01 0x2C is 300.
    std::size_t word(std::size_t at) const { return std::size_t(byte(at)) << 8 | byte(at + 1); }

    // The glyph's stream (past code and size), or none when the font lacks it.
    std::optional<std::size_t> find(std::uint32_t code) const {
        // The header ends at 23, and the jump offsets in it count from there, not from the start
        // of the font.
        std::size_t at = 23;
        if (code <= 255) {
            // 'a' has to be tried before 'A', as every code from 'a' on is past 'A' too. A code
            // below 'A' is looked for from the first glyph.
            if (code >= 'a')
                at += word(19);
            else if (code >= 'A')
                at += word(17);
            // A record is code, size, stream, and the size counts the whole record with its first
            // two bytes, so adding it lands on the next code. A size of 0 ends the list. The guard
            // bounds the walk at the 256 codes one byte can hold.
            for (int guard = 0; guard < 256 && byte(at + 1) != 0; ++guard) {
                if (std::uint32_t(byte(at)) == code)
                    return at + 2;
                at += std::size_t(byte(at + 1));
            }
            return std::nullopt;
        }
        at += word(21);
        // The table's entries are four bytes: a distance and the last code of its block. The
        // distances add up, the first counted from the table itself and each later one from the
        // block before. With entries (12, 0x2FF) and (500, 0xFFFF), 0x410 is looked for from table
        // + 512. The loop stops at the first entry whose last code reaches the one sought.
        std::size_t table = at;
        std::size_t last = 0;
        do {
            at += word(table);
            last = word(table + 2);
            table += 4;
        } while (last < code);
        // Past 255 the code takes two bytes and the size one, so the stream starts three bytes in.
        // Here a code of 0 ends the list, not a size of 0.
        for (int guard = 0; guard < 70000 && word(at) != 0; ++guard) {
            if (word(at) == code)
                return at + 3;
            at += std::size_t(byte(at + 2));
        }
        return std::nullopt;
    }

    // Decodes by moving the shared bit cursor, so the fields must be read in the order the stream
    // holds them: width, height, x, y, advance, then the runs. The cursor is mutable and set anew
    // at each call, which lets a const font decode one glyph after another.
    std::optional<Decoded> glyph(std::uint32_t code) const {
        const std::optional<std::size_t> start = find(code);
        if (!start)
            return std::nullopt;
        m_at = *start;
        m_bit = 0;
        Decoded glyph;
        // Header bytes 4 to 8 give the number of bits of each box field. Width and height are
        // plain numbers; the other three may be negative and are stored shifted.
        glyph.width = bits(byte(4));
        glyph.height = bits(byte(5));
        glyph.x = signedBits(byte(6));
        glyph.y = signedBits(byte(7));
        glyph.advance = signedBits(byte(8));
        // The pixels are one string without row breaks, since a run may go on from the end of one
        // row into the next. It starts all blank, so a run of 0s has only to move the position.
        std::string pixels(std::size_t(glyph.width * glyph.height), '.');
        // A glyph without width, such as a space, has no runs to read after its box.
        if (glyph.width > 0) {
            std::size_t at = 0;
            for (int guard = 0; guard < 100000; ++guard) {
                // A pair of run lengths is followed by bits that say whether to apply it again: 1
                // repeats it, 0 goes on to the next pair. With one-bit fields, the bits 1 1 1 0
                // are one blank and one ink pixel, done twice: ".#.#".
                const int zeros = bits(byte(2));
                const int ones = bits(byte(3));
                do {
                    at += std::size_t(zeros);
                    for (int i = 0; i < ones; ++i)
                        pixels.at(at++) = '#';
                } while (bits(1) != 0);
                if (at >= pixels.size())
                    break;
            }
            // Ink past the box already throws in at(); this also catches blanks that overshoot it
            // and a stream that the guard cut off.
            EXPECT_EQ(at, pixels.size()) << "code " << code;
        }
        for (int row = 0; row < glyph.height; ++row)
            glyph.rows.push_back(
                pixels.substr(std::size_t(row * glyph.width), std::size_t(glyph.width)));
        return glyph;
    }

private:
    // Takes the lowest bit of each byte first and lets a field cross into the next byte. From 0x22
    // 0x88, three reads of 4 bits give 2, 2 and 8.
    int bits(int count) const {
        int value = 0;
        for (int i = 0; i < count; ++i, ++m_bit) {
            if ((m_bytes.at(m_at + m_bit / 8) >> (m_bit % 8) & 1) != 0)
                value |= 1 << i;
        }
        return value;
    }
    // Signed fields are stored with half their range added. In 4 bits a raw 11 is 11 - 8 = 3, and
    // the range is -8 to 7. The count must be at least 1 for the shift to be defined.
    int signedBits(int count) const { return bits(count) - (1 << (count - 1)); }

    std::vector<std::uint8_t> m_bytes;
    mutable std::size_t m_at = 0;
    mutable std::size_t m_bit = 0;
};

// ---- the fonts the cases render ---------------------------------------------------------------

struct Case {
    const char* name;
    const char* path;
    // A pixel size above 0 wins over points; with both 0 the font's first size is taken, as the
    // bitmap fonts here need. The same two numbers go to the FreeType reference, so both sides
    // render at one size.
    int pixels;
    double points;
    const char* chars;
    font::Encoding encoding = font::Encoding::Unicode;
    int tileRows = 0; // u8x8 only
};

// Widens char by char without decoding UTF-8, so the list must be ASCII; other characters are
// given by number, such as 0x20AC.
std::u32string wide(const char* ascii) {
    return std::u32string(ascii, ascii + std::char_traits<char>::length(ascii));
}

std::vector<char32_t> charactersOf(const char* list) {
    font::CharacterSet set;
    set.addList(wide(list));
    return set.characters();
}

font::GlyphSet rendered(const Case& c) {
    font::Face face(c.path, c.name);
    if (c.pixels > 0)
        face.setPixelSize(c.pixels);
    else if (c.points > 0)
        face.setPointSize(c.points, font::DefaultDpi);
    else
        face.setFirstSize();
    return font::renderGlyphs(face, charactersOf(c.chars), font::CodeMap(c.encoding));
}

// The tests ask this before rendering, so a machine without the font skips the case instead of
// failing it.
bool available(const Case& c) {
    return std::filesystem::exists(c.path);
}

// GoogleTest builds the test's name from this, so the names must be unique within a suite and hold
// only letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// FreeType's glyph cut to its ink, as u8g2 keeps it: blank rows and columns at the edges go.
reference::Glyph inkOf(reference::Glyph glyph) {
    // The bounds start inside out, so the first inked row sets all four; right still at -1
    // afterwards means no ink was found.
    int left = glyph.width;
    int right = -1;
    int top = glyph.height;
    int bottom = -1;
    for (int row = 0; row < glyph.height; ++row) {
        const std::string& line = glyph.rows[std::size_t(row)];
        const std::size_t first = line.find('#');
        if (first == std::string::npos)
            continue;
        left = std::min(left, int(first));
        right = std::max(right, int(line.rfind('#')));
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    // A blank glyph loses its box but keeps its advance and its present mark, which the tests
    // still compare.
    if (right < 0) {
        glyph.width = glyph.height = 0;
        glyph.rows.clear();
        return glyph;
    }
    std::vector<std::string> rows;
    for (int row = top; row <= bottom; ++row)
        rows.push_back(
            glyph.rows[std::size_t(row)].substr(std::size_t(left), std::size_t(right - left + 1)));
    glyph.rows = rows;
    // Cutting columns moves the left edge right, and cutting rows moves the top down, towards the
    // baseline. A 5 x 7 glyph at left 0, top 7 with ink in columns 1 to 3 and rows 2 to 6 becomes
    // 3 x 5 at left 1, top 5; its bottom stays at 0.
    glyph.left += left;
    glyph.top -= top;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    return glyph;
}

// 95 codes below 256 and 65 above, so one font exercises both ways of finding a glyph.
const char* const AsciiCyrillicEuro = "32-126,0x410-0x44F,0x20AC";

class U8g2Truth : public ::testing::TestWithParam<Case> {};

TEST_P(U8g2Truth, EveryGlyphReadsBackAsFreeTypeRendersIt) {
    const Case& c = GetParam();
    if (!available(c))
        GTEST_SKIP() << c.path << " is not installed";
    const font::GlyphSet glyphs = rendered(c);
    const U8g2Font font(font::u8g2FontBytes(glyphs));
    const reference::FreeTypeFont freetype(c.path, c.pixels, c.points);
    EXPECT_EQ(font.byte(1), 0) << "proportional build";
    int checked = 0;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        // The entries lie at consecutive codes from first on. The font is asked by code and
        // FreeType by the entry's character; the two differ when the encoding is not Unicode.
        const std::uint32_t code = glyphs.first + std::uint32_t(i);
        const font::GlyphEntry& entry = glyphs.entries[i];
        const std::optional<Decoded> decoded = font.glyph(code);
        const reference::Glyph expected = inkOf(freetype.render(entry.character));
        // The set also has entries for the gaps between the ranges asked for, such as 0x7F to
        // 0x40F. The font must leave these out, as well as characters FreeType does not find.
        if (!entry.asked || !expected.present) {
            EXPECT_FALSE(decoded) << "code " << code << " is in the font";
            continue;
        }
        ASSERT_TRUE(decoded) << "code " << code << " is missing";
        EXPECT_EQ(decoded->advance, expected.advance) << "code " << code;
        // Without ink the offsets have nothing to place, so an empty box is enough; either side of
        // it may be 0.
        if (expected.width == 0 || expected.height == 0) {
            EXPECT_EQ(decoded->width * decoded->height, 0) << "code " << code;
        } else {
            EXPECT_EQ(decoded->x, expected.left) << "code " << code;
            // The font stores the bottom edge and FreeType gives the top: y -3 with height 10 must
            // match a top of 7.
            EXPECT_EQ(decoded->y + decoded->height, expected.top) << "code " << code;
            EXPECT_EQ(decoded->rows, expected.rows) << "code " << code;
        }
        ++checked;
    }
    // Without this, a set in which no glyph was compared would pass.
    EXPECT_GT(checked, 0);
    // Codes just outside the set are not found.
    EXPECT_FALSE(font.glyph(glyphs.first == 0 ? glyphs.last() + 1 : glyphs.first - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, U8g2Truth,
    ::testing::Values(Case{"DejaVu8px", DejaVu, 8, 0, AsciiCyrillicEuro},
                      Case{"DejaVu12px", DejaVu, 12, 0, AsciiCyrillicEuro},
                      Case{"DejaVu16px", DejaVu, 16, 0, AsciiCyrillicEuro},
                      Case{"DejaVu24px", DejaVu, 24, 0, AsciiCyrillicEuro},
                      Case{"DejaVu9pt141dpi", DejaVu, 0, 9, AsciiCyrillicEuro},
                      // 336 glyphs past 255: a Unicode table of three blocks.
                      Case{"DejaVu16pxLatinExtended", DejaVu, 16, 0, "32-0x24F"},
                      // Glyphs wider than 63 pixels: more than 6 bits of width.
                      Case{"DejaVu72pxWide", DejaVu, 72, 0, "32,W,M,A,a,g,(,0x416"},
                      Case{"MiscPcf", MiscPcf, 0, 0, "32-126,0xA0-0xFF"}),
    nameOf);

class U8g2RunFields : public ::testing::TestWithParam<Case> {};

// The run fields the writer picks give as few bytes as the best of all 64 the format allows,
// each encoded in full, and are the first of those on a tie (fewest bits for 0s, then for 1s).
TEST_P(U8g2RunFields, AsFewBytesAsEveryChoiceEncoded) {
    const Case& c = GetParam();
    if (!available(c))
        GTEST_SKIP() << c.path << " is not installed";
    const font::GlyphSet glyphs = rendered(c);
    const std::vector<std::uint8_t> chosen = font::u8g2FontBytes(glyphs);
    std::size_t fewest = SIZE_MAX;
    std::pair<int, int> first{0, 0};
    for (int zeros = 1; zeros <= 8; ++zeros) {
        for (int ones = 1; ones <= 8; ++ones) {
            // Field widths the writer refuses leave this round of the loop early and so cannot
            // become the fewest.
            std::size_t size = SIZE_MAX;
            try {
                size = font::u8g2FontBytes(glyphs, std::pair{zeros, ones}).size();
            } catch (const font::FontError&) {
                continue; // a glyph past 254 bytes with these fields
            }
            // Strictly fewer, so a tie keeps the earlier pair: if (3, 2) and (4, 1) give the same
            // size, (3, 2) stays. Using <= would keep the last one and break the comparison with
            // the writer's choice.
            if (size < fewest) {
                fewest = size;
                first = {zeros, ones};
            }
        }
    }
    EXPECT_EQ(chosen.size(), fewest);
    // Bytes 2 and 3 of the header hold the widths of the run fields. Equal size alone would not
    // show that the writer chose the same pair, so the pair and then the whole font are compared.
    EXPECT_EQ((std::pair<int, int>{chosen.at(2), chosen.at(3)}), first);
    EXPECT_EQ(chosen, font::u8g2FontBytes(glyphs, first));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, U8g2RunFields,
    ::testing::Values(Case{"DejaVu8px", DejaVu, 8, 0, "32-126"},
                      Case{"DejaVu16px", DejaVu, 16, 0, AsciiCyrillicEuro},
                      // Long runs of 1s and 0s, split over several pairs for narrow fields.
                      Case{"DejaVu48px", DejaVu, 48, 0, "32-126"},
                      Case{"MiscPcf", MiscPcf, 0, 0, "32-126,0xA0-0xFF"}),
    nameOf);

TEST(U8g2Font, HeaderHoldsTheFontsBoxesAndMarks) {
    const font::GlyphSet glyphs = rendered({"DejaVu16px", DejaVu, 16, 0, "32-126"});
    const U8g2Font font(font::u8g2FontBytes(glyphs));
    const reference::FreeTypeFont freetype(DejaVu, 16);
    // The glyph count: 126 - 32 + 1 = 95, the space included.
    EXPECT_EQ(font.byte(0), 95);
    const auto ink = [&](char32_t character) { return inkOf(freetype.render(character)); };
    EXPECT_EQ(font.signedByte(13), ink('A').top);
    // The marks are heights above the baseline, so the bottom of 'g' is its top less its height:
    // top 9 and height 13 give -4. Hence the signed reads.
    EXPECT_EQ(font.signedByte(14), ink('g').top - ink('g').height);
    EXPECT_EQ(font.signedByte(15), ink('(').top);
    EXPECT_EQ(font.signedByte(16), ink('(').top - ink('(').height);
    // The font's box holds every glyph's box.
    for (char32_t character = 33; character <= 126; ++character) {
        // Bytes 9 to 12 are the box's width, height, left and bottom; its right and top edges are
        // sums of these. The loop starts at 33 because the space has no ink to hold.
        const reference::Glyph glyph = ink(character);
        EXPECT_GE(glyph.left, font.signedByte(11));
        EXPECT_LE(glyph.left + glyph.width, font.signedByte(11) + font.byte(9));
        EXPECT_GE(glyph.top - glyph.height, font.signedByte(12));
        EXPECT_LE(glyph.top, font.signedByte(12) + font.byte(10));
    }
}

// The C literal of a header back to bytes: the size in brackets, octal escapes, printable bytes.
std::vector<std::uint8_t> literalBytes(const std::string& text, const std::string& declaration) {
    const std::size_t start = text.find(declaration);
    EXPECT_NE(start, std::string::npos) << text.substr(0, 400);
    if (start == std::string::npos)
        return {};
    // The declaration passed in ends with its '[', and stoul stops at the ']', which leaves the
    // declared size.
    const std::size_t size = std::stoul(text.substr(text.find('[', start) + 1));
    std::vector<std::uint8_t> bytes;
    bool inside = false;
    // Reading starts after the '=', so the quoted name in the section macro is not taken for data.
    // A ';' ends the array only outside quotes; inside them it is a byte of the font.
    for (std::size_t at = text.find('=', start) + 1;
         at < text.size() && (inside || text[at] != ';'); ++at) {
        const char ch = text[at];
        if (ch == '"') {
            inside = !inside;
        } else if (inside && ch == '\\') {
            unsigned value = 0;
            int digits = 0;
            // At most three digits belong to an escape, as in C, so a digit after them is a byte
            // of its own. "\101" gives 1 * 64 + 0 * 8 + 1 = 65, 'A'.
            while (digits < 3 && text[at + 1] >= '0' && text[at + 1] <= '7') {
                value = value * 8 + unsigned(text[++at] - '0');
                ++digits;
            }
            EXPECT_GT(digits, 0) << "only octal escapes";
            bytes.push_back(std::uint8_t(value));
        } else if (inside) {
            bytes.push_back(std::uint8_t(ch));
        }
    }
    // The literal may be shorter than the array, whose rest C fills with 0, and resize does the
    // same. The check comes first because resize would silently cut a literal that is too long.
    EXPECT_LE(bytes.size() + 1, size + 1);
    bytes.resize(size, 0);
    return bytes;
}

TEST(U8g2Font, HeaderDeclaresTheBytesAsU8g2sFontFilesDo) {
    const font::GlyphSet glyphs = rendered({"DejaVu12px", DejaVu, 12, 0, AsciiCyrillicEuro});
    font::HeaderOptions options;
    options.name = "DejaVuSans12px";
    options.commandLine = "tessarin font --format u8g2";
    const std::string u8g2 = font::u8g2FontText(glyphs, options);
    EXPECT_EQ(literalBytes(u8g2, "const uint8_t DejaVuSans12px["), font::u8g2FontBytes(glyphs));
    EXPECT_NE(u8g2.find("] U8G2_FONT_SECTION(\"DejaVuSans12px\") ="), std::string::npos);

    // ASCII alone here, since u8x8 codes end at 255 and the set above reaches 0x20AC.
    const font::GlyphSet ascii = rendered({"DejaVu12px", DejaVu, 12, 0, "32-126"});
    const std::string u8x8 = font::u8x8FontText(ascii, options);
    EXPECT_EQ(literalBytes(u8x8, "const uint8_t DejaVuSans12px["), font::u8x8FontBytes(ascii));
    EXPECT_NE(u8x8.find("] U8X8_FONT_SECTION(\"DejaVuSans12px\") ="), std::string::npos);
}

// ---- u8x8 -------------------------------------------------------------------------------------

class U8x8Truth : public ::testing::TestWithParam<Case> {};

// The corner of the ink's box, not necessarily an inked pixel: the first inked row gives the top,
// and the leftmost column is taken over all rows. "..#" above "#.." gives {0, 0}. {-1, -1} stands
// for no ink.
std::pair<int, int> inkCorner(const std::vector<std::string>& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t column = rows[row].find('#');
        if (column != std::string::npos) {
            int left = int(column);
            for (const std::string& line : rows) {
                const std::size_t first = line.find('#');
                if (first != std::string::npos)
                    left = std::min(left, int(first));
            }
            return {left, int(row)};
        }
    }
    return {-1, -1};
}

TEST_P(U8x8Truth, EveryGlyphSitsInOneCellAsFreeTypeRendersIt) {
    const Case& c = GetParam();
    if (!available(c))
        GTEST_SKIP() << c.path << " is not installed";
    const font::GlyphSet glyphs = rendered(c);
    const std::vector<std::uint8_t> bytes = font::u8x8FontBytes(glyphs);
    const reference::FreeTypeFont freetype(c.path, c.pixels, c.points);
    const int first = bytes.at(0);
    const int last = bytes.at(1);
    const int columns = bytes.at(2);
    const int rows = bytes.at(3);
    EXPECT_EQ(first, int(glyphs.first));
    EXPECT_EQ(last, int(glyphs.last()));
    EXPECT_EQ(rows, c.tileRows);
    // Four header bytes, then eight for each tile of each code. 95 codes of 1 x 2 tiles take 4 +
    // 95 * 2 * 8 = 1524 bytes.
    ASSERT_EQ(bytes.size(), std::size_t(4 + (last - first + 1) * columns * rows * 8));
    const int width = columns * 8;
    const int height = rows * 8;
    // The pen and the baseline in the cell, found from the first glyph with ink.
    std::optional<std::pair<int, int>> pen;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const font::GlyphEntry& entry = glyphs.entries[i];
        std::vector<std::string> cell(std::size_t(height), std::string(std::size_t(width), '.'));
        for (int tile = 0; tile < columns * rows; ++tile) {
            for (int column = 0; column < 8; ++column) {
                // Tiles run left to right, then down. Each byte is a column of eight pixels with
                // bit 0 at the top. In a cell two tiles wide, bit 2 of column 5 in tile 3 is the
                // pixel at x 1 * 8 + 5 = 13, y 1 * 8 + 2 = 10.
                const int value = bytes.at(4 + (i * std::size_t(columns * rows) + tile) * 8 +
                                           std::size_t(column));
                for (int bit = 0; bit < 8; ++bit) {
                    if ((value >> bit & 1) != 0)
                        cell[std::size_t(tile / columns * 8 + bit)]
                            [std::size_t(tile % columns * 8 + column)] = '#';
                }
            }
        }
        // Each code in the range has its tiles whether it was asked for or not, so a gap is
        // expected to be a blank cell.
        const reference::Glyph expected =
            entry.asked ? freetype.render(entry.character) : reference::Glyph();
        const std::pair<int, int> cellInk = inkCorner(cell);
        const std::pair<int, int> glyphInk = inkCorner(expected.rows);
        if (glyphInk.first < 0) {
            EXPECT_EQ(cellInk.first, -1) << "code " << glyphs.first + i << " is not blank";
            continue;
        }
        // Found once and then kept, so later glyphs must share the same pen and baseline. Cell ink
        // at (1, 3) for a glyph with ink from its own (0, 0), left 1 and top 9 puts the pen at 0
        // and the baseline at row 12.
        if (!pen)
            pen = std::pair<int, int>(cellInk.first - glyphInk.first - expected.left,
                                      cellInk.second - glyphInk.second + expected.top);
        std::vector<std::string> placed(std::size_t(height), std::string(std::size_t(width), '.'));
        for (int row = 0; row < expected.height; ++row) {
            for (int column = 0; column < expected.width; ++column) {
                if (expected.rows[std::size_t(row)][std::size_t(column)] != '#')
                    continue;
                const int x = pen->first + expected.left + column;
                const int y = pen->second - expected.top + row;
                // Also protects the indexing below, so it has to stop the test, not just record a
                // failure.
                ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height)
                    << "code " << glyphs.first + i << " is cut";
                placed[std::size_t(y)][std::size_t(x)] = '#';
            }
        }
        EXPECT_EQ(cell, placed) << "code " << glyphs.first + i;
        EXPECT_LE(pen->first + expected.advance, width) << "code " << glyphs.first + i;
    }
    EXPECT_TRUE(pen);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, U8x8Truth,
    ::testing::Values(
        Case{"DejaVu8px", DejaVu, 8, 0, "32-126", font::Encoding::Unicode, 2},
        Case{"DejaVu12px", DejaVu, 12, 0, "32-126", font::Encoding::Unicode, 2},
        Case{"DejaVu16px", DejaVu, 16, 0, "32-126", font::Encoding::Unicode, 3},
        Case{"DejaVu24px", DejaVu, 24, 0, "32-126", font::Encoding::Unicode, 4},
        Case{"DejaVu9pt141dpi", DejaVu, 0, 9, "32-126", font::Encoding::Unicode, 3},
        // The Cyrillic letters and the euro sign at their bytes in cp1251.
        Case{"DejaVu16pxCp1251", DejaVu, 16, 0, "0x410-0x44F,0x20AC", font::Encoding::Cp1251, 3},
        Case{"MiscPcf", MiscPcf, 0, 0, "32-126,0xA0-0xFF", font::Encoding::Unicode, 2}),
    nameOf);

// ---- refusals ---------------------------------------------------------------------------------

font::GlyphSet oneGlyph(std::uint32_t code, picture::Picture bitmap, int advance) {
    font::GlyphSet glyphs;
    glyphs.first = code;
    glyphs.lineHeight = 10;
    font::GlyphEntry entry;
    entry.character = char32_t(code);
    entry.asked = true;
    entry.glyph.xAdvance = advance;
    // Puts the bitmap's last row at offset 0: 32 rows start at -31. The height must be read before
    // the bitmap is moved away on the next line.
    entry.glyph.yOffset = 1 - bitmap.height;
    entry.glyph.bitmap = std::move(bitmap);
    glyphs.entries.push_back(entry);
    return glyphs;
}

// Ink in every pixel makes the ink's box as large as the picture, so the height limit is met with
// the full height.
picture::Picture filled(int width, int height) {
    picture::Picture picture(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            picture.set(column, row, true);
    }
    return picture;
}

// Pixels from a fixed-seed generator: runs of every length, hardly a pair repeated.
picture::Picture noise(int width, int height) {
    picture::Picture picture(width, height);
    std::uint32_t state = 12345;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Unsigned arithmetic wraps by definition, so the picture is the same on each run.
            // Bits 16 and 17 are used because the low bits of such a generator repeat after a
            // short period; about one pixel in four is set.
            state = state * 1103515245u + 12345u;
            picture.set(column, row, (state >> 16 & 3u) == 0);
        }
    }
    return picture;
}

struct Refusal {
    const char* name;
    bool u8x8;
    font::GlyphSet glyphs;
    const char* message;
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesTheGlyphAndTheLimit) {
    const Refusal& refusal = GetParam();
    try {
        if (refusal.u8x8)
            (void)font::u8x8FontBytes(refusal.glyphs);
        else
            (void)font::u8g2FontBytes(refusal.glyphs);
        // Reached only if the writer threw nothing, which means it accepted a glyph set it should
        // refuse.
        FAIL() << "written";
    } catch (const font::FontError& error) {
        // A '*' in the expected message stands for a number the encoder counts.
        const std::string expected = refusal.message;
        const std::string message = error.what();
        const std::size_t star = expected.find('*');
        if (star == std::string::npos) {
            EXPECT_EQ(message, expected);
        } else {
            EXPECT_EQ(message.substr(0, star), expected.substr(0, star)) << message;
            const std::string tail = expected.substr(star + 1);
            // Makes sure the part before the star and the part after it do not overlap in a
            // shorter message. This check does not stop the test, so the min below keeps the
            // subtraction from wrapping.
            EXPECT_GE(message.size(), star + tail.size()) << message;
            EXPECT_EQ(message.substr(message.size() - std::min(message.size(), tail.size())), tail)
                << message;
        }
    }
}

font::GlyphSet spanOfBytes() {
    // 256 codes of a 64 x 32 cell: 32 tiles of 8 bytes each, 65,540 bytes with the header.
    font::GlyphSet glyphs = oneGlyph(0, picture::Picture(64, 32), 64);
    // The 254 entries in between stay as made by default, yet their cells count: 256 codes of 256
    // bytes and the 4-byte header.
    glyphs.entries.resize(256);
    glyphs.entries.back().asked = true;
    glyphs.entries.back().character = 0xFF;
    return glyphs;
}

// Height, advance, the u8x8 code and the tile count are each one past their limit, so a limit off
// by one in the writer would show.
INSTANTIATE_TEST_SUITE_P(
    Limits, Refused,
    ::testing::Values(
        Refusal{"U8g2RunLengthPast254Bytes", false, oneGlyph('A', noise(60, 60), 60),
                "the glyph of 'A' (U+0041) at 0x41: its run-length code takes * bytes, past "
                "u8g2's 254 for one glyph"},
        Refusal{"U8g2Height", false, oneGlyph('A', filled(1, 128), 2),
                "the glyph of 'A' (U+0041) at 0x41: height 128 is outside u8g2's 0 ... 127"},
        Refusal{"U8g2Advance", false, oneGlyph('A', picture::Picture(1, 1), 128),
                "the glyph of 'A' (U+0041) at 0x41: advance 128 is outside u8g2's 0 ... 127"},
        Refusal{"U8g2Code", false, oneGlyph(0x1F600, picture::Picture(1, 1), 2),
                "the glyph of '\xF0\x9F\x98\x80' (U+1F600) at 0x1F600: the code is past 65,535, "
                "u8g2's last"},
        Refusal{"U8x8Code", true, oneGlyph(0x100, picture::Picture(1, 1), 2),
                "the glyph of '\xC4\x80' (U+0100) at 0x100: the code is past 255, u8x8's last"},
        Refusal{"U8x8Tiles", true, oneGlyph('A', picture::Picture(128, 128), 128),
                "the cell of 128 x 128 pixels needs 256 tiles, past u8x8's 255 for one glyph"},
        Refusal{"U8x8Bytes", true, spanOfBytes(),
                "the font takes 65,540 bytes, past u8x8's 65,535"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// ---- BDF --------------------------------------------------------------------------------------

TEST(BdfFont, ReadsBackAsTheSameGlyphsThroughTessarinAndFreeType) {
    const Case c{"DejaVu16px", DejaVu, 16, 0, AsciiCyrillicEuro};
    const font::GlyphSet glyphs = rendered(c);
    font::BdfNaming naming;
    naming.family = "DejaVu Sans";
    naming.pixelSize = 16;
    // At 72 dpi a point is a pixel, so 16 pixels are 16 points; the FONT line gives them in
    // tenths, 160.
    naming.points = 16;
    const std::string text = font::bdfText(glyphs, naming);
    EXPECT_EQ(text.rfind("STARTFONT 2.1\nFONT --DejaVu Sans-Medium-R-Normal--16-160-72-72-P-", 0),
              0u);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("font.bdf")).toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    // Closed before the font is opened by its path, so the buffered text is on disk by then. The
    // folder is removed when the test ends, after both readers are done.
    file.close();

    // Through Tessarin's own reading of fonts.
    const font::GlyphSet back = rendered({"back", path.c_str(), 0, 0, AsciiCyrillicEuro});
    EXPECT_EQ(back.lineHeight, glyphs.lineHeight);
    EXPECT_EQ(back.ascent, glyphs.ascent);
    ASSERT_EQ(back.first, glyphs.first);
    // Stops the test on a difference, since the loop indexes both sets with one index.
    ASSERT_EQ(back.entries.size(), glyphs.entries.size());
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const font::GlyphEntry& was = glyphs.entries[i];
        const font::GlyphEntry& is = back.entries[i];
        EXPECT_EQ(is.missing, was.missing) << i;
        EXPECT_EQ(is.glyph.xAdvance, was.glyph.xAdvance) << i;
        // For a glyph without ink only the missing mark and the advance are compared, not the
        // shape or place of its empty bitmap.
        if (was.glyph.bitmap.width > 0 && was.glyph.bitmap.height > 0) {
            EXPECT_EQ(is.glyph.bitmap, was.glyph.bitmap) << i;
            EXPECT_EQ(is.glyph.xOffset, was.glyph.xOffset) << i;
            EXPECT_EQ(is.glyph.yOffset, was.glyph.yOffset) << i;
        }
    }

    // Through FreeType directly, against the TrueType font.
    const reference::FreeTypeFont bdf(path.c_str(), 0);
    const reference::FreeTypeFont ttf(DejaVu, 16);
    for (const char32_t character : charactersOf(AsciiCyrillicEuro)) {
        const reference::Glyph read = bdf.render(character);
        const reference::Glyph made = ttf.render(character);
        EXPECT_EQ(read.present, made.present) << std::uint32_t(character);
        EXPECT_EQ(read.advance, made.advance) << std::uint32_t(character);
        if (made.width > 0 && made.height > 0) {
            EXPECT_EQ(read.rows, made.rows) << std::uint32_t(character);
            EXPECT_EQ(read.left, made.left) << std::uint32_t(character);
            EXPECT_EQ(read.top, made.top) << std::uint32_t(character);
        }
    }
}

TEST(BdfFont, NamesTheCharsetOfTheEncodingAndKeepsFieldsApart) {
    const font::GlyphSet glyphs =
        rendered({"cp1251", DejaVu, 12, 0, "0x410-0x44F", font::Encoding::Cp1251});
    font::BdfNaming naming;
    // '-' separates the fields of an X font name and '*' is its wildcard, so the writer must
    // replace both; the test expects spaces.
    naming.family = "Odd-Family*Name";
    naming.bold = true;
    naming.italic = true;
    naming.pixelSize = 12;
    // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels, in agreement with the pixel size above.
    naming.points = 9;
    naming.dpi = 96;
    naming.encoding = font::Encoding::Cp1251;
    const std::string text = font::bdfText(glyphs, naming);
    EXPECT_NE(text.find("FONT --Odd Family Name-Bold-I-Normal--12-90-96-96-P-"), std::string::npos);
    EXPECT_NE(text.find("-MICROSOFT-CP1251\nSIZE 9 96 96\n"), std::string::npos);
    EXPECT_NE(text.find("CHARSET_REGISTRY \"MICROSOFT\"\nCHARSET_ENCODING \"CP1251\"\n"),
              std::string::npos);
    // The glyph is named by its Unicode character but encoded by its byte in cp1251: 0xC0, which
    // is 192.
    EXPECT_NE(text.find("STARTCHAR U+0410\nENCODING 192\n"), std::string::npos);
    EXPECT_NE(text.find("CHARS 64\n"), std::string::npos);
}

} // namespace
