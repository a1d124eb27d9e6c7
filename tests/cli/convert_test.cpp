// Runs the built program as a build would: `tessarin convert ...` in a folder of its own, with no
// display in its environment.
#include "cli/commandline.h"
#include "cli/convert.h"
#include "exchange/image.h"
#include "picture/arraytext.h"
#include "tests/gifwriter.h"
#include "tests/support/process.h"
#include "tests/testimages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using testimages::png;

// One file to lay down before a run. The name is relative to the case's folder and may hold a
// subfolder, as in "d1/logo.png"; the bytes are written as they are, so an extension can disagree
// with the content on purpose.
struct File {
    QString name;
    QByteArray bytes;
};

// 5 x 3 pixels: the picture is 5 x 8 with clear rows below.
const std::initializer_list<std::string_view> ArrowRows = {
    "#....",
    "##...",
    "###..",
};

// The bytes are the same PNG whatever the name says. In the pages layout bit 0 is the top row of a
// page, so column 0 with rows 0 to 2 black is 1 + 2 + 4 = 7, column 1 is 2 + 4 = 6 and column 2 is
// 4: the 0x7, 0x6, 0x4, 0x0, 0x0 the cases below expect.
File arrow(const QString& name) {
    return {name, png(testimages::image(ArrowRows))};
}

// Two pages of two columns, as the window writes them in each radix.
const QByteArray TallHex = "const char out[2][2]={\r\n{ 0x1, 0x80 }, \r\n{ 0xff, 0x0 }\r\n};";
// The same four bytes as TallHex in another radix, which lets cases expect one output from
// different inputs. 0x01 is the cell at column 0, row 0; 0x80 is column 1, row 7; 0xff on the
// second page is column 0, rows 8 to 15.
const QByteArray TallBin = "const char out[2][2]={\r\n{ 0b00000001, 0b10000000 }, \r\n"
                           "{ 0b11111111, 0b00000000 }\r\n};";
const QByteArray TallDec = "const char out[2][2]={\r\n{ 1, 128 }, \r\n{ 255, 0 }\r\n};";

// Readable text without any braces or values, for the refusal "no array found"; it differs from an
// empty file, which has a message of its own.
const QByteArray Junk = "hello, world\n";
// One dimension and no row structure, so the text alone does not say how many columns it has. With
// --width 2 the four values become two pages of two columns; without a width the conversion is
// refused.
const QByteArray Flat = "const unsigned char x[] = { 1, 2, 3, 4 };\n";

using testprocess::Result;

// Runs the convert command directly, without a shell, so arguments need no quoting and reach the
// program as listed. The input goes to its standard input and is empty unless a case gives one.
Result run(const QString& folder, const QStringList& arguments, const QByteArray& input = {}) {
    return testprocess::run(folder, QStringLiteral("convert"), arguments, input);
}

// The way through a shell, for what a plain argument list cannot express: pipes, redirections,
// limits and file names made of raw bytes. Scripts name the program as "$TESSARIN", quoted in case
// its path holds spaces.
Result runScript(const QString& folder, const QString& script) {
    return testprocess::script(folder, script);
}

// A folder with the case's files; contents() reads back every file in it.
class Folder {
public:
    // A file that cannot be written is reported with ADD_FAILURE, since GoogleTest's ASSERT macros
    // return from the function and so cannot be used in a constructor. The test is then marked as
    // failed but still goes on.
    explicit Folder(const std::vector<File>& files) {
        for (const File& file : files) {
            // Makes the parent folders of names such as "sub/keep". For a plain name the parent is
            // the temporary folder itself, which is there already, and mkpath has nothing to do.
            QDir().mkpath(QFileInfo(path(file.name)).path());
            // Declared inside the loop, so its destructor flushes and closes the file before the
            // program under test is started on it.
            QFile out(path(file.name));
            if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
                ADD_FAILURE() << "cannot write " << file.name.toStdString();
        }
    }
    QString path() const { return m_folder.path(); }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // A snapshot by value: later changes on disk do not alter it, so one taken before a run can be
    // compared with one taken after. It looks at the entries directly in the folder and does not
    // descend into subfolders.
    std::map<QString, QByteArray> contents() const {
        std::map<QString, QByteArray> files;
        QDir dir(path());
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QFile file(path(name));
            // Opening a folder as a file fails, and the entry then gets a fixed text. It still
            // counts as present, so a folder that appears or disappears between two snapshots
            // makes them differ.
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "(a folder)";
        }
        return files;
    }

private:
    // Owns the folder on disk and removes it with its content when the Folder goes out of scope.
    // QTemporaryDir cannot be copied, so neither can a Folder, and paths from path() are of use
    // only while it lives.
    QTemporaryDir m_folder;
};

// A run that is expected to succeed. Both output streams are compared in full, so an empty err
// demands silence on standard error, not merely the absence of an error.
struct Case {
    const char* name;
    std::vector<File> files;
    QStringList arguments;
    QByteArray input; // on standard input
    QByteArray out;
    QByteArray err;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The name becomes part of the test's name, so GoogleTest requires it to be unique within the
// suite and made of letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

} // namespace

class Converts : public ::testing::TestWithParam<Case> {};

// Standard error is compared first, so when a run fails the program's own message heads the
// report. The checks are EXPECTs, so the remaining differences are shown as well.
TEST_P(Converts, ExactOutput) {
    const Case& c = GetParam();
    const Folder folder(c.files);
    const Result result = run(folder.path(), c.arguments, c.input);
    EXPECT_EQ(result.err.toStdString(), c.err.toStdString());
    EXPECT_EQ(result.out.toStdString(), c.out.toStdString());
    EXPECT_EQ(result.status, cli::ExitConverted);
}

