// `tessarin convert` with pixels of more than one bit, run as a build would run it: every format's
// text and bytes read back, decoded here from the formats' descriptions, and the usage errors.
#include "picture/lz4block.h"
#include "picture/pixelformat.h"
#include "picture/targets.h"
#include "tests/gifwriter.h"
#include "tests/support/process.h"
#include "tests/testimages.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testprocess::Result;

// Every test gets a new fixture object and so an empty temporary folder of its own. A test puts
// its input there with write(), starts `convert` on it with run(), and fetches what was written
// with read() or QImage. A missing file reads as empty bytes and as a null image, and two of
// either compare equal, so the exit status is checked before two written files are compared.
class Pixels : public ::testing::Test {
protected:
    // The input is for the program's standard input; of the tests here only the piped .bin in
    // EveryFormatReadsBack, which names its input file `-`, passes it.
    Result run(const QStringList& arguments, const QByteArray& input = {}) {
        return testprocess::run(m_folder.path(), QStringLiteral("convert"), arguments, input);
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(m_folder.filePath(name));
        // A failed assertion leaves this helper alone: the calling test is marked as failed but
        // goes on without the file. The QFile closes on return, so the bytes are written out
        // before the program is started.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
};

// 4 x 2: red, green, half-clear blue, clear; then a grey ramp of 0, 80, 160, 240.
QImage colours() {
    // ARGB32 is not premultiplied, so the clear pixel keeps its white under an alpha of 0; a
    // premultiplied format would turn it into plain zero.
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb top[] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 128),
                        qRgba(255, 255, 255, 0)};
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, top[x]);
        // The highest x is 3, which gives 240, so the ramp stays within a byte without clamping.
        image.setPixel(x, 1, qRgba(x * 80, x * 80, x * 80, 255));
    }
    return image;
}

