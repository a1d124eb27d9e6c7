// Runs the built program's `tessarin font` as a build would, in a folder of its own, with no
// display in its environment.
#include "cli/commandline.h"
#include "tests/support/process.h"
#include "tests/support/tinybdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// The tests need this system font at this path. The program puts the font's path as given in front
// of its messages, so the expected texts below are built from this constant and not typed out.
const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// A small bitmap font with the one size of 8 pixels, so runs on it need no --size. It holds 'A',
// drawn in a cell one page high and six columns wide.
const QByteArray TinyBdf = testfonts::TinyBdf;

// Only the beginning of the usage text, looked for anywhere on standard error. Options added after
// --dpi can change without touching this test.
const char* const Usage = "Usage: tessarin font [--size PX | --points PT [--dpi DPI]]";

using testprocess::Result;

// Each test gets its own temporary folder, filled in SetUp and removed with the fixture. The
// program runs in that folder, so the relative names in the arguments, such as my-font.bdf, mean
// the files written here, and tests cannot see each other's output.
class FontCommand : public ::testing::Test {
protected:
    // A fatal failure here, or in a write() called from here, makes googletest skip the test body,
    // so no test runs on a half-made folder.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        write("my-font.bdf", TinyBdf);
        // Six different Cyrillic letters and a line end; tests count on exactly six glyphs, so the
        // line end must not become one. П is the first letter, and the one the latin1 refusal
        // names.
        write("menu.txt", "Привет\n");
        // 0xE9 opens a three-byte sequence in UTF-8, but a line end follows it, so the text is
        // invalid at byte 3, counted from 0 past c, a and f.
        write("latin1.txt", "caf\xE9\n");
        write("notes.txt", "not a font\n");
        // Nothing but line ends and a tab: the file is not empty in bytes, yet it has no character
        // to make a glyph of.
        write("empty.txt", "\r\n\t\n");
        // A marker for an output that already exists. The refusal tests read it back to see that a
        // failed run has not truncated or replaced it.
        write("out.h", "old");
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // Replaces a file of that name. It returns void because the ASSERT macros return from the
    // function they stand in: a failure here ends write() and is recorded, but a test body that
    // called it goes on. The file closes on return, so its bytes are on disk before the program is
    // run.
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The whole length is compared, so texts with a NUL inside count in full and a short write
        // is caught.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives a text instead of a failure, so a comparison with the
    // expected content fails and shows "(missing)". An empty file stays distinct from an absent
    // one.
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // The subcommand is added here, so the arguments begin after "font". The input is what the
    // program finds on standard input, empty unless a test gives some.
    Result run(const QStringList& arguments, const QByteArray& input = {}) const {
        return testprocess::run(m_folder.path(), QStringLiteral("font"), arguments, input);
    }
    // A bash script in the folder, the program as $TESSARIN: for what QProcess cannot arrange,
    // such as a closed standard input.
    Result runScript(const QString& script) const {
        return testprocess::script(m_folder.path(), script);
    }

private:
    // Private, so tests reach the folder through path(), write() and read(). It is made before
    // SetUp runs, which only checks that making it worked.
    QTemporaryDir m_folder;
};

// One command line that must be refused. The arguments come after "-o out.h", which the test puts
// in front.
struct RefusalCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    QStringList arguments;
    // ExitUsage where the command line is wrong in itself, as with an unknown format; ExitFailed
    // where the options are well formed but the font, the text or the characters asked for do not
    // allow the result.
    int status;
    std::string message; // the first line on standard error
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds the font as the last argument, after the options. The list is taken by value, so a caller's
// list, such as cp1251 further down, can be used again for the next run.
QStringList dejavu(QStringList arguments) {
    return arguments << DejaVu;
}

} // namespace

// Every parameter runs with a fixture of its own, so each case starts with the "old" out.h that
// SetUp wrote, whatever the case before it did.
class FontRefusal : public FontCommand, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal says why on the first line and leaves an existing output as it was.
TEST_P(FontRefusal, ExitStatusAndMessageNothingWritten) {
    const RefusalCase& c = GetParam();
    // The output is named in front of the case's own arguments, so even a case with no font at all
    // has an existing file it could damage.
    const Result result =
        run(QStringList{QStringLiteral("-o"), QStringLiteral("out.h")} + c.arguments);
    EXPECT_EQ(result.status, c.status);
    const QByteArray err = result.err;
    // Only the first line is compared, as the usage may follow it. Going through std::string makes
    // googletest print a mismatch as readable text.
    EXPECT_EQ(err.left(err.indexOf('\n')).toStdString(), c.message);
    // A mistake in the command line also brings the usage; for ExitFailed nothing is asked about
    // the lines after the first.
    if (c.status == cli::ExitUsage) {
        EXPECT_TRUE(err.contains(Usage)) << err.toStdString();
    }
    EXPECT_EQ(read(QStringLiteral("out.h")), QByteArray("old"));
    // Nothing on standard output either, so a build that redirects it gets no part of a header
    // from a refused run.
    EXPECT_TRUE(result.out.isEmpty());
}

