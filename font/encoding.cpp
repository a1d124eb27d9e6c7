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
    const char* qtName; // for QStringDecoder; none for the encodings that need no table
};

constexpr std::array<EncodingInfo, Encodings.size()> Infos = {{
    {"unicode", nullptr},
    {"latin1", nullptr},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"koi8-r", "KOI8-R"},
}};

constexpr char32_t NoCharacter = 0xFFFFFFFF;
constexpr char32_t LastLatin1 = 0xFF;
constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;

const EncodingInfo& infoOf(Encoding encoding) {
    const auto index = std::size_t(encoding);
    return Infos[index < Infos.size() ? index : 0];
}

} // namespace

std::string_view encodingName(Encoding encoding) {
    return infoOf(encoding).name;
}

std::optional<Encoding> encodingNamed(std::string_view name) {
    for (const Encoding encoding : Encodings) {
        if (encodingName(encoding) == name)
            return encoding;
    }
    return std::nullopt;
}

std::string encodingNameList() {
    return picture::nameList(Encodings, encodingName);
}

CodeMap::CodeMap(Encoding encoding) : m_encoding(encoding) {
    m_characters.fill(NoCharacter);
    const char* qtName = infoOf(encoding).qtName;
    if (qtName == nullptr)
        return;
    QStringDecoder decoder(qtName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw std::runtime_error(std::string("Qt has no decoder for ") + qtName);
    QByteArray bytes(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        bytes[byte] = char(byte);
    // Each of these code pages has one character per byte; an undefined byte decodes to the
    // replacement character.
    const QList<uint> characters = QString(decoder.decode(bytes)).toUcs4();
    if (characters.size() != 256)
        throw std::runtime_error(std::string(qtName) + " is no code page of one byte a character");
    for (std::size_t byte = 0; byte < m_characters.size(); ++byte) {
        const char32_t character = characters[qsizetype(byte)];
        if (character != ReplacementCharacter)
            m_characters[byte] = character;
    }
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
        for (std::size_t byte = 0; byte < m_characters.size(); ++byte) {
            if (m_characters[byte] == character)
                return std::uint32_t(byte);
        }
        return std::nullopt;
    }
}

} // namespace font
