/*
 * Checks the glyph rules by direct calls, with no window. A typed answer becomes one character or
 * none; a character and the font's encoding become a glyph whose code decides its place in the
 * list. Refused input throws std::invalid_argument, while a blank answer is an empty optional.
 */
#include "ui/glyphrules.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

struct AnswerCase {
    const char* name;
    const char* answer;
    std::optional<char32_t> character;
};

class CharacterAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(CharacterAnswer, NamesOneCharacter) {
    EXPECT_EQ(glyphrules::characterAnswer(QString::fromUtf8(GetParam().answer)),
              GetParam().character);
}

// A lone digit is the character itself, so " 7 " gives U+0037 and not code 7, while 233 and 0xE9
// both name U+00E9. The bytes D0 96 are U+0416 in UTF-8.
INSTANTIATE_TEST_SUITE_P(Answers, CharacterAnswer,
                         testing::Values(AnswerCase{"letter", "A", U'A'},
                                         AnswerCase{"digit", " 7 ", U'7'},
                                         AnswerCase{"hexCode", "0xE9", U'\u00e9'},
                                         AnswerCase{"decimalCode", "233", U'\u00e9'},
                                         AnswerCase{"cyrillic", "\xd0\x96", U'\u0416'},
                                         AnswerCase{"empty", "  ", std::nullopt}),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CharacterAnswerRefused, MoreThanOneCharacter) {
    EXPECT_THROW((void)glyphrules::characterAnswer(QStringLiteral("A,B")), std::invalid_argument);
}

TEST(GlyphLabel, ShowsTheCharacterWhereItHasAShape) {
    EXPECT_EQ(glyphrules::labelOf({0x41, U'A', 4, std::nullopt}), QStringLiteral("A 41"));
    // Space, no-break space and control characters have no shape to show, so the code stands
    // alone, in hex padded to two digits: 5 gives 05.
    EXPECT_EQ(glyphrules::labelOf({0x20, U' ', 4, std::nullopt}), QStringLiteral("20"));
    EXPECT_EQ(glyphrules::labelOf({0xA0, U'\u00a0', 4, std::nullopt}), QStringLiteral("A0"));
    EXPECT_EQ(glyphrules::labelOf({0x5, U'\u0005', 4, std::nullopt}), QStringLiteral("05"));
}

TEST(NewGlyph, TakesItsCodeInTheFontsEncodingAndItsPlaceByCode) {
    FontSource source;
    source.naming.encoding = font::Encoding::Cp1251;
    const std::vector<font::CellGlyph> glyphs{{0x41, U'A', 4, std::nullopt},
                                              {0xC6, U'\u0416', 4, std::nullopt}};
    // U+0436 is E6 in Cp1251, above both 41 and C6, so its place is 2, the end of the list; 42
    // falls between them, at 1.
    const font::CellGlyph zhe = glyphrules::newGlyph(U'\u0436', source, glyphs);
    EXPECT_EQ(zhe.code, 0xE6U);
    EXPECT_EQ(glyphrules::placeOf(glyphs, zhe.code), 2);
    EXPECT_EQ(glyphrules::placeOf(glyphs, 0x42), 1);
    // A is already in the list, and U+00E9 has no code in Cp1251.
    EXPECT_THROW((void)glyphrules::newGlyph(U'A', source, glyphs), std::invalid_argument);
    EXPECT_THROW((void)glyphrules::newGlyph(U'\u00e9', source, glyphs), std::invalid_argument);
    source.codesKnown = false;
    EXPECT_THROW(glyphrules::checkTakesGlyphs(source), std::invalid_argument);
}

TEST(TableCell, KeepsTheTablesOwnSizeUntilTheWindowsChanges) {
    const font::Cell opened{6, 16, 0, 12};
    const font::Cell own{6, 13, 0, 12};
    font::Cell shown = opened;
    EXPECT_EQ(glyphrules::tableCell(shown, opened, std::nullopt), std::nullopt);
    EXPECT_EQ(glyphrules::tableCell(shown, opened, own), own);
    // Only the width now differs from the opened cell, so a table with its own size takes width 8
    // and keeps height 13; one without takes the whole 8 by 16 cell.
    shown.width = 8;
    EXPECT_EQ(glyphrules::tableCell(shown, opened, std::nullopt), shown);
    const font::Cell wider{8, 13, 0, 12};
    EXPECT_EQ(glyphrules::tableCell(shown, opened, own), wider);
}

} // namespace
