#include "picture/arraylist.h"

#include "picture/readerparts.h"

#include <array>
#include <string>

namespace picture::detail {

namespace {

// A value's spelling in a message is cut after this many characters.
constexpr std::size_t MaxShownSpelling = 24;

// A token's spelling for a message: cut short, and with a "?" for each control byte, so that a
// message is one line of text whatever the token held (a quoted constant may hold anything).
std::string shown(std::string_view spelling) {
    std::string text(spelling.substr(
        0, spelling.size() <= MaxShownSpelling ? spelling.size() : MaxShownSpelling - 3));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return spelling.size() <= MaxShownSpelling ? text : text + "...";
}

class ListReader {
public:
    ListReader(Tokens& tokens, const ListRules& rules) : m_tokens(tokens), m_rules(rules) {}

    // The values between the braces, read without recursion: one level or two for a picture,
    // and a third for a set, whose frame lists hold the picture's line lists.
    Body readBody(const Token& opening) {
        const int deepest = m_rules.sets ? 2 : 1;
        Body body;
        // What the open lists hold: nothing yet, values or lists; and their openings.
        enum class Holds { Nothing, Values, Lists };
        std::array<Holds, 3> holds{};
        std::array<Token, 3> openings{opening, {}, {}};
        std::array<std::int64_t, 3> items{};
        int depth = 0;
        bool expectItem = true;
        for (;;) {
            const Token token = m_tokens.next();
            if (token.kind == Kind::End) {
                if (m_rules.bare && depth == 0)
                    return body;
                fail(openings[std::size_t(depth)], "unclosed brace");
            }
            const auto level = std::size_t(depth);
            if (token.is('{')) {
                if (depth == deepest || (depth == 1 && body.lineDepth == 1))
                    fail(token, "an inner list cannot hold lists");
                takeItem(token, expectItem);
                if (holds[level] == Holds::Values)
                    fail(token, "an inner list after plain values");
                body.nested = true;
                holds[level] = Holds::Lists;
                ++items[level];
                ++depth;
                holds[level + 1] = Holds::Nothing;
                openings[level + 1] = token;
                items[level + 1] = 0;
                expectItem = true;
            } else if (token.is('}')) {
                if (depth == 0 && m_rules.bare)
                    failUnexpected(token);
                if (depth == 0)
                    return body;
                if (holds[level] == Holds::Lists) {
                    closeFrame(body, openings[level], items[level]);
                } else {
                    if (body.lineDepth == 0)
                        body.lineDepth = depth;
                    else if (body.lineDepth != depth)
                        fail(openings[level], "a frame lists values where the first lists " +
                                                  std::string(m_rules.line) + "s");
                    closePage(body, openings[level], items[level]);
                }
                --depth;
                expectItem = false;
            } else if (token.is(',')) {
                takeComma(token, expectItem);
            } else if (startsValue(token)) {
                takeItem(token, expectItem);
                if (holds[level] == Holds::Lists)
                    fail(token, "a value outside the inner lists");
                holds[level] = Holds::Values;
                const auto value = std::uint8_t(readValue(token, openings[level], 255));
                if (body.count < m_rules.maxValues)
                    body.values.push_back(value);
                ++body.count;
                ++items[level];
                expectItem = false;
            } else {
                failUnexpected(token);
            }
        }
    }

    // A flat list of numbers.
    std::vector<std::uint64_t> readNumbers(const Token& opening, std::string_view range,
                                           int maxFrames) {
        std::vector<std::uint64_t> numbers;
        bool expectItem = true;
        for (;;) {
            const Token token = m_tokens.next();
            if (token.kind == Kind::End)
                fail(opening, "unclosed brace");
            if (token.is('}'))
                return numbers;
            if (token.is(',')) {
                takeComma(token, expectItem);
            } else if (startsValue(token)) {
                takeItem(token, expectItem);
                const std::uint64_t number = readValue(token, opening, UINT32_MAX, range);
                // Never more than a set's frames and one: the rest is counted by its failure.
                if (numbers.size() > std::size_t(maxFrames) + 1)
                    fail(token, "more numbers than a set has frames");
                numbers.push_back(number);
                expectItem = false;
            } else {
                failUnexpected(token);
            }
        }
    }

private:
    // A frame list closed: it holds lines as the first frame does.
    void closeFrame(Body& body, const Token& frameOpening, std::int64_t lines) {
        // Frames past the limit are counted on, as values are, so the refusal (setOfBytes) names
        // the set's real count.
        ++body.frames;
        if (body.frameLines < 0)
            body.frameLines = lines;
        else if (lines != body.frameLines)
            fail(frameOpening, "this frame has " + linesText(std::uint64_t(lines), m_rules.line) +
                                   "; the first has " + decimal(std::uint64_t(body.frameLines)));
    }

