/*
 * Turns arbitrary text and file names into names that C and C++ accept, and tests whether a text
 * is such a name already. A file name loses its directory, leading dots and last extension, then
 * takes the same path as other text: a pass over its UTF-16 units that replaces or spells out what
 * C does not allow, a repair of the start, and last a keyword check, which has to see the finished
 * name. The conversion and the test share one sorted keyword table, which is also handed out as a
 * read-only span.
 */
#include "cli/identifier.h"

#include <QByteArray>
#include <QChar>
#include <QFileInfo>
#include <QStringView>
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace cli {

namespace {

bool isWordCharacter(QChar ch) {
    const char16_t unit = ch.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text.front().unicode() >= u'0' && text.front().unicode() <= u'9';
}

// C's and C++'s keywords (and the alternative operator names): a name that is one of them gets a
// suffix.
// clang-format off
constexpr std::array<std::string_view, 104> Keywords = {
    "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local", "alignas", "alignof", "and", "and_eq", "asm", "auto",
    "bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t",
    "class", "co_await", "co_return", "co_yield", "compl", "concept", "const", "const_cast",
    "consteval", "constexpr", "constinit", "continue", "decltype", "default", "delete", "do",
    "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected",
    "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
    "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "union",
    "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
// clang-format on
static_assert(std::is_sorted(Keywords.begin(), Keywords.end()));

// The binary search needs Keywords in sorted order, which the static_assert enforces at build
// time. Both callers pass nothing but ASCII, so the Latin-1 conversion loses no character.
bool isKeyword(const QString& name) {
    const QByteArray latin = name.toLatin1();
    return std::binary_search(Keywords.begin(), Keywords.end(),
                              std::string_view(latin.constData(), std::size_t(latin.size())));
}

void appendHex(QString& name, char32_t value, int digits) {
    name += QString::number(quint32(value), 16).rightJustified(digits, QLatin1Char('0'));
}

} // namespace

std::span<const std::string_view> keywords() {
    return Keywords;
}

// ASCII punctuation becomes '_', while other characters keep their identity as zero-padded hex:
// "A-é" gives "A_u00e9", and U+1F600 gives "U0001f600". The result is not unique: "a-b" and "a b"
// both give "a_b".
QString cIdentifier(const QString& text) {
    QString name;
    const auto units = QStringView(text);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i].unicode();
        if (isWordCharacter(QChar(unit))) {
            name += QChar(unit);
        } else if (unit < 0x80) {
            name += QLatin1Char('_');
        } else if (unit >= RawByteBase && unit < RawByteBase + 0x100) {
            name += QLatin1Char('x');
            appendHex(name, unit - RawByteBase, 2);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < units.size() &&
                   QChar::isLowSurrogate(units[i + 1].unicode())) {
            name += QLatin1Char('U');
            appendHex(name, QChar::surrogateToUcs4(unit, units[i + 1].unicode()), 8);
            // The low surrogate went into the code point with its partner; without this step it
            // would be written a second time as a lone 'u' unit.
            ++i;
        } else {
            name += QLatin1Char('u');
            appendHex(name, unit, 4);
        }
    }
    if (name.isEmpty() || startsWithDigit(name))
        name.prepend(QLatin1Char('_'));
    // No keyword ends in '_', so "class" becomes "class_" and cannot land on another keyword.
    if (isKeyword(name))
        name += QLatin1Char('_');
    return name;
}

// The keyword test comes last, when the text is known to be ASCII.
bool isCIdentifier(const QString& text) {
    return !text.isEmpty() && !startsWithDigit(text) &&
           std::all_of(text.begin(), text.end(), isWordCharacter) && !isKeyword(text);
}

// "icons/.my.logo.png" becomes "my.logo.png", then "my.logo", then "my_logo". A name of dots alone
// ends up empty and gives "_".
QString fileIdentifier(const QString& file) {
    if (file == QLatin1String("-"))
        return QStringLiteral("stdin");
    QString name = QFileInfo(file).fileName();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return cIdentifier(name);
}

} // namespace cli
