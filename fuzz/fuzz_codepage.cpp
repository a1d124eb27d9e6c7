// Checks toAnsi and fromAnsi against a windows-1251 table of our own: one byte per code point
// (a surrogate pair is one code point, a lone surrogate one too), the table's byte for each
// character the code page has, '?' for every other one, and a lossless round trip for text the
// code page holds.
//
// Input: the first byte chooses how the rest becomes UTF-16. Even: the rest as raw code units.
// Odd: one code unit per byte, drawn from ASCII, Cyrillic, a set of special characters and
// surrogates, which the raw form reaches only rarely. fromAnsi is also fed the raw bytes.

#include "exchange/codepage.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// windows-1251 from 0x80 on. 0x98 has no character; like the system's own conversion the
// converter passes it through as the control U+0098, which is taken as its mapping here.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0: А..я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

// The byte of each BMP character in the code page, -1 where it has none.
const std::array<int, 0x10000>& encodingTable() {
    static const std::array<int, 0x10000> table = [] {
        std::array<int, 0x10000> bytes;
        bytes.fill(-1);
        for (int byte = 0; byte < 0x80; ++byte)
            bytes[std::size_t(byte)] = byte;
        for (int byte = 0x80; byte < 0x100; ++byte)
            bytes[UpperHalf[std::size_t(byte - 0x80)]] = byte;
        return bytes;
    }();
    return table;
}

// One code unit per byte when the input asks for the picked form.
constexpr std::array<char16_t, 32> Specials = {
    0x0000, 0x001A, u'?',   0x007F, 0x0080, 0x0098, 0x00A0, 0x00AD, 0x00E9, 0x0100, 0x0401,
    0x040F, 0x0451, 0x045F, 0x0490, 0x0491, 0x0500, 0x2013, 0x2116, 0x20AC, 0x2122, 0x2212,
    0x4E2D, 0xFEFF, 0xFFFD, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00};

char16_t pickedUnit(std::uint8_t byte) {
    switch (byte >> 6) {
    case 0:
        return char16_t(0x20 + (byte & 0x3F));
    case 1:
        return char16_t(0x0410 + (byte & 0x3F) + ((byte & 0x20) ? 0x10 : 0)); // А..Я, р..џ
    case 2:
        return Specials[byte & 0x1F];
    default:
        return char16_t((byte & 1 ? 0xD800 : 0xDC00) + (byte >> 1 & 0x1F) * 0x1F);
    }
}

[[noreturn]] void fail(const char* what, const QString& text, const std::string& bytes) {
    std::fprintf(stderr, "fuzz_codepage: %s\n  UTF-16:", what);
    for (QChar c : text)
        std::fprintf(stderr, " %04x", unsigned(c.unicode()));
    std::fprintf(stderr, "\n  bytes:");
    for (char byte : bytes)
        std::fprintf(stderr, " %02x", unsigned(static_cast<unsigned char>(byte)));
    std::fputc('\n', stderr);
    std::abort();
}

void checkToAnsi(const QString& text) {
    const std::string bytes = exchange::toAnsi(text);

    // The expected bytes, one per code point.
    std::string expected;
    bool holdable = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                          QChar::isLowSurrogate(text[i + 1].unicode());
        if (pair)
            ++i;
        const int byte = pair || QChar::isSurrogate(unit) ? -1 : encodingTable()[unit];
        holdable = holdable && byte >= 0;
        expected += byte >= 0 ? char(byte) : '?';
    }

    if (bytes.size() != expected.size())
        fail("toAnsi wrote other than one byte per code point", text, bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != expected[i])
            fail(bytes[i] == '?'      ? "toAnsi wrote '?' for a character the code page has"
                 : expected[i] == '?' ? "toAnsi wrote other than '?' for a missing character"
                                      : "toAnsi wrote the wrong byte",
                 text, bytes);
    }
    if (holdable && exchange::fromAnsi(bytes) != text)
        fail("fromAnsi(toAnsi(text)) is not the text", text, bytes);
}

void checkFromAnsi(const std::string& bytes) {
    const QString text = exchange::fromAnsi(bytes);
    if (text.size() != qsizetype(bytes.size()))
        fail("fromAnsi wrote other than one code unit per byte", text, bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (text[qsizetype(i)].unicode() != (byte < 0x80 ? byte : UpperHalf[byte - 0x80]))
            fail("fromAnsi decoded a byte wrongly", text, bytes);
    }
    if (exchange::toAnsi(text) != bytes)
        fail("toAnsi(fromAnsi(bytes)) is not the bytes", text, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;

    QString text;
    if (data[0] & 1) {
        text.resize(qsizetype(restSize));
        for (std::size_t i = 0; i < restSize; ++i)
            text[qsizetype(i)] = QChar(pickedUnit(rest[i]));
    } else {
        text.resize(qsizetype(restSize / 2));
        if (restSize >= 2)
            std::memcpy(text.data(), rest, restSize / 2 * 2);
    }
    checkToAnsi(text);
    checkFromAnsi(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
