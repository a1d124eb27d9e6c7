/*
 * Checks both directions between file bytes and an open document. Content goes through
 * readDocument(), and what it reports is compared: a set, a single picture or a font, with the
 * form it saves in. Documents go the other way through documentBytes(), and the bytes are compared
 * with those of the picture and font writers. A last, parameterised test maps a path's extension
 * to a save form or a refusal. The small builders at the top make most of the input in memory; the
 * scalable font is the one input read from the machine.
 */
#include "font/documentbytes.h"
#include "font/fontfile.h"
#include "font/fontformat.h"
#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/pictureset.h"
#include "picture/settext.h"
#include "tests/gifwriter.h"
#include "ui/documentfile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

// Opening a file's content, without a window: what readDocument() makes of each form, and the
// form a name saves in.
namespace {

// A blank picture with the one cell (at, at) set, so pictures with different marks compare
// unequal. `at` must be below both width and height: the index is row * width + column, so at = 1
// in a width of 10 sets cells[11].
picture::Picture marked(int width, int height, int at) {
    picture::Picture p(width, height);
    p.cells[std::size_t(at) * std::size_t(width) + std::size_t(at)] = 1;
    return p;
}

// A white image whose only black pixel is the top left one, encoded in memory through a buffer
// that writes into `bytes`.
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Frame i has only pixel (i, i) set, so it should read back as marked(width, height, i); `frames`
// must therefore not exceed the width or the height. The delays differ as well: 5, 10, 15 and so
// on, in the hundredths of a second that GIF counts in.
QByteArray gifOf(int frames, int width, int height) {
    std::vector<gifwriter::Frame> list;
    for (int i = 0; i < frames; ++i) {
        gifwriter::Frame frame{0, 0, width, height, {}, 5 * (i + 1), 1, false};
        frame.pixels.assign(std::size_t(width) * std::size_t(height), 0);
        frame.pixels[std::size_t(i) * std::size_t(width) + std::size_t(i)] = 1;
        list.push_back(frame);
    }
    return QByteArray::fromStdString(gifwriter::gif(width, height, list));
}

// Two glyphs at codes 65 and 66, with bitmaps of different heights (three rows and two) inside a
// cell 4 wide and 8 high.
const char* const TinyBdf = R"(STARTFONT 2.1
FONT -Tiny-Test-Medium-R-Normal--8-80-75-75-C-40-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 4 8 0 -2
STARTPROPERTIES 2
FONT_ASCENT 6
FONT_DESCENT 2
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 4 0
BBX 3 3 0 0
BITMAP
40
A0
E0
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 500 0
DWIDTH 4 0
BBX 3 2 0 0
BITMAP
C0
C0
ENDCHAR
ENDFONT
)";

constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The rules the reading tests share. The layout here is Pages, so a test that expects another
// layout shows that it came from the file.
DocumentRules rules() {
    return {24, picture::Layout::Pages, {}};
}

TEST(ReadDocument, AThreeDimensionalTextIsASetSavedAsText) {
    picture::PictureSet set(marked(10, 8, 0));
    set.append(marked(10, 8, 1));
    picture::SetForm form;
    form.layout = picture::Layout::Rows;
    form.framed = true;
    const OpenedDocument opened = readDocument(
        "set.h", QByteArray::fromStdString(picture::setText(set, "const char out", form)), rules());
    // Fatal on purpose, since the next line dereferences the optional.
    ASSERT_TRUE(opened.set);
    EXPECT_EQ(*opened.set, set);
    EXPECT_EQ(opened.saveForm, SaveForm::Text);
    EXPECT_EQ(opened.layout, picture::Layout::Rows);
    EXPECT_FALSE(opened.font);
}

// Three rows do not fill a page of eight, so the picture comes back 8 high with its mark still at
// (1, 1), which is cell 1 * 10 + 1 = 11.
TEST(ReadDocument, ATwoDimensionalTextIsOnePictureInWholePages) {
    picture::PictureSet one(marked(10, 3, 1));
    const OpenedDocument opened = readDocument(
        "one.h",
        QByteArray::fromStdString(picture::setText(one, "const char out", picture::SetForm())),
        rules());
    EXPECT_FALSE(opened.set);
    EXPECT_EQ(opened.single.width, 10);
    EXPECT_EQ(opened.single.height, 8);
    EXPECT_EQ(opened.single.cells[11], 1);
}