// Hex values are written without leading zeros and binary ones with eight digits. A single input
// is named out; several inputs are named after their files, with an empty line between the arrays.
// In the inverted case the row #.... is 10000, inverted 01111, and padded with zeros on the right
// 01111000 = 0x78: the three padding bits are not inverted.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Converts,
    ::testing::Values(
        Case{"ImageInHex",
             {arrow("a.png")},
             {"a.png"},
             {},
             "const char out[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n",
             {}},
        Case{"ImageInBin",
             {arrow("a.png")},
             {"--radix", "bin", "a.png"},
             {},
             "const char out[1][5]={\n"
             "{ 0b00000111, 0b00000110, 0b00000100, 0b00000000, 0b00000000 }\n};\n",
             {}},
        Case{"ImageInDec",
             {arrow("a.png")},
             {"--radix=dec", "a.png"},
             {},
             "const char out[1][5]={\n{ 7, 6, 4, 0, 0 }\n};\n",
             {}},
        // Told by content: an image named .h, a text named .png.
        Case{"ContentNotName",
             {arrow("a.h"), {"t.png", TallHex}},
             {"a.h", "t.png"},
             {},
             "const char a[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n\n"
             "const char t[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n",
             {}},
        Case{"TextsInEveryRadix",
             {{"h.h", TallHex}, {"b.h", TallBin}, {"d.h", TallDec}},
             {"--radix", "dec", "h.h", "b.h", "d.h"},
             {},
             "const char h[2][2]={\n{ 1, 128 }, \n{ 255, 0 }\n};\n\n"
             "const char b[2][2]={\n{ 1, 128 }, \n{ 255, 0 }\n};\n\n"
             "const char d[2][2]={\n{ 1, 128 }, \n{ 255, 0 }\n};\n",
             {}},
        Case{"SeveralInputsAsIdentifiers",
             {arrow("my-logo.png"), {"2x.h", TallBin}},
             {"my-logo.png", "2x.h"},
             {},
             "const char my_logo[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n\n"
             "const char _2x[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n",
             {}},
        Case{"SeveralInputsInCrLf",
             {arrow("a.png"), {"t.h", TallDec}},
             {"--crlf", "a.png", "t.h"},
             {},
             "const char a[1][5]={\r\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\r\n};\r\n\r\n"
             "const char t[2][2]={\r\n{ 0x1, 0x80 }, \r\n{ 0xff, 0x0 }\r\n};\r\n",
             {}},
        Case{"PrefixWithName",
             {arrow("logo.v2.png")},
             {"--prefix", "static const uint8_t {name}_bits", "logo.v2.png"},
             {},
             "static const uint8_t logo_v2_bits[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n",
             {}},
        Case{"PrefixInTheCodePage",
             {arrow("a.png")},
             {"--prefix", QString::fromUtf8("const char логотип"), "a.png"},
             {},
             "const char \xEB\xEE\xE3\xEE\xF2\xE8\xEF[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n",
             {}},
        Case{"FlatListWithWidth",
             {{"flat.h", Flat}},
             {"--width", "2", "flat.h"},
             {},
             "const char out[2][2]={\n{ 0x1, 0x2 }, \n{ 0x3, 0x4 }\n};\n",
             {}},
        // {name} is always a C identifier, and different names stay different.
        Case{"NamesThatAreNoIdentifiers",
             {arrow("int.png"), arrow(".hidden"), arrow(QString::fromUtf8("caf\u00e9.png")),
              arrow(QString::fromUtf8("\u043b\u043e\u0433\u043e.png"))},
             {"--radix", "dec", "int.png", ".hidden", QString::fromUtf8("caf\u00e9.png"),
              QString::fromUtf8("\u043b\u043e\u0433\u043e.png")},
             {},
             "const char int_[1][5]={\n{ 7, 6, 4, 0, 0 }\n};\n\n"
             "const char hidden[1][5]={\n{ 7, 6, 4, 0, 0 }\n};\n\n"
             "const char cafu00e9[1][5]={\n{ 7, 6, 4, 0, 0 }\n};\n\n"
             "const char u043bu043eu0433u043e[1][5]={\n{ 7, 6, 4, 0, 0 }\n};\n",
             {}},
        // A text that starts like an image signature is the text it is.
        Case{"DeclarationsLikeImageSignatures",
             {{"bm.h", "BMW_logo[2][2]={\n{ 0x1, 0x80 },\n{ 0xff, 0x0 }\n};"},
              {"p4.h", "P4 logo[2][2]={\n{ 0x1, 0x80 },\n{ 0xff, 0x0 }\n};"},
              {"gif.h", "GIF89a_logo[2][2]={\n{ 0x1, 0x80 },\n{ 0xff, 0x0 }\n};"}},
             {"bm.h", "p4.h", "gif.h"},
             {},
             "const char bm[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n\n"
             "const char p4[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n\n"
             "const char gif[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n",
             {}},
        Case{"StandardInput",
             {},
             {"-"},
             TallBin,
             "const char out[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n",
             {}},
        Case{"ImageOnStandardInputWithName",
             {},
             {"--prefix", "const char {name}", "-"},
             png(testimages::image(ArrowRows)),
             "const char stdin[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n",
             {}},
        // 300 x 30 pixels, the left third black: 100 x 10 cells.
        Case{"ScaledSaysSo",
             {{"wide.png",
               [] {
                   // The box 100 x 96 allows a factor of min(100 / 300, 96 / 30) = 1/3, so the
                   // width decides and the result is 100 x 10. Ten rows need two pages: eight rows
                   // on the first, two on the second.
                   QImage image(300, 30, QImage::Format_RGB32);
                   // A new QImage holds uninitialised memory, so the white has to be filled in
                   // before the black part is drawn.
                   image.fill(Qt::white);
                   // 100 black columns make 33 black cells, not 34. Cell 33 covers source columns
                   // 99 to 101, one black and two white, which averages lighter than the default
                   // threshold and becomes white.
                   for (int y = 0; y < 30; ++y)
                       for (int x = 0; x < 100; ++x)
                           image.setPixel(x, y, qRgb(0, 0, 0));
                   return png(image);
               }()}},
             {"--radix", "dec", "--fit", "100x96", "wide.png"},
             {},
             [] {
                 // The expected text is built rather than spelled out because it holds 200 values.
                 // It starts with the first page's opening brace; the loop below adds the values
                 // and the braces that follow them.
                 QByteArray text = "const char out[2][100]={\n{ ";
                 for (int page = 0; page < 2; ++page) {
                     // The first 33 columns are black: 255 sets the eight rows of page 0, and 3
                     // sets bits 0 and 1 for rows 8 and 9 on page 1. A value before the last is
                     // followed by a comma; the last one closes its page and, on page 0, opens the
                     // next.
                     for (int x = 0; x < 100; ++x)
                         text += QByteArray(x < 33 ? (page ? "3" : "255") : "0") +
                                 (x < 99 ? ", "
                                  : page ? " }\n"
                                         : " }, \n{ ");
                 }
                 return text + "};\n";
             }(),
             "wide.png: note: scaled from 300 x 30 to 100 x 10 pixels\n"},
        Case{"ImageInRows",
             {arrow("a.png")},
             {"--layout", "rows", "a.png"},
             {},
             "const char out[3][1]={\n{ 0x80 }, \n{ 0xc0 }, \n{ 0xe0 }\n};\n",
             {}},
        Case{"XbmTextReadAndWrittenInItsLayout",
             {{"a.h", "static unsigned char a_bits[] = { 0x01, 0x03, 0x07 };\n"}},
             {"--layout", "xbm", "--width", "5", "--radix", "bin", "a.h"},
             {},
             "const char out[3][1]={\n{ 0b00000001 }, \n{ 0b00000011 }, \n{ 0b00000111 }\n};\n",
             {}},
        Case{"ColumnsOfAPagesText",
             {{"t.h", TallHex}},
             {"--layout", "columns", "t.h"},
             {},
             // The window's pages text read in the columns layout: [2][2] is two columns of two
             // pages, so the bytes keep their places.
             "const char out[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n",
             {}},
        // A 128 x 64 display's picture converts at its own size.
        Case{"OwnSizeBeyondTheWindow",
             {{"splash.png",
               [] {
                   // No --fit is given, and the case expects nothing on standard error, so the
                   // picture must come out at 128 x 64 without a note about scaling.
                   QImage image(128, 64, QImage::Format_RGB32);
                   image.fill(Qt::white);
                   // One pixel in the far corner shows both ends of the size at once: it is found
                   // in the last column of the last page, so a lost column or row would lose it.
                   image.setPixel(127, 63, qRgb(0, 0, 0));
                   return png(image);
               }()}},
             {"--layout", "pages-msb", "splash.png"},
             {},
             [] {
                 // Row 63 is the bottom row of page 7. In pages-msb the top row of a page is bit 7
                 // and the bottom row bit 0, so the pixel appears as 0x1; in the pages layout it
                 // would be 0x80.
                 QByteArray text = "const char out[8][128]={\n";
                 for (int page = 0; page < 8; ++page) {
                     text += "{ ";
                     for (int x = 0; x < 128; ++x)
                         text += QByteArray(page == 7 && x == 127 ? "0x1" : "0x0") +
                                 (x < 127 ? ", " : "");
                     text += page < 7 ? " }, \n" : " }\n";
                 }
                 return text + "};\n";
             }(),
             {}},
        Case{"ThresholdAndInvert",
             {{"grey.png",
               [] {
                   // The three pixels are all set below, so this image needs no fill.
                   QImage image(3, 1, QImage::Format_RGB32);
                   image.setPixel(0, 0, qRgb(50, 50, 50));
                   // Just below the threshold of 101, and a pixel is black when its luminance is
                   // below the threshold. So 50 and 100 are black and 200 is white: bits 110,
                   // padded to 0xc0. The text on standard input keeps its 0xe0, as the threshold
                   // applies to images.
                   image.setPixel(1, 0, qRgb(100, 100, 100));
                   image.setPixel(2, 0, qRgb(200, 200, 200));
                   return png(image);
               }()}},
             {"--threshold", "101", "--layout", "rows", "grey.png", "-"},
             "const char x[1][1] = { 0xe0 };",
             "const char grey[1][1]={\n{ 0xc0 }\n};\n\nconst char stdin[1][1]={\n{ 0xe0 }\n};\n",
             {}},
        Case{"InvertedImage",
             {arrow("a.png")},
             {"--invert", "--layout", "rows", "a.png"},
             {},
             "const char out[3][1]={\n{ 0x78 }, \n{ 0x38 }, \n{ 0x18 }\n};\n",
             {}}),
    nameOf);

// The name does two jobs: it is the value passed to --radix and the test's name. It must therefore
// be a spelling the command line accepts.
struct RadixCase {
    const char* name;
    picture::Radix radix;
};

void PrintTo(const RadixCase& c, std::ostream* out) {
    *out << c.name;
}

class CrLf : public ::testing::TestWithParam<RadixCase> {};

// With --crlf the text is the window's own, byte for byte, plus the final line end; without it
// the same with LF.
TEST_P(CrLf, IsTheWindowsText) {
    // The folder holds the 5 x 3 image, while the expected text below is made from cells directly,
    // so the two sides share neither image decoding nor the command line.
    const Folder folder({arrow("a.png")});
    // The arrow extended to eight rows by hand, since the pages layout writes whole pages; with
    // three rows this grid would not be what the program writes for the image.
    const picture::Picture cells = testimages::picture({
        "#....",
        "##...",
        "###..",
        ".....",
        ".....",
        ".....",
        ".....",
        ".....",
    });
    // arrayText asks for the cells through the callback, column first and row second. The text it
    // returns has CR LF between lines and none at the end, which is why the comparisons below add
    // one.
    const std::string window =
        picture::arrayText(cells.width, cells.height, "const char out", GetParam().radix,
                           [&cells](int column, int row) { return cells.at(column, row); });
    const QString radix = QString::fromLatin1(GetParam().name);

    const Result crlf = run(folder.path(), {"--crlf", "--radix", radix, "a.png"});
    EXPECT_EQ(crlf.status, cli::ExitConverted);
    EXPECT_EQ(crlf.out.toStdString(), window + "\r\n");

    const Result lf = run(folder.path(), {"--radix", radix, "a.png"});
    // The LF form is derived from the CR LF one by replacing each pair, so the two runs may differ
    // in their line ends and in nothing else.
    EXPECT_EQ(lf.out, QByteArray::fromStdString(window + "\r\n").replace("\r\n", "\n"));
}

INSTANTIATE_TEST_SUITE_P(Radixes, CrLf,
                         ::testing::Values(RadixCase{"hex", picture::Hex},
                                           RadixCase{"bin", picture::Bin},
                                           RadixCase{"dec", picture::Dec}),
                         [](const auto& info) { return std::string(info.param.name); });

// out.h already exists with other content, so this also covers replacing a file: afterwards it
// holds exactly the new text, with nothing of the old left behind it. Standard output stays empty,
// because -o takes its place.
TEST(Output, HeaderIsWrittenInsteadOfStandardOutput) {
    const Folder folder({arrow("a.png"), {"out.h", "old text"}});
    const Result result = run(folder.path(), {"-o", "out.h", "a.png"});
    EXPECT_EQ(result.status, cli::ExitConverted);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.contents().at("out.h"),
              "const char out[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n");
}

// The parameter is the output's extension, which alone tells the program the format to write; it
// also serves as the test's name.
class ImageOutput : public ::testing::TestWithParam<const char*> {};

// The picture of an array, one pixel per cell, black on white: read back, it is the picture.
TEST_P(ImageOutput, WritesThePicture) {
    const QString name = QStringLiteral("glyph.") + QString::fromLatin1(GetParam());
    const Folder folder({{"t.h", TallHex}});
    const Result result = run(folder.path(), {"t.h", "--output", name});
    EXPECT_EQ(result.status, cli::ExitConverted);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    const QImage image(folder.path(name));
    // Two columns by two pages of eight rows. The size is asserted before pixels are read, because
    // QImage::pixel outside the image gives no meaningful colour.
    ASSERT_EQ(image.size(), QSize(2, 16));
    // The first byte is 0x1, so the top-left cell is black and its right neighbour white. This
    // fixes the polarity, which a comparison of cells alone could miss if writer and reader both
    // swapped it.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    // The picture is 2 x 16, which is within this limit, so the comparison below is of the picture
    // at its own size.
    exchange::ImageRules rules;
    rules.limit = {16, 16};
    // The rows follow from the bytes: 0x1 is the first row's left cell, 0x80 the eighth row's
    // right cell, and 0xff the left cell of the last eight rows.
    EXPECT_EQ(rowsText(exchange::pictureFromImage(image, rules).picture),
              "#.\n..\n..\n..\n..\n..\n..\n.#\n"
              "#.\n#.\n#.\n#.\n#.\n#.\n#.\n#.\n");
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageOutput, ::testing::Values("png", "bmp", "pbm", "xbm"),
                         [](const auto& info) { return std::string(info.param); });

