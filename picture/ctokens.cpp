#include "picture/ctokens.h"

#include "picture/arrayreader.h"

#include <algorithm>
#include <climits>

namespace picture {

namespace {

int clampToInt(std::int64_t value) {
    return int(std::min<std::int64_t>(value, INT_MAX));
}

[[noreturn]] void fail(std::int64_t line, std::int64_t column, const std::string& message) {
    throw ArrayTextError(clampToInt(line), clampToInt(column), message);
}

[[noreturn]] void fail(const Token& at, const std::string& message) {
    fail(at.line, at.column, message);
}

int digitValue(unsigned char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// C's integer suffixes: u or U, l, L, ll or LL, each at most once, in either order.
bool isIntegerSuffix(std::string_view suffix) {
    const auto takeUnsigned = [&suffix] {
        if (!suffix.empty() && (suffix.front() == 'u' || suffix.front() == 'U')) {
            suffix.remove_prefix(1);
            return true;
        }
        return false;
    };
    const auto takeLong = [&suffix] {
        using namespace std::string_view_literals;
        for (const std::string_view form : {"ll"sv, "LL"sv, "l"sv, "L"sv}) {
            if (suffix.starts_with(form)) {
                suffix.remove_prefix(form.size());
                return true;
            }
        }
        return false;
    };
    if (takeUnsigned())
        takeLong();
    else if (takeLong())
        takeUnsigned();
    return suffix.empty();
}

// Reads digits of the base (at most 16) from the front of text. A value that reaches 2^59 may
// not take another digit without overflowing, so it saturates to UINT64_MAX: a cheap test in
// place of a division per digit.
std::uint64_t takeDigits(std::string_view& text, unsigned base) {
    constexpr std::uint64_t Limit = std::uint64_t{1} << 59;
    std::uint64_t value = 0;
    while (!text.empty()) {
        const auto digit = unsigned(digitValue(static_cast<unsigned char>(text.front())));
        if (digit >= base)
            break;
        value = value >= Limit ? Saturated : value * base + digit;
        text.remove_prefix(1);
    }
    return value;
}

} // namespace

bool isIdentifierStart(unsigned char c) {
    // Bytes above 0x7F count as letters: the window's prefix may hold names in the code page.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isIdentifierPart(unsigned char c) {
    return isIdentifierStart(c) || isDigit(c);
}

// The characters that stand alone as tokens of C; "#" only starts a preprocessor line.
bool isPunctuator(unsigned char c) {
    switch (c) {
    case '{':
    case '}':
    case '[':
    case ']':
    case '(':
    case ')':
    case '=':
    case ',':
    case ';':
    case '*':
    case '&':
    case ':':
    case '<':
    case '>':
    case '+':
    case '-':
    case '.':
    case '!':
    case '~':
    case '%':
    case '^':
    case '|':
    case '?':
    case '/':
        return true;
    default:
        return false;
    }
}

// A C integer constant: decimal, 0x hex, 0b binary or octal after a leading 0, with a suffix.
Number readNumber(std::string_view spelling) {
    Number number;
    std::string_view rest = spelling;
    if (rest.size() >= 2 && rest[0] == '0' &&
        (rest[1] == 'x' || rest[1] == 'X' || rest[1] == 'b' || rest[1] == 'B')) {
        const unsigned base = rest[1] == 'x' || rest[1] == 'X' ? 16 : 2;
        rest.remove_prefix(2);
        const std::size_t before = rest.size();
        number.value = takeDigits(rest, base);
        if (rest.size() == before)
            return number;
    } else if (rest.size() >= 2 && rest[0] == '0' && isDigit(static_cast<unsigned char>(rest[1]))) {
        std::string_view digits = rest;
        takeDigits(digits, 10);
        number.value = takeDigits(rest, 8);
        if (digits.size() != rest.size()) {
            number.status = Number::BadOctal;
            return number;
        }
    } else {
        number.value = takeDigits(rest, 10);
    }
    number.status = isIntegerSuffix(rest) ? Number::Valid : Number::Invalid;
    return number;
}

// Arduino's binary.h names every byte B0 to B11111111; any run of binary digits is read alike.
std::optional<std::uint64_t> readArduinoBinary(std::string_view spelling) {
    if (spelling.size() < 2 || spelling.front() != 'B')
        return std::nullopt;
    std::string_view digits = spelling.substr(1);
    const std::uint64_t value = takeDigits(digits, 2);
    if (!digits.empty())
        return std::nullopt;
    return value;
}

// Passes over a run of bytes that holds no line end, keeping the column in one step.
template <class Predicate> void Lexer::skipWhile(Predicate inRun) {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && inRun(current()))
        ++m_pos;
    m_column += std::int64_t(m_pos - start);
}

Token Lexer::next() {
    skipBlanks();
    Token token;
    token.line = m_line;
    token.column = m_column;
    if (atEnd())
        return token;
    m_lineStart = false;
    const std::size_t start = m_pos;
    const unsigned char c = current();
    if (isIdentifierStart(c)) {
        token.kind = Kind::Identifier;
        skipWhile([](unsigned char part) { return isIdentifierPart(part); });
    } else if (isDigit(c)) {
        // A pp-number as C forms it, so that "12ab" or "0x1.5" is one bad number rather than
        // a number followed by a name.
        token.kind = Kind::Number;
        skipWhile([](unsigned char part) { return isIdentifierPart(part) || part == '.'; });
    } else if (c == '"' || c == '\'') {
        token.kind = skipLiteral(token) ? Kind::Literal : Kind::Other;
    } else if (isPunctuator(c)) {
        token.kind = Kind::Punctuator;
        advance();
    } else if (m_strict) {
        fail(token, unexpected(c));
    } else {
        token.kind = Kind::Other;
        advance();
    }
    token.text = m_text.substr(start, m_pos - start);
    return token;
}

std::string Lexer::unexpected(unsigned char c) {
    if (c >= 0x20 && c < 0x7F)
        return std::string("unexpected character '") + char(c) + "'";
    constexpr std::string_view hex = "0123456789ABCDEF";
    return std::string("unexpected character 0x") + hex[c >> 4] + hex[c & 15];
}

void Lexer::advance() {
    const unsigned char c = current();
    ++m_pos;
    if (c == '\n' || (c == '\r' && (atEnd() || current() != '\n'))) {
        ++m_line;
        m_column = 1;
        m_lineStart = true;
    } else {
        ++m_column;
    }
}

// A backslash right before a line end joins the two lines, as in C's first phases.
bool Lexer::atContinuation() const {
    return !atEnd() && current() == '\\' && (ahead(1) == '\n' || (ahead(1) == '\r'));
}
void Lexer::skipContinuation() {
    advance();
    if (current() == '\r' && ahead(1) == '\n')
        advance();
    advance();
}

void Lexer::skipBlockComment() {
    const std::int64_t line = m_line;
    const std::int64_t column = m_column;
    advance();
    advance();
    for (;;) {
        if (atEnd())
            fail(line, column, "unclosed comment");
        if (current() == '*' && ahead(1) == '/') {
            advance();
            advance();
            return;
        }
        advance();
    }
}

void Lexer::skipLineComment() {
    while (!atEnd() && !atLineEnd()) {
        if (atContinuation())
            skipContinuation();
        else
            advance();
    }
}

// A directive runs to the first line end that no backslash continues; a block comment in it
// may span lines, and quotes in it hide comment openers.
void Lexer::skipDirective() {
    while (!atEnd() && !atLineEnd()) {
        const unsigned char c = current();
        if (atContinuation()) {
            skipContinuation();
        } else if (c == '/' && ahead(1) == '*') {
            skipBlockComment();
        } else if (c == '/' && ahead(1) == '/') {
            skipLineComment();
        } else if (c == '"' || c == '\'') {
            advance();
            while (!atEnd() && !atLineEnd() && current() != c) {
                if (current() == '\\' && !atContinuation() && ahead(1) != 0)
                    advance();
                if (atContinuation())
                    skipContinuation();
                else
                    advance();
            }
            if (!atEnd() && current() == c)
                advance();
        } else {
            advance();
        }
    }
}

void Lexer::skipBlanks() {
    while (!atEnd()) {
        const unsigned char c = current();
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '\r') {
            advance();
        } else if (c == '/' && ahead(1) == '/') {
            skipLineComment();
        } else if (c == '/' && ahead(1) == '*') {
            skipBlockComment();
        } else if (c == '#' && m_lineStart) {
            skipDirective();
        } else {
            return;
        }
    }
}

