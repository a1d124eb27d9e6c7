/*
 * Checks the code that font::CodeMap gives a character in each encoding, and the names by which
 * encodings are looked up. The table mixes characters an encoding has with ones it lacks, for
 * which the code is nullopt.
 */
#include "font/encoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct CodeCase {
    const char* name;
    font::Encoding encoding;
    char32_t character;
    // Empty when the encoding has no such character, which is a result and not an error.
    std::optional<std::uint32_t> code;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class Codes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Codes, OfACharacter) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(font::CodeMap(c.encoding).codeOf(c.character), c.code);
}

// The cases sit where a simple offset would go wrong. 0x1F600 doesn't fit 16 bits, and U+0100 is
// the first character past Latin-1. Cp1251 keeps Ё at 0xA8, outside the run from 0xC0 to 0xFF, and
// KOI8-R isn't in alphabetical order: ю is 0xC0 while А is 0xE1. The А of the Cp1251A and Koi8rA
// cases is the Cyrillic letter.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Codes,
    ::testing::Values(CodeCase{"UnicodeAscii", font::Encoding::Unicode, U'A', 0x41},
                      CodeCase{"UnicodeCyrillic", font::Encoding::Unicode, U'Ж', 0x416},
                      CodeCase{"UnicodeAstral", font::Encoding::Unicode, 0x1F600, 0x1F600},
                      CodeCase{"Latin1Last", font::Encoding::Latin1, U'ÿ', 0xFF},
                      CodeCase{"Latin1Lacks", font::Encoding::Latin1, U'Ā', std::nullopt},
                      CodeCase{"Cp1251Ascii", font::Encoding::Cp1251, U'A', 0x41},
                      CodeCase{"Cp1251A", font::Encoding::Cp1251, U'А', 0xC0},
                      CodeCase{"Cp1251Ya", font::Encoding::Cp1251, U'я', 0xFF},
                      CodeCase{"Cp1251Yo", font::Encoding::Cp1251, U'Ё', 0xA8},
                      CodeCase{"Cp1251Lacks", font::Encoding::Cp1251, U'Ä', std::nullopt},
                      CodeCase{"Cp1252Euro", font::Encoding::Cp1252, U'€', 0x80},
                      CodeCase{"Cp1252Umlaut", font::Encoding::Cp1252, U'Ä', 0xC4},
                      CodeCase{"Cp1252Lacks", font::Encoding::Cp1252, U'Ж', std::nullopt},
                      CodeCase{"Koi8rA", font::Encoding::Koi8R, U'А', 0xE1},
                      CodeCase{"Koi8rYu", font::Encoding::Koi8R, U'ю', 0xC0},
                      CodeCase{"Koi8rLacks", font::Encoding::Koi8R, U'€', std::nullopt}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST(EncodingNames, RoundTripAndList) {
    // Goes through font::Encodings, so an encoding added there is checked without a change here.
    for (const font::Encoding encoding : font::Encodings)
        EXPECT_EQ(font::encodingNamed(font::encodingName(encoding)), encoding);
    // An unknown name gives nullopt and doesn't fall back to unicode.
    EXPECT_EQ(font::encodingNamed("utf-8"), std::nullopt);
    EXPECT_EQ(font::encodingNameList(), "unicode, latin1, cp1251, cp1252 or koi8-r");
}
