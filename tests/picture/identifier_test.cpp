/*
 * Checks how arbitrary text and file paths become C identifiers. The expected spellings are fixed
 * by table, and the results for plain text are also passed to isCIdentifier(), so the converter
 * and the checker have to agree on what is valid.
 */
#include "picture/identifier.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct IdentifierCase {
    const char* name;
    std::u16string text;
    std::u16string identifier;
};

class Identifiers : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(Identifiers, SpellEveryTextDifferently) {
    const IdentifierCase& c = GetParam();
    EXPECT_EQ(picture::cIdentifier(c.text), c.identifier);
    EXPECT_TRUE(picture::isCIdentifier(c.identifier));
}

// The raw byte 0xE9 of a name that was no UTF-8 is the surrogate RawByteBase + 0xE9.
const std::u16string RawE9(1, char16_t(picture::RawByteBase + 0xE9));

INSTANTIATE_TEST_SUITE_P(
    Texts, Identifiers,
    ::testing::Values(IdentifierCase{"AsItIs", u"logo_2", u"logo_2"},
                      IdentifierCase{"PunctuationAndBlanks", u"my-logo v2", u"my_logo_v2"},
                      IdentifierCase{"LeadingDigit", u"10x20", u"_10x20"},
                      IdentifierCase{"Empty", u"", u"_"},
                      IdentifierCase{"Keyword", u"int", u"int_"},
                      IdentifierCase{"CxxKeyword", u"co_await", u"co_await_"},
                      IdentifierCase{"KeywordInLongerName", u"integer", u"integer"},
                      IdentifierCase{"BeyondAscii", u"café", u"cafu00e9"},
                      IdentifierCase{"BeyondTheBmp", u"a\U0001F600", u"aU0001f600"},
                      IdentifierCase{"RawByte", u"caf" + RawE9, u"cafxe9"},
                      IdentifierCase{"LoneHighSurrogate", u"a\xD83D", u"aud83d"}),
    [](const auto& info) { return std::string(info.param.name); });

// One text for each reason to refuse: empty, a leading digit, a keyword, punctuation and a letter
// beyond ASCII.
TEST(IsCIdentifier, RefusesWhatCIdentifierWouldChange) {
    for (const std::u16string text : {u"", u"9lives", u"int", u"my-logo", u"café"})
        EXPECT_FALSE(picture::isCIdentifier(text));
    EXPECT_TRUE(picture::isCIdentifier(u"_Font12px"));
}

struct FileCase {
    const char* name;
    std::u16string file;
    std::u16string identifier;
};

class FileIdentifiers : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileIdentifiers, NameTheFileWithoutFolderAndExtension) {
    EXPECT_EQ(picture::fileIdentifier(GetParam().file), GetParam().identifier);
}

// "art/my icon.png" loses its folder and its last extension, and "my icon" is then spelled as an
// identifier. A dot in a folder starts no extension, nor does the leading dot of a hidden file,
// which is dropped. A path ending in a slash leaves an empty name, hence "_".
INSTANTIATE_TEST_SUITE_P(
    Files, FileIdentifiers,
    ::testing::Values(FileCase{"Plain", u"logo.png", u"logo"},
                      FileCase{"InAFolder", u"art/my icon.png", u"my_icon"},
                      FileCase{"DottedFolder", u"v1.2/logo", u"logo"},
                      FileCase{"LastExtensionOnly", u"glyphs.font.h", u"glyphs_font"},
                      FileCase{"HiddenFile", u".logo.png", u"logo"},
                      FileCase{"HiddenFileWithoutExtension", u".logo", u"logo"},
                      FileCase{"Keyword", u"int.png", u"int_"},
                      FileCase{"StandardInput", u"-", u"stdin"},
                      FileCase{"AFolder", u"art/", u"_"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
