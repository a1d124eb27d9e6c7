// `tessarin font` with more than one bit a pixel and the LVGL and TFT_eSPI formats: the refusals
// of the built program, each leaving an existing output as it was.
#include "cli/commandline.h"
#include "tests/support/process.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// The tests need this font at this very path. The refusal of a code past 16 bits also expects the
// path at the start of its message.
const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// Just the beginning of the usage text, enough to tell that it was printed after the error.
const char* const Usage = "Usage: tessarin font [--size PX | --points PT [--dpi DPI]]";

using testprocess::Result;

// Tests run `font` in a temporary folder that lasts for one test. The helpers are const and the
// folder is private, so a test reaches its files only through path(), write(), read() and run().
class SmoothFontCommand : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no test works without a
    // folder.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short write counts as a failure too, not only a file that does not open.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        // A missing file gives a text of its own, so it cannot be mistaken for an empty one. The
        // refusal test relies on this to notice an output that was deleted.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    Result run(const QStringList& arguments) const {
        return testprocess::run(m_folder.path(), QStringLiteral("font"), arguments);
    }

private:
    QTemporaryDir m_folder;
};

// The name becomes the test's name and must be unique and fit for an identifier. Unlike the
// picture tests, the status is part of the case, as one of them fails with ExitFailed and the
// others with ExitUsage.
struct RefusalCase {
    const char* name;
    QStringList arguments;
    int status;
    std::string message; // the first line on standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the list by value and puts the font path last, so a case states only its options.
QStringList dejavu(QStringList arguments) {
    return arguments << DejaVu;
}

} // namespace

// Deriving keeps the parameter away from SmoothFontCommand, whose TEST_F tests have none.
class SmoothFontRefusal : public SmoothFontCommand,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SmoothFontRefusal, ExitStatusAndMessageNothingWritten) {
    const RefusalCase& c = GetParam();
    // The old content must be there before the run: it shows that a refusal neither truncates,
    // replaces nor removes the file.
    write(QStringLiteral("out.h"), "old");
    // The output option goes in front, which leaves the font as the last argument.
    const Result result =
        run(QStringList{QStringLiteral("-o"), QStringLiteral("out.h")} + c.arguments);
    EXPECT_EQ(result.status, c.status);
    // The whole first line must match, not just a part of it; what follows, such as the usage
    // text, is left to the next check.
    EXPECT_EQ(result.err.left(result.err.indexOf('\n')).toStdString(), c.message);
    if (c.status == cli::ExitUsage) {
        EXPECT_TRUE(result.err.contains(Usage)) << result.err.toStdString();
    }
    EXPECT_EQ(read(QStringLiteral("out.h")), QByteArray("old"));
}

