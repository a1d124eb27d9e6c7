#include "exchange/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <vector>

namespace exchange {

namespace {

constexpr const char* CodePage = AnsiName.data();
// What the encoder writes for a character it cannot map.
constexpr char EncoderSubstitute = '\x1A';
constexpr char Substitute = '?';

bool isAscii(QStringView text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

// The slow path, should the encoder ever write other than one byte a character.
std::string encodeEach(const std::vector<char32_t>& codePoints) {
    std::string bytes;
    bytes.reserve(codePoints.size());
    for (char32_t codePoint : codePoints) {
        QStringEncoder encoder(CodePage, QStringConverter::Flag::Stateless);
        const QByteArray one = encoder.encode(QString::fromUcs4(&codePoint, 1));
        const bool mapped = !encoder.hasError() && one.size() == 1;
        bytes += mapped ? one[0] : Substitute;
    }
    return bytes;
}

} // namespace

std::string toAnsi(QStringView text) {
    if (isAscii(text))
        return std::string(text.toLatin1().constData(), std::size_t(text.size()));

    // A lone surrogate is no character of any code page; the encoder would also hold a trailing
    // one back waiting for its partner, so it becomes the substitute here.
    QString characters;
    characters.reserve(text.size());
    std::vector<char32_t> codePoints;
    codePoints.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            characters += ch;
            characters += text[++i];
            codePoints.push_back(QChar::surrogateToUcs4(ch, text[i]));
        } else if (ch.isSurrogate()) {
            characters += QLatin1Char(Substitute);
            codePoints.push_back(char32_t(Substitute));
        } else {
            characters += ch;
            codePoints.push_back(ch.unicode());
        }
    }

    QStringEncoder encoder(CodePage, QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder.encode(characters);
    std::string bytes(encoded.constData(), std::size_t(encoded.size()));
    if (!encoder.hasError())
        return bytes;
    if (bytes.size() != codePoints.size())
        return encodeEach(codePoints);

    // The code page is single-byte, so byte i stands for code point i: a substitute byte that
    // does not come from U+001A marks a character the code page lacks.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == EncoderSubstitute && codePoints[i] != 0x1A)
            bytes[i] = Substitute;
    }
    return bytes;
}

std::vector<char32_t> ansiLacks(QStringView text) {
    std::vector<char32_t> lacking;
    if (isAscii(text))
        return lacking;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const qsizetype length =
            ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = text.mid(i, length);
        const char32_t character =
            length == 2 ? QChar::surrogateToUcs4(ch, text[i + 1]) : char32_t(ch.unicode());
        i += length - 1;
        if (character != char32_t(Substitute) && toAnsi(one) == std::string(1, Substitute) &&
            std::find(lacking.begin(), lacking.end(), character) == lacking.end())
            lacking.push_back(character);
    }
    return lacking;
}

QString fromAnsi(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    if (isAscii(view))
        return QString::fromLatin1(view);
    QStringDecoder decoder(CodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(view);
}

} // namespace exchange
