#include "exchange/source.h"
#include "picture/arrayreader.h"
#include "tests/testimages.h"
#include "ui/editorrules.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using testimages::png;
using testimages::rowsOf;

namespace {

const picture::Picture Glyph = testimages::picture({
    "#......#",
    ".#....#.",
    "..#..#..",
    "...##...",
    "...##...",
    "..#..#..",
    ".#....#.",
    "#......#",
});

// The same glyph as the window writes it, and as people keep it next to an XBM-style #define.
const QByteArray GlyphText = "const char out[1][8]={\r\n"
                             "{ 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }\r\n};";
const QByteArray GlyphWithDefines = "#define glyph_width 8\n#define glyph_height 8\n"
                                    "static const unsigned char glyph[] = {\n"
                                    "  0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };\n";

} // namespace

TEST(ReadPicture, TellsImageFromTextByContent) {
    EXPECT_EQ(
        rowsOf(
            exchange::readPicture(GlyphText, editor::readRules(0, picture::Layout::Pages)).picture),
        rowsOf(Glyph));
    EXPECT_EQ(rowsOf(exchange::readPicture(png(exchange::imageOf(Glyph)),
                                           editor::readRules(0, picture::Layout::Pages))
                         .picture),
              rowsOf(Glyph));
}

// An XBM reader claims the text by its #define lines; when it cannot decode it, the text is
// still an array.
TEST(ReadPicture, HeaderThatStartsLikeAnXbmIsReadAsText) {
    EXPECT_EQ(
        rowsOf(exchange::readPicture(GlyphWithDefines, editor::readRules(8, picture::Layout::Pages))
                   .picture),
        rowsOf(Glyph));
}

TEST(ReadPicture, TextErrorsKeepTheirPlace) {
    try {
        exchange::readPicture("const char out[1][1]={\n{ 300 }\n};",
                              editor::readRules(0, picture::Layout::Pages));
        FAIL() << "no error";
    } catch (const picture::ArrayTextError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_EQ(error.column(), 3);
    }
}

namespace {

struct MimeCase {
    const char* name;
    std::function<void(QMimeData&, const QString& folder)> fill;
};

void PrintTo(const MimeCase& c, std::ostream* out) {
    *out << c.name;
}

QString written(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

class PictureFromMime : public ::testing::TestWithParam<MimeCase> {};

TEST_P(PictureFromMime, TakesTheGlyph) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QMimeData data;
    GetParam().fill(data, folder.path());
    EXPECT_EQ(
        rowsOf(
            exchange::pictureFromMime(data, editor::readRules(0, picture::Layout::Pages)).picture),
        rowsOf(Glyph));
}

INSTANTIATE_TEST_SUITE_P(
    Offers, PictureFromMime,
    ::testing::Values(
        MimeCase{"EncodedImage",
                 [](QMimeData& data, const QString&) {
                     data.setData("image/png", png(exchange::imageOf(Glyph)));
                 }},
        MimeCase{
            "DecodedImage",
            [](QMimeData& data, const QString&) { data.setImageData(exchange::imageOf(Glyph)); }},
        MimeCase{"ImageBeforeText",
                 [](QMimeData& data, const QString&) {
                     data.setText(QStringLiteral("no array"));
                     data.setImageData(exchange::imageOf(Glyph));
                 }},
        MimeCase{"ImageFile",
                 [](QMimeData& data, const QString& folder) {
                     data.setUrls({QUrl::fromLocalFile(
                         written(folder + "/glyph.txt", png(exchange::imageOf(Glyph))))});
                 }},
        MimeCase{"TextFileAfterRemoteUrl",
                 [](QMimeData& data, const QString& folder) {
                     data.setUrls({QUrl(QStringLiteral("https://example.org/x.png")),
                                   QUrl::fromLocalFile(written(folder + "/glyph.h", GlyphText))});
                 }},
        MimeCase{"Text", [](QMimeData& data,
                            const QString&) { data.setText(QString::fromLatin1(GlyphText)); }},
        MimeCase{"OwnImageData",
                 [](QMimeData& data, const QString&) {
                     const std::unique_ptr<QMimeData> own(exchange::mimeOf(Glyph));
                     data.setImageData(own->imageData());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFromMimeErrors, NothingToRead) {
    QMimeData data;
    data.setData("application/octet-stream", "x");
    EXPECT_THROW(exchange::pictureFromMime(data, editor::readRules(0, picture::Layout::Pages)),
                 std::runtime_error);
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(QStringLiteral("/nonexistent/glyph.h"))});
    EXPECT_THROW(exchange::pictureFromMime(missing, editor::readRules(0, picture::Layout::Pages)),
                 std::runtime_error);
}
