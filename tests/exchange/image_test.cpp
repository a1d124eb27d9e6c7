#include "exchange/image.h"
#include "tests/testimages.h"
#include "ui/editorrules.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using exchange::ImportedImage;
using testimages::rowsOf;

namespace {

// The window's rules: scaled down to fit 100 x 96, whole pages.
const exchange::ImageRules Editor = editor::readRules(0, picture::Layout::Pages).image;

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        ADD_FAILURE() << "cannot write " << format << ": " << writer.errorString().toStdString();
    return bytes;
}

ImportedImage decoded(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return exchange::readImage(buffer, Editor);
}

std::string errorOf(const QByteArray& bytes) {
    try {
        decoded(bytes);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

// Each pixel of one row against the rule: composed over white, darker than half is set; the
// height becomes one page with clear rows below.
TEST(PictureFromImage, ThresholdAndAlphaOverWhite) {
    const std::array<QRgb, 9> pixels = {
        qRgb(127, 127, 127), qRgb(128, 128, 128), qRgba(0, 0, 0, 0),
        qRgba(0, 0, 0, 128), qRgba(0, 0, 0, 127), qRgb(255, 0, 0),
        qRgb(0, 255, 0),     qRgb(0, 0, 255),     qRgb(255, 255, 0),
    };
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, pixels[std::size_t(x)]);

    const ImportedImage imported = exchange::pictureFromImage(image, Editor);
    EXPECT_FALSE(imported.scaled);
    EXPECT_EQ(imported.sourceSize, QSize(9, 1));
    EXPECT_EQ(rowsOf(imported.picture), "#..#.#.#.\n"
                                        ".........\n.........\n.........\n"
                                        ".........\n.........\n.........\n.........\n");
}

TEST(PictureFromImage, LargestEditorSizeStaysOnePixelPerCell) {
    QImage image(editor::MaxWidth, editor::MaxHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(editor::MaxWidth - 1, editor::MaxHeight - 1, qRgb(0, 0, 0));
    const ImportedImage imported = exchange::pictureFromImage(image, Editor);
    EXPECT_FALSE(imported.scaled);
    ASSERT_EQ(imported.picture.width, editor::MaxWidth);
    ASSERT_EQ(imported.picture.height, editor::MaxHeight);
    EXPECT_TRUE(imported.picture.at(editor::MaxWidth - 1, editor::MaxHeight - 1));
    EXPECT_FALSE(imported.picture.at(editor::MaxWidth - 2, editor::MaxHeight - 1));
}

struct FitCase {
    const char* name;
    QSize image;
    QSize cells;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class FittedSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSize, KeepsTheAspectRatio) {
    EXPECT_EQ(exchange::fittedSize(GetParam().image, Editor.fit), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FittedSize,
                         ::testing::Values(FitCase{"Fits", {100, 96}, {100, 96}},
                                           FitCase{"OneTooWide", {101, 8}, {100, 8}},
                                           FitCase{"OneTooHigh", {10, 97}, {10, 96}},
                                           FitCase{"Square", {1000, 1000}, {96, 96}},
                                           FitCase{"Wide", {200, 16}, {100, 8}},
                                           FitCase{"Thread", {30000, 1}, {100, 1}},
                                           FitCase{"Pole", {1, 30000}, {1, 96}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scaling averages each cell's box of pixels: a black left half stays a black left half.
TEST(PictureFromImage, ScalesDownByAveraging) {
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    }
    // A lone black pixel in the white half is too little to darken its cell.
    image.setPixel(150, 5, qRgb(0, 0, 0));
    const ImportedImage imported = exchange::pictureFromImage(image, Editor);
    EXPECT_TRUE(imported.scaled);
    EXPECT_EQ(imported.sourceSize, QSize(200, 20));
    ASSERT_EQ(imported.picture.width, 100);
    ASSERT_EQ(imported.picture.height, 16);
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(imported.picture.at(x, 0), x < 50) << x;
        EXPECT_EQ(imported.picture.at(x, 9), x < 50) << x;
        EXPECT_FALSE(imported.picture.at(x, 10)) << x;
    }
}

TEST(ImageOf, IsOnePixelPerCellAndReadsBack) {
    const picture::Picture original = testimages::picture({
        "#..#",
        ".##.",
        "....",
        "#...",
        "....",
        "....",
        "....",
        "...#",
    });
    const QImage image = exchange::imageOf(original);
    EXPECT_EQ(image.size(), QSize(4, 8));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(exchange::pictureFromImage(image, Editor).picture, original);
}

class Format : public ::testing::TestWithParam<const char*> {};

// Every format is told by its content; JPEG is lossy, so the test picture is in solid blocks.
TEST_P(Format, ReadsItsOwnImage) {
    const QImage image = testimages::image({
        "########........",
        "########........",
        "########........",
        "########........",
        "########........",
        "########........",
        "########........",
        "########........",
        "........########",
        "........########",
        "........########",
        "........########",
        "........########",
        "........########",
        "........########",
        "........########",
    });
    const QByteArray bytes = encoded(image, GetParam());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(exchange::isImage(buffer));
    EXPECT_EQ(buffer.pos(), 0);
    const ImportedImage imported = exchange::readImage(buffer, Editor);
    EXPECT_FALSE(imported.scaled);
    EXPECT_EQ(rowsOf(imported.picture), rowsOf(exchange::pictureFromImage(image, Editor).picture));
}

INSTANTIATE_TEST_SUITE_P(Formats, Format,
                         ::testing::Values("png", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm", "jpg"),
                         [](const auto& info) { return std::string(info.param); });

TEST(IsImage, TextIsNoImage) {
    QBuffer buffer;
    buffer.setData("const char out[1][1]={\r\n{ 0x1 }\r\n};");
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(exchange::isImage(buffer));
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_STREQ(errorOf(buffer.data()).c_str(), "not an image in a format Tessarin reads");
}

namespace {

struct HugeCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const HugeCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class HugeClaim : public ::testing::TestWithParam<HugeCase> {};

// A few bytes that announce a picture of gigabytes are refused before anything is decoded.
TEST_P(HugeClaim, IsRefusedWithItsSize) {
    EXPECT_EQ(errorOf(GetParam().bytes),
              "the image is 30000 x 30000 pixels, more than Tessarin reads (256 MB decoded)");
}

INSTANTIATE_TEST_SUITE_P(Headers, HugeClaim,
                         ::testing::Values(HugeCase{"Png", testimages::hugePng()},
                                           HugeCase{"Pbm", QByteArray("P4\n30000 30000\n") +
                                                               QByteArray(64, '\0')}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small file that decodes large: 1-bit and truecolour PNGs of millions of pixels are read in
// their own format or scaled while decoding, then reduced.
TEST(ReadImage, ScalesALargeImageToFit) {
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_RGB32}) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(0, 0, 2000, 3000, Qt::black);
        image = image.convertToFormat(format);
        const QByteArray png = encoded(image, "png");
        EXPECT_LT(png.size(), 200 * 1024);
        const ImportedImage imported = decoded(png);
        EXPECT_TRUE(imported.scaled);
        EXPECT_EQ(imported.sourceSize, QSize(4000, 3000));
        ASSERT_EQ(imported.picture.width, 100);
        ASSERT_EQ(imported.picture.height, 80);
        for (int x = 0; x < 100; ++x) {
            EXPECT_EQ(imported.picture.at(x, 0), x < 50) << format << " column " << x;
            EXPECT_EQ(imported.picture.at(x, 74), x < 50) << format << " column " << x;
            EXPECT_FALSE(imported.picture.at(x, 75)) << format << " column " << x;
        }
    }
}

TEST(ReadImage, TruncatedDataIsAnError) {
    const QByteArray png = encoded(testimages::image({"#.", ".#"}), "png");
    EXPECT_EQ(errorOf(png.left(40)).rfind("cannot decode the image", 0), 0u)
        << errorOf(png.left(40));
}