TEST(ReadDocument, AnAnimationIsASetNeverScaledAndAStillImageIsScaledToFit) {
    const OpenedDocument animation = readDocument("anim.gif", gifOf(3, 10, 8), rules());
    ASSERT_TRUE(animation.set);
    EXPECT_EQ(animation.set->size(), 3);
    EXPECT_EQ(animation.set->picture(2), marked(10, 8, 2));
    // Frame 0 was written with a delay of 5 hundredths of a second, which is 50 milliseconds.
    EXPECT_EQ(animation.set->delay(0), 50);
    EXPECT_EQ(animation.saveForm, SaveForm::None);

    // 200 x 20 is halved to fit the width of 100, giving 10 rows, and these are filled up to two
    // whole pages, 16 rows.
    const OpenedDocument still = readDocument("wide.png", pngOf(200, 20), rules());
    EXPECT_FALSE(still.set);
    EXPECT_EQ(still.single.width, 100);
    EXPECT_EQ(still.single.height, 16);

    // At 120 wide, a still image would be scaled down; an animation is refused instead, with its
    // size and the limit in the message.
    try {
        (void)readDocument("big.gif", gifOf(2, 120, 8), rules());
        FAIL() << "a set wider than the window opened";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "big.gif: the image is 120 x 8 pixels; tessarin convert takes "
                                   "any size; the window edits at most 100 x 96");
    }
}

TEST(ReadDocument, ABdfIsAFontThatSavesAsItCame) {
    const OpenedDocument opened = readDocument("tiny.bdf", TinyBdf, rules());
    ASSERT_TRUE(opened.font);
    ASSERT_TRUE(opened.fontSource);
    EXPECT_EQ(opened.font->glyphs.size(), 2U);
    ASSERT_TRUE(opened.fontSource->file);
    EXPECT_EQ(opened.fontSource->file->form, font::FontForm::Bdf);
    EXPECT_EQ(opened.fontSource->writer, "tessarin font");
    EXPECT_EQ(opened.fontSource->madeBy, "the Tessarin window, from tiny.bdf");
}

// No command reads a header back, so a header's font names none when it is too large; its
// encoding is the first that holds every glyph at its code.
TEST(ReadDocument, AHeaderIsAFontOfNoCommand) {
    font::FontTextOptions options;
    options.header.name = "tiny";
    // The header is generated here from the BDF's glyphs, so the test needs no stored header and
    // follows the writer's own format.
    const std::string header = font::fontText(font::readFontFile(TinyBdf, "tiny.bdf").glyphs,
                                              font::FontFormat::Gfx, options);
    const OpenedDocument opened =
        readDocument("tiny.h", QByteArray::fromStdString(header), rules());
    ASSERT_TRUE(opened.font);
    ASSERT_TRUE(opened.fontSource->file);
    EXPECT_EQ(opened.fontSource->file->form, font::FontForm::Gfx);
    EXPECT_EQ(opened.fontSource->name, "tiny");
    EXPECT_EQ(opened.fontSource->writer, "");
    EXPECT_EQ(opened.fontSource->naming.encoding, font::Encoding::Unicode);
    EXPECT_TRUE(opened.fontSource->codesKnown);
}

