// TFT_eSPI smooth fonts read back by a decoder written here from the layout TFT_eSPI's loadFont()
// documents (big-endian header and glyph records, alpha bitmaps, the name trailer), against
// FreeType's own anti-aliased rendering.
#include "font/encoding.h"
#include "font/face.h"
#include "font/fonterror.h"
#include "font/vlwwriter.h"
#include "tests/font/fontmessage.h"
#include "tests/font/smoothreference.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The header numbers are filled in first and alpha later, because the bitmaps come after the last
// header.
struct VlwGlyph {
    std::uint32_t code = 0;
    int height = 0;
    int width = 0;
    int advance = 0;
    int top = 0;
    int left = 0;
    std::vector<std::uint8_t> alpha;
};

struct Vlw {
    std::uint32_t version = 0;
    int size = 0;
    int ascent = 0;
    int descent = 0;
    std::vector<VlwGlyph> glyphs;
    std::string name;
    std::string postScript;
    // Starts at -1, which neither a smooth (1) nor a one-bit (0) font gives.
    int smooth = -1;
};

// Reads the bytes front to back and borrows the vector, so the caller's bytes must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    std::int32_t int32() {
        std::uint32_t value = 0;
        // The first byte ends up highest: 00 00 01 02 gives 258.
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return std::int32_t(value);
    }
    std::uint8_t byte() {
        // A read past the end records a failure and yields 0, so decoding goes on. ASSERT_LT would
        // not compile here, as it returns without a value.
        EXPECT_LT(m_at, m_bytes.size());
        return m_at < m_bytes.size() ? m_bytes[m_at++] : 0;
    }
    std::string name() {
        const int length = byte() << 8 | byte();
        std::string text;
        for (int i = 0; i < length; ++i)
            text += char(byte());
        return text;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

// The calls must follow the order of the stream, as each one moves the reader on: six font
// numbers, all glyph headers, all bitmaps, then the trailer.
Vlw decoded(const std::vector<std::uint8_t>& bytes) {
    Reader in(bytes);
    Vlw font;
    const int count = in.int32();
    font.version = std::uint32_t(in.int32());
    font.size = in.int32();
    // Reading inside the check also steps over this field; without it every later number would
    // shift by four bytes.
    EXPECT_EQ(in.int32(), 0);
    font.ascent = in.int32();
    font.descent = in.int32();
    for (int i = 0; i < count; ++i) {
        VlwGlyph glyph;
        glyph.code = std::uint32_t(in.int32());
        glyph.height = in.int32();
        glyph.width = in.int32();
        glyph.advance = in.int32();
        glyph.top = in.int32();
        glyph.left = in.int32();
        EXPECT_EQ(in.int32(), 0);
        font.glyphs.push_back(glyph);
    }
    for (VlwGlyph& glyph : font.glyphs) {
        // One byte per pixel, row by row; a glyph without width or height takes none.
        for (int i = 0; i < glyph.width * glyph.height; ++i)
            glyph.alpha.push_back(in.byte());
    }
    font.name = in.name();
    font.postScript = in.name();
    font.smooth = in.byte();
    EXPECT_TRUE(in.atEnd());
    return font;
}

font::BdfNaming naming() {
    font::BdfNaming naming;
    naming.family = "DejaVu Sans";
    naming.pixelSize = 16;
    naming.points = 16;
    return naming;
}

} // namespace