    // A punctuator where a value or a separator belongs, or a quoted constant.
    [[noreturn]] static void failUnexpected(const Token& token) {
        if (token.kind == Kind::Literal)
            fail(token, shown(token.text) + " is not a number");
        fail(token, Lexer::unexpected(static_cast<unsigned char>(token.text.front())));
    }

    void closePage(Body& body, const Token& innerOpening, std::int64_t count) {
        ++body.pages;
        if (const auto width = m_rules.declaredWidth; width && std::uint64_t(count) != *width) {
            fail(innerOpening, "this " + std::string(m_rules.line) + " has " +
                                   values(std::uint64_t(count)) + "; the array declares " +
                                   decimal(*width));
        }
        if (body.pageWidth < 0)
            body.pageWidth = count;
        else if (count != body.pageWidth)
            fail(innerOpening, "this " + std::string(m_rules.line) + " has " +
                                   values(std::uint64_t(count)) + "; the first has " +
                                   decimal(std::uint64_t(body.pageWidth)));
    }

    // A list's items are separated by single commas, one may follow the last: a comma where an
    // item belongs, and an item where a comma or the list's end belongs, are refused.
    static void takeComma(const Token& token, bool& expectItem) {
        if (expectItem)
            fail(token, Lexer::unexpected(','));
        expectItem = true;
    }
    static void takeItem(const Token& token, bool expectItem) {
        if (!expectItem)
            fail(token, "expected a comma or '}'");
    }

    static bool startsValue(const Token& token) {
        return token.kind == Kind::Number || token.kind == Kind::Identifier || token.is('(') ||
               token.is('+') || token.is('-');
    }

    // [casts] [sign] number, where a cast is "(" names ")", as in (uint8_t) or (unsigned char).
    // The text ending inside a value is an unclosed brace, the innermost one open.
    std::uint64_t readValue(Token token, const Token& enclosing, std::uint64_t max,
                            std::string_view range = "bytes are 0 to 255") {
        while (token.is('(')) {
            Token word = m_tokens.next();
            if (word.kind == Kind::End)
                fail(enclosing, "unclosed brace");
            if (word.kind != Kind::Identifier)
                fail(word, "expected a type name");
            while (word.kind == Kind::Identifier)
                word = m_tokens.next();
            if (word.kind == Kind::End)
                fail(enclosing, "unclosed brace");
            if (!word.is(')'))
                fail(word, "expected ')'");
            token = m_tokens.next();
        }
        bool negative = false;
        const Token signToken = token;
        if (token.is('+') || token.is('-')) {
            negative = token.is('-');
            token = m_tokens.next();
        }
        std::optional<std::uint64_t> value;
        if (token.kind == Kind::Number) {
            const Number number = readNumber(token.text);
            if (number.status == Number::BadOctal)
                fail(token, shown(token.text) + " is not a number: a leading 0 makes it octal");
            if (number.status == Number::Valid)
                value = number.value;
        } else if (token.kind == Kind::Identifier) {
            value = readArduinoBinary(token.text);
        } else if (token.kind == Kind::End) {
            fail(enclosing, "unclosed brace");
        } else {
            failUnexpected(token);
        }
        if (!value)
            fail(token, shown(token.text) + " is not a number");
        if (negative && *value != 0)
            fail(signToken, "-" + shown(token.text) + " is negative; " + std::string(range));
        if (*value > max)
            fail(token, max == 255 ? shown(token.text) + " does not fit in a byte"
                                   : shown(token.text) + " is more than " + decimal(max));
        return *value;
    }

    Tokens& m_tokens;
    const ListRules& m_rules;
};

} // namespace

Body readBody(Tokens& tokens, const Token& opening, const ListRules& rules) {
    return ListReader(tokens, rules).readBody(opening);
}

std::vector<std::uint64_t> readNumbers(Tokens& tokens, const Token& opening, std::string_view range,
                                       int maxFrames) {
    const ListRules rules;
    return ListReader(tokens, rules).readNumbers(opening, range, maxFrames);
}

} // namespace picture::detail