// The hook is asked with the bare file name although the full path was passed. An answer of
// nullopt cancels the opening, leaving neither font nor set; an answer with a size and characters
// renders just those glyphs.
TEST(ReadDocument, AScalableFontAsksItsSizeThroughTheHook) {
    QFile file(QString::fromLatin1(DejaVuSans));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << DejaVuSans << " is not installed";
    const QByteArray content = file.readAll();
    DocumentRules asked = rules();
    QString question;
    asked.askRendering = [&](const QString& name) -> std::optional<FontRendering> {
        question = name;
        return std::nullopt;
    };
    const OpenedDocument declined = readDocument(DejaVuSans, content, asked);
    EXPECT_EQ(question, QStringLiteral("DejaVuSans.ttf"));
    EXPECT_TRUE(declined.cancelled);
    EXPECT_FALSE(declined.font);
    EXPECT_FALSE(declined.set);

    asked.askRendering = [](const QString&) { return FontRendering{12, {U'A', U'b'}}; };
    const OpenedDocument opened = readDocument(DejaVuSans, content, asked);
    ASSERT_TRUE(opened.font);
    EXPECT_EQ(opened.font->glyphs.size(), 2U);
    EXPECT_EQ(opened.fontSource->naming.pixelSize, 12);
    // The glyphs were rendered at a chosen size, so no font file is kept to be written back.
    EXPECT_FALSE(opened.fontSource->file);
}

TEST(ReadDocument, EveryErrorNamesTheFile) {
    for (const QByteArray& content : {QByteArray(), QByteArray("no array here")}) {
        try {
            (void)readDocument("bad.h", content, rules());
            // Records the failure without leaving the test, so the second content is still tried.
            ADD_FAILURE() << "read: " << content.toStdString();
        } catch (const std::runtime_error& error) {
            // rfind() from position 0 can match only at the very start, so this is a prefix check.
            EXPECT_EQ(std::string(error.what()).rfind("bad.h: ", 0), 0U) << error.what();
        }
    }
}

// The text form: what `out` shows, and, its last line ended, what a header of it holds.
TEST(DocumentBytes, TheTextIsTheArrayOfTheFormAndItsFileEndsItsLastLine) {
    // The array text itself has no final line end; only the file form adds one, and it is CR LF
    // like the others.
    const picture::Picture one = marked(10, 8, 3);
    const font::TextForm form{picture::Layout::Columns, picture::Bin, "const char out", {}};
    const font::Document single{picture::PictureSet(one), false, std::nullopt};
    const std::string text =
        picture::arrayText(one, form.layout, form.prefix, form.radix, picture::LineEnd::CrLf);
    EXPECT_EQ(font::documentText(single, form), text);
    EXPECT_EQ(documentBytes(single, SaveForm::Text, form),
              QByteArray::fromStdString(text + "\r\n"));

    picture::PictureSet two(one);
    two.append(marked(10, 8, 4));
    picture::SetForm framed;
    framed.layout = form.layout;
    framed.radix = form.radix;
    framed.lineEnd = picture::LineEnd::CrLf;
    framed.framed = true;
    EXPECT_EQ(font::documentText({two, true, std::nullopt}, form),
              picture::setText(two, form.prefix, framed));
    // Raw bytes depend on the layout alone; the radix, prefix and line ends of the form play no
    // part.
    const std::vector<std::uint8_t> raw = picture::setBytes(two, form.layout);
    EXPECT_EQ(documentBytes({two, true, std::nullopt}, SaveForm::Raw, form),
              QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size())));
    // A line feed becomes CR LF, and the unended last line gets one too.
    EXPECT_EQ(textFile(QStringLiteral("a\nb")), QByteArray("a\r\nb\r\n"));
}

TEST(DocumentBytes, ASheetIsAnImageOfThePictures) {
    picture::PictureSet two(marked(10, 8, 3));
    two.append(marked(10, 8, 4));
    const QByteArray png = documentBytes({two, true, std::nullopt}, SaveForm::Sheet, {}, "png");
    const QImage image = QImage::fromData(png, "PNG");
    const picture::Picture sheet = picture::sheet(two);
    EXPECT_EQ(image.width(), sheet.width);
    EXPECT_EQ(image.height(), sheet.height);
    // None is a form with nothing to write, so asking for its bytes is an error of the caller.
    EXPECT_THROW((void)documentBytes({two, true, std::nullopt}, SaveForm::None, {}),
                 std::logic_error);
}