#ifdef DEJAVU_FONT
// At 8 bits every pixel is FreeType's coverage; glyphs by ascending code.
TEST(VlwFont, EveryGlyphIsFreeTypesCoverage) {
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    face.setPixelSize(16);
    face.setBitsPerPixel(8);
    std::vector<char32_t> characters;
    for (char32_t c = 32; c <= 126; ++c)
        characters.push_back(c);
    // U+0416 is above 126, so adding it last keeps the list ascending, and index i means the same
    // character in both lists below.
    characters.push_back(U'Ж');
    const font::GlyphSet set =
        font::renderGlyphs(face, characters, font::CodeMap(font::Encoding::Unicode));
    const Vlw vlw = decoded(font::vlwFont(set, naming()));
    EXPECT_EQ(vlw.version, 11u);
    EXPECT_EQ(vlw.size, 16);
    EXPECT_EQ(vlw.name, "DejaVu Sans");
    EXPECT_EQ(vlw.postScript, "DejaVuSans");
    EXPECT_EQ(vlw.smooth, 1);
    // The loop indexes vlw.glyphs by character, so a wrong count has to end the test here.
    ASSERT_EQ(vlw.glyphs.size(), characters.size());
    const reference::SmoothFont reference(DEJAVU_FONT, 16);
    // Worked out again from the glyphs that have ink, to compare with the font header at the end.
    int ascent = 0;
    int descent = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const VlwGlyph& glyph = vlw.glyphs[i];
        SCOPED_TRACE("code " + std::to_string(glyph.code));
        EXPECT_EQ(glyph.code, std::uint32_t(characters[i]));
        const FT_GlyphSlot slot = reference.render(characters[i]);
        ASSERT_NE(slot, nullptr);
        // Adding 8 before dividing by 16 rounds to the nearest pixel: 135 gives 8, 136 gives 9.
        EXPECT_EQ(glyph.advance, (reference::SmoothFont::advance16(slot) + 8) / 16);
        // A blank glyph such as the space is checked for code and advance only, and does not count
        // towards ascent or descent.
        if (slot->bitmap.width == 0 || slot->bitmap.rows == 0)
            continue;
        ASSERT_EQ(glyph.width, int(slot->bitmap.width));
        ASSERT_EQ(glyph.height, int(slot->bitmap.rows));
        EXPECT_EQ(glyph.top, slot->bitmap_top);
        EXPECT_EQ(glyph.left, slot->bitmap_left);
        ascent = std::max(ascent, glyph.top);
        // The rows below the baseline: 12 rows with a top of 9 reach down 3.
        descent = std::max(descent, glyph.height - glyph.top);
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x)
                ASSERT_EQ(glyph.alpha[std::size_t(y * glyph.width + x)],
                          reference::SmoothFont::coverage(slot, x, y));
        }
    }
    EXPECT_EQ(vlw.ascent, ascent);
    EXPECT_EQ(vlw.descent, descent);
}
#endif

// Levels of fewer bits are spread over 0 ... 255; a font of one bit is not smooth.
TEST(VlwFont, LevelsBecomeAlpha) {
    font::GlyphSet set;
    set.first = 'A';
    set.bpp = 2;
    set.entries.resize(1);
    set.entries[0].character = U'A';
    set.entries[0].asked = true;
    // A reference into the set, so the changes made further down reach the second font too.
    font::Glyph& glyph = set.entries[0].glyph;
    glyph.bitmap = picture::Picture(4, 1);
    // Two bits have a highest level of 3, so each step is 255 / 3 = 85.
    glyph.levels = {0, 1, 2, 3};
    for (int x = 1; x < 4; ++x)
        glyph.bitmap.set(x, 0, true);
    glyph.xAdvance = 5;
    EXPECT_EQ(decoded(font::vlwFont(set, naming())).glyphs.at(0).alpha,
              (std::vector<std::uint8_t>{0, 85, 170, 255}));
    set.bpp = 1;
    // Without levels the alpha comes from the bitmap, where pixels 1 to 3 were set above.
    glyph.levels.clear();
    const Vlw mono = decoded(font::vlwFont(set, naming()));
    EXPECT_EQ(mono.glyphs.at(0).alpha, (std::vector<std::uint8_t>{0, 255, 255, 255}));
    EXPECT_EQ(mono.smooth, 0);
}

// 0x1F600 is past 0xFFFF, so the writer must throw. The message shows the character as its four
// UTF-8 bytes.
TEST(VlwFont, CodePastSixteenBitsRefused) {
    font::GlyphSet set;
    set.first = 0x1F600;
    set.entries.resize(1);
    set.entries[0].character = U'\U0001F600';
    set.entries[0].asked = true;
    EXPECT_EQ(fontmessage::messageOf([&set] { font::vlwFont(set, naming()); }),
              "the glyph of '\xF0\x9F\x98\x80' (U+1F600) at 0x1F600: the code is past 0xFFFF, the "
              "last that "
              "TFT_eSPI's smooth fonts hold (it reads 16 bits)");
}
