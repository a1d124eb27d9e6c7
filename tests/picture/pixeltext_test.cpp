/*
 * Checks the C text written for a pixel picture and how it is read back. The text opens with a
 * comment recording such things as format, size and byte order; the reader goes by it, and by the
 * caller's rules when it is missing. A table of broken texts shows what the reader refuses. The
 * last tests hold the table of drawing targets to its own lookup and to the language each target
 * writes.
 */
#include "picture/arrayreader.h"
#include "picture/pixeltext.h"

#include <gtest/gtest.h>
#include <string>

using picture::PixelFormat;
using picture::PixelPicture;

namespace {

PixelPicture twoByOne() {
    PixelPicture picture(PixelFormat::Rgb565, 2, 1);
    // Both values change when their bytes are swapped, so a wrong byte order cannot go unnoticed.
    picture.values = {0xF800, 0x001F};
    return picture;
}

TEST(PixelText, WordsWithTheirFirstComment) {
    picture::PixelTextForm form;
    form.target = picture::targetNamed("adafruit-gfx-rgb");
    // The name logo comes from the end of the declaration and goes into the drawing call; the
    // length counts words, not bytes.
    EXPECT_EQ(picture::pixelText(twoByOne(), "const uint16_t PROGMEM logo", form),
              "/* tessarin pixels\n"
              " * format: rgb565\n"
              " * size: 2 x 1\n"
              " * words: uint16_t\n"
              " * target: adafruit-gfx-rgb\n"
              " * draw: display.drawRGBBitmap(x, y, logo, 2, 1);\n"
              " */\n"
              "const uint16_t PROGMEM logo[2]={\n"
              "0xF800, 0x001F\n"
              "};");
}

TEST(PixelText, BytesInTheOrderAskedReadBack) {
    picture::PixelTextForm form;
    // As bytes, the values show their order: big writes 0xF800 as 11111000, then 00000000.
    form.words = false;
    form.packing.bytes = picture::ByteOrder::Big;
    form.radix = picture::Bin;
    form.lineEnd = picture::LineEnd::CrLf;
    const std::string text = picture::pixelText(twoByOne(), "const uint8_t x", form);
    EXPECT_NE(text.find("\r\n * bytes: big\r\n"), std::string::npos);
    EXPECT_NE(text.find("0b11111000, 0b00000000, 0b00000000, 0b00011111"), std::string::npos);
    // Empty rules are enough here, since the text's own comment gives format, size and byte order.
    const picture::PixelReading reading = picture::readPixelText(text, {});
    EXPECT_EQ(reading.picture, twoByOne());
    EXPECT_EQ(reading.header.packing.bytes, picture::ByteOrder::Big);
}

// Without the first comment the format and width are the caller's, the height the values'.
TEST(PixelText, ATextWithoutItsCommentTakesTheRules) {
    picture::PixelTextRules rules;
    rules.format = PixelFormat::Gray4;
    rules.width = 3;
    // Three 4-bit pixels fill a byte and a half, so a row takes two bytes and the low half of 0x30
    // is padding; four bytes make two rows. The comma after the last value is allowed.
    const auto reading = picture::readPixelText("static const unsigned char g[] = {0x12, 0x30, "
                                                "0x45, 0x60,};",
                                                rules);
    EXPECT_EQ(reading.picture.height, 2);
    EXPECT_EQ(reading.picture.values, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    // No values are no rows at all.
    EXPECT_THROW(picture::readPixelText("const uint8_t x[] = { };", rules),
                 picture::ArrayTextError);
}

struct Fault {
    const char* name;
    const char* text;
    const char* message;
};

class PixelTextFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(PixelTextFaults, AreRefused) {
    picture::PixelTextRules rules;
    // This serves NoWidth, the text without an opening comment: with the format given here, the
    // missing width is the fault that remains.
    rules.format = PixelFormat::Rgb565;
    try {
        picture::readPixelText(GetParam().text, rules);
        FAIL() << "read";
    } catch (const picture::ArrayTextError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// HugeSet is refused for the size it declares: 5 x 4096 x 4096 is 83886080 pixels, however short
// the stream. HugeSize has no array at all, so its comment alone gets it refused. In WordTooLarge,
// 0x10000 is one above the largest 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Texts, PixelTextFaults,
    ::testing::Values(
        Fault{"UnknownFormat", "/* tessarin pixels\n * format: rgb666\n * size: 1 x 1\n */\nx",
              "format 'rgb666' is none of mono, gray2"},
        Fault{"NoSize", "/* tessarin pixels\n * format: gray8\n */\nconst char x[1]={1};",
              "gives no format or no size"},
        Fault{"HugeSize", "/* tessarin pixels\n * format: gray8\n * size: 5000 x 1\n */",
              "is not 1 to 4096 a side"},
        Fault{"WordTooLarge",
              "/* tessarin pixels\n * format: rgb565\n * size: 1 x 1\n * words: uint16_t\n */\n"
              "const uint16_t x[1]={ 0x10000 };",
              "65536 in x does not fit in 2 bytes"},
        Fault{"TooFewValues",
              "/* tessarin pixels\n * format: gray8\n * size: 2 x 2\n */\nconst char x[3]={1,2,3};",
              "x holds 3 bytes, not the 4 of a 2 x 2 gray8 picture"},
        Fault{"HugeSet",
              "/* tessarin pixels\n * format: gray8\n * size: 4096 x 4096\n * frames: 5\n"
              " * compression: packbits\n */\nconst char x[2]={0x81,0};",
              "5 frames of 4096 x 4096 are more than 67108864 pixels in all"},
        Fault{"NoWidth", "const uint16_t x[] = { 1, 2 };", "needs --width"},
        Fault{"Expression",
              "/* tessarin pixels\n * format: gray8\n * size: 1 x 1\n */\nconst char x[1]={1+1};",
              "'+' is no value"},
        Fault{"Unclosed", "/* tessarin pixels\n * format: gray8\n * size: 1 x 1\n */\nx[]={1,",
              "is not closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Targets, NamesAndFormatsAreOneTable) {
    for (const picture::Target& target : picture::targets()) {
        // Comparing addresses shows that the lookup returns the table's own entry; it fails if two
        // targets share a name.
        EXPECT_EQ(picture::targetNamed(target.name), &target);
        EXPECT_TRUE(picture::takesFormat(target, target.format)) << target.name;
        // A MicroPython target's framebuf must follow from its format and packing, so a change to
        // one has to be matched in the other.
        if (target.language == picture::TargetLanguage::MicroPython) {
            EXPECT_EQ(picture::framebufFormat(target.format, target.packing), target.framebuf)
                << target.name;
        }
    }
    EXPECT_EQ(picture::targetNamed("none"), nullptr);
}

// The refusal the command line and the page both give, in both directions, and none for a
// target's own language.
TEST(Targets, RefuseTheOtherLanguage) {
    const struct {
        const char* target;
        picture::Language language;
        // Empty when the target may be written in that language.
        const char* fault;
    } cases[] = {
        {"u8g2-xbmp", picture::Language::MicroPython,
         "--target u8g2-xbmp writes C: not with --language micropython"},
        {"u8g2-xbmp", picture::Language::C, ""},
        {"micropython-mono-vlsb", picture::Language::C,
         "--target micropython-mono-vlsb writes MicroPython: not with --language c"},
        {"micropython-mono-vlsb", picture::Language::MicroPython, ""},
    };
    for (const auto& row : cases) {
        const picture::Target* target = picture::targetNamed(row.target);
        // An unknown name gives nullptr, and the next check dereferences the pointer, so the test
        // has to stop here.
        ASSERT_NE(target, nullptr) << row.target;
        EXPECT_EQ(picture::targetLanguageFault(*target, row.language), row.fault) << row.target;
    }
}

} // namespace
