// Compares readSpinValue with a reader written apart from it, on the input bytes taken
// once as UTF-8 and once as raw UTF-16 code units. Any disagreement aborts with the text.

#include "toolkit/spinvalue.h"

#include <QString>
#include <QStringView>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

bool isDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The box's reading of a whole text, or nothing where the box falls back. Built another way
// than the box's reader: the text's shape is checked first, then the range is decided by
// counting significant digits (and comparing decimal ones as text), so an accumulate-and-stop
// fault in one cannot hide in the other.
std::optional<std::int32_t> referenceRead(QStringView text) {
    // A blank is the space character, nothing else: a tab is "any other character".
    qsizetype at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    QStringView digits = text.mid(at);
    bool hex = false;
    if (digits.startsWith(u'$') || digits.startsWith(u'x') || digits.startsWith(u'X')) {
        hex = true;
        digits = digits.mid(1);
    } else if (digits.startsWith(u"0x") || digits.startsWith(u"0X")) {
        hex = true;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (hex ? hexValue(c) < 0 : !isDecimalDigit(c))
            return std::nullopt;
    }

    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    const QStringView significant = digits.mid(first);

    if (hex) {
        // Eight hex digits are the whole 32-bit pattern; a sign negates the pattern.
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (QChar c : significant)
            pattern = pattern << 4 | std::uint32_t(hexValue(c));
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    const QStringView limit = negative ? QStringView(u"2147483648") : QStringView(u"2147483647");
    if (significant.size() > limit.size() ||
        (significant.size() == limit.size() && significant.compare(limit) > 0))
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (QChar c : significant)
        magnitude = magnitude * 10 + (c.unicode() - u'0');
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

[[noreturn]] void disagree(const QString& text, const char* view, int fallback, int got,
                           int expected) {
    std::fprintf(stderr,
                 "fuzz_spin_read: readSpinValue disagrees on the %s text (UTF-16 units):", view);
    for (QChar c : text)
        std::fprintf(stderr, " %04x", unsigned(c.unicode()));
    std::fprintf(stderr, "\n  fallback %d: readSpinValue gave %d, the reference %d\n", fallback,
                 got, expected);
    std::abort();
}

void compare(const QString& text, const char* view) {
    const std::optional<std::int32_t> reading = referenceRead(text);
    // Several fallbacks, so that a reading that happens to equal one of them still shows.
    for (int fallback : {0, -1, INT_MIN, INT_MAX, 0x5EED}) {
        const int got = toolkit::readSpinValue(text, fallback);
        const int expected = reading.value_or(fallback);
        if (got != expected)
            disagree(text, view, fallback, got, expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    compare(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), "UTF-8");

    // Raw code units reach lone surrogates, NULs and look-alike digits that UTF-8 input
    // rarely produces.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    if (size >= 2)
        std::memcpy(units.data(), data, size / 2 * 2);
    compare(units, "UTF-16");
    return 0;
}