// An XBM's bits are unsigned char, as XBM writers write them today: C++11 takes 0xff in the
// braces (drawXBMP in an Arduino sketch), and the file still reads back.
TEST(Output, XbmIsUnsignedCharAndReadsBack) {
    // TallHex holds 0xff, which does not fit a signed char. In C++11 such a constant inside braces
    // is a narrowing conversion and does not compile, so the element type matters to this test.
    const Folder folder({{"t.h", TallHex}});
    ASSERT_EQ(run(folder.path(), {"t.h", "-o", "logo.xbm"}).status, cli::ExitConverted);
    const QByteArray xbm = folder.contents()["logo.xbm"];
    // The search text begins with a line break so that the declaration has to start its line: a
    // match in the middle of another declaration would not do. The names come from logo.xbm
    // without its extension.
    EXPECT_TRUE(xbm.contains("\nstatic unsigned char logo_bits[] = {")) << xbm.toStdString();
    QFile sketch(folder.path("sketch.cpp"));
    ASSERT_TRUE(sketch.open(QIODevice::WriteOnly));
    // The sketch uses both the array and the width, so the compiler has to accept the definitions
    // and find them under the names derived from the file.
    sketch.write("#include \"logo.xbm\"\nint main() { return logo_bits[0] + logo_width; }\n");
    // Closed by hand because the object lives to the end of the test, while the compiler has to
    // find the text on disk now.
    sketch.close();
    // -fsyntax-only checks the source without producing or linking anything, and -Werror turns a
    // warning into a failing status. The test needs g++ on the machine.
    const Result compiled = testprocess::finished(
        folder.path(), QStringLiteral("g++"),
        {"-std=c++11", "-Wall", "-Werror", "-fsyntax-only", "sketch.cpp"}, {});
    EXPECT_EQ(compiled.status, 0) << compiled.err.toStdString();
    // No --layout is given: the file's own form says how its bits are ordered. The result has the
    // four bytes the picture was made from, so the round trip loses nothing.
    const Result back = run(folder.path(), {"logo.xbm"});
    EXPECT_EQ(back.status, cli::ExitConverted) << back.err.toStdString();
    EXPECT_EQ(back.out, "const char out[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n");
}

// Each dither's share of black cells follows a grey ramp's darkness, band by band.
TEST(Images, DithersFollowARamp) {
    // Column x has the grey value x in all 16 rows, so darkness falls steadily from left to right
    // and each column gives the error diffusions several rows to spread over.
    QImage ramp(256, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 256; ++x)
            ramp.setPixel(x, y, qRgb(x, x, x));
    }
    const Folder folder({{"ramp.png", png(ramp)}});
    for (const char* dither : {"floyd-steinberg", "atkinson", "bayer"}) {
        // Each dither writes to the same out.png; the status is asserted before the image is read,
        // so a failed run cannot be judged by the picture of the one before it.
        const Result result = run(folder.path(), {"--dither", dither, "-o", "out.png", "ramp.png"});
        ASSERT_EQ(result.status, cli::ExitConverted) << dither << result.err.constData();
        const QImage out(folder.path(QStringLiteral("out.png")));
        ASSERT_EQ(out.size(), QSize(256, 16));
        // Four bands of 64 columns, each 64 x 16 = 1024 cells. Counting within bands checks that
        // the black lies in the right place, which a count over the whole image would not show.
        for (int band = 0; band < 4; ++band) {
            int black = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = band * 64; x < band * 64 + 64; ++x)
                    black += out.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            }
            // The mean grey of a band is its first column plus 31.5, the mean of 0 to 63. Band 0
            // gives 1 - 31.5 / 255 = 0.876 and band 3 gives 1 - 223.5 / 255 = 0.124. The tolerance
            // of 0.1 is about 102 cells of a band.
            const double darkness = 1.0 - (band * 64 + 31.5) / 255.0;
            EXPECT_NEAR(black / (64.0 * 16), darkness, 0.1) << dither << " band " << band;
        }
    }
}

