/*
 * Tests the reading of C text at two levels: readNumber and readArduinoBinary turn one spelling
 * into a value, and Lexer cuts a whole text into tokens with their places. A Lexer starts out
 * lenient, passing stray characters on as tokens of kind Other. After strict() the same kind of
 * input makes next() throw an ArrayTextError whose message begins with the line and column.
 */
#include "picture/arrayreader.h"
#include "picture/ctokens.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using picture::Kind;
using picture::Number;

struct NumberCase {
    const char* name;
    const char* spelling;
    Number::Status status;
    std::uint64_t value; // when Valid
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, ReadAsC) {
    const NumberCase& c = GetParam();
    const Number number = picture::readNumber(c.spelling);
    EXPECT_EQ(number.status, c.status);
    // The value has a meaning for a valid number alone, so the other statuses leave it unchecked.
    if (c.status == Number::Valid) {
        EXPECT_EQ(number.value, c.value);
    }
}

// A leading zero makes 010 octal, which is 8, while 09 gets a status of its own. Both letters of
// an LL suffix must have the same case, so 1lL is refused. A number too large for 64 bits stays
// Valid and takes the value Saturated.
INSTANTIATE_TEST_SUITE_P(
    Spellings, Numbers,
    ::testing::Values(NumberCase{"Zero", "0", Number::Valid, 0},
                      NumberCase{"Decimal", "255", Number::Valid, 255},
                      NumberCase{"HexLower", "0xff", Number::Valid, 255},
                      NumberCase{"HexUpper", "0XFF", Number::Valid, 255},
                      NumberCase{"Binary", "0b101", Number::Valid, 5},
                      NumberCase{"BinaryUpper", "0B1", Number::Valid, 1},
                      NumberCase{"OctalAfterALeadingZero", "010", Number::Valid, 8},
                      NumberCase{"LeadingZeroBeforeNine", "09", Number::BadOctal, 0},
                      NumberCase{"HexWithoutDigits", "0x", Number::Invalid, 0},
                      NumberCase{"BinaryDigitTwo", "0b2", Number::Invalid, 0},
                      NumberCase{"LettersAfterDigits", "12ab", Number::Invalid, 0},
                      NumberCase{"Fraction", "0x1.5", Number::Invalid, 0},
                      NumberCase{"Unsigned", "1u", Number::Valid, 1},
                      NumberCase{"UnsignedLong", "1UL", Number::Valid, 1},
                      NumberCase{"LongUnsigned", "1lu", Number::Valid, 1},
                      NumberCase{"LongLong", "1LL", Number::Valid, 1},
                      NumberCase{"MixedLongLong", "1lL", Number::Invalid, 0},
                      NumberCase{"TwoUnsigned", "1uu", Number::Invalid, 0},
                      NumberCase{"Saturates", "123456789012345678901234567890", Number::Valid,
                                 picture::Saturated}),
    [](const auto& info) { return std::string(info.param.name); });

// B101 is 4 + 1 = 5. The prefix must be a capital B with at least one digit after it, and a single
// digit other than 0 or 1 refuses the whole spelling.
TEST(ArduinoBinary, RunsOfBinaryDigitsAfterB) {
    EXPECT_EQ(picture::readArduinoBinary("B101"), std::optional<std::uint64_t>(5));
    EXPECT_EQ(picture::readArduinoBinary("B11111111"), std::optional<std::uint64_t>(255));
    EXPECT_EQ(picture::readArduinoBinary("B"), std::nullopt);
    EXPECT_EQ(picture::readArduinoBinary("B102"), std::nullopt);
    EXPECT_EQ(picture::readArduinoBinary("b101"), std::nullopt);
}

struct TokenCase {
    const char* name;
    const char* text;
    // Each token as kind letter, line:column and spelling: "N1:5 0x1" (I identifier, N number,
    // L literal, P punctuator, O other).
    const char* tokens;
};

std::string tokensOf(const char* text) {
    picture::Lexer lexer(text);
    std::string out;
    // The End token stops the loop and is not listed, so a text of blanks and comments gives an
    // empty string.
    for (picture::Token token = lexer.next(); token.kind != Kind::End; token = lexer.next()) {
        // The letter is picked by the enumerator's number, with End as 0, so this string must
        // follow the order of Kind.
        const char kind = "EINLPO"[int(token.kind)];
        out += std::string(out.empty() ? "" : " | ") + kind + std::to_string(token.line) + ":" +
               std::to_string(token.column) + " " + std::string(token.text);
    }
    return out;
}

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, SpellingsAndPlaces) {
    EXPECT_EQ(tokensOf(GetParam().text), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Tokens,
    ::testing::Values(
        TokenCase{"Declaration", "a_1[]={0x1,2};",
                  "I1:1 a_1 | P1:4 [ | P1:5 ] | P1:6 = | P1:7 { | N1:8 0x1 | P1:11 , | N1:12 2 | "
                  "P1:13 } | P1:14 ;"},
        TokenCase{"CommentsAreBlanks", "/* a\n b */ x // y\nz", "I2:7 x | I3:1 z"},
        TokenCase{"DirectiveWithContinuation", "#define A \\\n 1\nB", "I3:1 B"},
        TokenCase{"HashInsideALineIsNoDirective", "x #y", "I1:1 x | O1:3 # | I1:4 y"},
        TokenCase{"LineEnds", "a\r\nb\rc\nd", "I1:1 a | I2:1 b | I3:1 c | I4:1 d"},
        TokenCase{"PpNumberIsOneToken", "12ab 0x1.5", "N1:1 12ab | N1:6 0x1.5"},
        TokenCase{"Literals", "'a' \"s\\\"t\"", "L1:1 'a' | L1:5 \"s\\\"t\""},
        TokenCase{"UnclosedQuoteBeforeTheArray", "don't {1}",
                  "I1:1 don | O1:4 ' | I1:5 t | P1:7 { | N1:8 1 | P1:9 }"},
        TokenCase{"HighBytesAreLetters", "\xd0\xb6=1", "I1:1 \xd0\xb6 | P1:3 = | N1:4 1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StrictCase {
    const char* name;
    const char* text;
    const char* error; // what()
};

class Strict : public ::testing::TestWithParam<StrictCase> {};

// Once strict, what would pass before the array is an error with its place.
TEST_P(Strict, Refuses) {
    picture::Lexer lexer(GetParam().text);
    // Must come before the first next(), since the errors in these texts may lie in the first
    // token.
    lexer.strict();
    try {
        while (lexer.next().kind != Kind::End) {
        }
        // Reached when the whole text was read without an exception, which would otherwise pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const picture::ArrayTextError& error) {
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Strict,
    ::testing::Values(
        StrictCase{"UnclosedComment", "1, /* 2", "line 1, column 4: unclosed comment"},
        StrictCase{"StrayCharacter", "1\n @", "line 2, column 2: unexpected character '@'"},
        StrictCase{"ControlByte", "\x01", "line 1, column 1: unexpected character 0x01"},
        StrictCase{"UnclosedString", "\"abc\n\"", "line 1, column 1: unclosed string"},
        StrictCase{"UnclosedCharacter", "'a", "line 1, column 1: unclosed character constant"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
