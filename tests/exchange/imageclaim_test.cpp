/*
 * Runs the check that decides from raw bytes whether content may be an image over three tables of
 * inputs. Plain texts must be turned down, and imageFormat must then name no format for them.
 * Content that opens like an image or is built like one must pass, even when it is really text.
 * Whatever Qt's own writers produce for a small bitmap must pass too, so the check may err towards
 * yes but not towards no.
 */
#include "exchange/image.h"
#include "exchange/imageclaim.h"
#include "tests/testimages.h"

#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct DataCase {
    const char* name;
    QByteArray bytes;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const DataCase& c, std::ostream* out) {
    *out << c.name;
}

// Being a QByteArray and not a bare literal, it lets the cases below put a prefix before it with
// +.
const QByteArray Glyph =
    "const char out[1][8]={\n{ 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }\n};\n";

} // namespace

// Texts that no image format decodes: read on Qt Core alone. Qt's own readers agree that none
// of them is an image.
class NoImage : public ::testing::TestWithParam<DataCase> {};

TEST_P(NoImage, IsToldWithoutQtGui) {
    EXPECT_FALSE(exchange::mayBeImage(GetParam().bytes));
    // QByteArray compares null and empty as equal, so either result passes.
    EXPECT_EQ(exchange::imageFormat(GetParam().bytes), QByteArray());
}

// The prefixes come close to image markers without being one: IncludeFirst has a #define but no
// width and height pair, and TagLater has its tag inside a comment, not at the start.
INSTANTIATE_TEST_SUITE_P(
    Texts, NoImage,
    ::testing::Values(DataCase{"ArrayText", Glyph},
                      DataCase{"CrLf", QByteArray(Glyph).replace("\n", "\r\n")},
                      DataCase{"FlatList", "0x81, 0x42, 0x24, 0x18"},
                      DataCase{"IncludeFirst",
                               "#include <stdint.h>\n#define LOGO_SIZE 8\n" + Glyph},
                      DataCase{"CommentFirst", "/* logo, 8 x 8 */\n" + Glyph},
                      DataCase{"TagLater", "// from <logo.svg>\n" + Glyph},
                      DataCase{"Windows1251", "// \xCB\xEE\xE3\xEE\n" + Glyph},
                      DataCase{"Utf8WithMark", "\xEF\xBB\xBF" + Glyph}, DataCase{"Empty", ""},
                      DataCase{"Blanks", " \t\r\n\f\v"}),
    [](const auto& info) { return std::string(info.param.name); });

// Content that starts or is made like an image: shown to Qt Gui's readers.
class MayBeImage : public ::testing::TestWithParam<DataCase> {};

TEST_P(MayBeImage, IsShownToQtGui) {
    EXPECT_TRUE(exchange::mayBeImage(GetParam().bytes));
}

// BmpSignature is C text that happens to begin with BM, and ControlCharacter is array text with a
// 0x1A byte in it: both must pass, since a yes only means that the readers get to look.
INSTANTIATE_TEST_SUITE_P(
    Contents, MayBeImage,
    ::testing::Values(
        DataCase{"Xbm", "#define logo_width 8\n#define logo_height 1\nstatic char logo_bits[] = "
                        "{ 0x81 };\n"},
        DataCase{"XbmAfterAComment", "// logo\n#define logo_width 8\n#define logo_height 1\n"},
        DataCase{"Xpm", "/* XPM */\nstatic char* logo[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};"},
        DataCase{"Pbm", "P1\n2 1\n0 1\n"}, DataCase{"BinaryPgmOfTextBytes", "P5\n2 1\n255\nAB"},
        DataCase{"Svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        DataCase{"SvgAfterBlanksAndMark", "\xEF\xBB\xBF \n<?xml version=\"1.0\"?><svg/>"},
        DataCase{"BmpSignature", "BMP_icon[1][8]={ 0x81 };"}, DataCase{"Gif", "GIF89a"},
        DataCase{"Jpeg", "\xFF\xD8\xFF\xE0"}, DataCase{"Riff", "RIFF\x7F\x7F\x7F\x7FWEBPVP8L"},
        DataCase{"Icns", "icns"}, DataCase{"ControlCharacter", "const char out[1]={ 0x81 \x1A};"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every format Qt writes here, at sizes whose headers hold different bytes (8224 is 0x2020, whose
// bytes are blanks), is shown to Qt Gui: a format the rule forgot fails here.
namespace {

struct SizeCase {
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

} // namespace

class WrittenImage : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WrittenImage, MayBeImageInEveryFormatQtWrites) {
    QImage image(GetParam().width, GetParam().height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    // The list depends on the image plugins installed, so the formats covered can differ between
    // machines.
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QByteArray bytes = testimages::encoded(image, format.constData());
        // A format that yields no bytes for this image is passed over and proves nothing here.
        if (bytes.isEmpty())
            continue;
        EXPECT_TRUE(exchange::mayBeImage(bytes)) << format.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WrittenImage,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{3, 2}, SizeCase{32, 32},
                                           SizeCase{8224, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
