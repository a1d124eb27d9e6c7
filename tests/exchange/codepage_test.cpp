/*
 * Checks the conversion between QString and single-byte ANSI text in both directions, against
 * bytes of Windows-1251. A table of cases covers toAnsi, including characters without a byte and
 * unpaired surrogates; the two tests after it cover fromAnsi.
 */
#include "exchange/codepage.h"

#include <gtest/gtest.h>
#include <string>

using exchange::fromAnsi;
using exchange::toAnsi;

namespace {

struct Conversion {
    const char* name;
    QString text;
    std::string bytes;
};

class CodePage : public ::testing::TestWithParam<Conversion> {};

// Each character the code page lacks becomes exactly one '?', whatever its UTF-16 length.
TEST_P(CodePage, ToAnsi) {
    EXPECT_EQ(toAnsi(GetParam().text), GetParam().bytes);
}

// A real U+001A must stay the byte 0x1A while the ü beside it becomes '?', so the two may not be
// confused. The Nul case gives its length, 3, because a std::string made from the bare literal
// would end after "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, CodePage,
    ::testing::Values(
        Conversion{"Ascii", "const char out", "const char out"}, Conversion{"Empty", "", ""},
        Conversion{"Cyrillic", QString::fromUtf8("размеры Ёё"),
                   "\xF0\xE0\xE7\xEC\xE5\xF0\xFB \xA8\xB8"},
        Conversion{"MissingLatin", QString::fromUtf8("Grüße"), "Gr??e"},
        Conversion{"Euro", QString::fromUtf8("€"), "\x88"},
        Conversion{"Astral", QString::fromUtf8("a😀b"), "a?b"},
        Conversion{"LoneHighSurrogate", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"),
                   "a?b"},
        Conversion{"LoneLowSurrogate", QString(QChar(0xDE00)) + QStringLiteral("z"), "?z"},
        Conversion{"TrailingHighSurrogate", QStringLiteral("x") + QChar(0xD800), "x?"},
        Conversion{"RealSubstituteCharacter", QString(QChar(0x1A)) + QString::fromUtf8("ü"),
                   "\x1A?"},
        Conversion{"Nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                   std::string("a\0b", 3)}),
    [](const auto& info) { return info.param.name; });

TEST(CodePage, CyrillicRoundTrip) {
    // Only characters the code page has can come back; one replaced by '?' would not.
    const QString text =
        QString::fromUtf8("преобразование закарючек в массив: АБВГДЕЖЗ абвгдежз №");
    EXPECT_EQ(fromAnsi(toAnsi(text)), text);
}

TEST(CodePage, EveryByteDecodesToOneCharacter) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += char(byte);
    const QString text = fromAnsi(bytes);
    // Stops the test on a wrong size, before text[0xE0] is read.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.mid(0, 128), QString::fromLatin1(bytes.data(), 128));
    EXPECT_EQ(text[0xE0], QChar(0x0430));
}

} // namespace
