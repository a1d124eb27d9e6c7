/*
 * Scans C tokens for the brace list that initialises an array, building up the declarator of the
 * current statement on the way and throwing it away at each statement boundary. The token stream
 * is the caller's own, taken by reference, so after a find it stands just past the opening brace
 * and the list can be read from there. Brackets, commas and "=" inside parentheses do not count
 * towards the declarator.
 */
#include "picture/arraydeclarator.h"

#include "picture/readerparts.h"

#include <algorithm>

namespace picture::detail {

namespace {

class Finder {
public:
    Finder(Tokens& tokens, std::string_view text, bool sets)
        : m_tokens(tokens), m_text(text), m_sets(sets) {}

    std::optional<FoundArray> find(bool required) {
        m_declarator = Declarator{};
        // An optional search starts in mid-text, so there neither a leading "{" nor a leading
        // number is accepted as an array.
        bool first = required;
        bool afterEquals = false;
        std::int64_t parens = 0;
        Token previous;
        // A text that starts with a number and holds no brace list is a bare list of values.
        bool bare = false;
        for (;;) {
            const Token token = m_tokens.next();
            if (first && token.kind == Kind::Number)
                bare = true;
            if (token.kind == Kind::End) {
                if (!required)
                    return std::nullopt;
                if (!bare)
                    fail("no array found");
                // Assigns through the reference: the scan has used up the caller's tokens, and the
                // values must be read again from the first.
                m_tokens = Tokens(m_text);
                return FoundArray{Token{Kind::Punctuator, "{", 1, 1}, Declarator{}, true};
            }
            if (token.is('{') && (first || (afterEquals && parens == 0)))
                return FoundArray{token, m_declarator, false};
            // Only the first pair names the array: in "logo[2][8]" the second "[" follows a
            // consumed pair, and dimensions is already 1.
            if (token.is('[') && parens == 0 && m_declarator.dimensions == 0 &&
                !m_declarator.framed && previous.kind == Kind::Identifier)
                m_declarator.name = previous.text;
            previous = token;
            first = false;
            afterEquals = token.is('=') && parens == 0;
            if (token.kind != Kind::Punctuator)
                continue;
            switch (token.text.front()) {
            case '{':
            case '}':
            case ';':
                newStatement(parens);
                break;
            // In "a[3], b[8] = {" the sizes of a must not leak into b.
            case ',':
                if (parens == 0)
                    m_declarator = Declarator{};
                break;
            case '(':
                ++parens;
                break;
            case ')':
                // A stray ")" must not take the count below zero, or the tests for zero would miss
                // a later array.
                parens = std::max<std::int64_t>(parens - 1, 0);
                break;
            case '[':
                if (parens == 0)
                    readBrackets(token);
                break;
            default:
                break;
            }
        }
    }

private:
    void newStatement(std::int64_t& parens) {
        m_declarator = Declarator{};
        // An unclosed "(" in earlier text is forgotten here, so it cannot hide the arrays after
        // it.
        parens = 0;
    }

    // After "[": an attribute "[[...]]" is passed over; anything else is a bracket pair of the
    // declarator.
    void readBrackets(const Token& opening) {
        const bool attribute = m_tokens.peek().is('[');
        std::int64_t depth = 1;
        int tokens = 0;
        std::optional<std::uint64_t> size;
        for (;;) {
            const Token token = m_tokens.next();
            if (token.kind == Kind::End)
                fail("no array found");
            if (token.is('['))
                ++depth;
            else if (token.is(']') && --depth == 0)
                break;
            // Counted up to two only: a size needs exactly one token.
            tokens = std::min(tokens + 1, 2);
            // "[4 + 4]" stores 4 here, but its count ends at 2, so the size is dropped below.
            if (tokens == 1 && token.kind == Kind::Number) {
                const Number number = readNumber(token.text);
                if (number.status == Number::Valid)
                    size = number.value;
            }
        }
        if (attribute)
            return;
        const int index = m_declarator.dimensions;
        // With sets, "[3][8][16]" arrives as sizes {3, 8} and becomes frames 3, sizes {8, 16};
        // dimensions stays 2, and a fourth pair falls through to third.
        if (index == 2 && m_sets && !m_declarator.framed) {
            // A third pair: the first one counts the frames, the other two shape each frame.
            m_declarator.framed = true;
            m_declarator.frames = m_declarator.sizes[0];
            m_declarator.sizes = {m_declarator.sizes[1], tokens == 1 ? size : std::nullopt};
            m_declarator.brackets = {m_declarator.brackets[1], opening};
            return;
        }
        if (index < 2) {
            m_declarator.sizes[std::size_t(index)] = tokens == 1 ? size : std::nullopt;
            m_declarator.brackets[std::size_t(index)] = opening;
        } else if (index == 2)
            m_declarator.third = opening;
        // Stops at 3, which tells the caller there are too many pairs, while third keeps the first
        // one in excess.
        m_declarator.dimensions = std::min(index + 1, 3);
    }

    Tokens& m_tokens;
    std::string_view m_text;
    bool m_sets;
    Declarator m_declarator;
};

} // namespace

std::optional<FoundArray> findArray(Tokens& tokens, std::string_view text, bool sets,
                                    bool required) {
    return Finder(tokens, text, sets).find(required);
}

} // namespace picture::detail
