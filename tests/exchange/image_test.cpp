#include "exchange/image.h"
#include "picture/luminance.h"
#include "tests/testimages.h"
#include "ui/editorrules.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using exchange::ImportedImage;

constexpr int MaxJpegScansPlusOne = exchange::MaxJpegScans + 1;

namespace {

// The window's rules: scaled down to fit 100 x 96, whole pages.
const exchange::ImageRules Editor = editor::readRules(0, picture::Layout::Pages).image;

using testimages::encoded;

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
    EXPECT_EQ(rowsText(imported.picture), "#..#.#.#.\n"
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

// Straight RGBA bytes, as a browser hands them over, give the picture Qt's image gives: every
// colour at every alpha, at full size and scaled, plain and dithered.
TEST(PictureFromRgba, AgreesWithTheImagePath) {
    constexpr int Width = 64;
    constexpr int Height = 48;
    QImage image(Width, Height, QImage::Format_ARGB32);
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int i = y * Width + x;
            const QRgb pixel = qRgba((i * 37) % 256, (i * 91) % 256, (i * 13) % 256, (i * 7) % 256);
            image.setPixel(x, y, pixel);
            rgba.insert(rgba.end(), {std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                                     std::uint8_t(qBlue(pixel)), std::uint8_t(qAlpha(pixel))});
        }
    }
    for (const QSize fit : {QSize(), QSize(20, 20)}) {
        for (const auto dither : {picture::Dither::None, picture::Dither::FloydSteinberg}) {
            exchange::ImageRules rules;
            rules.fit = fit;
            rules.limit = QSize(4096, 4096);
            rules.tone.dither = dither;
            const picture::Extent cells = picture::fittedSize(
                {Width, Height},
                fit.isValid() ? picture::Extent{fit.width(), fit.height()} : picture::Extent{});
            EXPECT_EQ(picture::pictureFromRgba(rgba.data(), rgba.size(), Width, Height, cells,
                                               rules.tone),
                      exchange::pictureFromImage(image, rules).picture)
                << fit.width() << " " << int(dither);
        }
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
    ASSERT_FALSE(exchange::imageFormat(buffer).isEmpty());
    EXPECT_EQ(buffer.pos(), 0);
    const ImportedImage imported = exchange::readImage(buffer, Editor);
    EXPECT_FALSE(imported.scaled);
    EXPECT_EQ(rowsText(imported.picture),
              rowsText(exchange::pictureFromImage(image, Editor).picture));
}

INSTANTIATE_TEST_SUITE_P(Formats, Format,
                         ::testing::Values("png", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm", "jpg",
                                           "tiff", "webp", "icns"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ImageFormat, TextIsNoImage) {
    QBuffer buffer;
    buffer.setData("const char out[1][1]={\r\n{ 0x1 }\r\n};");
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(exchange::imageFormat(buffer).isEmpty());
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
              "the image is 30000 x 30000 pixels, more than Tessarin reads (256 MB in all)");
}

INSTANTIATE_TEST_SUITE_P(Headers, HugeClaim,
                         ::testing::Values(HugeCase{"Png", testimages::hugePng()},
                                           HugeCase{"Pbm", QByteArray("P4\n30000 30000\n") +
                                                               QByteArray(64, '\0')}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small file that decodes large: 1-bit and truecolour PNGs of millions of pixels are read in
// their own format, then reduced.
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

// A fitted JPEG or colour PNG is decoded whole and its boxes averaged, not scaled by its decoder
// (libjpeg's DCT, Qt's scaled PNG reading): its cells are those of the whole image's, as the page
// makes them, a dither included.
TEST(ReadImage, FitsAJpegOrColourPngByAveragingTheWholeImage) {
    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = (x * 7919 + y * 104729) % 61 - 30;
            const int base =
                (x - 250) * (x - 250) + (y - 120) * (y - 120) < 8100 ? 220 - y / 2 : 30 + x / 2;
            photo.setPixel(x, y,
                           qRgb(std::clamp(base + grain, 0, 255),
                                std::clamp(base + grain - 25, 0, 255),
                                std::clamp(base + grain + 20, 0, 255)));
        }
    }
    exchange::ImageRules rules;
    rules.fit = QSize(128, 64);
    rules.limit = QSize(4096, 4096);
    rules.tone.dither = picture::Dither::FloydSteinberg;
    for (const char* format : {"jpg", "png"}) {
        const QByteArray bytes = encoded(photo, format);
        const ImportedImage read = exchange::readImage(bytes, rules);
        EXPECT_TRUE(read.scaled) << format;
        EXPECT_EQ(read.fittedSize, QSize(85, 64)) << format;
        const ImportedImage whole = exchange::pictureFromImage(QImage::fromData(bytes), rules);
        EXPECT_EQ(rowsText(read.picture), rowsText(whole.picture)) << format;
    }
}

namespace {

const QImage Blocks = testimages::image({
    "####....",
    "####....",
    "####....",
    "####....",
    "....####",
    "....####",
    "....####",
    "....####",
});

QByteArray cut(const QByteArray& bytes, int percent) {
    return bytes.left(bytes.size() * percent / 100);
}

// A JPEG whose one scan is repeated: the structure of a scan bomb, which is refused by its count
// before any scan is decoded.
QByteArray withScans(const QByteArray& jpeg, int scans) {
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    return jpeg.left(scan) + jpeg.sliced(scan, end - scan).repeated(scans) + jpeg.sliced(end);
}

// Four 8-bit pixels in two rows, run-length coded: a run of colour 1, the end of the row, a run
// of colour 0, and (when whole) the end of the bitmap.
QByteArray rleBmp(bool whole) {
    const QByteArray palette("\xFF\xFF\xFF\0\0\0\0\0", 8);
    QByteArray runs("\x04\x01\x00\x00\x04\x00", 6);
    if (whole)
        runs += QByteArray("\x00\x01", 2);
    return testimages::bmpClaim(4, 2, 8, 1, palette, runs);
}

// 1 x 1 pixel, white: Qt writes no GIF, so it is spelt out.
const QByteArray Gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                     35);

// Blocks as an uncompressed truecolour TGA, top row first: Qt writes no TGA either. It starts as
// a cursor of no images would.
QByteArray tga() {
    QByteArray bytes("\0\0\x02\0\0\0\0\0\0\0\0\0\x08\0\x08\0\x18\x20", 18);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            bytes += QByteArray(3, (x < 4) == (y < 4) ? '\0' : '\xFF');
    }
    // The footer of TGA 2.0, which Qt's reader requires.
    return bytes + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18);
}