// Passes over a quoted constant and returns true, or, when no closing quote follows on its
// line, fails when strict and otherwise passes over the quote alone and returns false. The
// line end that the scan reached is kept for each kind of quote: a later quote of that kind
// before it cannot be closed either (the first scan passed it as escaped and ran on in step
// with a scan from it), so no stretch of a line is scanned again and again.
bool Lexer::skipLiteral(const Token& token) {
    const unsigned char quote = current();
    std::size_t& unclosedUntil = quote == '"' ? m_unclosedDouble : m_unclosedSingle;
    if (!m_strict && m_pos < unclosedUntil) {
        advance();
        return false;
    }
    const std::size_t start = m_pos;
    const std::int64_t line = m_line;
    const std::int64_t column = m_column;
    advance();
    for (;;) {
        if (atEnd() || atLineEnd())
            break;
        const unsigned char c = current();
        if (atContinuation()) {
            skipContinuation();
        } else if (c == '\\') {
            advance();
            if (!atEnd() && !atLineEnd())
                advance();
        } else {
            advance();
            if (c == quote)
                return true;
        }
    }
    if (m_strict)
        fail(token, quote == '"' ? "unclosed string" : "unclosed character constant");
    unclosedUntil = m_pos;
    m_pos = start + 1;
    m_line = line;
    m_column = column + 1;
    m_lineStart = false;
    return false;
}

} // namespace picture