// A phone's upright photo: stored 400 x 200 with EXIF orientation 6, converted and fitted as
// shown, 200 x 400.
TEST(Images, JpegTurnedByItsOrientation) {
    // Plain white is enough, because the test looks at sizes only: the two sides differ, so a
    // missed turn shows in both the note and the array's dimensions.
    QImage stored(400, 200, QImage::Format_RGB32);
    stored.fill(Qt::white);
    const Folder folder(
        {{"photo.jpg", testimages::withOrientation(testimages::encoded(stored, "jpg"), 6)}});
    // As shown, the photo is 200 x 400 and fits 50 x 50 at one eighth: 25 x 50. A row of 25 cells
    // takes four bytes, hence [50][4]. Had the orientation been ignored, the result would be 50 x
    // 25 and the declaration [25][7].
    const Result result = run(folder.path(), {"--fit", "50x50", "--layout", "rows", "photo.jpg"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "photo.jpg: note: scaled from 200 x 400 to 25 x 50 pixels\n");
    EXPECT_TRUE(result.out.startsWith("const char out[50][4]={")) << result.out.toStdString();
}

// Neither call names an input, and both must still succeed and write to standard output, as output
// that was asked for and not as a usage error.
TEST(Information, HelpAndVersion) {
    const QTemporaryDir folder;
    const Result help = run(folder.path(), {"--help"});
    EXPECT_EQ(help.status, cli::ExitConverted);
    EXPECT_TRUE(
        help.out.startsWith("Usage: tessarin convert [--layout NAME] [--radix hex|bin|dec]"))
        << help.out.constData();
    for (const char* option : {"--radix", "--prefix", "--width", "--crlf", "-o", "--version"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    const Result version = run(folder.path(), {"--version"});
    EXPECT_EQ(version.status, cli::ExitConverted);
    EXPECT_EQ(version.out, "tessarin " TESSARIN_VERSION "\n");
}

namespace {

// A run that is expected to fail, with the files it starts from. The files matter after the run
// too, since they must be unchanged.
struct Failure {
    const char* name;
    std::vector<File> files;
    QStringList arguments;
    int status;
    // Compared as a beginning. A text that ends with a line break fixes whole lines; one that
    // stops earlier leaves the rest of its last line open, for example a reason worded by the
    // system or a library.
    QByteArray firstLines; // of standard error; a usage error adds the usage after them
};

void PrintTo(const Failure& c, std::ostream* out) {
    *out << c.name;
}

// Stops before the reason, so a case that uses it fixes the file's name and the kind of failure
// but not the system's wording.
const QByteArray NoWrite = "nodir/out.h: cannot write: ";

} // namespace

class Fails : public ::testing::TestWithParam<Failure> {};

// A failure writes nothing: no standard output, no new or changed file.
TEST_P(Fails, WithStatusAndMessage) {
    const Failure& c = GetParam();
    const Folder folder(c.files);
    // Taken before the run and compared at the end: a new file, a removed one or a changed byte
    // directly in the folder makes the two maps differ.
    const auto before = folder.contents();
    const Result result = run(folder.path(), c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.err.startsWith(c.firstLines)) << result.err.constData();
    // A usage error ends with the usage text, so its last line is checked. Any other failure has
    // an exact number of lines: the line breaks in firstLines, plus one when firstLines stops
    // inside a line. NoWrite has none and so allows one line; two bad inputs with full messages
    // allow two.
    if (c.status == cli::ExitUsage)
        EXPECT_TRUE(result.err.endsWith("       tessarin convert --help | --version\n"))
            << result.err.constData();
    else
        EXPECT_EQ(result.err.count('\n'),
                  c.firstLines.count('\n') + (c.firstLines.endsWith('\n') ? 0 : 1))
            << result.err.constData();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Fails,
    ::testing::Values(
        Failure{"MissingFile",
                {},
                {"missing.png"},
                1,
                "missing.png: cannot open: No such file or directory\n"},
        Failure{"Folder", {}, {"."}, 1, ".: cannot open: "},
        Failure{"JunkText", {{"junk.h", Junk}}, {"junk.h"}, 1, "junk.h: no array found\n"},
        Failure{"PlacedTextError",
                {{"bad.h", "const char out[1][2]={\n{ 0x1, 300 }\n};"}},
                {"bad.h"},
                1,
                "bad.h:2:8: 300 does not fit in a byte\n"},
        Failure{"FlatListWithoutWidth",
                {{"flat.h", Flat}},
                {"flat.h"},
                1,
                "flat.h: a flat list of values needs a width\n"},
        Failure{"ImageTooLargeToDecode",
                {{"huge.png", testimages::hugePng()}},
                {"huge.png"},
                1,
                "huge.png: the image is 30000 x 30000 pixels, more than Tessarin reads (256 MB "
                "in all)\n"},
        Failure{"EveryBadInputNamedAndNothingWritten",
                {arrow("a.png"), {"junk.h", Junk}, {"out.h", "old text"}},
                {"-o", "out.h", "missing.h", "a.png", "junk.h"},
                1,
                "missing.h: cannot open: No such file or directory\njunk.h: no array found\n"},
        Failure{
            "OutputInMissingFolder", {arrow("a.png")}, {"-o", "nodir/out.h", "a.png"}, 1, NoWrite},
        Failure{"ImageOutputInMissingFolder",
                {arrow("a.png")},
                {"-o", "nodir/out.png", "a.png"},
                1,
                "nodir/out.png: cannot write: "},
        Failure{"EmptyFile",
                {{"empty.h", {}}},
                {"empty.h"},
                1,
                "empty.h: empty: holds no image and no array text\n"},
        Failure{"CutBmp",
                {{"cut.bmp", testimages::encoded(testimages::image(ArrowRows), "bmp").left(80)}},
                {"cut.bmp"},
                1,
                "cut.bmp: the image data ends before its end: the file is cut short\n"},
        // The decoder's warning is the input's error, on one line that names it.
        Failure{"CorruptJpeg",
                {{"bad.jpg",
                  [] {
                      // FF D9 is the JPEG marker for the end of the image. Putting 16 stray bytes
                      // before the last one leaves the file complete but with data that belongs to
                      // nothing, which the decoder reports as a warning and not as a cut file.
                      QByteArray jpeg = testimages::encoded(testimages::image(ArrowRows), "jpg");
                      return jpeg.insert(jpeg.lastIndexOf("\xFF\xD9"), QByteArray(16, 'U'));
                  }()}},
                {"bad.jpg"},
                1,
                "bad.jpg: cannot decode the image: Corrupt JPEG data: "},
        // What libpng prints itself goes into the one message.
        Failure{"CorruptPng",
                {{"bad.png",
                  [] {
                      QByteArray bytes = png(testimages::image(ArrowRows));
                      // A PNG chunk's data starts right after its four-letter type, so this is the
                      // first byte of the compressed pixels.
                      const qsizetype data = bytes.indexOf("IDAT") + 4;
                      // Exclusive-or with 0xFF flips all eight bits, so the byte is sure to change
                      // whatever it was. The file keeps its length, which sets this case apart
                      // from the cut ones: the data is wrong, not missing.
                      bytes[data + 6] = char(bytes[data + 6] ^ 0xFF);
                      return bytes;
                  }()}},
                {"bad.png"},
                1,
                "bad.png: cannot decode the image: "},
        // One message, though libpng prints its own line too.
        Failure{"PngCutInsideItsHeader",
                {{"cut.png", png(testimages::image(ArrowRows)).left(20)}},
                {"cut.png"},
                1,
                "cut.png: the image data ends before its end: the file is cut short"},
        // The same one message on every other way an image is read: pixels of more than one
        // bit, an LVGL image's text and binary, a colour preview and every frame.
        Failure{"PngCutAsPixels",
                {{"cut.png", png(testimages::image(ArrowRows)).left(20)}},
                {"--pixels", "rgb565", "cut.png"},
                1,
                "cut.png: the image data ends before its end: the file is cut short"},
        Failure{"PngCutAsLvglImage",
                {{"cut.png", png(testimages::image(ArrowRows)).left(20)}},
                {"--target", "lvgl9", "cut.png"},
                1,
                "cut.png: the image data ends before its end: the file is cut short"},
        Failure{"PngCutAsLvglBinary",
                {{"cut.png", png(testimages::image(ArrowRows)).left(20)}},
                {"--target", "lvgl8", "-o", "out.bin", "cut.png"},
                1,
                "cut.png: the image data ends before its end: the file is cut short"},
        Failure{"PngCutAsColourPreview",
                {{"cut.png", png(testimages::image(ArrowRows)).left(20)}},
                {"--pixels", "gray4", "-o", "out.png", "cut.png"},
                1,
                "cut.png: the image data ends before its end: the file is cut short"},
        Failure{"CorruptJpegAsPixels",
                {{"bad.jpg",
                  [] {
                      // The same damage as in CorruptJpeg, this time with --pixels, so the
                      // decoder's warning has to be treated as an error when colours are converted
                      // as well.
                      QByteArray jpeg = testimages::encoded(testimages::image(ArrowRows), "jpg");
                      return jpeg.insert(jpeg.lastIndexOf("\xFF\xD9"), QByteArray(16, 'U'));
                  }()}},
                {"--pixels", "rgb332", "bad.jpg"},
                1,
                "bad.jpg: cannot decode the image: Corrupt JPEG data: "},
        Failure{"PngCutAsFrames",
                {{"cut.png", png(testimages::image(ArrowRows)).left(20)}},
                {"--pixels", "rgb565", "--frames", "all", "cut.png"},
                1,
                "cut.png: the image data ends before its end: the file is cut short"},
        // An ASCII PBM is text-like, but past the limit it is still an image, not "no array".
        Failure{"AsciiPbmPastTheLimit",
                {{"wide.pbm", "P1\n5000 8\n" + QByteArray(5000 * 8, '0')}},
                {"wide.pbm"},
                1,
                "wide.pbm: the image is 5000 x 8 pixels; tessarin convert takes at most 4096 x "
                "4096\n"},
        Failure{"JpegScanBomb",
                {{"many.jpg",
                  [] {
                      const QByteArray jpeg =
                          testimages::encoded(testimages::image(ArrowRows), "jpg");
                      // FF DA begins a scan, so everything before this position is the header and
                      // tables, which must occur once. The scan runs from here to the end marker.
                      const qsizetype scan = jpeg.indexOf("\xFF\xDA");
                      const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
                      // One header, the scan a thousand times and one end marker: a small file
                      // that asks for the work of a thousand passes. At ten times the limit of 100
                      // scans it is refused by its number of scans, not by its size in pixels.
                      return jpeg.left(scan) + jpeg.sliced(scan, end - scan).repeated(1000) +
                             jpeg.sliced(end);
                  }()}},
                {"many.jpg"},
                1,
                "many.jpg: the JPEG has more than 100 scans, more than Tessarin decodes\n"},
        Failure{"OutputIsAFolder",
                {arrow("a.png"), {"sub/keep", "kept"}},
                {"-o", "sub", "a.png"},
                1,
                "sub: cannot write: Is a directory\n"},
        Failure{"SameNameInTwoFolders",
                {arrow("d1/logo.png"), arrow("d2/logo.png")},
                {"d1/logo.png", "d2/logo.png"},
                2,
                "tessarin convert: d1/logo.png and d2/logo.png would both be named 'logo'\n"},
        Failure{"PrefixWithoutNameForSeveral",
                {arrow("a.png"), {"t.h", TallHex}},
                {"--prefix", "const char x", "a.png", "t.h"},
                2,
                "tessarin convert: --prefix without {name} gives a.png and t.h the same name\n"},
        // The declaration is in the code page; what it lacks is no '?' but a refusal.
        Failure{"PrefixOutsideTheCodePage",
                {arrow("a.png")},
                {"--prefix", QString::fromUtf8("const char 日本 логотип"), "a.png"},
                2,
                "tessarin convert: --prefix: the declaration is written in windows-1251, which "
                "has no '日' (U+65E5) and '本' (U+672C)\n"},
        Failure{"UnknownOption",
                {arrow("a.png")},
                {"--frobnicate", "a.png"},
                2,
                "tessarin convert: Unknown option 'frobnicate'.\nUsage: tessarin convert "},
        Failure{"MissingValue",
                {arrow("a.png")},
                {"a.png", "--radix"},
                2,
                "tessarin convert: Missing value after '--radix'.\n"},
        Failure{"ScaleWithoutCanvas",
                {arrow("a.png")},
                {"--scale", "fit", "a.png"},
                2,
                "tessarin convert: --scale places an image on a canvas: give --canvas WxH\n"},
        Failure{"CanvasWithFit",
                {arrow("a.png")},
                {"--fit", "8x8", "--canvas", "8x8", "a.png"},
                2,
                "tessarin convert: --fit and --canvas both size the picture: give one (--canvas "
                "WxH --scale fit fits the image inside the canvas)\n"},
        Failure{"UnknownScale",
                {arrow("a.png")},
                {"--canvas", "8x8", "--scale", "zoom", "a.png"},
                2,
                "tessarin convert: --scale takes none, fit, fill or stretch, not 'zoom'\n"},
        Failure{"CanvasOutOfRange",
                {arrow("a.png")},
                {"--canvas", "4097x8", "a.png"},
                2,
                "tessarin convert: --canvas takes a whole number from 1 to 4096, not '4097'\n"},
        Failure{"BackgroundByName",
                {arrow("a.png")},
                {"--background", "white", "a.png"},
                2,
                "tessarin convert: --background takes a colour #RRGGBB, such as #000000, not "
                "'white'\n"},
        Failure{"RotateByAnyAngle",
                {arrow("a.png")},
                {"--rotate", "45", "a.png"},
                2,
                "tessarin convert: --rotate takes 90, 180 or 270, not '45'\n"},
        Failure{"UnknownRadix",
                {arrow("a.png")},
                {"--radix", "oct", "a.png"},
                2,
                "tessarin convert: --radix takes hex, bin or dec, not 'oct'\n"},
        Failure{"WidthOutOfRange",
                {{"flat.h", Flat}},
                {"--width", "4097", "flat.h"},
                2,
                "tessarin convert: --width takes a whole number from 1 to 4096, not '4097'\n"},
        Failure{"UnknownLayout",
                {arrow("a.png")},
                {"--layout", "diagonal", "a.png"},
                2,
                "tessarin convert: --layout takes pages, pages-msb, columns, rows or xbm, not "
                "'diagonal'\n"},
        Failure{"UnknownDither",
                {arrow("a.png")},
                {"--dither", "random", "a.png"},
                2,
                "tessarin convert: --dither takes none, floyd-steinberg, atkinson or bayer, not "
                "'random'\n"},
        Failure{"FitWithoutHeight",
                {arrow("a.png")},
                {"--fit", "128", "a.png"},
                2,
                "tessarin convert: --fit takes WIDTHxHEIGHT, such as 128x64, not '128'\n"},
        Failure{"FitOfZero",
                {arrow("a.png")},
                {"--fit", "0x64", "a.png"},
                2,
                "tessarin convert: --fit takes a whole number from 1 to 4096, not '0'\n"},
        Failure{"ThresholdOutOfRange",
                {arrow("a.png")},
                {"--threshold", "256", "a.png"},
                2,
                "tessarin convert: --threshold takes a whole number from 0 to 255, not '256'\n"},
        Failure{"ImageBeyondTheLimit",
                {{"wide.png", png(QImage(4097, 1, QImage::Format_Mono))}, {"out.h", "old"}},
                {"-o", "out.h", "wide.png"},
                1,
                "wide.png: the image is 4097 x 1 pixels; tessarin convert takes at most 4096 x "
                "4096\n"},
        Failure{"RowsWidthAgainstTheDeclaration",
                {{"r.h", "const uint8_t r[2][2] = { 1, 2, 3, 4 };\n"}},
                {"--layout", "rows", "--width", "17", "r.h"},
                1,
                "r.h:1:19: a width of 17 does not fit rows of 2 values (9 to 16 cells)\n"},
        Failure{"NoInput", {}, {"--radix", "bin"}, 2, "tessarin convert: no input\n"},
        Failure{"ImageOutputOfTwoInputs",
                {arrow("a.png"), {"t.h", TallHex}},
                {"-o", "both.png", "a.png", "t.h"},
                2,
                "tessarin convert: -o both.png writes one picture: give exactly one input\n"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

namespace {

// Unlike Case and Failure, one type serves both outcomes here: the status is that of the whole
// script, and both streams are compared exactly.
struct ScriptCase {
    const char* name;
    std::vector<File> files;
    // Read as Latin-1, one character for each byte. A name that is no UTF-8 is therefore made by
    // printf inside the script and not written into the string itself.
    const char* script;
    int status;
    QByteArray out;
    QByteArray err;
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

// The output for the arrow with default options, shared by the cases that vary only how the image
// arrives or where the text goes.
const QByteArray ArrowText = "const char out[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n";
// TallHex as the program writes it by default: the same bytes, but with LF line ends and one at
// the end of the file.
const QByteArray TallText = "const char out[2][2]={\n{ 0x1, 0x80 }, \n{ 0xff, 0x0 }\n};\n";

} // namespace

class Script : public ::testing::TestWithParam<ScriptCase> {};

// Standard input and -o as a shell gives them: pipes that deliver in parts, special files, names
// that are bytes.
TEST_P(Script, ExactOutput) {
    // The script's last command sets the status, so a case that cleans up or lists files
    // afterwards saves the program's status first and exits with it.
    const ScriptCase& c = GetParam();
    const Folder folder(c.files);
    const Result result = runScript(folder.path(), QString::fromLatin1(c.script));
    EXPECT_EQ(result.err.toStdString(), c.err.toStdString());
    EXPECT_EQ(result.out.toStdString(), c.out.toStdString());
    EXPECT_EQ(result.status, c.status);
}

// tail -c +31 counts from 1 and continues exactly after head -c 30; the pause makes the reader
// meet a pipe that is empty but not finished. With a named pipe, wait lets the background reader
// finish before its file is read. For the size limit, XFSZ is ignored so that the write fails with
// an error instead of ending the program, and ls then shows that out.h was not left behind.
INSTANTIATE_TEST_SUITE_P(
    Shell, Script,
    ::testing::Values(
        ScriptCase{"TextThroughAPipeInTwoParts",
                   {{"t.h", TallHex}},
                   "(head -c 30 t.h; sleep 0.3; tail -c +31 t.h) | \"$TESSARIN\" convert -",
                   0,
                   TallText,
                   {}},
        ScriptCase{"ImageThroughAPipeInTwoParts",
                   {arrow("a.png")},
                   "(head -c 40 a.png; sleep 0.3; tail -c +41 a.png) | \"$TESSARIN\" convert -",
                   0,
                   ArrowText,
                   {}},
        ScriptCase{"XbmThroughAPipe",
                   {{"a.xbm", testimages::encoded(testimages::image(ArrowRows), "xbm")}},
                   "cat a.xbm | \"$TESSARIN\" convert /dev/stdin",
                   0,
                   ArrowText,
                   {}},
        ScriptCase{"FolderOnStandardInput",
                   {},
                   "\"$TESSARIN\" convert - < .",
                   1,
                   {},
                   "<stdin>: cannot read: Is a directory\n"},
        ScriptCase{"ClosedStandardInput",
                   {},
                   "\"$TESSARIN\" convert - <&-",
                   1,
                   {},
                   "<stdin>: cannot read: standard input is closed\n"},
        ScriptCase{"StandardOutputByNameIntoAPipe",
                   {arrow("a.png")},
                   "\"$TESSARIN\" convert -o /dev/stdout a.png | cat",
                   0,
                   ArrowText,
                   {}},
        // The named pipe stays a named pipe, and its reader gets the text.
        ScriptCase{"NamedPipe",
                   {arrow("a.png")},
                   "mkfifo fifo && { cat fifo > got & } && \"$TESSARIN\" convert -o fifo a.png && "
                   "wait && cat got && test -p fifo",
                   0,
                   ArrowText,
                   {}},
        // A write that fails says the system's reason, and leaves no file behind.
        ScriptCase{"FileLargerThanTheLimit",
                   {{"t.h", TallHex}},
                   "trap '' XFSZ; ulimit -f 1; \"$TESSARIN\" convert --prefix \"const char $(head "
                   "-c 2000 /dev/zero | tr '\\0' x)\" -o out.h t.h; status=$?; ls; exit $status",
                   1,
                   "t.h\n",
                   "out.h: cannot write: File too large\n"},
        ScriptCase{"TextIntoAFullDevice",
                   {{"t.h", TallHex}},
                   "\"$TESSARIN\" convert t.h > /dev/full",
                   1,
                   {},
                   "tessarin convert: cannot write to standard output: No space left on device\n"},
        // Help and version fail as any output does, however long they are.
        ScriptCase{"HelpIntoAFullDevice",
                   {},
                   "for command in 'convert --help' 'convert --version' 'font --help'; do "
                   "\"$TESSARIN\" $command > /dev/full 2> err; echo $? $(cat err); done",
                   0,
                   "1 tessarin convert: cannot write to standard output: No space left on device\n"
                   "1 tessarin convert: cannot write to standard output: No space left on device\n"
                   "1 tessarin font: cannot write to standard output: No space left on device\n",
                   {}},
        ScriptCase{"FileNameThatIsNoUtf8",
                   {arrow("a.png")},
                   // Qt cannot remove a file whose name is no UTF-8, so the script does.
                   "name=$(printf 'caf\\351.png') && mv a.png \"$name\" && \"$TESSARIN\" convert "
                   "--prefix 'const char {name}' \"$name\"; status=$?; rm \"$name\"; exit $status",
                   0,
                   "const char cafxe9[1][5]={\n{ 0x7, 0x6, 0x4, 0x0, 0x0 }\n};\n",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests written below this function run too, because the TEST macros register them during static
// initialisation, before main is entered.
int main(int argc, char** argv) {
    // Lives until the tests have finished, so Qt has its application object throughout. The core
    // variant needs no display.
    const QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result has to be returned, since it becomes the exit status by which a test runner sees
    // a failure.
    return RUN_ALL_TESTS();
}

namespace {

// The length is passed along, because GIF data holds zero bytes and a conversion from a plain C
// string would stop at the first of them.
QByteArray bytesOf(const std::string& data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

// An optimised GIF of 4 x 2: the second frame only the pixels that change, the third with a
// transparent pixel that keeps what lies below.
QByteArray partialGif() {
    using gifwriter::Frame;
    // Drawn over one another, the frames are 1001/0000, then 1001/0110, then 1011/0110: the third
    // sets the pixel at (2, 0), and its value 2 leaves the black one at (3, 0) as it was. The
    // delays 10, 20 and 30 are hundredths of a second, which the program writes as 100, 200 and
    // 300 milliseconds.
    return bytesOf(
        gifwriter::gif(4, 2,
                       {Frame{0, 0, 4, 2, {1, 0, 0, 1, 0, 0, 0, 0}, 10},
                        Frame{1, 1, 2, 1, {1, 1}, 20}, Frame{2, 0, 2, 1, {1, 2}, 30, 1, true}}));
}

} // namespace

TEST(Sets, AnimationFramesComposedWithDelays) {
    const Folder folder({{"spin.gif", partialGif()}});
    const Result all = run(folder.path(), {"--frames", "all", "--layout", "rows", "--prefix",
                                           "const unsigned char PROGMEM spin", "spin.gif"});
    EXPECT_EQ(all.status, 0) << all.err.toStdString();
    // Each frame must be the composed picture and not the part stored in the GIF. In the rows
    // layout 1001 is 0x90, 0110 is 0x60 and 1011 is 0xb0, each padded with four zero bits. The
    // delays are named after the array.
    EXPECT_EQ(all.out, "/* spin: 3 frames of 4 x 2 cells in the layout rows */\n"
                       "const unsigned char PROGMEM spin[3][2][1]={\n"
                       "{\n{ 0x90 }, \n{ 0x0 }\n},\n"
                       "{\n{ 0x90 }, \n{ 0x60 }\n},\n"
                       "{\n{ 0xb0 }, \n{ 0x60 }\n}\n"
                       "};\n"
                       "const unsigned short PROGMEM spin_delays[3]={ 100, 200, 300 };\n");
    // Written again from its own text.
    const Folder again({{"spin.h", all.out}});
    // The text serves as input in a folder of its own, and the output must equal it byte for byte,
    // so neither the comment, the frames nor the delays may be lost in reading.
    EXPECT_EQ(run(again.path(),
                  {"--layout", "rows", "--prefix", "const unsigned char PROGMEM spin", "spin.h"})
                  .out,
              all.out);
    // Its first comment names its layout: read in it without --layout, and written in it again.
    EXPECT_EQ(run(again.path(), {"--prefix", "const unsigned char PROGMEM spin", "spin.h"}).out,
              all.out);
    // Here --layout names the layout to write, while the text's comment says rows. The row 1001 of
    // frame 0 becomes the columns 0x1, 0x0, 0x0, 0x1. A single chosen frame is still written as a
    // set, with its own delay alone.
    const Result paged = run(again.path(), {"--layout", "pages", "--frames", "0", "spin.h"});
    EXPECT_EQ(paged.out, "/* out: 1 frame of 4 x 2 cells in the layout pages */\n"
                         "const char out[1][1][4]={\n{\n{ 0x1, 0x0, 0x0, 0x1 }\n}\n};\n"
                         "const unsigned short out_delays[1]={ 100 };\n")
        << paged.err.toStdString();
    // The list's order is the output's order: frame 2 comes first, 176 and 96 being 0xb0 and 0x60,
    // then frame 0 with 144 and 0.
    const Result listed =
        run(folder.path(), {"--frames", "2,0", "--layout", "rows", "--radix", "dec", "spin.gif"});
    EXPECT_NE(listed.out.indexOf("{\n{ 176 }, \n{ 96 }\n},\n{\n{ 144 }, \n{ 0 }\n}"), -1)
        << listed.out.toStdString();
    // Without --frames: the first frame, and a note.
    const Result first = run(folder.path(), {"--layout", "rows", "spin.gif"});
    EXPECT_EQ(first.out, "const char out[2][1]={\n{ 0x90 }, \n{ 0x0 }\n};\n");
    // The note goes to standard error, so the text on standard output stays usable as it is.
    EXPECT_EQ(first.err,
              "spin.gif: note: 3 frames, the first converted; --frames all converts them all\n");
}

// A GIF cut short anywhere is refused with exit 1 and its name, whatever frames are asked for:
// in its first frame, in its last, and without only its trailer.
TEST(Sets, CutGifIsRefusedWithItsName) {
    const QByteArray whole = partialGif();
    // 21 F9 begins the extension that precedes a frame's image, so the last one in the data marks
    // the start of the third frame.
    const qsizetype lastFrame = whole.lastIndexOf("\x21\xF9");
    // Checks that the search succeeded; the lengths below are computed from it and would make no
    // sense from -1.
    ASSERT_GT(lastFrame, 0);
    // The extension takes 8 bytes and the image descriptor 10, so 20 bytes after lastFrame the cut
    // falls just behind the last frame's descriptor. The last length drops a single byte, the
    // trailer, with every frame still whole.
    for (const qsizetype length : {qsizetype(66), lastFrame + 20, whole.size() - 1}) {
        const Folder folder({{"cut.gif", whole.left(length)}});
        for (const QStringList& arguments :
             {QStringList{"--frames", "all", "cut.gif"},
              QStringList{"--frames", "2", "--layout", "rows", "--radix", "bin", "cut.gif"},
              QStringList{"cut.gif"}}) {
            const Result result = run(folder.path(), arguments);
            EXPECT_EQ(result.status, cli::ExitFailed) << length << " " << result.out.toStdString();
            EXPECT_TRUE(result.err.startsWith("cut.gif: ")) << result.err.toStdString();
            // One line break means one message, even though several frames may have been read
            // before the cut was met.
            EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
            EXPECT_EQ(result.out, "");
        }
    }
}

TEST(Sets, SheetBinaryAndPackBitsReadBack) {
    const Folder folder({{"spin.gif", partialGif()}});
    // The sheet has no record of how many frames it holds. It is cut up again by --tile alone, so
    // its filler tile comes back as a fourth frame.
    ASSERT_EQ(run(folder.path(), {"--frames", "all", "-o", "sheet.png", "spin.gif"}).status, 0);
    ASSERT_EQ(run(folder.path(), {"--frames", "all", "-o", "spin.h", "spin.gif"}).status, 0);
    // Rows of two: the third frame and a clear one below.
    const Result tiles = run(folder.path(), {"--tile", "4x2", "sheet.png"});
    const QByteArray text = folder.contents()["spin.h"];
    // The frames' values without the declaration before them and without the closing of the array.
    // Cutting before the line break of "};" allows one more frame to be appended to them in the
    // expected text below.
    const QByteArray frames =
        text.mid(text.indexOf("={"), text.indexOf("\n};") - text.indexOf("={"));
    EXPECT_TRUE(tiles.out.startsWith("/* out: 4 frames of 4 x 2 cells in the layout pages */\n"
                                     "const char out[4][1][4]" +
                                     frames + ",\n{\n{ 0x0, 0x0, 0x0, 0x0 }\n}\n};"))
        << tiles.out.toStdString();

    ASSERT_EQ(
        run(folder.path(), {"--frames", "all", "--layout", "xbm", "-o", "raw.bin", "spin.gif"})
            .status,
        0);
    // Raw bytes in the xbm layout, where the leftmost cell is bit 0: 1001 is 0x09, 0110 is 0x06
    // and 1011 is 0x0d. The length 6 is given because the second byte is zero and would otherwise
    // end the string.
    EXPECT_EQ(folder.contents()["raw.bin"], QByteArray("\x09\x00\x09\x06\x0d\x06", 6));

    const Result packed =
        run(folder.path(), {"--compress", "packbits", "--prefix", "const char spin", "spin.h"});
    EXPECT_EQ(packed.status, 0);
    const Folder back({{"packed.h", packed.out}});
    // No --compress is given here, yet the expected output is the packed text again: reading it
    // and writing it back must keep the picture and the form it was stored in.
    const Result unpacked =
        run(back.path(), {"--width", "4", "--prefix", "const char spin", "packed.h"});
    EXPECT_EQ(unpacked.out, packed.out);
}

// A refusal tried on the same animation each time. The error is a part of the message that may
// stand anywhere in it, unlike the beginnings in Failure.
struct SetRefusal {
    const char* name;
    QStringList arguments;
    int status;
    const char* error;
};

void PrintTo(const SetRefusal& c, std::ostream* out) {
    *out << c.name;
}

class SetRefusals : public ::testing::TestWithParam<SetRefusal> {};

TEST_P(SetRefusals, NothingWritten) {
    const Folder folder({{"spin.gif", partialGif()}});
    // The output file is added for each case, so a case lists only the options it is about, and
    // the absence of out.h can be checked in the same way for all of them.
    const Result result = run(folder.path(), GetParam().arguments + QStringList{"-o", "out.h"});
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_TRUE(result.err.contains(GetParam().error)) << result.err.toStdString();
    EXPECT_EQ(folder.contents().count("out.h"), 0u);
}

// Frames count from 0, so three frames end at 2 and frame 3 is refused. The list 0-2,0-1 names 3 +
// 2 = 5 frames, repeated ones counted again; at 4096 x 4096 = 16 Mi cells each they make 80 Mi,
// past the 64 Mi limit. A malformed or unfitting option gives status 2, a request the input cannot
// meet status 1.
INSTANTIATE_TEST_SUITE_P(
    Options, SetRefusals,
    ::testing::Values(
        SetRefusal{"FramePastTheEnd",
                   {"--frames", "1,3", "spin.gif"},
                   1,
                   "spin.gif: there is no frame 3: the input has 3 frames, 0 to 2"},
        SetRefusal{"BadList",
                   {"--frames", "1-", "spin.gif"},
                   2,
                   "tessarin convert: --frames takes all or a list such as 0-3,7, not '1-'"},
        SetRefusal{"TileNoMultiple",
                   {"--tile", "3x2", "spin.gif"},
                   1,
                   "spin.gif: the picture is 4 x 2, no multiple of the tile 3 x 2"},
        SetRefusal{"BadTile", {"--tile", "0x2", "spin.gif"}, 2, "tessarin convert: --tile takes"},
        // A canvas larger than the frames: the set's cells are bounded before anything is made.
        SetRefusal{"CanvasSetPastTheLimit",
                   {"--frames", "0-2,0-1", "--canvas", "4096x4096", "spin.gif"},
                   1,
                   "spin.gif: the set would be 5 frames of 4096 x 4096 cells, more than Tessarin "
                   "holds (64 Mi cells in all)"},
        SetRefusal{"BadCompression",
                   {"--compress", "zip", "spin.gif"},
                   2,
                   "tessarin convert: --compress takes packbits, rle or lz4, not 'zip'"},
        SetRefusal{"LvglCompressionWithoutLvgl",
                   {"--compress", "rle", "spin.gif"},
                   2,
                   "tessarin convert: --compress rle compresses LVGL 9's images: give --target "
                   "lvgl9"},
        SetRefusal{"LvglCompressionForLvgl8",
                   {"--compress", "lz4", "--target", "lvgl8", "spin.gif"},
                   2,
                   "tessarin convert: --compress lz4 compresses LVGL 9's images: give --target "
                   "lvgl9"},
        SetRefusal{"BadLanguage",
                   {"--language", "rust", "spin.gif"},
                   2,
                   "tessarin convert: --language takes c or micropython, not 'rust'"},
        SetRefusal{"MicroPythonPacked",
                   {"--language", "micropython", "--compress", "packbits", "spin.gif"},
                   2,
                   "--language micropython writes the bytes unpacked: not with --compress"},
        SetRefusal{"MicroPythonRadix",
                   {"--language", "micropython", "--radix", "bin", "spin.gif"},
                   2,
                   "--language micropython writes bytes literals: not with --radix"}),
    [](const auto& info) { return info.param.name; });

// 10 x 16: rows of a width that is no multiple of 8, two pages, and no symmetry a swapped bit
// order or a transposed table would keep.
const std::initializer_list<std::string_view> ModuleRows = {
    "#.........", "##.......#", "#.#.....#.", "#..#...#..", "#...#.#...", "#....#....",
    "#...#.....", "#..#......", "##########", "..........", ".#.#.#.#.#", "#.#.#.#.#.",
    "...##.....", "..#..#....", ".#....#...", "#......###",
};

// A stand-in for MicroPython's framebuf, reading a pixel as the real one does in each of its
// one-bit formats and refusing a buffer too short for the size; the script imports the module
// the program wrote and prints each picture as rows of '#' and '.'.
constexpr std::string_view Framebuf = R"(MONO_VLSB, MONO_HLSB, MONO_HMSB = 0, 3, 4
class FrameBuffer:
    def __init__(self, buf, width, height, format):
        stride = (width + 7) // 8
        need = (height + 7) // 8 * width if format == MONO_VLSB else height * stride
        if len(buf) < need:
            raise ValueError("buffer too small")
        self.buf, self.width, self.format, self.stride = buf, width, format, stride
    def pixel(self, x, y):
        if self.format == MONO_VLSB:
            return self.buf[(y >> 3) * self.width + x] >> (y & 7) & 1
        byte = self.buf[y * self.stride + (x >> 3)]
        return (byte >> (7 - (x & 7)) if self.format == MONO_HLSB else byte >> (x & 7)) & 1
)";

// One picture is a bytes object and several are a tuple of them, so a single one is wrapped to run
// through the same loop. Each picture ends with an empty line, and the last line is the delays or
// None. A buffer that is too short raises an error, which ends Python with a failing status.
constexpr std::string_view DrawModule = R"(import art, framebuf
pictures = art.art if isinstance(art.art, tuple) else (art.art,)
for picture in pictures:
    assert isinstance(picture, bytes)
    fb = framebuf.FrameBuffer(picture, art.art_width, art.art_height, art.art_format)
    for y in range(art.art_height):
        print(''.join('#' if fb.pixel(x, y) else '.' for x in range(art.art_width)))
    print()
print(getattr(art, 'art_delays', None))
)";

// The tile size repeats what the arguments say, because the test needs the numbers to work out the
// expected drawing. The two must be changed together.
struct ModuleCase {
    const char* name;
    QStringList arguments;
    int tileWidth = 0; // 0: the whole picture
    int tileHeight = 0;
};

void PrintTo(const ModuleCase& c, std::ostream* out) {
    *out << c.name;
}

class MicroPython : public ::testing::TestWithParam<ModuleCase> {};

// The module drawn back through framebuf gives the input picture, or its tiles in order.
TEST_P(MicroPython, DrawsTheInput) {
    const ModuleCase& c = GetParam();
    // The three files lie side by side because Python looks for modules in the script's own folder
    // first: draw.py finds both framebuf.py and the art.py that the program is about to write.
    const Folder folder({{"art.png", png(testimages::image(ModuleRows))},
                         {"framebuf.py", QByteArray::fromStdString(std::string(Framebuf))},
                         {"draw.py", QByteArray::fromStdString(std::string(DrawModule))}});
    // The prefix makes the picture's name art, which draw.py relies on for art_width, art_height
    // and art_format. The case's own options go before the input.
    const Result module = run(folder.path(), QStringList{"--language", "micropython", "--prefix",
                                                         "const char art", "-o", "art.py"} +
                                                 c.arguments + QStringList{"art.png"});
    ASSERT_EQ(module.status, 0) << module.err.toStdString();
    const Result drawn = testprocess::finished(folder.path(), QStringLiteral("python3"),
                                               {QStringLiteral("draw.py")}, {});
    // On a failure the generated module is printed as well, since Python's message alone would
    // point into a file that is deleted with the folder.
    ASSERT_EQ(drawn.status, 0) << drawn.err.toStdString()
                               << folder.contents()["art.py"].toStdString();
    // Copied into a vector because an initializer_list has no access by index.
    const std::vector<std::string_view> rows(ModuleRows);
    const int tileWidth = c.tileWidth ? c.tileWidth : 10;
    const int tileHeight = c.tileHeight ? c.tileHeight : 16;
    std::string expected;
    // Tiles are taken left to right and then downwards, so 5 x 8 tiles of the 10 x 16 picture come
    // in the order top left, top right, bottom left, bottom right. The tile size has to divide the
    // picture, or the rows below would run past its end.
    for (int top = 0; top < 16; top += tileHeight)
        for (int left = 0; left < 10; left += tileWidth) {
            for (int y = top; y < top + tileHeight; ++y)
                expected += std::string(rows[std::size_t(y)].substr(std::size_t(left),
                                                                    std::size_t(tileWidth))) +
                            "\n";
            // Matches the empty print() after each picture in the drawing script.
            expected += "\n";
        }
    // A still image has no delays, so the module defines no art_delays and the script prints its
    // fallback.
    expected += "None\n";
    EXPECT_EQ(drawn.out.toStdString(), expected) << folder.contents()["art.py"].toStdString();
}

// A width of 5 or 10 leaves unused bits at the end of a row in rows and xbm, so a wrong number of
// bytes a row would shift the drawing. The sets check the same layouts with a tuple of pictures.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MicroPython,
    ::testing::Values(ModuleCase{"Pages", {}}, ModuleCase{"Rows", {"--layout", "rows"}},
                      ModuleCase{"Xbm", {"--layout", "xbm"}},
                      ModuleCase{"PagesSet", {"--tile", "5x8"}, 5, 8},
                      ModuleCase{"RowsSet", {"--layout", "rows", "--tile", "10x8"}, 10, 8},
                      ModuleCase{"XbmSet", {"--layout", "xbm", "--tile", "5x16"}, 5, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that is a Python keyword, or the framebuf module the text imports, gets a '_' behind it
// as a C keyword does: the module imports, and its picture is under the name.
TEST(MicroPythonModule, KeywordsAndTheModulesOwnNamesGetAnUnderscore) {
    // The list mixes Python keywords, the name of the imported module, and int, which is a keyword
    // in C but not in Python.
    for (const char* name : {"del", "None", "lambda", "import", "framebuf", "pass", "int"}) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".png");
        const Folder folder({{file, png(testimages::image(ArrowRows))},
                             {"framebuf.py", QByteArray::fromStdString(std::string(Framebuf))}});
        // The prefix is {name} alone, so the picture's name comes from the file's name and nothing
        // else.
        const Result module = run(folder.path(), {"--language", "micropython", "--prefix", "{name}",
                                                  "-o", "art.py", file});
        ASSERT_EQ(module.status, 0) << module.err.toStdString();
        const std::string named = std::string(name) + "_";
        // The import itself is half of the test: a keyword used as a name would be a syntax error
        // in art.py or in this line, and a picture named framebuf would hide the module its own
        // format is looked up in.
        const Result imported = testprocess::finished(
            folder.path(), QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QString::fromStdString("import framebuf, art; print(len(art." + named + "), art." +
                                    named + "_width, art." + named +
                                    "_format == framebuf.MONO_VLSB)")},
            {});
        EXPECT_EQ(imported.status, 0)
            << imported.err.toStdString() << folder.contents()["art.py"].toStdString();
        // Five columns on one page are five bytes, the width is 5, and the default pages layout is
        // MONO_VLSB. The same line is expected for each name, as the image does not change.
        EXPECT_EQ(imported.out, "5 5 True\n") << name;
    }
}

TEST(MicroPythonModule, AnimationAndLayoutsWithoutAFormat) {
    const Folder folder({{"spin.gif", partialGif()}});
    const Result animation =
        run(folder.path(), {"--language", "micropython", "--layout", "rows", "--frames", "all",
                            "--prefix", "const unsigned char PROGMEM spin", "spin.gif"});
    EXPECT_EQ(animation.status, 0) << animation.err.toStdString();
    // The bytes are those of the C text, two rows for each frame, now as literals. The rows layout
    // has its leftmost pixel in the highest bit, which is MONO_HLSB.
    EXPECT_EQ(animation.out,
              "import framebuf\n"
              "spin = (\n    b'\\x90\\x00',\n    b'\\x90\\x60',\n    b'\\xb0\\x60',\n)\n"
              "spin_width = 4\nspin_height = 2\nspin_delays = (100, 200, 300,)\n"
              "spin_format = framebuf.MONO_HLSB\n");
    const Result columns =
        run(folder.path(), {"--language", "micropython", "--layout", "columns", "spin.gif"});
    // The text starts with the picture itself: the columns layout has no framebuf format, so
    // nothing is imported and the format is None instead of a wrong constant.
    EXPECT_TRUE(columns.out.startsWith("out = (\n    b'")) << columns.out.toStdString();
    EXPECT_TRUE(columns.out.endsWith("\nout_format = None\n")) << columns.out.toStdString();
}

namespace {

// 5 x 3 pixels of every kind: opaque colours, translucent ones, and a transparent corner.
QImage translucent() {
    // ARGB32 stores colours unmultiplied by alpha, so a translucent pixel keeps its exact colour.
    // A premultiplied format would round it, and the comparisons of turned images are exact.
    QImage image(5, 3, QImage::Format_ARGB32);
    // Red depends on the column, green on the row, and blue and alpha on both, so the pixels
    // differ from their neighbours and a wrong turn or a mirrored image changes the output. Blue
    // would reach 4 * 2 * 40 = 320 and is therefore taken modulo 256.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(x * 60, 255 - y * 100, (x * y * 40) % 256, (x + y) * 40));
    }
    // Alpha is 0, so the colour shows nowhere, but it is stored all the same and has to travel
    // with the pixel in formats that keep alpha.
    image.setPixel(0, 0, qRgba(10, 20, 30, 0));
    return image;
}

// Turned clockwise pixel by pixel (QImage::transformed() would premultiply them).
QImage turnedBy(const QImage& image, int quarters) {
    // With no quarters to turn, the loop is skipped and this copy is the result.
    QImage turned = image;
    for (int q = 0; q < quarters; ++q) {
        // Width and height change places at each quarter, so a new image is needed for each; 5 x 3
        // becomes 3 x 5 and then 5 x 3 again.
        QImage next(turned.height(), turned.width(), QImage::Format_ARGB32);
        // The pixel (x, y) goes to (height - 1 - y, x): the top row becomes the right column,
        // which is a clockwise turn. In a 5 x 3 image the corner (0, 0) lands at (2, 0).
        for (int y = 0; y < turned.height(); ++y) {
            for (int x = 0; x < turned.width(); ++x)
                next.setPixel(turned.height() - 1 - y, x, turned.pixel(x, y));
        }
        turned = next;
    }
    return turned;
}

} // namespace

// A turn is the image turned by hand, in a mono layout and a pixel format; an explicit white
// background is what every format without alpha composes over without one.
TEST(Canvas, TurnsAndWhiteAreTheImagesOwn) {
    const QImage image = translucent();
    const std::vector<std::pair<const char*, QImage>> turns = {
        {"90", turnedBy(image, 1)}, {"180", turnedBy(image, 2)}, {"270", turnedBy(image, 3)}};
    // The expected output comes from the program too, run on the image turned by hand. The turn is
    // thus compared in the written bytes, whatever the format looks like.
    for (const auto& [degrees, turned] : turns) {
        const Folder folder({{"a.png", png(image)}, {"turned.png", png(turned)}});
        for (const QStringList& form :
             {QStringList{"--layout", "columns", "--threshold", "200"},
              QStringList{"--pixels", "argb8888"}, QStringList{"--target", "lvgl9"}}) {
            const Result expected = run(folder.path(), form + QStringList{"turned.png"});
            // Asserted so that two failing runs with equally empty output cannot pass for a match.
            ASSERT_EQ(expected.status, 0) << expected.err.toStdString();
            EXPECT_EQ(run(folder.path(), form + QStringList{"--rotate", degrees, "a.png"}).out,
                      expected.out)
                << degrees << " " << form.join(' ').toStdString();
        }
    }
    const Folder folder({{"a.png", png(image)}});
    // These forms have no alpha to keep, so a background is always needed to compose the
    // translucent pixels. Giving white must change nothing, and black must change something, or
    // the option would have had no effect.
    for (const QStringList& form :
         {QStringList{"--layout", "rows", "--threshold", "230"}, QStringList{"--pixels", "rgb565"},
          QStringList{"--pixels", "gray4", "--dither", "atkinson"}}) {
        const Result plain = run(folder.path(), form + QStringList{"a.png"});
        EXPECT_EQ(run(folder.path(), form + QStringList{"--background", "#ffffff", "a.png"}).out,
                  plain.out)
            << form.join(' ').toStdString();
        // Another colour shows.
        EXPECT_NE(run(folder.path(), form + QStringList{"--background", "#000000", "a.png"}).out,
                  plain.out)
            << form.join(' ').toStdString();
    }
}

// The picture is the canvas: letterboxed, cropped or stretched, in the pages layout, as pixels, and
// for every frame of a set.
TEST(Canvas, ScaleModesMakeTheCanvasSize) {
    const Folder folder({arrow("arrow.png"), {"spin.gif", partialGif()}});
    // Options and the exact text they must produce, all for the 5 x 3 arrow.
    struct Mode {
        QStringList arguments;
        QByteArray out;
    };
    // In the first case two empty rows above shift the columns 0x7, 0x6, 0x4 left by two bits:
    // 0x1c, 0x18, 0x10. In the second, column 0 covers rows 1 to 6 after doubling, 0x7e, and each
    // source column appears twice. In the last, the levels 2 and 3 over 0 and 3 are two bits each
    // from the top: 10 11 padded is 0xB0, and 00 11 is 0x30.
    const std::vector<Mode> modes = {
        // The 5 x 3 arrow kept, centred on 8 x 8: one column left, two right; two rows above.
        {{"--canvas", "8x8", "--scale", "none"},
         "const char out[1][8]={\n{ 0x0, 0x1c, 0x18, 0x10, 0x0, 0x0, 0x0, 0x0 }\n};\n"},
        // Doubled to fit 10 x 8: 10 x 6, a row above and below.
        {{"--canvas", "10x8"},
         "const char out[1][10]={\n"
         "{ 0x7e, 0x7e, 0x78, 0x78, 0x60, 0x60, 0x0, 0x0, 0x0, 0x0 }\n};\n"},
        // Filled: 5 x 3 grows to 7 x 4 to cover 4 x 4, source columns 1, 2, 3, 3 on it (two
        // columns cut at the left, one at the right).
        {{"--canvas", "4x4", "--scale", "fill", "--layout", "rows", "--radix", "bin"},
         "const char out[4][1]={\n{ 0b00000000 }, \n{ 0b10000000 }, \n{ 0b10000000 }, \n"
         "{ 0b11000000 }\n};\n"},
        // Shrunk by boxes of columns 0-2 and 3-4, rows 0-1 and 2: half black is level 2 of 3.
        {{"--canvas", "2x2", "--scale", "stretch", "--pixels", "gray2"},
         "/* tessarin pixels\n * format: gray2\n * size: 2 x 2\n * pixel-order: msb\n */\n"
         "const uint8_t out[2]={\n0xB0, 0x30\n};\n"},
    };
    for (const Mode& mode : modes) {
        const Result result = run(folder.path(), mode.arguments + QStringList{"arrow.png"});
        // Scaling onto a canvas is silent, while --fit reports the new size in a note.
        EXPECT_EQ(result.err, "") << mode.arguments.join(' ').toStdString();
        EXPECT_EQ(result.out.toStdString(), mode.out.toStdString())
            << mode.arguments.join(' ').toStdString();
    }
    // Every frame of an animation alike.
    const Result frames =
        run(folder.path(), {"--frames", "all", "--canvas", "6x4", "--scale", "none", "--rotate",
                            "90", "--layout", "rows", "spin.gif"});
    EXPECT_EQ(frames.status, 0) << frames.err.toStdString();
    EXPECT_TRUE(frames.out.startsWith("/* out: 3 frames of 6 x 4 cells in the layout rows */"))
        << frames.out.toStdString();
    // The same conversion for the first frame alone. Equal cells show that a frame is placed in
    // the same way whether it comes by itself or in a set.
    const Result first = run(folder.path(), {"--frames", "0", "--canvas", "6x4", "--scale", "none",
                                             "--rotate", "90", "--layout", "rows", "spin.gif"});
    // The two texts differ in their comment and first dimension, so only the first frame's values
    // are cut out: from its opening braces up to the braces that close it.
    const auto firstBlock = [](const QByteArray& text) {
        const qsizetype start = text.indexOf("{\n{");
        return text.mid(start, text.indexOf("}\n}", start) - start);
    };
    EXPECT_EQ(firstBlock(frames.out), firstBlock(first.out));
    // The pixel formats have a header of their own, so the size and the number of frames are
    // looked up there and not in the declaration.
    const Result pixels = run(
        folder.path(), {"--frames", "all", "--canvas", "3x3", "--pixels", "rgb565", "spin.gif"});
    EXPECT_EQ(pixels.status, 0) << pixels.err.toStdString();
    EXPECT_NE(pixels.out.indexOf(" * size: 3 x 3\n"), -1) << pixels.out.toStdString();
    EXPECT_NE(pixels.out.indexOf(" * frames: 3\n"), -1) << pixels.out.toStdString();
}

namespace {

// The peak resident memory of one conversion in the folder, in kilobytes, as the kernel counts
// it for the child; past any bound when the conversion fails.
long long peakKilobytes(const Folder& folder, const QString& arguments) {
    // Each call starts a fresh Python that runs a single child, so the peak is that of this
    // conversion and not of an earlier one. The child's output is discarded, which leaves the
    // number as the only text, and check=True turns a failed conversion into a failing status.
    const Result result = runScript(
        folder.path(),
        QStringLiteral("/usr/bin/python3 -c 'import resource, subprocess, sys\n"
                       "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)\n"
                       "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "
                       "\"$TESSARIN\" convert ") +
            arguments);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // The largest possible value makes the caller's upper bound fail as well, so a conversion that
    // stopped early cannot pass as one that used little memory.
    return result.status == 0 ? result.out.trimmed().toLongLong()
                              : std::numeric_limits<long long>::max();
}

} // namespace

// A large image placed on a small canvas holds its pixels once more, four bytes each, and
// nothing of forty bytes a pixel (a 3000 x 2000 image took 300 MB, most of it sums of boxes of
// one pixel each).
TEST(Canvas, ALargeImageOnASmallCanvasHoldsItsPixelsOnce) {
#ifdef __SANITIZE_ADDRESS__
    // Returns from the test at this point. The sanitizer's own bookkeeping adds to the process's
    // memory and would make the bound meaningless.
    GTEST_SKIP() << "memory is measured without the address sanitizer";
#endif
    // Six million pixels at four bytes are 24 MB for one copy.
    QImage image(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // In this format a row is an array of 32-bit QRgb values, so it can be filled through a
        // pointer, much faster than with setPixel. The pointer is fetched anew for each row
        // because it belongs to that row.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    const Folder folder({{"large.png", testimages::encoded(image, "png")}});
    // The bound is 160 MiB, given in kilobytes as the kernel counts. Two copies of the pixels are
    // 48 MB and fit well below it; forty bytes for each of six million pixels would be 240 MB and
    // do not.
    EXPECT_LT(peakKilobytes(folder, "--canvas 320x240 --scale fill --pixels rgb565 large.png"),
              160 * 1024);
}

// Fitting sums its boxes a row of them at a time: a 3000 x 2000 image fitted to 2999 x 1999
// cells holds its pixels and the picture, and no sums beside every cell (they took 100 MB more,
// and 0.5 GB for a 5000 x 4000 image fitted to 4096 x 3277).
TEST(Fit, BoxesAreSummedARowAtATime) {
#ifdef __SANITIZE_ADDRESS__
    // Skipped for the same reason as the canvas test: the sanitizer's memory would be counted too.
    GTEST_SKIP() << "memory is measured without the address sanitizer";
#endif
    // The same size and pattern as for the canvas, so the two measurements start from the same 24
    // MB of pixels.
    QImage image(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    const Folder folder({{"large.png", testimages::encoded(image, "png")}});
    // The width limits the fit: 2000 * 2999 / 3000 is 1999.3, so the height becomes 1999 although
    // the box allows 2000. With nearly one cell for each pixel, any sums kept for the whole
    // picture would be at their largest, and the bound of 110 MiB leaves no room for them.
    EXPECT_LT(peakKilobytes(folder, "--fit 2999x2000 large.png"), 110 * 1024);
}
