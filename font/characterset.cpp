/*
 * Gathers code points in a bitmap indexed by code, from a typed list or from UTF-8 text, and reads
 * them back in ascending order. Both parsers hand their characters to add(), which drops
 * surrogates and codes past LastCharacter and ignores repeats, so the bitmap and its count stay in
 * step. A list is added item by item, so one that throws leaves the items before the wrong one in
 * the set, while a text is decoded and checked whole before anything is added.
 */
#include "font/characterset.h"

#include "picture/ctokens.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <optional>

namespace font {

namespace {

constexpr char32_t LineFeed = U'\n';
constexpr char32_t CarriageReturn = U'\r';
constexpr char32_t ByteOrderMark = 0xFEFF;

std::string utf8Of(std::u32string_view text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

bool isSurrogate(char32_t character) {
    return character >= FirstSurrogate && character <= LastSurrogate;
}

bool isDigit(char32_t character) {
    return character >= U'0' && character <= U'9';
}

// One end of a range, or a lone item: a non-digit character or a code.
std::optional<char32_t> endOf(std::u32string_view text) {
    // A lone digit falls through to be read as a code: "7" means U+0007, not the character 7.
    if (text.size() == 1 && !isDigit(text.front()))
        return text.front();
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;
    // Codes are ASCII, written as C writes an integer constant (the array reader's rule): 65,
    // 0x41, 0b1000001, and octal after a leading 0 (0101).
    std::string ascii;
    for (const char32_t character : text) {
        // Narrowing to char would turn U+0131 into '1', so anything past ASCII ends the reading
        // here.
        if (character > 0x7F)
            return std::nullopt;
        ascii += char(character);
    }
    const picture::Number code = picture::readNumber(ascii);
    // Surrogate codes pass: addList() decides on them, since a range may span them.
    if (code.status != picture::Number::Valid || code.value > LastCharacter)
        return std::nullopt;
    return char32_t(code.value);
}

} // namespace

void CharacterSet::add(char32_t character) {
    if (character > LastCharacter || isSurrogate(character))
        return;
    // The bitmap grows just far enough to index the character: 'A' (65) first makes 66 entries, a
    // later U+00E9 (233) makes 234.
    if (character >= m_present.size())
        m_present.resize(std::size_t(character) + 1, false);
    if (m_present[character])
        return;
    m_present[character] = true;
    ++m_count;
}

std::size_t CharacterSet::addList(std::u32string_view list) {
    std::size_t surrogates = 0;
    if (list.empty())
        throw CharacterSetError("the character set is empty");
    std::size_t start = 0;
    // With <=, a trailing comma gives one more, empty item: after "A," start is 2, the list's
    // size, and the item is refused below. Without one, start ends at size + 1 and the loop stops.
    while (start <= list.size()) {
        std::size_t comma = list.find(U',', start);
        if (comma == std::u32string_view::npos)
            comma = list.size();
        const std::u32string_view item = list.substr(start, comma - start);
        const auto wrong = [&item](const std::string& why) {
            return CharacterSetError("'" + utf8Of(item) + "' in the character set " + why);
        };
        if (item.empty())
            throw CharacterSetError("the character set has an empty item (give a comma as 0x2C)");
        // A '-' after the first character joins a range; a lone '-' is the character.
        const std::size_t dash = item.size() > 1 ? item.find(U'-', 1) : std::u32string_view::npos;
        if (dash == std::u32string_view::npos) {
            const std::optional<char32_t> one = endOf(item);
            if (!one)
                throw wrong("is no character, code (65, 0x41) or range (32-126)");
            if (isSurrogate(*one))
                throw wrong("is a surrogate code (U+D800 to U+DFFF), no character");
            add(*one);
        } else {
            // The search for '-' began at index 1, so "--a" splits into '-' and 'a', while "a-"
            // leaves an empty high end, which endOf() refuses.
            const std::optional<char32_t> low = endOf(item.substr(0, dash));
            const std::optional<char32_t> high = endOf(item.substr(dash + 1));
            if (!low || !high)
                throw wrong("is no range of characters or codes up to 0x10FFFF (32-126, a-z)");
            if (*low > *high)
                throw wrong("ends before it starts");
            // Testing the two ends is enough: surrogates are one unbroken block and low is not
            // above high by now.
            if (isSurrogate(*low) && isSurrogate(*high))
                throw wrong("holds only surrogate codes (U+D800 to U+DFFF), no characters");
            // 0xD7FF-0xE000 adds two characters and counts 2048 surrogates. Each range counts its
            // own, so overlapping ranges count a surrogate again.
            for (char32_t character = *low; character <= *high; ++character) {
                if (isSurrogate(character))
                    ++surrogates;
                else
                    add(character);
            }
        }
        start = comma + 1;
    }
    return surrogates;
}

std::vector<char32_t> CharacterSet::addText(const QByteArray& utf8) {
    // Stateless makes a sequence cut off at the end of the text an error, rather than a state kept
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError()) {
        // The offset of the first byte that does not survive a round trip.
        const QByteArray good = text.toUtf8();
        // A wrong byte decodes to U+FFFD, which is EF BF BD in UTF-8, so the bytes 41 FF compare
        // as 41 EF and the count stops at offset 1.
        qsizetype offset = 0;
        while (offset < good.size() && offset < utf8.size() && good[offset] == utf8[offset])
            ++offset;
        throw CharacterSetError("not UTF-8 at byte " + std::to_string(offset));
    }
    const QList<uint> characters = text.toUcs4();
    // Indexed by code up to 0x9F, the highest control character, which gives each skipped one once
    // and in order.
    std::array<bool, 0xA0> controls{};
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t character = characters[i];
        if (character == LineFeed || character == CarriageReturn ||
            (i == 0 && character == ByteOrderMark))
            continue;
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
            controls[character] = true;
            continue;
        }
        add(character);
    }
    std::vector<char32_t> skipped;
    for (std::size_t character = 0; character < controls.size(); ++character) {
        if (controls[character])
            skipped.push_back(char32_t(character));
    }
    return skipped;
}

std::vector<char32_t> CharacterSet::characters() const {
    std::vector<char32_t> characters;
    characters.reserve(m_count);
    for (std::size_t character = 0; character < m_present.size(); ++character) {
        if (m_present[character])
            characters.push_back(char32_t(character));
    }
    return characters;
}

} // namespace font