// The lambda at the end names each test after its case. Numbers in the messages follow from the
// arguments: 600 points at 141 dpi are 600 * 141 / 72 = 1175 pixels, past 1024, and 0x4E00-0x4E0F
// is 16 characters. Heights such as 152 and 349 are measured from the installed font, so another
// release of it may need other numbers. A new message must match to the byte.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, FontRefusal,
    ::testing::Values(
        RefusalCase{"NoFont", {}, cli::ExitUsage, "tessarin font: no font file"},
        RefusalCase{
            "UnknownFormat", dejavu({"--size", "8", "--format", "u8g"}), cli::ExitUsage,
            "tessarin font: --format takes table, gfx, u8g2, u8x8, bdf, lvgl or vlw, not 'u8g'"},
        RefusalCase{"LayoutWithU8g2",
                    dejavu({"--size", "8", "--format", "u8g2", "--layout", "rows"}), cli::ExitUsage,
                    "tessarin font: --layout is for --format table; u8g2 fonts have their own"},
        RefusalCase{"RadixWithU8x8", dejavu({"--size", "8", "--format", "u8x8", "--radix", "dec"}),
                    cli::ExitUsage,
                    "tessarin font: --radix is for --format table and gfx; u8x8 fonts are "
                    "written as a string"},
        RefusalCase{"CrlfWithBdf", dejavu({"--size", "8", "--format", "bdf", "--crlf"}),
                    cli::ExitUsage,
                    "tessarin font: --crlf is for C headers; a BDF font has LF line ends"},
        RefusalCase{"U8x8CodePast255",
                    dejavu({"--size", "8", "--format", "u8x8", "--chars", "A,0x100"}),
                    cli::ExitFailed,
                    DejaVu.toStdString() +
                        ": the glyph of 'Ā' (U+0100) at 0x100: the code is past 255, u8x8's last"},
        RefusalCase{"U8g2GlyphTooTall",
                    dejavu({"--size", "200", "--format", "u8g2", "--chars", "l"}), cli::ExitFailed,
                    DejaVu.toStdString() +
                        ": the glyph of 'l' (U+006C) at 0x6C: height 152 is outside u8g2's 0 "
                        "... 127"},
        RefusalCase{"FacePastTheLast", dejavu({"--size", "8", "--face", "1"}), cli::ExitFailed,
                    DejaVu.toStdString() + ": has no face 1; its one face is 0 (DejaVu Sans Book)"},
        RefusalCase{"FaceNotANumber", dejavu({"--size", "8", "--face", "x"}), cli::ExitUsage,
                    "tessarin font: --face takes a face's number from 0, not 'x'"},
        RefusalCase{"FontFromStandardInput",
                    {"--size", "8", "-"},
                    cli::ExitUsage,
                    "tessarin font: the font is read from a file, not from standard input ('-')"},
        RefusalCase{"TwoFonts",
                    {DejaVu, DejaVu},
                    cli::ExitUsage,
                    "tessarin font: one font file at a time, not 2"},
        RefusalCase{"SizeAndPoints", dejavu({"--size", "8", "--points", "9"}), cli::ExitUsage,
                    "tessarin font: --size and --points exclude each other"},
        RefusalCase{"DpiWithoutPoints", dejavu({"--size", "8", "--dpi", "96"}), cli::ExitUsage,
                    "tessarin font: --dpi goes with --points"},
        RefusalCase{"SizeZero", dejavu({"--size", "0"}), cli::ExitUsage,
                    "tessarin font: --size takes a whole number from 1 to 1024, not '0'"},
        RefusalCase{"PointsTooLarge", dejavu({"--points", "600"}), cli::ExitUsage,
                    "tessarin font: --points takes a size that gives 1 to 1024 pixels at 141 "
                    "dpi, not '600'"},
        RefusalCase{"LayoutWithGfx", dejavu({"--size", "8", "--format", "gfx", "--layout", "rows"}),
                    cli::ExitUsage,
                    "tessarin font: --layout is for --format table; GFX fonts have their own"},
        RefusalCase{"PrefixWithGfx", dejavu({"--size", "8", "--format", "gfx", "--prefix", "x"}),
                    cli::ExitUsage,
                    "tessarin font: --prefix is for --format table; GFX fonts declare their own "
                    "names"},
        RefusalCase{"Encoding", dejavu({"--size", "8", "--encoding", "utf-8"}), cli::ExitUsage,
                    "tessarin font: --encoding takes unicode, latin1, cp1251, cp1252 or koi8-r, "
                    "not 'utf-8'"},
        RefusalCase{"Layout", dejavu({"--size", "8", "--layout", "cols"}), cli::ExitUsage,
                    "tessarin font: --layout takes pages, pages-msb, columns, rows or xbm, not "
                    "'cols'"},
        // An empty set is no set, not the default one.
        RefusalCase{"EmptyChars", dejavu({"--size", "8", "--chars", ""}), cli::ExitUsage,
                    "tessarin font: --chars: the character set is empty"},
        // A code with a leading 0 is octal, as in C and the array reader: 9 is no octal digit.
        RefusalCase{"CharsCodeNotOctal", dejavu({"--size", "8", "--chars", "09"}), cli::ExitUsage,
                    "tessarin font: --chars: '09' in the character set is no character, code "
                    "(65, 0x41) or range (32-126)"},
        RefusalCase{"Chars", dejavu({"--size", "8", "--chars", "z-a"}), cli::ExitUsage,
                    "tessarin font: --chars: 'z-a' in the character set ends before it starts"},
        RefusalCase{"Name", dejavu({"--size", "8", "--name", "8x8"}), cli::ExitUsage,
                    "tessarin font: --name takes a C identifier, not '8x8'"},
        RefusalCase{"NameIsAKeyword", dejavu({"--size", "8", "--name", "int"}), cli::ExitUsage,
                    "tessarin font: --name takes a C identifier, not 'int'"},
        RefusalCase{"NoFontFile",
                    {"--size", "8", "notes.txt"},
                    cli::ExitFailed,
                    "notes.txt: is no font FreeType reads (TrueType, OpenType, PCF or BDF)"},
        RefusalCase{"MissingFontFile",
                    {"--size", "8", "none.ttf"},
                    cli::ExitFailed,
                    "none.ttf: no such file"},
        RefusalCase{"BitmapSize",
                    {"--size", "9", "my-font.bdf"},
                    cli::ExitFailed,
                    "my-font.bdf: has no size of 9 pixels; its sizes are 8"},
        RefusalCase{"ScalableWithoutSize", dejavu({}), cli::ExitFailed,
                    DejaVu.toStdString() + ": is scalable: give a size with --size or --points"},
        RefusalCase{"CodePageLacks",
                    dejavu({"--size", "8", "--chars", "A,Ä", "--encoding", "cp1251"}),
                    cli::ExitFailed,
                    "tessarin font: --chars: the encoding cp1251 has no 'Ä' (U+00C4); latin1 or "
                    "cp1252 have every character"},
        RefusalCase{"CharsFromCodePageLacks",
                    dejavu({"--size", "8", "--chars-from", "menu.txt", "--encoding", "latin1"}),
                    cli::ExitFailed,
                    "tessarin font: menu.txt: the encoding latin1 has no 'П' (U+041F); cp1251 or "
                    "koi8-r have every character"},
        RefusalCase{"NoCodePageHasAll",
                    dejavu({"--size", "8", "--chars", "Ä,П", "--encoding", "latin1"}),
                    cli::ExitFailed,
                    "tessarin font: --chars: the encoding latin1 has no 'П' (U+041F); no code page "
                    "has every "
                    "character: --encoding unicode takes them all"},
        RefusalCase{"CharsFromEmpty", dejavu({"--size", "8", "--chars-from", "empty.txt"}),
                    cli::ExitFailed,
                    "empty.txt: holds no characters (line ends and control characters aside)"},
        RefusalCase{"CharsFromMissing", dejavu({"--size", "8", "--chars-from", "none.txt"}),
                    cli::ExitFailed, "none.txt: no such file"},
        RefusalCase{"CharsFromNotUtf8", dejavu({"--size", "8", "--chars-from", "latin1.txt"}),
                    cli::ExitFailed, "latin1.txt: not UTF-8 at byte 3; save it as UTF-8"},
        // A font with none of the characters asked for, in every format alike.
        RefusalCase{"NoneOfTheCharactersTable", dejavu({"--size", "8", "--chars", "0x4E00-0x4E0F"}),
                    cli::ExitFailed,
                    DejaVu.toStdString() + ": has none of the 16 characters asked for, '一' "
                                           "(U+4E00) to '丏' (U+4E0F)"},
        RefusalCase{"NoneOfTheCharactersGfx",
                    dejavu({"--size", "8", "--chars", "0x4E00-0x4E0F", "--format", "gfx"}),
                    cli::ExitFailed,
                    DejaVu.toStdString() + ": has none of the 16 characters asked for, '一' "
                                           "(U+4E00) to '丏' (U+4E0F)"},
        RefusalCase{"NoneOfTheCharactersU8g2",
                    dejavu({"--size", "8", "--chars", "0x4E00", "--format", "u8g2"}),
                    cli::ExitFailed,
                    DejaVu.toStdString() + ": has no '一' (U+4E00), the one character asked for"},
        RefusalCase{"NoneOfTheCharactersBdf",
                    dejavu({"--size", "8", "--chars", "0x4E00-0x4E0F", "--format", "bdf"}),
                    cli::ExitFailed,
                    DejaVu.toStdString() + ": has none of the 16 characters asked for, '一' "
                                           "(U+4E00) to '丏' (U+4E0F)"},
        RefusalCase{"GfxLineHeight", dejavu({"--size", "300", "--format", "gfx"}), cli::ExitFailed,
                    DejaVu.toStdString() +
                        ": at this size: line height 349 is outside GFX's 0 ... 255"},
        RefusalCase{"GfxCode", dejavu({"--size", "8", "--format", "gfx", "--chars", "😀"}),
                    cli::ExitFailed,
                    DejaVu.toStdString() +
                        ": the glyph of '😀' (U+1F600) at 0x1F600: the code is past 65,535, "
                        "GFX's last"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// One character the font has is enough for success: 'A' is there, the two others become blank
// entries. With none of them present the run is refused, as the NoneOfTheCharacters cases show.
TEST_F(FontCommand, MissingCharactersStoredBlankWithOneNote) {
    const Result result = run(dejavu({"--size", "8", "--chars", "A,0x4E00,0x4E01"}));
    EXPECT_EQ(result.status, cli::ExitConverted);
    // All of standard error is compared, so a second note, or one note for each character, would
    // fail here.
    EXPECT_EQ(result.err.toStdString(),
              DejaVu.toStdString() + ": note: 2 characters are not in the font and stored blank: "
                                     "'一' (U+4E00), '丁' (U+4E01)\n");
    EXPECT_TRUE(result.out.contains("/* 0x4E00 '一' (U+4E00), not in the font */"));
}

// Codes follow C's integer constants, the array reader's one rule: 0101 is octal for 'A'.
TEST_F(FontCommand, CodesAreReadAsC) {
    // 0101 in octal is 64 + 1 = 65, the code of 'A'. Read as decimal it would be 101, the letter
    // 'e'.
    const Result octal = run({"--chars", "0101", "my-font.bdf"});
    EXPECT_EQ(octal.status, cli::ExitConverted) << octal.err.constData();
    // 0b1000001 is 64 + 1 = 65 again.
    const Result binary = run({"--chars", "0b1000001", "my-font.bdf"});
    const Result letter = run({"--chars", "A", "my-font.bdf"});
    // Cuts off the first line, a comment that repeats the command line and so differs between the
    // three runs. The rest must be the same.
    const auto body = [](const QByteArray& header) { return header.mid(header.indexOf('\n')); };
    EXPECT_EQ(body(octal.out), body(letter.out));
    EXPECT_EQ(body(binary.out), body(letter.out));
}

// With a code page, the characters are found in the font by their Unicode value but stored under
// their byte in that page, so the program on the device can index with cp1251 text.
TEST_F(FontCommand, CharsFromTextInCp1251) {
    const Result result =
        run(dejavu({"--size", "12", "--chars-from", "menu.txt", "--encoding", "cp1251"}));
    ASSERT_EQ(result.status, cli::ExitConverted) << result.err.toStdString();
    // "Привет": П 0xCF is the lowest byte and т 0xF2 the highest; the six are stored with
    // their codes, nothing between them.
    EXPECT_TRUE(result.out.contains("    DejaVuSans12pxCount = 6,\n"));
    // The codes are in rising order, not in the order of the text: П р и в е т are CF F0 E8 E2 E5
    // F2 in cp1251. Anything that searches this list may count on that.
    EXPECT_TRUE(result.out.contains("static const uint16_t DejaVuSans12pxCodes[6] = {\n"
                                    "    0xCF, 0xE2, 0xE5, 0xE8, 0xF0, 0xF2\n};\n"));
    EXPECT_TRUE(result.out.contains("{ /* 0xCF 'П' (U+041F) */\n"));
    EXPECT_TRUE(result.out.contains("{ /* 0xF2 'т' (U+0442) */\n"));
    // 0xD0 follows directly on П's 0xCF; an entry for it would mean that the gaps are filled after
    // all.
    EXPECT_FALSE(result.out.contains("{ /* 0xD0 */\n"));
    // The line end of menu.txt is dropped without a note, unlike other control characters.
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

// 'A,Ω,€' span 0x41 ... 0x20AC: the table holds the three glyphs and says so; GFX, which has an
// entry for every code between, is refused with the way out, and nothing is written.
// Codes past 16 bits apart: the table's code list is uint32_t, and a BDF holds them too.
TEST_F(FontCommand, CodesAnyDistanceApartInATableAndABdf) {
    // 0x1F600 does not fit 16 bits, so the list is uint32_t for both codes, 0x41 included. Where
    // the highest code is 0x20AC it is uint16_t.
    const Result table = run(dejavu({"--size", "12", "--chars", "A,0x1F600"}));
    ASSERT_EQ(table.status, cli::ExitConverted) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(
        "static const uint32_t DejaVuSans12pxCodes[2] = {\n    0x41, 0x1F600\n};\n"))
        << table.out.toStdString();
    // The last code asked for, 0x1D538, is lower than the range before it, so the set need not be
    // given in order. BDF writes codes in decimal: 0x1D538 is 120120.
    const Result bdf = run(
        dejavu({"--size", "12", "--chars", "32-126,0x1F600-0x1F64F,0x1D538", "--format", "bdf"}));
    ASSERT_EQ(bdf.status, cli::ExitConverted) << bdf.err.toStdString();
    EXPECT_TRUE(bdf.out.contains("\nENCODING 120120\n")) << "U+1D538 is in DejaVu Sans";
}

TEST_F(FontCommand, FarApartCodesTableOfThreeGfxWithANote) {
    const Result table = run(dejavu({"--size", "16", "--chars", "A,Ω,€"}));
    ASSERT_EQ(table.status, cli::ExitConverted) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains("/* DejaVuSans16px: 3 glyphs of codes 0x41 to 0x20AC, 3 "
                                   "entries, each in a cell of "));
    // The first dimension counts the glyphs held, 3, and not the 8,300 codes from 0x41 to 0x20AC.
    EXPECT_TRUE(table.out.contains("const uint8_t DejaVuSans16px[3][2]["));
    EXPECT_TRUE(table.out.contains(
        "static const uint16_t DejaVuSans16pxCodes[3] = {\n    0x41, 0x3A9, 0x20AC\n};\n"));

    // GFX cannot skip a code: the font is written, and the notes say what that costs and that
    // print() reaches no code past 255.
    const Result gfx =
        run(dejavu({"--size", "16", "--chars", "A,Ω,€", "--format", "gfx", "-o", "out.h"}));
    EXPECT_EQ(gfx.status, cli::ExitConverted);
    const std::string message = gfx.err.toStdString();
    // rfind() from position 0 can match only at the start, so 0 means that the message begins with
    // this text. The numbers: 0x20AC - 0x41 + 1 = 8,300 entries, less 3 glyphs leaves 8,297 blank
    // ones, at 7 bytes each 58,079.
    EXPECT_EQ(message.rfind(DejaVu.toStdString() +
                                ": note: codes 0x41 to 0x20AC take 8,300 GFX entries for 3 glyphs: "
                                "the 8,297 blank ones between them take 58,079 bytes",
                            0),
              0U)
        << message;
    // 0x3A9 and 0x20AC are past 255, which a function that takes one byte cannot be given.
    EXPECT_NE(message.find(": note: Adafruit GFX's print() and write() take a byte"),
              std::string::npos)
        << message;
    EXPECT_TRUE(read(QStringLiteral("out.h")).contains("8,300 entries for 3 glyphs"));

    // A menu in cp1251, whose bytes are far apart, is one GFX font; its bytes are printable.
    write("cyrillic.txt", "Меню: Ёж");
    // In cp1251 the lowest code is the space, 0x20, and the highest ю, 0xFE: 0xFE - 0x20 + 1 = 223
    // entries for the eight characters of the text, which are all different.
    const Result menu = run(dejavu({"--size", "14", "--chars-from", "cyrillic.txt", "--encoding",
                                    "cp1251", "--format", "gfx"}));
    EXPECT_EQ(menu.status, cli::ExitConverted) << menu.err.toStdString();
    EXPECT_TRUE(menu.err.contains("note: codes 0x20 to 0xFE take 223 GFX entries for 8 glyphs"))
        << menu.err.toStdString();
    // All the codes fit a byte here, so the note on print() must be absent.
    EXPECT_FALSE(menu.err.contains("print()")) << menu.err.toStdString();
}

// One array past 32,767 bytes does not build for AVR: a note names it.
TEST_F(FontCommand, AnArrayPastAvrsLargestObjectIsNoted) {
    // The range mixes decimal and hexadecimal: 32 to 0x17F (383) is 352 codes. At 54 pixels their
    // bitmaps take more than one AVR object can hold. That is a note and no refusal, since the
    // header is of use on other boards.
    const Result big = run(dejavu({"--size", "54", "--chars", "32-0x17F", "--format", "gfx"}));
    EXPECT_EQ(big.status, cli::ExitConverted) << big.err.toStdString();
    EXPECT_TRUE(big.err.contains(": note: DejaVuSans54pxBitmaps takes 43,639 bytes, past the "
                                 "32,767 of AVR's largest object"))
        << big.err.toStdString();
    // The counterpart: an ordinary size with the default characters gives no note at all.
    const Result small = run(dejavu({"--size", "12", "--format", "gfx"}));
    EXPECT_EQ(small.status, cli::ExitConverted);
    EXPECT_TRUE(small.err.isEmpty()) << small.err.toStdString();
}

// Standard input, and UTF-16 with its mark in either byte order, give the characters a UTF-8 file
// gives.
TEST_F(FontCommand, CharsFromStandardInputAndUtf16) {
    const QString text = QStringLiteral("Привет\n");
    // The length is given in bytes, two for each UTF-16 unit, because the line end 0x000A has a
    // zero byte that would end a plain C string. The units are copied as they lie in memory, which
    // is the order the FF FE mark announces on a little-endian host.
    write("menu-le.txt",
          QByteArray("\xFF\xFE") +
              QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    QByteArray big("\xFE\xFF");
    // The high byte goes first, whatever the host's order: П, U+041F, becomes 04 1F.
    for (const QChar c : text)
        big += char(c.unicode() >> 8U), big += char(c.unicode() & 0xFFU);
    write("menu-be.txt", big);
    // Ends with --chars-from on purpose: the name appended next is its value, and dejavu() puts
    // the font after that.
    const QStringList cp1251 = {"--size", "12", "--encoding", "cp1251", "--chars-from"};
    const Result file = run(dejavu(cp1251 + QStringList{"menu.txt"}));
    ASSERT_EQ(file.status, cli::ExitConverted) << file.err.toStdString();
    EXPECT_TRUE(file.out.contains("{ /* 0xCF 'П' (U+041F) */\n"));
    for (const char* name : {"-", "menu-le.txt", "menu-be.txt"}) {
        // Only "-" gets the text on standard input; the two files are read with an empty one. The
        // name is compared with a std::string because == between two char pointers would compare
        // addresses.
        const Result other =
            run(dejavu(cp1251 + QStringList{name}), name == std::string("-") ? "Привет\n" : "");
        EXPECT_EQ(other.status, cli::ExitConverted) << name << other.err.toStdString();
        // The first line is the command line that made it.
        EXPECT_EQ(other.out.mid(other.out.indexOf('\n')), file.out.mid(file.out.indexOf('\n')))
            << name;
    }
    // The same bytes as latin1.txt, refused in the same words; the message says <stdin> where the
    // file's name would stand.
    const Result bad = run(dejavu({"--size", "8", "--chars-from", "-"}), "caf\xE9\n");
    EXPECT_EQ(bad.status, cli::ExitFailed);
    EXPECT_TRUE(bad.err.contains("<stdin>: not UTF-8 at byte 3; save it as UTF-8"))
        << bad.err.toStdString();
}

// A closed standard input is said to be closed, and no file opened later is read in its place.
TEST_F(FontCommand, CharsFromAClosedStandardInput) {
    // "<&-" closes descriptor 0 before the program starts. The system gives the next opened file
    // the lowest free descriptor, so without a check the font itself could become standard input
    // and be read as text. The font's path is not quoted in the script, so it must hold no spaces.
    const Result result = runScript(QStringLiteral("\"$TESSARIN\" font --size 8 --chars-from - ") +
                                    DejaVu + QStringLiteral(" <&-"));
    EXPECT_EQ(result.status, cli::ExitFailed);
    EXPECT_EQ(result.err, "<stdin>: cannot read: standard input is closed\n");
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(FontCommand, DefaultNamesFromTheFileAndTheSize) {
    // With no --chars the table holds 32 to 126: 126 - 32 + 1 = 95 glyphs.
    EXPECT_TRUE(run(dejavu({"--size", "16"})).out.contains("const uint8_t DejaVuSans16px[95]"));
    EXPECT_TRUE(run(dejavu({"--points", "9", "--format", "gfx"}))
                    .out.contains("const GFXfont DejaVuSans9pt PROGMEM"));
    // A point cannot stand in a C identifier, so 7.5 becomes 7_5. The name keeps the points asked
    // for, not the 7.5 * 96 / 72 = 10 pixels they give.
    EXPECT_TRUE(run(dejavu({"--points", "7.5", "--dpi", "96"})).out.contains("DejaVuSans7_5pt"));
    // A bitmap font's first size; a name that ends in a digit keeps it apart from the size.
    EXPECT_TRUE(run({"--chars", "A", "my-font.bdf"}).out.contains("const uint8_t my_font8px[1]"));
    // The same 8-pixel font under a name that looks like a size. The 13 in the name has no effect
    // on the size.
    write("6x13.bdf", TinyBdf);
    // The underscore in front is there because an identifier cannot begin with a digit; the one
    // before 8px keeps the name's 13 and the size from running together as 138px.
    EXPECT_TRUE(run({"--chars", "A", "6x13.bdf"}).out.contains("const uint8_t _6x13_8px[1]"));
    // --prefix with {name}, as in convert.
    EXPECT_TRUE(run({"--chars", "A", "--name", "Menu", "--prefix", "static const char {name}_t",
                     "my-font.bdf"})
                    .out.contains("static const char Menu_t[1][1][6]={\n"));
}

// The BDF Tessarin writes, read by Tessarin again, gives the GFX font of the TrueType font.
TEST_F(FontCommand, BdfReadBackGivesTheSameGlyphs) {
    // 95 ASCII characters and the 64 Cyrillic letters from 0x410 to 0x44F. All three runs use this
    // list, or the fonts could not be equal.
    const QStringList chars{QStringLiteral("--chars"), QStringLiteral("32-126,0x410-0x44F")};
    const Result bdf =
        run(dejavu(QStringList{"--size", "16", "--format", "bdf", "-o", "dejavu.bdf"} + chars));
    ASSERT_EQ(bdf.status, cli::ExitConverted) << bdf.err.toStdString();
    EXPECT_TRUE(read(QStringLiteral("dejavu.bdf")).startsWith("STARTFONT 2.1\nFONT --DejaVu "));
    // Starts at the first array, leaving out the comments above it, which hold the differing
    // command lines.
    const auto glyphs = [](const QByteArray& header) {
        return header.mid(header.indexOf("const uint8_t"));
    };
    // No --size: the BDF brings its own. --name F is given to both runs, as the default names
    // would come from two different files.
    const Result fromBdf =
        run(QStringList{"--format", "gfx", "--name", "F"} + chars + QStringList{"dejavu.bdf"});
    const Result fromTtf =
        run(dejavu(QStringList{"--size", "16", "--format", "gfx", "--name", "F"} + chars));
    ASSERT_EQ(fromBdf.status, cli::ExitConverted) << fromBdf.err.toStdString();
    EXPECT_EQ(glyphs(fromBdf.out).toStdString(), glyphs(fromTtf.out).toStdString());
}

// Every header tessarin font writes, tessarin font reads again, at its one size: written back
// in its own format with the same options it is the same font.
TEST_F(FontCommand, EveryHeaderItWritesItReadsAgain) {
    // The formats that are written as C headers; bdf has its own round trip above.
    for (const char* format : {"gfx", "table", "u8g2", "u8x8"}) {
        SCOPED_TRACE(format);
        // No size among the shared options: the first run adds --size 12, while the second must
        // take the size from the header and would be refused if one were given.
        const QStringList options{"--chars", "32-126", "--format", format, "--name", "F"};
        const Result made = run(dejavu(QStringList{"--size", "12", "-o", "made.h"} + options));
        ASSERT_EQ(made.status, cli::ExitConverted) << made.err.toStdString();
        // Without -o the second header goes to standard output, so made.h stays as the first run
        // wrote it and can be compared.
        const Result again = run(options + QStringList{"made.h"});
        ASSERT_EQ(again.status, cli::ExitConverted) << again.err.toStdString();
        const QByteArray first = read(QStringLiteral("made.h"));
        // The first line is the command line that made it.
        EXPECT_EQ(again.out.mid(again.out.indexOf('\n')).toStdString(),
                  first.mid(first.indexOf('\n')).toStdString());
    }
    // made.h is still there from the last format of the loop. A header's glyphs are finished
    // bitmaps, so asking for a size is refused even when it is the size they were made at.
    const Result sized = run({"--size", "12", "made.h"});
    EXPECT_EQ(sized.status, cli::ExitUsage);
    EXPECT_TRUE(sized.err.startsWith("tessarin font: --size, --points and --face are for fonts "
                                     "FreeType renders; made.h is a font header of one size\n"))
        << sized.err.toStdString();
}

TEST_F(FontCommand, U8g2AndU8x8HeadersDeclareTheFontAsU8g2Does) {
    // The font's name must appear twice, as the array and as the text in the section macro, so
    // both lines are checked.
    const Result u8g2 = run(dejavu({"--size", "12", "--format", "u8g2"}));
    ASSERT_EQ(u8g2.status, cli::ExitConverted) << u8g2.err.toStdString();
    EXPECT_TRUE(u8g2.out.contains("\nconst uint8_t DejaVuSans12px["));
    EXPECT_TRUE(u8g2.out.contains("] U8G2_FONT_SECTION(\"DejaVuSans12px\") =\n  \""));
    // The tiles of the size below are 95 * 3 * 3 = 855, at 8 bytes each 6,840 of the 6,844.
    const Result u8x8 = run(dejavu({"--size", "16", "--format", "u8x8", "--name", "Big"}));
    ASSERT_EQ(u8x8.status, cli::ExitConverted) << u8x8.err.toStdString();
    // 95 glyphs of 3 x 3 tiles, the header, and the literal's own 0 at the end.
    EXPECT_TRUE(u8x8.out.contains("\nconst uint8_t Big[6844] U8X8_FONT_SECTION(\"Big\") =\n"));
}

// A font header is UTF-8 throughout: its comments name the characters, its declaration is the
// prefix as given, and the command line's comment the same bytes.
// Control characters make no glyphs: a tab and a NUL in the text are left out with a note, so a
// dense table starts at the text's first printable character.
TEST_F(FontCommand, ControlCharactersOfATextLeftOutWithANote) {
    // The length of 7 is needed: a plain literal would end at the NUL after B and lose the C.
    write("tabbed.txt", QByteArray("A\tB\0C\r\n", 7));
    const Result result = run({"--chars-from", "tabbed.txt", "my-font.bdf"});
    ASSERT_EQ(result.status, cli::ExitConverted) << result.err.toStdString();
    // CR and LF are not among the two counted, as line ends are dropped without a word.
    EXPECT_TRUE(result.err.contains("tabbed.txt: note: 2 control characters are left out, as no "
                                    "glyph draws one: U+0000 and U+0009\n"))
        << result.err.toStdString();
    // A, B and C are neighbours, so the table needs only its first code, 65. Had the tab been
    // kept, it would not start there.
    EXPECT_TRUE(result.out.contains("    my_font8pxFirst = 65,\n")) << result.out.toStdString();
}

TEST_F(FontCommand, OneEncodingForTheWholeHeader) {
    // The encoding decides which codes the glyphs get, not the bytes of the header: the Cyrillic
    // in the prefix must come out as UTF-8 even with cp1251.
    const Result result = run({"--chars", "A", "--encoding", "cp1251", "--prefix",
                               QString::fromUtf8("const uint8_t шрифт_{name}"), "my-font.bdf"});
    ASSERT_EQ(result.status, cli::ExitConverted) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("/* Made by: tessarin font --chars A --encoding cp1251 "
                                      "--prefix 'const uint8_t шрифт_{name}' "
                                      "my-font.bdf */\n"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("\nconst uint8_t шрифт_my_font8px[1][1][6]={\n"))
        << result.out.toStdString();
    const QByteArray out = result.out;
    // Decoding puts U+FFFD in place of invalid bytes, so encoding again gives the same bytes only
    // if they were valid UTF-8.
    EXPECT_EQ(QString::fromUtf8(out).toUtf8(), out) << "valid UTF-8";
}

TEST_F(FontCommand, HeaderFileWrittenAtomicallyWithTheCommandLine) {
    // out.h already exists from SetUp, so this run has to replace it, where a refused one leaves
    // it alone.
    const Result result = run({"--chars", "A", "--layout", "xbm", "--radix", "bin", "--crlf", "-o",
                               "out.h", "my-font.bdf"});
    ASSERT_EQ(result.status, cli::ExitConverted) << result.err.toStdString();
    const QByteArray header = read(QStringLiteral("out.h"));
    EXPECT_TRUE(header.startsWith("/* Made by: tessarin font --chars A --layout xbm --radix bin "
                                  "--crlf -o out.h my-font.bdf */\r\n"));
    // 'A' (..#..) in xbm: the left pixel in bit 0.
    EXPECT_TRUE(header.contains("{ 0b00000100 }, \r\n"));
    // With CRLF an empty line is "\n\r\n"; two line feeds in a row would be an empty line that
    // --crlf missed.
    EXPECT_FALSE(header.contains("\n\n"));
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(FontCommand, PreviewSheetSixteenToARow) {
    // The .png ending of the output's name is what selects a preview instead of a header.
    const Result result = run(dejavu({"--size", "16", "-o", "sheet.png"}));
    ASSERT_EQ(result.status, cli::ExitConverted) << result.err.toStdString();
    const QImage sheet(path(QStringLiteral("sheet.png")));
    ASSERT_FALSE(sheet.isNull());
    // 95 glyphs: 16 cells and 17 gaps of 2 across, 6 rows of cells down.
    EXPECT_EQ((sheet.width() - 2) % 16, 0);
    // 95 glyphs at 16 to a row need 6 rows. With cells h high the sheet is 6h + 7 * 2 = 6(h + 2) +
    // 2, so less 2 it divides by 6; the width works the same way with 16 cells and 17 gaps.
    EXPECT_EQ((sheet.height() - 2) % 6, 0);
    int black = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb pixel = sheet.pixel(x, y);
            // The preview shows the pixels as the font stores them, on or off, so a grey from
            // antialiasing is an error.
            ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
            black += pixel == qRgb(0, 0, 0) ? 1 : 0;
        }
    }
    // A low bound, far from an exact count: it only rules out a sheet that has the right size but
    // no glyphs on it.
    EXPECT_GT(black, 500);
    // A preview is in no font format: asking for one as well is a contradiction.
    const Result gfx = run(dejavu({"--size", "16", "--format", "gfx", "-o", "gfx.png"}));
    EXPECT_EQ(gfx.status, cli::ExitUsage);
    EXPECT_TRUE(gfx.err.startsWith(
        "tessarin font: -o gfx.png writes a preview of the glyphs: not with --format gfx\n"))
        << gfx.err.toStdString();
    // The refusal must come before the output is opened, or an empty gfx.png could be left behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("gfx.png"))));
}
