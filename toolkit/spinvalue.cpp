#include "toolkit/spinvalue.h"

#include <QStringView>
#include <cstdint>

namespace toolkit {

namespace {

// Two's complement wrap, so that negating a hexadecimal pattern is never undefined.
int wrapToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Only the space counts as a blank: a tab or any other white space makes the text unreadable.
bool isBlank(QChar c) {
    return c == u' ';
}

int decimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

// Hexadecimal digits are taken as a 32-bit pattern, the way Delphi's StrToInt reads them:
// "$FFFFFFFF" is -1 and "$80000000" is INT_MIN, and only a pattern wider than 32 bits is out of
// range. A "-" before the prefix negates that pattern in two's complement ("-$FFFFFFFF" is 1,
// "-$80000000" stays INT_MIN). Decimal digits must give a value within the 32-bit range.
int readSpinValue(const QString& text, int fallback) {
    const QStringView s(text);
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return fallback;

    // The magnitude stops growing as soon as it leaves the range, so any number of digits is safe.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexDigit(s[i].unicode()) : decimalDigit(s[i].unicode());
        if (digit < 0)
            return fallback;
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return fallback;
    }

    if (hex) {
        const std::int64_t pattern =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return wrapToInt32(negative ? -pattern : pattern);
    }
    return static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude)
                                     : static_cast<std::int64_t>(magnitude));
}

} // namespace toolkit