// The values of the first array of a C text, in order.
std::vector<unsigned long> valuesOf(const QByteArray& text) {
    // The search is for `={` without a space, as the picture texts are written, and stops at the
    // first match. Where a palette or delays follow the data, only the data is read.
    const qsizetype open = text.indexOf("={");
    const qsizetype close = text.indexOf("};", open);
    std::vector<unsigned long> values;
    const QString body = QString::fromLatin1(text.mid(open + 2, close - open - 2));
    // Base 0 takes the base from each value's prefix, so 0x7F and 127 read alike. A piece that is
    // no number gives 0 and no error, so tests compare exact values or the count as well.
    for (const QString& value : body.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values.push_back(value.trimmed().toULong(nullptr, 0));
    return values;
}

// rgb565 as its documentation gives it: red in bits 15-11, green 10-5, blue 4-0, each the nearest
// of its levels.
TEST_F(Pixels, Rgb565WordsAreTheNearestLevels) {
    write("c.png", testimages::png(colours()));
    const Result result = run({"--pixels", "rgb565", "c.png"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const auto words = valuesOf(result.out);
    // Asserted and not just expected, since the indexing below would run past the end of a shorter
    // vector.
    ASSERT_EQ(words.size(), 8u);
    // Full red is level 31 of 31, and 31 << 11 is 0xF800; full green is 63 << 5, or 0x07E0.
    EXPECT_EQ(words[0], 0xF800u);
    EXPECT_EQ(words[1], 0x07E0u);
    EXPECT_EQ(words[3], 0xFFFFu); // clear over white
    // 80 of 255 is 9.7 of 31 and 19.8 of 63.
    EXPECT_EQ(words[5], (10u << 11) | (20u << 5) | 10u);
    EXPECT_TRUE(result.out.startsWith("/* tessarin pixels\n * format: rgb565\n * size: 4 x 2\n"));
    EXPECT_TRUE(result.out.contains("const uint16_t out[8]={"));
}

// MicroPython's GS2_HMSB puts the first pixel in the low bits; gray2's default the high ones.
TEST_F(Pixels, Gray2OrdersAndTheFramebufFormat) {
    write("c.png", testimages::png(colours()));
    const Result msb = run({"--pixels", "gray2", "c.png"});
    // The grey row: luminance 0, 80, 160, 240 are levels 0, 1, 2, 3.
    EXPECT_EQ(valuesOf(msb.out).back(), 0x1Bu);
    const Result lsb = run({"--target", "micropython-gs2-hmsb", "c.png"});
    EXPECT_TRUE(lsb.out.contains("out_format = framebuf.GS2_HMSB")) << lsb.out.toStdString();
    // The same levels with the first pixel in the low bits are 11 10 01 00, or 0xE4. The quote in
    // the pattern closes the Python bytes literal, which ties the match to the last byte.
    EXPECT_TRUE(lsb.out.contains("\\xe4'")) << lsb.out.toStdString();
}

// Every format's C text, bytes and .bin are read back to the same picture: the text written
// again is the same text, and its preview the same image.
TEST_F(Pixels, EveryFormatReadsBack) {
    write("c.png", testimages::png(colours()));
    // The loop runs over the program's own list, so a format added there is tested here without a
    // change. The trace names the format in a failure message, as the file names are the same in
    // each pass.
    for (const picture::PixelFormat format : picture::PixelFormats) {
        const QString name = QString::fromLatin1(picture::pixelFormatName(format).data());
        SCOPED_TRACE(name.toStdString());
        const QStringList pixels = {"--pixels", name};
        ASSERT_EQ(run(pixels + QStringList{"-o", "a.h", "c.png"}).status, 0);
        // No --pixels is given: format and size have to come from the text itself. The comparison
        // below covers the whole text, so its comment block and array name must survive the trip
        // as well.
        const Result again = run({"a.h"});
        ASSERT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_EQ(again.out, read("a.h"));
        if (format == picture::PixelFormat::Mono)
            continue; // today's mono text and pictures, tested where they are written
        // The picture drawn straight from the source in this format is the yardstick. Comparing
        // with c.png would fail wherever the format loses colours.
        ASSERT_EQ(run(pixels + QStringList{"-o", "direct.png", "c.png"}).status, 0);
        ASSERT_EQ(run({"-o", "read.png", "a.h"}).status, 0);
        EXPECT_EQ(QImage(m_folder.filePath("read.png")), QImage(m_folder.filePath("direct.png")));
        // Byte order has a meaning only for words of more than one byte; for gray8 the program
        // refuses --bytes, as the table of refusals shows.
        if (picture::wordBytes(format) > 1) {
            for (const char* order : {"little", "big"}) {
                ASSERT_EQ(run(pixels + QStringList{"--bytes", order, "-o", "b.h", "c.png"}).status,
                          0);
                // The order is not repeated when reading, so b.h has to tell it. Both orders must
                // give the one picture in direct.png.
                ASSERT_EQ(run({"-o", "b.png", "b.h"}).status, 0);
                EXPECT_EQ(QImage(m_folder.filePath("b.png")),
                          QImage(m_folder.filePath("direct.png")));
            }
        }
        ASSERT_EQ(run(pixels + QStringList{"-o", "a.bin", "c.png"}).status, 0);
        // Unlike the C text, the .bin is read with its format and width given on the command line;
        // the height is left for the program to work out.
        const QStringList fromBin = pixels + QStringList{"--width", "4"};
        ASSERT_EQ(run(fromBin + QStringList{"-o", "bin.png", "a.bin"}).status, 0);
        // Indexed formats skip the picture comparison, and for them the byte comparison below is
        // the check on the .bin. Planes has a palette too but is still compared as a picture.
        if (picture::paletteCapacity(format) == 0 || format == picture::PixelFormat::Planes) {
            EXPECT_EQ(QImage(m_folder.filePath("bin.png")),
                      QImage(m_folder.filePath("direct.png")));
        }
        // The same bytes come in through standard input and go out as a .bin again, which must
        // change nothing.
        const Result piped = run(fromBin + QStringList{"-o", "pipe.bin", "-"}, read("a.bin"));
        EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
        EXPECT_EQ(read("pipe.bin"), read("a.bin"));
    }
}

// Every LVGL image, C and .bin, plain and compressed, shows the picture it was made from when
// read back; the C text converted to .bin gives the .bin, and read back without options it is
// written again as it was.
TEST_F(Pixels, LvglImagesReadBack) {
    write("c.png", testimages::png(colours()));
    for (const char* name : {"lvgl9", "lvgl8"}) {
        const picture::Target* target = picture::targetNamed(name);
        // Asserted because the loop below dereferences the pointer.
        ASSERT_NE(target, nullptr);
        for (const picture::PixelFormat format : target->formats) {
            const QString formatName = QString::fromLatin1(picture::pixelFormatName(format).data());
            // The empty string stands for no compression and adds no option. Only lvgl9 gets the
            // compressed forms, and lz4 only when lz4Available() says so.
            QStringList compressions = {QString()};
            if (QLatin1String(name) == QLatin1String("lvgl9"))
                compressions << "rle";
            if (QLatin1String(name) == QLatin1String("lvgl9") && picture::lz4Available())
                compressions << "lz4";
            for (const QString& compression : compressions) {
                SCOPED_TRACE(std::string(name) + " " + formatName.toStdString() + " " +
                             compression.toStdString());
                // These options are used for every file made from c.png in this pass, so
                // direct.png, a.c and a.bin all show the same conversion.
                QStringList options = {"--target", name, "--pixels", formatName};
                if (!compression.isEmpty())
                    options << "--compress" << compression;
                ASSERT_EQ(run(options + QStringList{"-o", "direct.png", "c.png"}).status, 0);
                const Result c = run(options + QStringList{"-o", "a.c", "c.png"});
                ASSERT_EQ(c.status, 0) << c.err.toStdString();
                const Result bin = run(options + QStringList{"-o", "a.bin", "c.png"});
                ASSERT_EQ(bin.status, 0) << bin.err.toStdString();
                // The C text is read without options, so its target, format and compression must
                // be found in the text. The odd output name keeps c.png, the source for all later
                // passes, from being overwritten.
                ASSERT_EQ(run({"-o", "c.png.png", "a.c"}).status, 0);
                EXPECT_EQ(QImage(m_folder.filePath("c.png.png")),
                          QImage(m_folder.filePath("direct.png")));
                // The .bin is read with the full options, unlike the C text above; the i.bin case
                // further down covers reading one without --pixels.
                const Result fromBin = run(options + QStringList{"-o", "bin.png", "a.bin"});
                ASSERT_EQ(fromBin.status, 0) << fromBin.err.toStdString();
                EXPECT_EQ(QImage(m_folder.filePath("bin.png")),
                          QImage(m_folder.filePath("direct.png")));
                // Two ways to a .bin, from the picture and through the C text, must agree byte for
                // byte, in compressed forms too.
                ASSERT_EQ(run(options + QStringList{"-o", "c.bin", "a.c"}).status, 0);
                EXPECT_EQ(read("c.bin"), read("a.bin"));
                // Text is compared only for plain images, since the run without options does not
                // ask for the compression again.
                if (compression.isEmpty()) {
                    const Result again = run({"a.c"});
                    EXPECT_EQ(again.out, read("a.c"));
                }
            }
        }
    }
    // LV_COLOR_16_SWAP: the colour's bytes swapped, and read back so.
    ASSERT_EQ(run({"--target", "lvgl8", "--bytes", "big", "-o", "s.bin", "c.png"}).status, 0);
    // Four bytes come before the first pixel. That pixel is red, 0xF800, so high byte first it is
    // F8 00. The length is passed because the literal holds a null byte.
    EXPECT_EQ(read("s.bin").mid(4, 2), QByteArray("\xF8\x00", 2));
    // The order is repeated for reading the .bin. The result must equal plain.png, which was made
    // without --bytes, so swapping changes the storage and not the picture.
    ASSERT_EQ(run({"--target", "lvgl8", "--bytes", "big", "-o", "s.png", "s.bin"}).status, 0);
    ASSERT_EQ(run({"--target", "lvgl8", "-o", "plain.png", "c.png"}).status, 0);
    EXPECT_EQ(QImage(m_folder.filePath("s.png")), QImage(m_folder.filePath("plain.png")));
    const Result swapped = run({"--target", "lvgl8", "--bytes", "big", "c.png"});
    // The guard in the text makes sure that swapped data is used only in a build whose colour
    // depth and swap setting match it.
    EXPECT_TRUE(swapped.out.contains("#if LV_COLOR_DEPTH != 16 || LV_COLOR_16_SWAP != 1\n"));
    // A .bin read without --pixels keeps the format its header gives.
    ASSERT_EQ(run({"--target", "lvgl9", "--pixels", "index4", "-o", "i.bin", "c.png"}).status, 0);
    const Result own = run({"--target", "lvgl9", "i.bin"});
    EXPECT_TRUE(own.out.contains(" * format: index4\n")) << own.out.toStdString();
    // A palette of one's own for LVGL's indices.
    const Result palette = run(
        {"--target", "lvgl9", "--pixels", "index2", "--palette", "bwr", "-o", "p.bin", "c.png"});
    ASSERT_EQ(palette.status, 0) << palette.err.toStdString();
    // The palette starts at byte 12 with four bytes a colour: blue, green, red, alpha. Black is 00
    // 00 00 FF, white is four times FF, and red is 00 00 FF FF. Only these three entries are
    // checked, though index2 has room for four.
    EXPECT_EQ(read("p.bin").mid(12, 12), QByteArray("\x00\x00\x00\xFF\xFF\xFF\xFF\xFF"
                                                    "\x00\x00\xFF\xFF",
                                                    12));
}

// LVGL 8 holds 11-bit sides; a file that is no LVGL image is named.
TEST_F(Pixels, LvglRefusals) {
    // 2048 is the first side that does not fit in 11 bits, whose highest value is 2047.
    QImage wide(2048, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    write("wide.png", testimages::png(wide));
    const Result tooWide = run({"--target", "lvgl8", "wide.png"});
    EXPECT_EQ(tooWide.status, 1);
    EXPECT_TRUE(tooWide.err.contains("wide.png: LVGL 8 holds images of at most 2047 x 2047 "
                                     "pixels, not 2048 x 1"))
        << tooWide.err.toStdString();
    // The same picture passes for LVGL 9, so the limit belongs to the lvgl8 target and not to the
    // reader or the picture.
    EXPECT_EQ(run({"--target", "lvgl9", "wide.png", "-o", "w.bin"}).status, 0);
    write("junk.bin", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12));
    const Result junk = run({"--target", "lvgl9", "junk.bin", "-o", "j.c"});
    // Status 1 is for input that cannot be converted; mistakes in the options give 2, as the
    // Refused tests expect.
    EXPECT_EQ(junk.status, 1);
    EXPECT_TRUE(junk.err.contains("junk.bin: no LVGL 9 image: its first byte is not 0x19"))
        << junk.err.toStdString();
    // A refused input must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(m_folder.filePath("j.c")));
}

// Asking for nothing new gives today's bytes; rows with the lsb order is xbm, one thing.
TEST_F(Pixels, MonoStaysAsItIs) {
    write("c.png", testimages::png(colours()));
    const Result plain = run({"c.png"});
    // Naming the default format must not alter the output in any byte, its comment block included.
    EXPECT_EQ(run({"--pixels", "mono", "c.png"}).out, plain.out);
    EXPECT_EQ(run({"--layout", "rows", "--pixel-order", "lsb", "c.png"}).out,
              run({"--layout", "xbm", "c.png"}).out);
    // The lsb order alone is enough for xbm, without --layout rows beside it.
    EXPECT_EQ(run({"--pixel-order", "lsb", "c.png"}).out, run({"--layout", "xbm", "c.png"}).out);
}

// Three-colour e-paper: the black plane, then the red one, each bit clear where its ink is.
TEST_F(Pixels, GxEpd2PlanesHoldPaperSetBits) {
    QImage image(8, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 0, 0));
    // This red is not in the palette. It lies 55 from full red and 200 from black, so it has to
    // land in the red plane.
    image.setPixel(2, 0, qRgb(200, 0, 0));
    write("e.png", testimages::png(image));
    const Result result = run({"--target", "gxepd2-3c", "e.png"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const auto bytes = valuesOf(result.out);
    // Pixel 0 is black, so the first plane is 0111 1111, or 0x7F. Pixels 1 and 2 are red, so the
    // second is 1001 1111, or 0x9F. White leaves its bit set in both.
    EXPECT_EQ(bytes, (std::vector<unsigned long>{0x7F, 0x9F}));
    // Each plane is a single byte here, so the red one starts at out + 1; the offset in the call
    // follows from the picture's size.
    EXPECT_TRUE(result.out.contains(
        " * draw: display.drawImage(out, out + 1, x, y, 8, 1, false, false, true);"));
    EXPECT_TRUE(result.out.contains("const uint32_t PROGMEM out_palette[3]={"));
}

TEST_F(Pixels, PalettesFromFilesAndTheirFaults) {
    write("c.png", testimages::png(colours()));
    write("two.gpl", "GIMP Palette\nName: two\n0 0 0 black\n255 255 255 white\n");
    const Result two = run({"--pixels", "index1", "--palette", "two.gpl", "c.png"});
    ASSERT_EQ(two.status, 0) << two.err.toStdString();
    // The colours keep the file's order, as the pixel values are indices into it; the names after
    // the numbers in the .gpl are not carried over.
    EXPECT_TRUE(two.out.contains("out_palette[2]={\n0x000000, 0xFFFFFF\n};"));
    write("bad.txt", "#000000\n#00000G\n");
    const Result bad = run({"--pixels", "index2", "--palette", "bad.txt", "c.png"});
    // A fault inside a palette file is a failure with status 1 and names file and line, counted
    // from 1. A palette name that is not known at all is a usage error instead.
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains("bad.txt:2: '#00000G' is no colour #RRGGBB")) << bad.err.data();
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. The message is searched for anywhere on standard error,
// so a row may give just its beginning.
struct Refusal {
    const char* name;
    QStringList arguments;
    const char* message;
};

// The parameter is added in a derived class so that the plain TEST_F tests can go on using Pixels
// without one.
class Refused : public Pixels, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, AsAUsageErrorNamingBoth) {
    // The input exists and is good, so status 2 can only come from the options under test.
    write("c.png", testimages::png(colours()));
    const Result result = run(GetParam().arguments + QStringList{"c.png"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains(GetParam().message)) << result.err.toStdString();
}

// Most rows pair two options that are each valid but contradict each other, and the message has to
// name both. The Unknown rows give one value that does not exist, and their message lists those
// that do.
INSTANTIATE_TEST_SUITE_P(
    Pixels, Refused,
    ::testing::Values(
        Refusal{"TargetAndFormat",
                {"--target", "u8g2-xbmp", "--pixels", "rgb565"},
                "--target u8g2-xbmp writes mono: not with --pixels rgb565"},
        Refusal{"TargetAndOrder",
                {"--target", "micropython-gs2-hmsb", "--pixel-order", "msb"},
                "--target micropython-gs2-hmsb puts the lsb pixel first: not with --pixel-order "
                "msb"},
        Refusal{"TargetAndLayout",
                {"--target", "ssd1306-buffer", "--layout", "rows"},
                "--target ssd1306-buffer writes the pages layout: not with --layout rows"},
        Refusal{"TargetAndBytes",
                {"--target", "tft-espi-pushimage", "--bytes", "big"},
                "--target tft-espi-pushimage writes uint16_t words: not with --bytes big"},
        Refusal{"LayoutOfColour",
                {"--pixels", "rgb565", "--layout", "pages"},
                "--layout pages packs mono pictures: --pixels rgb565 is packed in rows"},
        Refusal{"PaletteWithoutIndices",
                {"--pixels", "gray4", "--palette", "bwr"},
                "--pixels gray4 has no palette: not with --palette bwr"},
        Refusal{"TooManyColours",
                {"--pixels", "index2", "--palette", "acep7"},
                "the palette acep7 holds 7 colours; --pixels index2 holds at most 4"},
        Refusal{"BytesOfBytes",
                {"--pixels", "gray8", "--bytes", "big"},
                "--bytes orders the bytes of 16- and 32-bit words: not with --pixels gray8"},
        Refusal{"SetBitOfGrey",
                {"--pixels", "gray2", "--set-bit", "paper"},
                "--set-bit applies to planes: not with --pixels gray2"},
        Refusal{"UnknownFormat", {"--pixels", "rgb666"}, "--pixels takes mono, gray2, gray4"},
        Refusal{"UnknownTarget", {"--target", "lcd"}, "--target takes adafruit-gfx-bitmap, "},
        Refusal{"UnknownPalette",
                {"--pixels", "index4", "--palette", "nosuch"},
                "--palette takes bw, bwr, bwy, acep7 or spectra6 or a palette file, not "
                "'nosuch'"},
        Refusal{"Lvgl9Swapped",
                {"--target", "lvgl9", "--bytes", "big"},
                "--target lvgl9 writes little-endian bytes: not with --bytes big"},
        Refusal{"LvglFormat",
                {"--target", "lvgl9", "--pixels", "rgb332"},
                "--target lvgl9 writes rgb565: not with --pixels rgb332"},
        Refusal{"MaskOfASet",
                {"--target", "adafruit-gfx-rgb-mask", "--tile", "2x2"},
                "--target adafruit-gfx-rgb-mask writes one picture and its mask: not with "
                "--frames, --tile or --compress"}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of an animation, tiles and PackBits in a format of more than one bit: the frames'
// values one after the other with their delays, read back as the same set.
TEST_F(Pixels, SetsInEveryForm) {
    using gifwriter::Frame;
    const std::string gif = gifwriter::gif(
        4, 2, {Frame{0, 0, 4, 2, {1, 0, 0, 1, 0, 0, 0, 0}, 10}, Frame{1, 1, 2, 1, {1, 1}, 20}});
    // The size is passed along because a GIF holds null bytes, at which a plain C string would
    // end.
    write("spin.gif", QByteArray(gif.data(), qsizetype(gif.size())));
    const Result frames = run({"--pixels", "gray2", "--frames", "all", "-o", "spin.h", "spin.gif"});
    ASSERT_EQ(frames.status, 0) << frames.err.toStdString();
    const QByteArray text = read("spin.h");
    EXPECT_TRUE(text.contains(" * frames: 2\n")) << text.toStdString();
    // Black at 0 and 3 of the first row, then the second frame's two black pixels below.
    EXPECT_EQ(valuesOf(text), (std::vector<unsigned long>{0x3C, 0xFF, 0x3C, 0xC3}));
    // GIF counts delays in hundredths of a second and the text in milliseconds, so 10 and 20
    // become 100 and 200.
    EXPECT_TRUE(text.contains("out_delays[2]={\n100, 200\n};")) << text.toStdString();
    EXPECT_EQ(run({"spin.h"}).out, text);

    write("c.png", testimages::png(colours()));
    // The tile size must stay the fourth argument of each form, as the width check below reads it
    // from form[3].
    for (const QStringList& form :
         {QStringList{"--pixels", "rgb565", "--tile", "2x1"},
          QStringList{"--pixels", "index2", "--tile", "2x2", "--compress", "packbits"},
          QStringList{"--pixels", "planes", "--tile", "1x2", "--compress", "packbits"}}) {
        SCOPED_TRACE(form.join(' ').toStdString());
        ASSERT_EQ(run(form + QStringList{"-o", "set.h", "c.png"}).status, 0);
        EXPECT_EQ(run({"set.h"}).out, read("set.h"));
        ASSERT_EQ(run(form + QStringList{"-o", "set.bin", "c.png"}).status, 0);
        ASSERT_EQ(run({"-o", "set.png", "set.h"}).status, 0);
        // The set is drawn one tile wide: for 2x1 tiles the picture is 2 pixels wide, not the 4 of
        // the source.
        EXPECT_EQ(QImage(m_folder.filePath("set.png")).size().width(),
                  form[3].split('x')[0].toInt());
    }
    // Planes: 4 tiles of 1 x 2, each two rows of one byte in each of two planes.
    EXPECT_EQ(read("set.bin").size(), 4 * 2 * 2);
}

// `--target list` shows every target of the table with its drawing call.
TEST_F(Pixels, TargetListShowsTheTable) {
    // The list needs no input file, so none is written.
    const Result result = run({"--target", "list"});
    ASSERT_EQ(result.status, 0);
    for (const picture::Target& target : picture::targets()) {
        // The newline after the name keeps a target from passing on the strength of a longer name
        // that begins the same way.
        EXPECT_TRUE(result.out.contains(
            QByteArray(target.name.data(), qsizetype(target.name.size())) + "\n"))
            << target.name;
        EXPECT_TRUE(
            result.out.contains(QByteArray(target.call.data(), qsizetype(target.call.size()))))
            << target.name;
    }
}

} // namespace
