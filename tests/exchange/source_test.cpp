/*
 * Checks that one eight by eight glyph comes back the same however it is offered: as image bytes,
 * array text, a seekable buffer, a sequential device, or mime data with images, texts and file
 * URLs. Helpers build the inputs from Glyph and GlyphText, parameterized suites run them through
 * exchange::readPicture and exchange::pictureFromMime, and the result is compared with Glyph by
 * its rowsText. Matching error suites feed empty, cut or remote input and compare part of the
 * exception's message. A table of image functions that throw when called shows which inputs reach
 * the image decoders at all.
 */
#include "exchange/clipboard.h"
#include "exchange/image.h"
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
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using testimages::png;

namespace {

// The X is the same mirrored, flipped or transposed, so the same eight bytes describe it by rows
// or by columns, in either bit order. The first row and the first column both have their two ends
// set, which is 0x81 in each case. Another shape here needs new bytes in GlyphText,
// GlyphWithDefines and glyphNamed, chosen for the layout the rules name.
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
// Unlike GlyphText, the brackets are empty, so the array itself says nothing about its dimensions;
// the tests that decode it pass 8 to readRules, not 0.
const QByteArray GlyphWithDefines = "#define glyph_width 8\n#define glyph_height 8\n"
                                    "static const unsigned char glyph[] = {\n"
                                    "  0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };\n";

} // namespace

TEST(ReadPicture, TellsImageFromTextByContent) {
    EXPECT_EQ(
        rowsText(exchange::readPicture(GlyphText, editor::readRules(0, picture::Layout::Pages),
                                       exchange::imageFunctions())
                     .picture),
        rowsText(Glyph));
    // Same rules as for the text above, so only the content differs between the two reads.
    EXPECT_EQ(rowsText(exchange::readPicture(png(exchange::imageOf(Glyph)),
                                             editor::readRules(0, picture::Layout::Pages),
                                             exchange::imageFunctions())
                           .picture),
              rowsText(Glyph));
}

// An XBM reader claims the text by its #define lines; when it cannot decode it, the text is
// still an array.
TEST(ReadPicture, HeaderThatStartsLikeAnXbmIsReadAsText) {
    EXPECT_EQ(rowsText(exchange::readPicture(GlyphWithDefines,
                                             editor::readRules(8, picture::Layout::Pages),
                                             exchange::imageFunctions())
                           .picture),
              rowsText(Glyph));
}

