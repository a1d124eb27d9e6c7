#pragma once

#include "font/glyphset.h"
#include "font/readerparts.h"
#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/ctokens.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The C scanner the header readers (GFX fonts, glyph tables) share: the project's C tokens with
// their places, a survey of the text's top-level declarations and enum constants, and the
// header's line end, radix and characters.
namespace font::detail {

using picture::Kind;
using picture::Token;

// "'token'" (its first 40 characters), or "the end of the text".
std::string describe(const Token& token);

// The project's C tokens with their places in the text, the lexer's faults as FontError.
class Scanner {
public:
    Scanner(std::string_view text, const std::string& input)
        : m_text(text), m_tokens(text), m_input(input) {}

    Token next() {
        try {
            return m_tokens.next();
        } catch (const picture::ArrayTextError& error) {
            failAt(m_input, error.line(), error.message());
        }
    }
    const Token& peek() {
        try {
            return m_tokens.peek();
        } catch (const picture::ArrayTextError& error) {
            failAt(m_input, error.line(), error.message());
        }
    }
    // Passes over the tokens before the offset.
    void seek(std::size_t offset) {
        while (peek().kind != Kind::End && offsetOf(peek()) < offset)
            next();
    }

    std::size_t offsetOf(const Token& token) const {
        return token.kind == Kind::End ? m_text.size()
                                       : std::size_t(token.text.data() - m_text.data());
    }
    std::size_t endOf(const Token& token) const { return offsetOf(token) + token.text.size(); }
    std::string_view text() const { return m_text; }

    [[noreturn]] void fail(const Token& at, const std::string& message) const {
        failAt(m_input, at.line, message);
    }
    Token expect(char c, std::string_view where) {
        const Token token = next();
        if (!token.is(c))
            fail(token, std::string("expected '") + c + "' " + std::string(where) + ", not " +
                            describe(token));
        return token;
    }
    bool take(char c) {
        if (!peek().is(c))
            return false;
        next();
        return true;
    }
    // After an opening token: up to and with its closing one, nested pairs included.
    void skipGroup(const Token& opening, char open, char close) {
        int depth = 1;
        while (depth > 0) {
            const Token token = next();
            if (token.kind == Kind::End)
                fail(opening, std::string("this '") + open + "' has no '" + close + "'");
            depth += token.is(open) ? 1 : token.is(close) ? -1 : 0;
        }
    }

    struct Value {
        std::int64_t value = 0;
        Token token; // the number
    };
    // An integer constant, signed, after any casts: "(uint8_t)0x41", "-5".
    Value value(std::string_view what) {
        Token token = next();
        while (token.is('(')) {
            for (Token part = next(); !part.is(')'); part = next()) {
                if (part.kind != Kind::Identifier && !part.is('*'))
                    fail(part, "expected " + std::string(what) + ", not " + describe(part));
            }
            token = next();
        }
        const bool negative = token.is('-');
        if (negative || token.is('+'))
            token = next();
        if (token.kind != Kind::Number)
            fail(token, "expected " + std::string(what) + ", not " + describe(token));
        const picture::Number number = picture::readNumber(token.text);
        if (number.status != picture::Number::Valid)
            fail(token, describe(token) + " is no number");
        const auto magnitude = std::int64_t(std::min<std::uint64_t>(number.value, INT64_MAX));
        return {negative ? -magnitude : magnitude, token};
    }
    // A flat brace list of values, its '{' next; `each` takes every value.
    template <class Each> void list(std::string_view what, Each&& each) {
        expect('{', "to open the list of " + std::string(what));
        while (!take('}')) {
            each(value(what));
            if (!peek().is('}'))
                expect(',', "between the " + std::string(what));
        }
    }

private:
    std::string_view m_text;
    picture::Tokens m_tokens;
    const std::string& m_input;
};

// A declaration with an initialiser at the top level of the text.
struct Declaration {
    std::string_view name;
    std::int64_t line = 0;
    std::size_t start = 0;                          // its first token
    std::size_t brace = 0;                          // the '{' of its initialiser
    std::size_t bracket = 0;                        // its first '['
    std::vector<std::optional<std::int64_t>> sizes; // its bracket pairs
    bool glyphType = false;
    bool fontType = false;
};

struct EnumConstant {
    std::string_view name;
    std::int64_t value = 0;
    std::int64_t line = 0;
};

struct Survey {
    std::vector<Declaration> declarations;
    std::vector<EnumConstant> constants;
    // The text before the first token: the writers' comments.
    std::string_view head;
};

// Every top-level declaration with a brace initialiser, and the constants of every enum.
Survey surveyOf(std::string_view text, const std::string& input);

// The declaration of that name with at least one bracket pair; none when the text has none.
const Declaration* declarationNamed(const Survey& survey, std::string_view name);

// The line end of the text's first line.
picture::LineEnd lineEndOf(std::string_view text);

// The radix a number is spelled in: "0x41" Hex, "0b1" Bin, else Dec.
picture::Radix radixOf(std::string_view spelling);

// The characters of the codes when no comment beside a glyph names its character: the encoding
// the command line names, else Unicode.
CodeCharacters charactersOf(const std::string& commandLine);

// The highest row of ink above the baseline (the baseline's own row counting as one).
int highestInk(const GlyphSet& glyphs);

} // namespace font::detail
