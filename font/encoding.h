#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace font {

// Where each character is stored in the font: at its Unicode code point, or at its byte in an
// 8-bit code page for libraries whose print() takes bytes.
enum class Encoding : int { Unicode, Latin1, Cp1251, Cp1252, Koi8R };

inline constexpr std::array<Encoding, 5> Encodings = {
    Encoding::Unicode, Encoding::Latin1, Encoding::Cp1251, Encoding::Cp1252, Encoding::Koi8R};

// "unicode", "latin1", "cp1251", "cp1252", "koi8-r".
std::string_view encodingName(Encoding encoding);
std::optional<Encoding> encodingNamed(std::string_view name);
// The X charset of the encoding, as XLFD names and BDF properties give it: "ISO10646" and "1",
// "ISO8859" and "1", "MICROSOFT" and "CP1251", "MICROSOFT" and "CP1252", "KOI8" and "R".
std::string_view charsetRegistry(Encoding encoding);
std::string_view charsetEncoding(Encoding encoding);
// "unicode, latin1, cp1251, cp1252 or koi8-r".
std::string encodingNameList();

// The character of each byte of an 8-bit code page Qt decodes ("windows-1251", "ISO-8859-5",
// "KOI8-R"), 0xFFFFFFFF for a byte that has none; none when Qt has no such decoder.
std::optional<std::array<char32_t, 256>> codePageCharacters(const char* qtName);

// The Qt name of the code page an X charset names: "ISO8859" "5" is "ISO-8859-5", "KOI8" "R"
// is "KOI8-R", "MICROSOFT" "CP1251" (or "CP1251" "") is "windows-1251"; letters in any case.
// "ISO10646" "1" is Unicode itself and gives "UTF-32"; none for a charset not known here.
std::optional<std::string> codePageOfCharset(std::string_view registry, std::string_view encoding);

// The codes of one encoding. The code pages' tables come from Qt's decoders, byte by byte, so
// no table is written out here.
class CodeMap {
public:
    explicit CodeMap(Encoding encoding);

    Encoding encoding() const { return m_encoding; }
    // The code the character is stored at, or none when the encoding lacks it.
    std::optional<std::uint32_t> codeOf(char32_t character) const;

private:
    Encoding m_encoding;
    // For the code pages: the character of each byte, 0xFFFFFFFF for a byte that has none.
    std::array<char32_t, 256> m_characters{};
};

} // namespace font
