/*
 * Turns UTF-16 text and file paths into C identifiers, keeping no state. fileIdentifier cuts a
 * path down to its bare name and leaves the spelling to cIdentifier, which replaces unit by unit,
 * then mends the start, then dodges keywords. isCIdentifier accepts just the texts that
 * cIdentifier would return unchanged, so the two must change together.
 */
#include "picture/identifier.h"

#include <algorithm>
#include <array>

namespace picture {

namespace {

// Plain ranges, because isalnum depends on the locale and is undefined for most values beyond a
// byte.
bool isWordCharacter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

bool startsWithDigit(std::u16string_view text) {
    return !text.empty() && text.front() >= u'0' && text.front() <= u'9';
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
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

bool isKeyword(std::u16string_view name) {
    std::string ascii;
    for (const char16_t unit : name) {
        // Narrowing would mistake other characters for ASCII: U+0169 cut to a byte is 0x69, the
        // letter i.
        if (unit >= 0x80)
            return false;
        ascii += char(unit);
    }
    // The binary search needs the list in ascending order, which the static_assert above enforces
    // for new entries.
    return std::binary_search(Keywords.begin(), Keywords.end(), std::string_view(ascii));
}

void appendHex(std::u16string& name, char32_t value, int digits) {
    constexpr std::u16string_view Digits = u"0123456789abcdef";
    std::u16string hex;
    // Runs at least once, so 0 still gives a digit. digits is a least width, not a limit: 0xe9
    // with 4 becomes "00e9".
    do {
        hex.insert(hex.begin(), Digits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (int(hex.size()) < digits)
        hex.insert(0, std::size_t(digits) - hex.size(), u'0');
    name += hex;
}

// The part of a path after its last folder separator, as the system names files.
std::u16string_view fileNameOf(std::u16string_view path) {
#ifdef _WIN32
    // A drive may stand without a separator, as in "C:logo.png", so the search below would not
    // remove it.
    if (path.size() >= 2 && path[1] == u':')
        path.remove_prefix(2);
    const std::size_t separator = path.find_last_of(u"/\\");
#else
    const std::size_t separator = path.rfind(u'/');
#endif
    // A path that ends in a separator gives an empty name.
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

} // namespace

std::span<const std::string_view> keywords() {
    // The array lives as long as the program, so the span never dangles.
    return Keywords;
}

std::u16string cIdentifier(std::u16string_view text) {
    std::u16string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isWordCharacter(unit)) {
            name += unit;
        } else if (unit < 0x80) {
            name += u'_';
        } else if (unit >= RawByteBase && unit < RawByteBase + 0x100) {
            // Raw bytes share their range with low surrogates. The low half of a valid pair never
            // gets here, because the pair's branch steps over it.
            name += u'x';
            appendHex(name, unit - RawByteBase, 2);
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            name += u'U';
            // Joins the pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600, spelt "U0001f600".
            appendHex(name, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00),
                      8);
            ++i;
        } else {
            // What is left is the rest of the BMP and lone surrogates that carry no raw byte.
            name += u'u';
            appendHex(name, unit, 4);
        }
    }
    if (name.empty() || startsWithDigit(name))
        name.insert(name.begin(), u'_');
    // Tested on the finished name, since replacing can make a keyword: "co-await" becomes
    // "co_await", then "co_await_". No keyword ends in '_', so one suffix is enough.
    if (isKeyword(name))
        name += u'_';
    return name;
}

bool isCIdentifier(std::u16string_view text) {
    return !text.empty() && !startsWithDigit(text) &&
           std::all_of(text.begin(), text.end(), isWordCharacter) && !isKeyword(text);
}

std::u16string fileIdentifier(std::u16string_view file) {
    // Compared before the folder is cut off, so "./-" is an ordinary file and gives "_".
    if (file == u"-")
        return u"stdin";
    std::u16string_view name = fileNameOf(file);
    // Every leading dot goes, so ".." leaves nothing and ends as "_".
    while (!name.empty() && name.front() == u'.')
        name.remove_prefix(1);
    // Only the last extension is dropped: "a.tar.gz" gives "a_tar".
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return cIdentifier(name);
}

} // namespace picture