namespace {

// A device that reads like a pipe: sequential, and giving at most a few bytes a read.
class Pipe : public QIODevice {
public:
    explicit Pipe(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // Hands out the smallest of what is asked, 7, and what is left: 20 bytes asked for at once go
    // out as 7, 7 and 6, and then 0 at the end. The limit of 7 is below the 8 bytes of a PNG
    // signature, so one call cannot deliver even that whole. The count never goes negative because
    // m_at stops at the size.
    qint64 readData(char* data, qint64 most) override {
        const qint64 count = std::min<qint64>({most, 7, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, std::size_t(count));
        m_at += count;
        return count;
    }
    // QIODevice declares this pure virtual, so it must exist for the class to be instantiated; -1
    // reports an error.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // Index of the next byte to deliver, from 0 up to m_bytes.size(). It only moves forward, so a
    // Pipe serves for a single read and each check needs a new one.
    qint64 m_at = 0;
};

// The buffer writes straight into bytes, so the encoded image is there once write() returns. The
// format is the name QImageWriter knows it by, such as "png" or "xbm".
QByteArray encodedAs(const picture::Picture& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(exchange::imageOf(picture));
    return bytes;
}

// Widens each Latin-1 character to one UTF-16 unit by adding a zero byte, after a byte order mark.
// For '{', 0x7B, big endian gives 00 7B and little endian 7B 00.
QByteArray utf16(const QByteArray& latin, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // The zero is built as QByteArray(1, '\0') because a QByteArray made from the literal "\0"
    // stops at the terminator and would be empty.
    for (const char ch : latin)
        bytes += bigEndian ? QByteArray(1, '\0') + ch : QByteArray(1, ch) + '\0';
    return bytes;
}

// The glyph's text under a declaration that starts like an image signature.
QByteArray glyphNamed(const char* declaration) {
    return QByteArray(declaration) + "[1][8]={\r\n"
                                     "{ 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }\r\n};";
}

// The name becomes the end of the test's name, so it must be unique within its suite and hold only
// letters and digits.
struct ContentCase {
    const char* name;
    QByteArray bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContentCase. Without it a failure would print the parameter as raw bytes of the object.
void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class Content : public ::testing::TestWithParam<ContentCase> {};

// Image or text is decided by whether the content decodes as an image, the same from bytes in
// memory, a file and a pipe that delivers them in parts.
TEST_P(Content, GivesTheGlyphFromBytesFilesAndPipes) {
    const QByteArray& bytes = GetParam().bytes;
    EXPECT_EQ(rowsText(exchange::readPicture(bytes, editor::readRules(8, picture::Layout::Pages),
                                             exchange::imageFunctions())
                           .picture),
              rowsText(Glyph));
    QBuffer file;
    // The data must be set before open(), since QBuffer refuses setData() while it is open.
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(rowsText(exchange::readPicture(file, editor::readRules(8, picture::Layout::Pages),
                                             exchange::imageFunctions())
                           .picture),
              rowsText(Glyph));
    // The buffer above can seek and knows its size; here a reader that peeks at the start has to
    // keep what it took, as it cannot go back.
    Pipe pipe(bytes);
    EXPECT_EQ(rowsText(exchange::readPicture(pipe, editor::readRules(8, picture::Layout::Pages),
                                             exchange::imageFunctions())
                           .picture),
              rowsText(Glyph));
}

// The declarations begin with or contain letters that image formats use as signatures: BM for BMP,
// P4 for binary PBM, GIF89a for GIF. They must still end up as text, as must the three texts that
// begin with a byte order mark.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Content,
    ::testing::Values(ContentCase{"Png", encodedAs(Glyph, "png")},
                      ContentCase{"Xbm", encodedAs(Glyph, "xbm")}, ContentCase{"Text", GlyphText},
                      ContentCase{"DeclarationLikeBmp", glyphNamed("const char BMP_icon")},
                      ContentCase{"DeclarationStartingBM", glyphNamed("BMW_logo")},
                      ContentCase{"DeclarationStartingP4", glyphNamed("P4 logo")},
                      ContentCase{"DeclarationStartingGif", glyphNamed("GIF89a_logo")},
                      ContentCase{"Utf16WithMark", utf16(GlyphText, false)},
                      ContentCase{"Utf16BigEndianWithMark", utf16(GlyphText, true)},
                      ContentCase{"Utf8WithMark", "\xEF\xBB\xBF" + GlyphText}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Image functions that may not be called: what reads only texts never needs them.
[[noreturn]] void asked() {
    // Being [[noreturn]], it lets the lambdas below have non-void return types without a return
    // statement. The exception type is what the test looks for when it expects a call.
    throw std::logic_error("the image functions were asked");
}
// The entries are matched by position, so their order and signatures must follow the members of
// exchange::ImageFunctions.
const exchange::ImageFunctions Refused = {
    [](const QByteArray&) -> QByteArray { asked(); },
    [](const QByteArray&, const exchange::ImageRules&) -> exchange::ImportedImage { asked(); },
    [](const QByteArray&, const exchange::ImageRules&,
       const exchange::FrameChoice&) -> exchange::ImportedSet { asked(); },
    [](const QByteArray&, const exchange::ImageRules&, const exchange::ImageRules*,
       QByteArray&) -> std::optional<exchange::ImportedSet> { asked(); },
    [](const picture::Picture&, const QByteArray&, const QByteArray&) -> QByteArray { asked(); },
    [](const QByteArray&) -> bool { asked(); },
    [](const std::vector<std::uint8_t>&, int, int, const QByteArray&) -> QByteArray { asked(); },
};

} // namespace

// An array text is read on Qt Core alone: the readers never ask the image functions about it, as
// a single picture or as a set. What may be an image is shown to them.
TEST(ImageFunctions, AreNotAskedAboutArrayTexts) {
    const exchange::ReadRules rules = editor::readRules(8, picture::Layout::Pages);
    for (const QByteArray& text :
         {GlyphText, "\xEF\xBB\xBF" + GlyphText, "#include <stdint.h>\n" + GlyphText,
          glyphNamed("const char BMP_icon")}) {
        // Passing here means that no function was called, as a call would throw. The second loop
        // backs this up by showing that such an exception does get out of readPicture.
        EXPECT_EQ(rowsText(exchange::readPicture(text, rules, Refused).picture), rowsText(Glyph))
            << text.constData();
        // A text with a single picture is also a valid set, of size 1.
        EXPECT_EQ(exchange::readPictureOrSet(text, rules, Refused).set.size(), 1);
        EXPECT_EQ(exchange::readPictureSet(text, rules, std::nullopt, Refused).set.size(), 1);
    }
    // These three do reach the image functions: a real PNG, a text with XBM-like #define lines,
    // and one starting with P4. With the real functions the last two are still read as text, as
    // the tests above show.
    for (const QByteArray& content :
         {png(exchange::imageOf(Glyph)), GlyphWithDefines, glyphNamed("P4 logo")})
        EXPECT_THROW(exchange::readPicture(content, rules, Refused), std::logic_error)
            << content.constData();
}

namespace {

struct ContentErrorCase {
    const char* name;
    QByteArray bytes;
    std::string error; // a part of the message
};

void PrintTo(const ContentErrorCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class ContentError : public ::testing::TestWithParam<ContentErrorCase> {};

// When neither reading succeeds, the message is the one that fits the content.
TEST_P(ContentError, SaysWhatItIs) {
    // EXPECT_THROW would check only the type, so the exception is caught by hand to compare its
    // message.
    try {
        exchange::readPicture(GetParam().bytes, editor::readRules(0, picture::Layout::Pages),
                              exchange::imageFunctions());
        // Reached only when nothing was thrown. It records a failure without throwing, so the
        // handler below does not run.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos)
            << error.what();
    }
}

// A PNG's signature and header chunk take its first 33 bytes, so a cut at 60 leaves it
// recognizable but incomplete. The prose case starts with BM like a BMP, yet the expected message
// is the one about arrays.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ContentError,
    ::testing::Values(
        ContentErrorCase{"Empty", {}, "empty: holds no image and no array text"},
        ContentErrorCase{"XpmCut", encodedAs(Glyph, "xpm").left(60), "cannot decode the image"},
        ContentErrorCase{"PngCut", encodedAs(Glyph, "png").left(60),
                         "the image data ends before its end"},
        ContentErrorCase{"ProseStartingBM", "BMW logo, without any array\n", "no array found"}),
    [](const auto& info) { return std::string(info.param.name); });

// The value 300 does not fit in a byte. In the second line, "{ 300 }", the brace is column 1, the
// space column 2 and the number starts at column 3, so both positions count from 1. Catching
// ArrayTextError itself checks that the type survives readPicture; another exception would fail
// the test.
TEST(ReadPicture, TextErrorsKeepTheirPlace) {
    try {
        exchange::readPicture("const char out[1][1]={\n{ 300 }\n};",
                              editor::readRules(0, picture::Layout::Pages),
                              exchange::imageFunctions());
        FAIL() << "no error";
    } catch (const picture::ArrayTextError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_EQ(error.column(), 3);
    }
}

namespace {

// The offer is made by a function, not stored ready, because files have to be written into a
// folder that exists only while the test runs.
struct MimeCase {
    const char* name;
    std::function<void(QMimeData&, const QString& folder)> fill;
};

void PrintTo(const MimeCase& c, std::ostream* out) {
    *out << c.name;
}

// The file is closed and flushed when the QFile goes out of scope on return, so a reader that
// opens the path afterwards finds all the bytes. Returning the path lets the call stand inside
// QUrl::fromLocalFile.
QString written(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

class PictureFromMime : public ::testing::TestWithParam<MimeCase> {};

TEST_P(PictureFromMime, TakesTheGlyph) {
    // Removed with its files at the end of the test, so it has to outlive the pictureFromMime call
    // that reads them.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QMimeData data;
    GetParam().fill(data, folder.path());
    EXPECT_EQ(
        rowsText(
            exchange::pictureFromMime(data, editor::readRules(0, picture::Layout::Pages)).picture),
        rowsText(Glyph));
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
                     // This text holds no array, so reading it in place of the image could not
                     // give the glyph.
                     data.setText(QStringLiteral("no array"));
                     data.setImageData(exchange::imageOf(Glyph));
                 }},
        MimeCase{"ImageFile",
                 [](QMimeData& data, const QString& folder) {
                     // PNG bytes under a .txt name: the content decides, not the suffix.
                     data.setUrls({QUrl::fromLocalFile(
                         written(folder + "/glyph.txt", png(exchange::imageOf(Glyph))))});
                 }},
        MimeCase{"TextFileAfterRemoteUrl",
                 [](QMimeData& data, const QString& folder) {
                     // The remote URL comes first and must be passed over for the local file
                     // behind it; alone it is an error, as RemoteUrl below expects.
                     data.setUrls({QUrl(QStringLiteral("https://example.org/x.png")),
                                   QUrl::fromLocalFile(written(folder + "/glyph.h", GlyphText))});
                 }},
        MimeCase{"FileUrlAsText",
                 [](QMimeData& data, const QString& folder) {
                     const QString path = written(folder + "/glyph.h", GlyphText);
                     // The text is a file URL with a line break after it, which must not become
                     // part of the path.
                     data.setText(QUrl::fromLocalFile(path).toString() + "\n");
                 }},
        MimeCase{"Text", [](QMimeData& data,
                            const QString&) { data.setText(QString::fromLatin1(GlyphText)); }},
        MimeCase{"OwnImageData",
                 [](QMimeData& data, const QString&) {
                     // The caller owns what mimeOf returns. imageData() gives a QVariant by value,
                     // so the offer stays valid after own is destroyed at the end of the lambda.
                     const std::unique_ptr<QMimeData> own(exchange::mimeOf(Glyph));
                     data.setImageData(own->imageData());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct MimeErrorCase {
    const char* name;
    std::function<void(QMimeData&, const QString& folder)> fill;
    std::string error; // the start of the message
};

void PrintTo(const MimeErrorCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class PictureFromMimeError : public ::testing::TestWithParam<MimeErrorCase> {};

TEST_P(PictureFromMimeError, SaysWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QMimeData data;
    GetParam().fill(data, folder.path());
    try {
        exchange::pictureFromMime(data, editor::readRules(0, picture::Layout::Pages));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // The expected text may stand anywhere in the message. EmptyFile depends on this: it gives
        // only the end of the path, since the temporary folder's name changes from run to run.
        EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offers, PictureFromMimeError,
    ::testing::Values(
        MimeErrorCase{"RemoteUrl",
                      [](QMimeData& data, const QString&) {
                          // The address is offered both as a URL and as text, and the message must
                          // be the same as for the text alone in the next case.
                          data.setUrls({QUrl(QStringLiteral("https://example.org/x.png"))});
                          data.setText(QStringLiteral("https://example.org/x.png"));
                      },
                      "only local files are read, not https://example.org/x.png"},
        MimeErrorCase{"RemoteUrlAsText",
                      [](QMimeData& data, const QString&) {
                          data.setText(QStringLiteral("https://example.org/x.png"));
                      },
                      "only local files are read, not https://example.org/x.png"},
        MimeErrorCase{"EmptyFile",
                      [](QMimeData& data, const QString& folder) {
                          // Writing {} still creates the file, so this is an existing file of zero
                          // bytes and not a missing one.
                          data.setUrls({QUrl::fromLocalFile(written(folder + "/empty.h", {}))});
                      },
                      // A message about a file starts with its name.
                      "/empty.h: empty: holds no image and no array text"},
        MimeErrorCase{"CutImageData",
                      [](QMimeData& data, const QString&) {
                          data.setData("image/png", encodedAs(Glyph, "png").left(60));
                      },
                      "the image data ends before its end"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two ways to have nothing: a format that is neither image, text nor URL, and a local URL whose
// file does not exist. Only the type is checked, and EXPECT_THROW also accepts types derived from
// std::runtime_error.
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
