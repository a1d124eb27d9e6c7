// FreeType's faces on fonts written here, so every pixel is known: a small BDF with a glyph that
// reaches below the baseline, and a PCF from xfonts-base when it is installed.
#include "font/encoding.h"
#include "font/face.h"
#include "font/fonterror.h"
#include "tests/font/fontmessage.h"
#include "tests/support/drawn.h"
#include "tests/support/tinybdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testfonts::TinyBdf;

const char* const MiscPcf = "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz";

using fontmessage::messageOf;

// Gives each test a temporary folder of its own holding tiny.bdf and notes.txt; the folder and
// what a test adds to it go when m_folder is destroyed.
class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        write("tiny.bdf", TinyBdf);
        write("notes.txt", "not a font\n");
    }
    std::string path(const char* name) const { return m_folder.filePath(name).toStdString(); }
    // Void because the ASSERT macros return from the function they stand in. The file is closed
    // when this function ends, so a Face opened afterwards reads all the bytes.
    void write(const char* name, const QByteArray& bytes) {
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(Fonts, BdfGlyphsAsDrawnAboveAndBelowTheBaseline) {
    // The second argument is the name used in messages, which keeps the temporary folder's
    // changing path out of the expected texts.
    font::Face face(path("tiny.bdf"), "tiny.bdf");
    EXPECT_FALSE(face.isScalable());
    EXPECT_EQ(face.fixedSizes(), std::vector<int>{8});
    face.setFirstSize();
    EXPECT_EQ(face.lineHeight(), 8);

    const std::optional<font::Glyph> a = face.render(U'A');
    ASSERT_TRUE(a);
    EXPECT_EQ(rowsOf(a->bitmap),
              (std::vector<std::string>{"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#"}));
    EXPECT_EQ(a->xAdvance, 6);
    EXPECT_EQ(a->xOffset, 0);
    // yOffset is the top row counted down from the cursor's row, so 6 rows from -5 are the rows -5
    // to 0.
    EXPECT_EQ(a->yOffset, -5); // its bottom row is the cursor's row

    const std::optional<font::Glyph> g = face.render(U'g');
    ASSERT_TRUE(g);
    EXPECT_EQ(rowsOf(g->bitmap),
              (std::vector<std::string>{".###", "#..#", "#..#", ".###", "...#", "###."}));
    EXPECT_EQ(g->xAdvance, 5);
    EXPECT_EQ(g->yOffset, -3); // two rows below the cursor's row

    // A character the font lacks gives an empty optional, neither an exception nor a blank glyph.
    EXPECT_FALSE(face.render(U'B'));
}

TEST_F(Fonts, BitmapSizeThatIsMissingListsTheSizes) {
    font::Face face(path("tiny.bdf"), "tiny.bdf");
    EXPECT_EQ(messageOf([&] { face.setPixelSize(9); }),
              "tiny.bdf: has no size of 9 pixels; its sizes are 8");
    EXPECT_NO_THROW(face.setPixelSize(8));
    // 8 pixels at 72 dpi are 8 points.
    EXPECT_NO_THROW(face.setPointSize(8, 72));
}

TEST_F(Fonts, WhatIsNoFontIsRefusedByName) {
    EXPECT_EQ(messageOf([&] { font::Face(path("notes.txt"), "notes.txt"); }),
              "notes.txt: is no font FreeType reads (TrueType, OpenType, PCF or BDF)");
    EXPECT_EQ(messageOf([&] { font::Face(path("none.ttf"), "none.ttf"); }),
              "none.ttf: no such file");
    // The empty name gives the folder itself, which exists but cannot be opened as a font, so the
    // message differs from the one for a missing file.
    EXPECT_EQ(messageOf([&] { font::Face(path(""), "folder"); }), "folder: is no regular file");
}

TEST_F(Fonts, GlyphSetFromFirstToLastCodeWithMissingOnesBlank) {
    font::Face face(path("tiny.bdf"), "tiny.bdf");
    face.setFirstSize();
    // The characters are given out of order; the set still starts at the lowest code. It has an
    // entry for every code between, 39 of them from 0x41 to 0x67, and a code's entry is at its
    // distance from first.
    const font::GlyphSet set =
        font::renderGlyphs(face, {U'g', U'A', U'C'}, font::CodeMap(font::Encoding::Unicode));
    EXPECT_EQ(set.first, 0x41u);
    EXPECT_EQ(set.last(), 0x67u);
    EXPECT_EQ(set.lineHeight, 8);
    // Fatal, because the lines below index into the entries.
    ASSERT_EQ(set.entries.size(), 0x67u - 0x41u + 1);
    EXPECT_TRUE(set.entries[0].asked);
    EXPECT_FALSE(set.entries[0].missing);
    EXPECT_FALSE(set.entries[1].asked); // 'B'
    EXPECT_TRUE(set.entries[2].asked);  // 'C', not in the font
    // asked together with missing tells 'C', wanted but not in the font, from 'B', which was not
    // wanted.
    EXPECT_TRUE(set.entries[2].missing);
    EXPECT_EQ(set.entries[2].glyph.bitmap.width, 0);
    EXPECT_EQ(set.entries.back().glyph.xAdvance, 5);
}

TEST_F(Fonts, GlyphSetRefusals) {
    font::Face face(path("tiny.bdf"), "tiny.bdf");
    face.setFirstSize();
    EXPECT_EQ(messageOf([&] {
                  font::renderGlyphs(face, {U'A', U'Ä'}, font::CodeMap(font::Encoding::Cp1251));
              }),
              "the encoding cp1251 has no 'Ä' (U+00C4)");
    // Codes as far apart as Unicode has them make one set.
    const font::GlyphSet far = font::renderGlyphs(face, {U'A', char32_t(0x10FFFF)},
                                                  font::CodeMap(font::Encoding::Unicode));
    // One entry for each code makes 1,114,047 entries here. U+10FFFF is not in the font, but one
    // glyph that is there, 'A', is enough for the set to be made.
    EXPECT_EQ(far.first, 0x41u);
    EXPECT_EQ(far.last(), 0x10FFFFu);
    EXPECT_FALSE(far.entries.front().missing);
    EXPECT_TRUE(far.entries.back().missing);
    EXPECT_EQ(
        messageOf([&] { font::renderGlyphs(face, {}, font::CodeMap(font::Encoding::Unicode)); }),
        "tiny.bdf: no characters to render");
    // A font of blanks alone is refused, whatever the format would be.
    EXPECT_EQ(messageOf([&] {
                  // Given out of order, with U+4E05 at the end; the message names the lowest and
                  // highest code, not the ends of the list.
                  font::renderGlyphs(face, {U'\u4E00', U'\u4E0F', U'\u4E05'},
                                     font::CodeMap(font::Encoding::Unicode));
              }),
              "tiny.bdf: has none of the 3 characters asked for, '\u4E00' (U+4E00) to "
              "'\u4E0F' (U+4E0F)");
    EXPECT_EQ(messageOf([&] {
                  font::renderGlyphs(face, {U'\u4E00'}, font::CodeMap(font::Encoding::Unicode));
              }),
              "tiny.bdf: has no '\u4E00' (U+4E00), the one character asked for");
}

TEST(PcfFont, GzippedFromXfontsBase) {
    if (!QFile::exists(QString::fromLatin1(MiscPcf)))
        GTEST_SKIP() << MiscPcf << " is not installed (xfonts-base)";
    font::Face face(MiscPcf, "6x13");
    EXPECT_EQ(face.fixedSizes(), std::vector<int>{13});
    face.setPixelSize(13);
    EXPECT_EQ(face.lineHeight(), 13);
    const std::optional<font::Glyph> a = face.render(U'A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->xAdvance, 6);
    // The picture of an installed font is not spelled out here, so the check is only that the
    // cells of its 'A' add up to more than 10.
    int ink = 0;
    for (const std::uint8_t cell : a->bitmap.cells)
        ink += cell;
    EXPECT_GT(ink, 10);
    // Latin-1's fonts map to Unicode: é is there, Ж is not.
    EXPECT_TRUE(face.render(U'é'));
    EXPECT_FALSE(face.render(U'Ж'));
}

#ifdef DEJAVU_FONT
TEST(ScalableFont, NeedsASize) {
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    EXPECT_TRUE(face.isScalable());
    EXPECT_TRUE(face.fixedSizes().empty());
    EXPECT_EQ(messageOf([&] { face.setFirstSize(); }),
              "DejaVuSans.ttf: is scalable: give a size with --size or --points");
}
#endif

#ifdef DEJAVU_FONT
namespace {

// A TrueType collection of two faces that share one font's tables: the collection's header in
// front, the font's table offsets moved past it.
QByteArray collectionOfTwo(const char* fontPath) {
    QFile file(fontPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray font = file.readAll();
    // Twelve bytes of tag, version and face count, then a 4-byte offset for each of the two faces:
    // 20 bytes.
    constexpr int HeaderBytes = 12 + 2 * 4;
    // Font files store numbers with the high byte first. The cast to quint8 comes before widening,
    // as a byte from 0x80 up in a signed char would otherwise fill the upper bits with ones.
    const auto word = [](const QByteArray& bytes, int at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
               quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    const auto putWord = [](QByteArray& bytes, int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (24 - 8 * i));
    };
    const int tables = quint8(font[4]) << 8 | quint8(font[5]);
    for (int table = 0; table < tables; ++table) {
        // Table records of 16 bytes follow the font's 12-byte header, and a record's offset is at
        // its byte 8: at 20 for the first table, 36 for the second.
        const int at = 12 + 16 * table + 8;
        // Offsets count from the start of the file, so putting 20 bytes in front moves every table
        // by 20.
        putWord(font, at, word(font, at) + HeaderBytes);
    }
    QByteArray collection(HeaderBytes, '\0');
    collection.replace(0, 4, "ttcf");
    putWord(collection, 4, 0x00010000);
    putWord(collection, 8, 2);
    putWord(collection, 12, HeaderBytes);
    // Both faces point at the same table directory, right after the header, so face 0 and face 1
    // are the same font.
    putWord(collection, 16, HeaderBytes);
    return collection + font;
}

} // namespace

TEST_F(Fonts, FaceOfACollectionByIndexAndTheFacesListedPastTheLast) {
    write("two.ttc", collectionOfTwo(DEJAVU_FONT));
    font::Face second(path("two.ttc"), "two.ttc", 1);
    second.setPixelSize(16);
    font::Face first(DEJAVU_FONT, "DejaVuSans.ttf");
    first.setPixelSize(16);
    // Equal pictures show that the moved offsets lead face 1 to the same outlines as the plain
    // file.
    EXPECT_EQ(second.render(U'A')->bitmap, first.render(U'A')->bitmap);

    EXPECT_EQ(messageOf([&] { font::Face third(path("two.ttc"), "two.ttc", 2); }),
              "two.ttc: has no face 2; its faces are 0 (DejaVu Sans Book), 1 (DejaVu Sans Book)");
    EXPECT_EQ(messageOf([&] { font::Face other(DEJAVU_FONT, "DejaVuSans.ttf", 1); }),
              "DejaVuSans.ttf: has no face 1; its one face is 0 (DejaVu Sans Book)");
}
#endif

namespace {

// TinyBdf with its charset given another way: by the FONT name alone, or by other properties.
QByteArray tinyWithCharset(const char* fontName, const char* registry, const char* encoding) {
    QByteArray text(TinyBdf);
    // Without a charset property the reader has only the FONT name to go by. The count in
    // STARTPROPERTIES is lowered with the two lines taken out and raised again when two are put
    // back.
    text.replace("CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n", "");
    text.replace("STARTPROPERTIES 5", "STARTPROPERTIES 3");
    text.replace("-test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1", fontName);
    if (registry != nullptr) {
        text.replace("STARTPROPERTIES 3", "STARTPROPERTIES 5");
        text.replace("ENDPROPERTIES", QByteArray("CHARSET_REGISTRY \"") + registry +
                                          "\"\nCHARSET_ENCODING \"" + encoding +
                                          "\"\nENDPROPERTIES");
    }
    return text;
}

} // namespace

TEST_F(Fonts, FontWithoutUnicodeMapIsReadByItsCharset) {
    // The name passed is the one TinyBdf has already, so only the properties go.
    write("named.bdf", tinyWithCharset("-test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1",
                                       nullptr, nullptr));
    font::Face named(path("named.bdf"), "named.bdf");
    named.setFirstSize();
    EXPECT_TRUE(named.render(U'A'));
    EXPECT_EQ(named.mapNote(), "its codes are read as Unicode, as its charset "
                               "iso10646-1 says");

    // KOI8-R puts 'A' at 65 and 'g' at 103 as ASCII does; its byte 0xC1 is Cyrillic 'а'.
    QByteArray koi8 = tinyWithCharset("tiny", "KOI8", "R");
    // The glyph drawn as 'g' moves to byte 0xC1: it is then found as U+0430, and a request for 'g'
    // finds nothing.
    koi8.replace("ENCODING 103", "ENCODING 193");
    write("koi8.bdf", koi8);
    font::Face cyrillic(path("koi8.bdf"), "koi8.bdf");
    cyrillic.setFirstSize();
    EXPECT_TRUE(cyrillic.render(U'A'));
    EXPECT_TRUE(cyrillic.render(U'\u0430'));
    EXPECT_FALSE(cyrillic.render(U'g'));
    EXPECT_EQ(cyrillic.mapNote(), "its codes are read in the code page of its charset "
                                  "KOI8-R");

    // The FONT name tiny names no charset, so FOO-1 can come only from the properties.
    write("odd.bdf", tinyWithCharset("tiny", "FOO", "1"));
    font::Face odd(path("odd.bdf"), "odd.bdf");
    odd.setFirstSize();
    EXPECT_TRUE(odd.render(U'g'));
    EXPECT_EQ(odd.mapNote(), "it has no Unicode map and a charset not known here (FOO-1); "
                             "its codes are taken as the characters");
}

TEST(PcfFont, CyrillicCodePagesGiveTheSameLetters) {
    const char* const Koi8 = "/usr/share/fonts/X11/misc/6x13-KOI8-R.pcf.gz";
    const char* const Iso5 = "/usr/share/fonts/X11/misc/6x13-ISO8859-5.pcf.gz";
    if (!QFile::exists(Koi8) || !QFile::exists(Iso5))
        GTEST_SKIP() << "xfonts-base is not installed";
    font::Face koi8(Koi8, "koi8");
    font::Face iso5(Iso5, "iso5");
    koi8.setFirstSize();
    iso5.setFirstSize();
    // The two fonts keep a Cyrillic letter at different bytes, U+0410 at 0xE1 in KOI8-R and at
    // 0xB0 in ISO 8859-5, so equal pictures mean both code pages were read right.
    for (const char32_t letter : {U'\u0410', U'\u0416', U'\u044F', U'A'}) {
        const std::optional<font::Glyph> one = koi8.render(letter);
        const std::optional<font::Glyph> other = iso5.render(letter);
        ASSERT_TRUE(one && other) << std::uint32_t(letter);
        EXPECT_EQ(one->bitmap, other->bitmap) << std::uint32_t(letter);
    }
}

// Every character a font maps, in order, as the window opens a bitmap font: a Latin-1 font holds
// its code page's letters, a KOI8-R one the Cyrillic letters at their Unicode code points.
TEST(PcfFont, CharactersAreTheOnesItMaps) {
    const char* const Koi8 = "/usr/share/fonts/X11/misc/6x13-KOI8-R.pcf.gz";
    if (!QFile::exists(MiscPcf) || !QFile::exists(Koi8))
        GTEST_SKIP() << "xfonts-base is not installed";
    font::Face latin(MiscPcf, "latin");
    // characters() is asked before any size is set.
    const std::vector<char32_t> characters = latin.characters();
    ASSERT_FALSE(characters.empty());
    EXPECT_TRUE(std::is_sorted(characters.begin(), characters.end()));
    EXPECT_NE(std::find(characters.begin(), characters.end(), U'\u00e9'), characters.end());
    EXPECT_LE(characters.back(), U'\u00ff');
    font::Face koi8(Koi8, "koi8");
    const std::vector<char32_t> cyrillic = koi8.characters();
    EXPECT_NE(std::find(cyrillic.begin(), cyrillic.end(), U'\u0416'), cyrillic.end());
    // Finds repeats only between neighbours, which is enough as the list is in order.
    EXPECT_EQ(std::adjacent_find(cyrillic.begin(), cyrillic.end()), cyrillic.end());
}