// Cases without --format get table fonts, as the messages of NoKerningWithTable and LayoutWithBpp
// show. Two cases stand on either side of the compressible depths: 1 bit by default, and 8. In
// VlwCodePast16Bits the options are valid and the character is at fault, 0x1F600 being above
// 0xFFFF, so it ends with ExitFailed.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SmoothFontRefusal,
    ::testing::Values(
        RefusalCase{"BppThree", dejavu({"--size", "8", "--bpp", "3"}), cli::ExitUsage,
                    "tessarin font: --bpp takes 1, 2, 4 or 8, not '3'"},
        RefusalCase{"BppWithGfx", dejavu({"--size", "8", "--format", "gfx", "--bpp", "4"}),
                    cli::ExitUsage,
                    "tessarin font: --bpp above 1 is for --format table, lvgl or vlw; gfx fonts "
                    "are of 1 bit "
                    "a pixel"},
        RefusalCase{"BppWithBdf", dejavu({"--size", "8", "--format", "bdf", "--bpp", "2"}),
                    cli::ExitUsage,
                    "tessarin font: --bpp above 1 is for --format table, lvgl or vlw; bdf fonts "
                    "are of 1 bit "
                    "a pixel"},
        RefusalCase{
            "VlwCodePast16Bits", dejavu({"--size", "8", "--format", "vlw", "--chars", "0x1F600"}),
            cli::ExitFailed,
            DejaVu.toStdString() +
                ": the glyph of '\xF0\x9F\x98\x80' (U+1F600) at "
                "0x1F600: the code is past 0xFFFF, the last that TFT_eSPI's smooth fonts hold "
                "(it reads 16 bits)"},
        RefusalCase{"CompressOneBit",
                    dejavu({"--size", "8", "--format", "lvgl", "--compress", "rle"}),
                    cli::ExitUsage,
                    "tessarin font: --compress rle is for glyphs of --bpp 2 or 4; LVGL "
                    "decompresses no others"},
        RefusalCase{"CompressEightBits",
                    dejavu({"--size", "8", "--format", "lvgl", "--bpp", "8", "--compress", "rle"}),
                    cli::ExitUsage,
                    "tessarin font: --compress rle is for glyphs of --bpp 2 or 4; LVGL "
                    "decompresses no others"},
        RefusalCase{"CompressLz4",
                    dejavu({"--size", "8", "--format", "lvgl", "--bpp", "4", "--compress", "lz4"}),
                    cli::ExitUsage, "tessarin font: --compress takes rle, not 'lz4'"},
        RefusalCase{"CompressWithVlw",
                    dejavu({"--size", "8", "--format", "vlw", "--bpp", "4", "--compress", "rle"}),
                    cli::ExitUsage,
                    "tessarin font: --compress is for --format lvgl; vlw fonts are not compressed"},
        RefusalCase{"NoKerningWithTable", dejavu({"--size", "8", "--no-kerning"}), cli::ExitUsage,
                    "tessarin font: --no-kerning is for --format lvgl; table fonts hold no "
                    "kerning"},
        RefusalCase{"CodePageWithLvgl",
                    dejavu({"--size", "8", "--format", "lvgl", "--encoding", "cp1251"}),
                    cli::ExitUsage,
                    "tessarin font: --encoding is for the other formats; lvgl fonts keep Unicode "
                    "codes, as the library decodes UTF-8 text"},
        RefusalCase{"LayoutWithBpp", dejavu({"--size", "8", "--bpp", "2", "--layout", "rows"}),
                    cli::ExitUsage,
                    "tessarin font: --layout is for tables of 1 bit; at --bpp 2 a table's cells "
                    "are rows of gray2"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// --bpp 1 is today's table, byte for byte.
TEST_F(SmoothFontCommand, BppOneIsTheOneBitTable) {
    const Result plain = run(dejavu({"--size", "12", "--name", "F"}));
    const Result one = run(dejavu({"--size", "12", "--name", "F", "--bpp", "1"}));
    ASSERT_EQ(plain.status, cli::ExitConverted);
    // The comparison starts at the first line break, so the two outputs may differ in their first
    // line and nowhere else.
    EXPECT_EQ(one.out.mid(one.out.indexOf('\n')), plain.out.mid(plain.out.indexOf('\n')));
}

// A .vlw is the file itself; the header holds the same bytes in its PROGMEM array.
TEST_F(SmoothFontCommand, VlwFileAndArrayHoldTheSameBytes) {
    const Result file =
        run(dejavu({"--size", "12", "--bpp", "8", "--format", "vlw", "-o", "f.vlw"}));
    ASSERT_EQ(file.status, cli::ExitConverted) << file.err.toStdString();
    const QByteArray bytes = read(QStringLiteral("f.vlw"));
    // Without -o the format vlw goes to standard output as a C header, while the name f.vlw above
    // gave the bare file. Size and depth are the same in both runs, so the bytes must be too.
    const Result header =
        run(dejavu({"--size", "12", "--bpp", "8", "--format", "vlw", "--name", "F"}));
    ASSERT_EQ(header.status, cli::ExitConverted);
    const QString text = QString::fromUtf8(header.out);
    EXPECT_TRUE(text.contains(QStringLiteral("const uint8_t F[] PROGMEM = {")))
        << header.out.toStdString();
    // Cuts out what lies between the opening brace of the PROGMEM array and the first `};` after
    // it, so that hex numbers elsewhere in the header are not collected.
    const QString array =
        text.section(QStringLiteral("PROGMEM = {"), 1).section(QStringLiteral("};"), 0, 0);
    QByteArray values;
    // Only lower-case digits match, so a change of the header's hex style would show up here as a
    // difference in the bytes.
    const QRegularExpression hex(QStringLiteral("0x([0-9a-f]+)"));
    for (const QRegularExpressionMatch& match : hex.globalMatch(array))
        values += char(match.captured(1).toInt(nullptr, 16));
    EXPECT_EQ(values, bytes);
    // The file starts with two 32-bit numbers, high byte first: 0x5F is 95 and 0x0B is 11. The
    // length of 8 is needed because the literal begins with a null byte and would otherwise count
    // as empty.
    EXPECT_EQ(bytes.left(8), QByteArray("\0\0\0\x5f\0\0\0\x0b", 8));
}
