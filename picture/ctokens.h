#pragma once

// C's tokens as the array reader meets them: character classes, integer constants and a lexer
// that passes over blanks, comments and preprocessor lines. It knows no grammar; the reader
// (picture/arrayreader.h) makes a declaration of the tokens.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace picture {

bool isIdentifierStart(unsigned char c);
bool isDigit(unsigned char c);
bool isIdentifierPart(unsigned char c);
// The characters that stand alone as tokens of C; "#" only starts a preprocessor line.
bool isPunctuator(unsigned char c);

// A number's value once it passes every byte's limit: it saturates there instead of overflowing.
inline constexpr std::uint64_t Saturated = UINT64_MAX;

struct Number {
    enum Status { Valid, Invalid, BadOctal };
    Status status = Invalid;
    std::uint64_t value = 0; // saturated at UINT64_MAX
};

// A C integer constant: decimal, 0x or 0X hex, 0b or 0B binary, or octal after a leading 0 (010
// is 8; 09 is BadOctal), with any suffix C allows (u, l, ll in either order and case).
Number readNumber(std::string_view spelling);

// Arduino's binary.h names every byte B0 to B11111111; any run of binary digits after a B is
// read alike.
std::optional<std::uint64_t> readArduinoBinary(std::string_view spelling);

// Other: a byte that starts no C token, or a quote that no closing quote on its line matches;
// it can stand only before the array.
enum class Kind { End, Identifier, Number, Literal, Punctuator, Other };

struct Token {
    Kind kind = Kind::End;
    std::string_view text;
    std::int64_t line = 0;
    std::int64_t column = 0;

    bool is(char c) const { return kind == Kind::Punctuator && text.front() == c; }
};

// C tokens, one pass over the text: every byte is looked at a bounded number of times. Blanks,
// comments and preprocessor lines are skipped; a line ends at LF, CR LF or a lone CR. An
// unclosed comment throws ArrayTextError.
//
// Until strict() is called, a stray byte or an unmatched quote is a token of its own (Kind::Other)
// rather than an error (ArrayTextError), so that prose or an odd prefix before the array does no
// harm.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    void strict() { m_strict = true; }
    void lenient() { m_strict = false; }

    Token next();

    // "unexpected character 'x'" or "unexpected character 0x01".
    static std::string unexpected(unsigned char c);

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    unsigned char current() const { return static_cast<unsigned char>(m_text[m_pos]); }
    unsigned char ahead(std::size_t offset) const {
        return m_pos + offset < m_text.size() ? static_cast<unsigned char>(m_text[m_pos + offset])
                                              : 0;
    }
    bool atLineEnd() const { return !atEnd() && (current() == '\n' || current() == '\r'); }
    void advance();
    template <class Predicate> void skipWhile(Predicate inRun);
    bool atContinuation() const;
    void skipContinuation();
    void skipBlockComment();
    void skipLineComment();
    void skipDirective();
    void skipBlanks();
    bool skipLiteral(const Token& token);

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::int64_t m_line = 1;
    std::int64_t m_column = 1;
    bool m_lineStart = true;
    bool m_strict = false;
    std::size_t m_unclosedDouble = 0;
    std::size_t m_unclosedSingle = 0;
};

// A token stream with one token of look-ahead.
class Tokens {
public:
    explicit Tokens(std::string_view text) : m_lexer(text) {}

    Token next() {
        if (m_hasAhead) {
            m_hasAhead = false;
            return m_ahead;
        }
        return m_lexer.next();
    }
    // From here on, stray bytes and unmatched quotes are errors. Nothing may be looked ahead.
    void strict() { m_lexer.strict(); }
    // Back to passing over stray bytes, for what follows the array.
    void lenient() { m_lexer.lenient(); }

    const Token& peek() {
        if (!m_hasAhead) {
            m_ahead = m_lexer.next();
            m_hasAhead = true;
        }
        return m_ahead;
    }

private:
    Lexer m_lexer;
    Token m_ahead;
    bool m_hasAhead = false;
};

} // namespace picture
