/*
 * Ties each encoding to its names and turns characters into the codes of that encoding. One table
 * row per encoding feeds the name lookups, the X charset parts and the name of the Qt decoder,
 * which is null where codes are computed directly. CodeMap fills a 256-entry table once, by
 * decoding every byte value, and codeOf then searches it in reverse, from character to byte. A
 * separate lookup leads from a font's X charset to a decoder name.
 */
#include "font/encoding.h"

#include "picture/namelist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <stdexcept>

namespace font {

namespace {

struct EncodingInfo {
    std::string_view name;
    const char* qtName;        // for QStringDecoder; none for the encodings that need no table
    std::string_view registry; // the X charset's registry and encoding (XLFD, BDF)
    std::string_view charsetEncoding;
};

// The rows stand in the order of Encoding's enumerators, because infoOf uses the enumerator's
// value as the index.
constexpr std::array<EncodingInfo, Encodings.size()> Infos = {{
    {"unicode", nullptr, "ISO10646", "1"},
    {"latin1", nullptr, "ISO8859", "1"},
    {"cp1251", "windows-1251", "MICROSOFT", "CP1251"},
    {"cp1252", "windows-1252", "MICROSOFT", "CP1252"},
    {"koi8-r", "KOI8-R", "KOI8", "R"},
}};

constexpr char32_t NoCharacter = 0xFFFFFFFF;
constexpr char32_t LastLatin1 = 0xFF;
constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;

const EncodingInfo& infoOf(Encoding encoding) {
    const auto index = std::size_t(encoding);
    // A value outside the table falls back to row 0, "unicode", instead of reading past the end.
    return Infos[index < Infos.size() ? index : 0];
}

} // namespace

std::string_view encodingName(Encoding encoding) {
    return infoOf(encoding).name;
}

std::string_view charsetRegistry(Encoding encoding) {
    return infoOf(encoding).registry;
}

std::string_view charsetEncoding(Encoding encoding) {
    return infoOf(encoding).charsetEncoding;
}

std::optional<Encoding> encodingNamed(std::string_view name) {
    return picture::itemNamed(Encodings, encodingName, name);
}

std::string encodingNameList() {
    return picture::nameList(Encodings, encodingName);
}

std::optional<std::array<char32_t, 256>> codePageCharacters(const char* qtName) {
    QStringDecoder decoder(qtName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QByteArray bytes(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        bytes[byte] = char(byte);
    // Each of these code pages has one character per byte; an undefined byte decodes to the
    // replacement character.
    const QList<uint> characters = QString(decoder.decode(bytes)).toUcs4();
    // The index in the result is the byte, which holds only if every byte gave exactly one
    // character; a multi-byte encoding gives another count and is refused.
    if (characters.size() != 256)
        return std::nullopt;
    std::array<char32_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const char32_t character = characters[qsizetype(byte)];
        table[byte] = character == ReplacementCharacter ? NoCharacter : character;
    }
    return table;
}

std::optional<std::string> codePageOfCharset(std::string_view registry, std::string_view encoding) {
    const auto upper = [](std::string_view text) {
        std::string result(text);
        for (char& ch : result)
            ch = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
        return result;
    };
    const std::string reg = upper(registry);
    const std::string enc = upper(encoding);
    if (reg == "ISO10646")
        return std::string("UTF-32");
    // Only digits may follow, so "ISO8859" "15" gives "ISO-8859-15" while a wildcard such as "*"
    // ends as none.
    if (reg == "ISO8859" && !enc.empty() &&
        enc.find_first_not_of("0123456789") == std::string::npos)
        return "ISO-8859-" + enc;
    if (reg == "KOI8" && (enc == "R" || enc == "U"))
        return "KOI8-" + enc;
    // The page name may be the encoding part alone or split over both: "MICROSOFT" "CP1251" and
    // "CP1251" "" both give "CP1251", and substr(2) leaves the "1251" of "windows-1251".
    const std::string page = reg == "MICROSOFT" || reg == "WINDOWS" ? enc : reg + enc;
    if (page == "CP1250" || page == "CP1251" || page == "CP1252" || page == "CP1253" ||
        page == "CP1254" || page == "CP1255" || page == "CP1256" || page == "CP1257")
        return "windows-" + page.substr(2);
    return std::nullopt;
}

CodeMap::CodeMap(Encoding encoding) : m_encoding(encoding) {
    m_characters.fill(NoCharacter);
    const char* qtName = infoOf(encoding).qtName;
    // Unicode and Latin-1 keep a table of NoCharacter, which codeOf does not consult for them.
    if (qtName == nullptr)
        return;
    const std::optional<std::array<char32_t, 256>> table = codePageCharacters(qtName);
    if (!table)
        throw std::runtime_error(std::string("Qt has no code page decoder for ") + qtName);
    m_characters = *table;
}

std::optional<std::uint32_t> CodeMap::codeOf(char32_t character) const {
    switch (m_encoding) {
    case Encoding::Unicode:
        if (character > LastCodePoint)
            return std::nullopt;
        return std::uint32_t(character);
    case Encoding::Latin1:
        if (character > LastLatin1)
            return std::nullopt;
        return std::uint32_t(character);
    default:
        // Searched from byte 0 up, so the lowest byte wins if two bytes hold the same character.
        for (std::size_t byte = 0; byte < m_characters.size(); ++byte) {
            if (m_characters[byte] == character)
                return std::uint32_t(byte);
        }
        return std::nullopt;
    }
}

} // namespace font