const std::string CutShort = "the image data ends before its end: the file is cut short";

std::string tooLarge(int width, int height) {
    return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than Tessarin reads (256 MB in all)";
}

struct RefusedCase {
    const char* name;
    QByteArray bytes;
    std::string error; // the whole message, or its start when it ends in "..."
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Data that is cut short, corrupt or too costly to decode is an error with a plain message,
// never a picture made of what the decoder left uninitialised or guessed.
TEST_P(Refused, WithItsReason) {
    const RefusedCase& c = GetParam();
    const std::string error = errorOf(c.bytes);
    if (c.error.size() > 3 && c.error.substr(c.error.size() - 3) == "...")
        EXPECT_EQ(error.rfind(c.error.substr(0, c.error.size() - 3), 0), 0u) << error;
    else
        EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(
        RefusedCase{"PngCut", cut(encoded(Blocks, "png"), 60), CutShort},
        RefusedCase{"PngHeaderOnly", encoded(Blocks, "png").left(40), CutShort},
        RefusedCase{"JpegCut", cut(encoded(Blocks, "jpg"), 80), CutShort},
        RefusedCase{"BmpCut", cut(encoded(Blocks, "bmp"), 60), CutShort},
        RefusedCase{"BmpRleWithoutItsEnd", rleBmp(false), CutShort},
        RefusedCase{"BmpOfFewBytesClaimingMuch",
                    testimages::bmpClaim(4096, 4096, 32, 0, {}, QByteArray(100, '\0')), CutShort},
        RefusedCase{"GifCut", cut(Gif, 70), CutShort},
        RefusedCase{"XbmCut", cut(encoded(Blocks, "xbm"), 80), CutShort},
        RefusedCase{"XbmWithoutItsValues",
                    "#define x_width 16\n#define x_height 16\nstatic char x_bits[] = {\n0x01 };\n",
                    "the XBM holds 1 of its 32 bytes"},
        RefusedCase{"PbmCut", cut(encoded(Blocks, "pbm"), 90), CutShort},
        RefusedCase{"PgmCut", cut(encoded(Blocks, "pgm"), 90), CutShort},
        RefusedCase{"IconCut", cut(encoded(Blocks, "ico"), 90), CutShort},
        RefusedCase{"XpmCut", cut(encoded(Blocks, "xpm"), 60), "cannot decode the image: ..."},
        RefusedCase{"JpegWithGarbageInIt",
                    [] {
                        QByteArray jpeg = encoded(Blocks, "jpg");
                        const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
                        return jpeg.insert(end, QByteArray(16, '\x55'));
                    }(),
                    "cannot decode the image: Corrupt JPEG data: ..."},
        RefusedCase{"JpegOfManyScans", withScans(encoded(Blocks, "jpg"), MaxJpegScansPlusOne),
                    "the JPEG has more than 100 scans, more than Tessarin decodes"},
        // What the decoder holds beside the image counts: a progressive JPEG's coefficients
        // (6 bytes a pixel at 4:4:4) and 16-bit pixels (8 bytes).
        RefusedCase{"ProgressiveJpegCoefficients", testimages::jpegClaim(5400, 5400, true),
                    tooLarge(5400, 5400)},
        RefusedCase{"SixteenBitPng", testimages::pngClaim(5792, 5792, 16), tooLarge(5792, 5792)},
        // An icon's directory only labels its image: the image's own size is checked.
        RefusedCase{"IconLabelledSmallOverAHugePng", testimages::icoOf(0, 0, testimages::hugePng()),
                    tooLarge(30000, 30000)}),
    [](const auto& info) { return std::string(info.param.name); });

// The same claims within the limit are accepted: a baseline JPEG of the same size holds no
// coefficients, a progressive one at 4:2:0 holds half as many.
TEST(ImageClaim, CountsWhatTheDecoderHolds) {
    const exchange::ImageClaim baseline =
        exchange::inspectImage(testimages::jpegClaim(5400, 5400, false), "jpeg");
    EXPECT_EQ(baseline.size, QSize(5400, 5400));
    EXPECT_EQ(baseline.decoderBytes, 0);
    EXPECT_EQ(baseline.fault, "");
    // Luma in 2 x 2 blocks of 8 x 8 (676 x 676 blocks, whole MCUs), chroma in 338 x 338.
    const exchange::ImageClaim subsampled =
        exchange::inspectImage(testimages::jpegClaim(5400, 5400, true, 0x22), "jpeg");
    EXPECT_EQ(subsampled.decoderBytes, (676 * 676 + 2 * 338 * 338) * 128);
    const exchange::ImageClaim interlaced =
        exchange::inspectImage(testimages::pngClaim(8000, 6000, 8, true), "png");
    EXPECT_EQ(interlaced.size, QSize(8000, 6000));
    EXPECT_TRUE(interlaced.interlaced);
}

// The run-length coded bitmap that ends properly is read, so the check above refuses only what
// is cut short.
// A JPEG is read as it is shown: turned by its EXIF orientation, and fitted and scaled by the
// size it is shown at.
TEST(ReadImage, JpegIsTurnedByItsOrientation) {
    // 8 x 4 stored, the left half black: shown upright (6) it is 4 x 8, the top half black.
    QImage stored(8, 4, QImage::Format_RGB32);
    stored.fill(Qt::white);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            stored.setPixel(x, y, qRgb(0, 0, 0));
    }
    const QByteArray jpeg = encoded(stored, "jpg");
    exchange::ImageRules plain;
    plain.limit = QSize(4096, 4096);
    const ImportedImage upright = exchange::readImage(testimages::withOrientation(jpeg, 6), plain);
    EXPECT_EQ(rowsText(upright.picture), "####\n####\n####\n####\n....\n....\n....\n....\n");
    EXPECT_EQ(upright.sourceSize, QSize(4, 8));
    const ImportedImage asStored = exchange::readImage(testimages::withOrientation(jpeg, 1), plain);
    EXPECT_EQ(asStored.sourceSize, QSize(8, 4));
    EXPECT_EQ(rowsText(asStored.picture), "####....\n####....\n####....\n####....\n");

