/*
 * Builds sets of code points from list expressions and from UTF-8 text and checks what comes out,
 * what is reported as passed over and what is refused. The list cases feed one parameterized test,
 * in which an empty expected vector asks for an exception instead of a result. The plain tests
 * cover return values, adding to a set that already holds characters, and an error in the middle
 * of a text.
 */
#include "font/characterset.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct ListCase {
    const char* name;
    std::u32string list;
    std::vector<char32_t> characters; // empty: refused
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes both ends, so range(32, 126) gives 95 characters.
std::vector<char32_t> range(char32_t low, char32_t high) {
    std::vector<char32_t> characters;
    for (char32_t c = low; c <= high; ++c)
        characters.push_back(c);
    return characters;
}

} // namespace

class CharacterList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CharacterList, Characters) {
    const ListCase& c = GetParam();
    font::CharacterSet set;
    // The throwing call is made inside the macro and the test ends there; a second call below
    // would let the exception fail the test.
    if (c.characters.empty()) {
        EXPECT_THROW(set.addList(c.list), font::CharacterSetError);
        return;
    }
    set.addList(c.list);
    EXPECT_EQ(set.characters(), c.characters);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CharacterList,
    ::testing::Values(
        ListCase{"Default", std::u32string(font::DefaultCharacterSet), range(32, 126)},
        ListCase{"OneCharacter", U"A", {U'A'}}, ListCase{"DecimalCode", U"65", {U'A'}},
        ListCase{"HexCode", U"0x41", {U'A'}}, ListCase{"UpperHexPrefix", U"0X41", {U'A'}},
        ListCase{"DigitIsACode", U"7", {7}}, ListCase{"LoneDash", U"-", {U'-'}},
        ListCase{"DashRange", U"--/", {U'-', U'.', U'/'}},
        ListCase{"CharacterRange", U"a-c", {U'a', U'b', U'c'}},
        ListCase{"CyrillicRange", U"0x410-0x44F", range(0x410, 0x44F)},
        ListCase{"MixedRange", U"A-0x43", {U'A', U'B', U'C'}},
        ListCase{"SortedOnce", U"z,A,z,0x41", {U'A', U'z'}},
        ListCase{"NonAscii", U"Ж,€", {U'Ж', U'€'}},
        ListCase{"LastCodePoint", U"0x10FFFF", {0x10FFFF}}, ListCase{"Empty", U"", {}},
        ListCase{"EmptyItem", U"A,,B", {}}, ListCase{"TrailingComma", U"A,", {}},
        ListCase{"TwoCharacters", U"AB", {}}, ListCase{"Backwards", U"z-a", {}},
        ListCase{"PastUnicode", U"0x110000", {}}, ListCase{"OpenRange", U"a-", {}},
        ListCase{"NotANumber", U"12z", {}}, ListCase{"HexWithoutDigits", U"0x", {}},
        ListCase{"HugeNumber", U"99999999999999999999", {}}, ListCase{"Surrogate", U"A,0xDC80", {}},
        ListCase{"SurrogatesOnly", U"0xD800-0xDFFF", {}},
        ListCase{"RangeOverSurrogates", U"0xD7FF-0xE000", {0xD7FF, 0xE000}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(CharacterList, SaysHowManySurrogatesARangePassedOver) {
    font::CharacterSet set;
    EXPECT_EQ(set.addList(U"A-C,0xD000-0xDBFF"), 0xDBFF - 0xD800 + 1);
    // The count is for this call alone: 1024 again, though the set has passed over the 1024 from
    // 0xD800 to 0xDBFF before. 0xE000 is past the surrogates.
    EXPECT_EQ(set.addList(U"0xDC00-0xE000"), 0xDFFF - 0xDC00 + 1);
}

TEST(CharacterText, EveryCharacterButLineEndsTheByteOrderMarkAndControls) {
    font::CharacterSet set;
    // The length 30 is given because the text holds a zero byte, at which a plain C string would
    // end. The two tabs are reported once, and the line ends and the mark at the start are not
    // reported.
    const std::vector<char32_t> skipped =
        set.addText(QByteArray("\xEF\xBB\xBFHi\r\nПривет\n\tH\x00i\x7F\xC2\x9F\xC2\xA0\t", 30));
    const std::vector<char32_t> expected = {U'H', U'i', U'\u00A0', U'П', U'в',
                                            U'е', U'и', U'р',      U'т'};
    EXPECT_EQ(set.characters(), expected);
    EXPECT_EQ(skipped, (std::vector<char32_t>{0, U'\t', 0x7F, 0x9F}));
}

TEST(CharacterText, AddsToAList) {
    font::CharacterSet set;
    set.addList(U"A");
    set.addText(QByteArray("BA"));
    EXPECT_EQ(set.characters(), (std::vector<char32_t>{U'A', U'B'}));
}

TEST(CharacterText, RefusesWhatIsNoUtf8NamingTheByte) {
    font::CharacterSet set;
    try {
        set.addText(QByteArray("ok \xC3\x28"));
        FAIL() << "no error";
    } catch (const font::CharacterSetError& error) {
        EXPECT_STREQ(error.what(), "not UTF-8 at byte 3");
    }
    // The three good bytes before the bad one are not added either.
    EXPECT_TRUE(set.isEmpty());
}