// A header goes back as it came while neither its glyphs nor its radix changed; else its first
// comment names the window's save.
TEST(DocumentBytes, AFontHeaderGoesBackAsItCameUnlessChanged) {
    const font::GlyphSet glyphs = font::readFontFile(TinyBdf, "tiny.bdf").glyphs;
    font::FontTextOptions options;
    options.header.name = "tiny";
    options.header.commandLine = "tessarin font tiny.bdf";
    options.header.lineEnd = picture::LineEnd::CrLf;
    const std::string header = font::fontText(glyphs, font::FontFormat::Gfx, options);
    font::FontFile file = font::readFontFile(header, "tiny.h");
    font::DocumentFont font;
    font.glyphs = file.glyphs;
    // `opened` keeps the glyphs as they were read, to tell later whether font.glyphs changed. Both
    // copies must be taken before file.glyphs is emptied below.
    font.opened = std::make_shared<const font::GlyphSet>(file.glyphs);
    file.glyphs = {};
    font.file = file;
    font.name = "tiny";
    font.madeBy = "the Tessarin window, from tiny.h";
    const font::Document document{picture::PictureSet(picture::Picture(4, 8)), true, font};
    font::TextForm form;
    // Glyphs and radix are as read, so the result is the original text byte for byte, its old
    // command line included.
    EXPECT_EQ(font::documentBytes(document, font::FileForm::FontFile, form), header);
    // Changing the radix alone forces a rewrite: the first comment now carries madeBy, and the old
    // command line is gone.
    form.radix = picture::Dec;
    const std::string decimal = font::documentBytes(document, font::FileForm::FontFile, form);
    EXPECT_NE(decimal.find("the Tessarin window, from tiny.h"), std::string::npos);
    EXPECT_EQ(decimal.find("tessarin font tiny.bdf"), std::string::npos);
    EXPECT_TRUE(font::documentBytes(document, font::FileForm::Bdf, form).starts_with("STARTFONT"));

    // The same pictures without a font cannot be written as BDF.
    const font::Document pictures{document.set, true, std::nullopt};
    EXPECT_THROW((void)font::documentBytes(pictures, font::FileForm::Bdf, form),
                 std::invalid_argument);
}

// One path with the save form it should give. `font` says whether the open document has a font
// read from a header.
struct NameCase {
    const char* name;
    const char* path;
    bool font;
    SaveForm form; // for a form refused, the form is left unused
    bool refused;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages in
// place of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveFormOfName : public testing::TestWithParam<NameCase> {};

TEST_P(SaveFormOfName, FollowsTheExtension) {
    const NameCase& c = GetParam();
    FontSource header;
    header.file = font::FontFile();
    header.file->form = font::FontForm::Gfx;
    // A null source stands for a document without a font.
    const FontSource* font = c.font ? &header : nullptr;
    const QString path = QString::fromLatin1(c.path);
    if (c.refused) {
        EXPECT_THROW((void)saveFormOfName(path, QStringLiteral("/f/own.h"), font),
                     std::invalid_argument);
        return;
    }
    EXPECT_EQ(saveFormOfName(path, QStringLiteral("/f/own.h"), font), c.form);
}

// "a.BIN" shows that the extension's case does not matter. "own.h" and "b.h" share an extension
// and a font, but only the path the document was opened from gives FontFile; the other gives Text.
// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveFormOfName,
    testing::Values(NameCase{"header", "/f/a.h", false, SaveForm::Text, false},
                    NameCase{"anyOther", "/f/a.txt", false, SaveForm::Text, false},
                    NameCase{"raw", "/f/a.BIN", false, SaveForm::Raw, false},
                    NameCase{"png", "/f/a.png", false, SaveForm::Sheet, false},
                    NameCase{"bmp", "/f/a.bmp", true, SaveForm::Sheet, false},
                    NameCase{"gifRefused", "/f/a.gif", false, SaveForm::None, true},
                    NameCase{"bdfOfNoFont", "/f/a.bdf", false, SaveForm::None, true},
                    NameCase{"bdfOfAHeaderFont", "/f/a.bdf", true, SaveForm::Bdf, false},
                    NameCase{"fontsOwnFile", "/f/own.h", true, SaveForm::FontFile, false},
                    NameCase{"fontUnderANewHeader", "/f/b.h", true, SaveForm::Text, false}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

} // namespace