    // 400 x 200 stored, shown 200 x 400: fitted into 50 x 50 it is 25 x 50.
    QImage large(400, 200, QImage::Format_RGB32);
    large.fill(Qt::white);
    exchange::ImageRules fit = plain;
    fit.fit = QSize(50, 50);
    const ImportedImage fitted =
        exchange::readImage(testimages::withOrientation(encoded(large, "jpg"), 6), fit);
    EXPECT_TRUE(fitted.scaled);
    EXPECT_EQ(fitted.sourceSize, QSize(200, 400));
    EXPECT_EQ(fitted.fittedSize, QSize(25, 50));
    EXPECT_EQ(fitted.picture.width, 25);
    EXPECT_EQ(fitted.picture.height, 50);
    const exchange::ImportedSet frames = exchange::readImageFrames(
        testimages::withOrientation(encoded(large, "jpg"), 6), fit, std::nullopt);
    EXPECT_EQ(frames.set.width(), 25);
    EXPECT_EQ(frames.set.height(), 50);
}

TEST(ReadImage, WholeStructuresAreRead) {
    EXPECT_EQ(rowsText(decoded(rleBmp(true)).picture), "....\n####\n....\n....\n"
                                                       "....\n....\n....\n....\n");
    EXPECT_EQ(rowsText(decoded(Gif).picture), ".\n.\n.\n.\n.\n.\n.\n.\n");
    EXPECT_EQ(rowsText(decoded(tga()).picture),
              rowsText(exchange::pictureFromImage(Blocks, Editor).picture));
}

// A cut image that Qt would fill with whatever memory held gives the same error every time,
// and a whole one the same picture.
TEST(ReadImage, SameInputSameResult) {
    const QByteArray bmp = cut(encoded(Blocks, "bmp"), 60);
    EXPECT_EQ(errorOf(bmp), errorOf(bmp));
    EXPECT_EQ(decoded(encoded(Blocks, "bmp")).picture, decoded(encoded(Blocks, "bmp")).picture);
}
