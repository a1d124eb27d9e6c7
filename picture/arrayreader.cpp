#include "picture/arrayreader.h"

#include "picture/ctokens.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace picture {

namespace {

// A value's spelling in a message is cut after this many characters.
constexpr std::size_t MaxShownSpelling = 24;

std::uint64_t saturatingMultiply(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > Saturated / b ? Saturated : a * b;
}

int clampToInt(std::int64_t value) {
    return int(std::min<std::int64_t>(value, INT_MAX));
}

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

std::string decimal(std::uint64_t value) {
    return std::to_string(value);
}

// "1 value" or "24 values".
std::string values(std::uint64_t count) {
    return decimal(count) + (count == 1 ? " value" : " values");
}

// "1 page" or "2 pages", "1 row" or "2 rows": count lines of the table.
std::string linesText(std::uint64_t count, std::string_view line) {
    return decimal(count) + " " + std::string(line) + (count == 1 ? "" : "s");
}

// "1 value does not" or "24 values do not".
std::string valuesDoNot(std::uint64_t count) {
    return values(count) + (count == 1 ? " does not" : " do not");
}

[[noreturn]] void fail(std::int64_t line, std::int64_t column, const std::string& message) {
    throw ArrayTextError(clampToInt(line), clampToInt(column), message);
}

[[noreturn]] void fail(const Token& at, const std::string& message) {
    fail(at.line, at.column, message);
}

[[noreturn]] void fail(const std::string& message) {
    throw ArrayTextError(0, 0, message);
}

// The declarator of the array: how many bracket pairs, and the sizes written in the first two.
// A pair that is empty or holds anything but one number ("[]", "[LOGO_SIZE]") has no size.
struct Declarator {
    int dimensions = 0;
    std::array<std::optional<std::uint64_t>, 2> sizes;
    std::array<Token, 2> brackets; // the first two "["
    Token third;                   // the third "[", when there is one
};

struct Body {
    std::vector<std::uint8_t> values; // the first that the largest picture can hold
    std::int64_t count = 0;
    bool nested = false;
    std::int64_t pages = 0;      // inner lists, when nested
    std::int64_t pageWidth = -1; // values in each inner list, when nested
};

// A picture's size in cells, wide enough for any table's.
struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

class Reader {
public:
    Reader(std::string_view text, const ReadOptions& options)
        : m_tokens(text), m_options(options), m_layout(options.layout),
          m_line(lineName(options.layout)) {
        const TableShape largest = tableShape(m_layout, options.limit.width, options.limit.height);
        m_maxValues = std::int64_t{largest.outer} * largest.inner;
    }

    Picture read() {
        const Token opening = findArray();
        m_opening = opening;
        m_tokens.strict();
        if (m_declarator.dimensions > 2)
            fail(m_declarator.third, "the array has more than two dimensions");
        refuseDeclaredSize();
        Body body = readBody(opening);
        if (body.count == 0)
            fail(opening, "the array is empty");
        const auto [outer, inner] = shape(body);
        const Size size = pictureSize(outer, inner);
        refuseSize(size);
        return pictureOfBytes(body.values.data(), TableShape{int(outer), int(inner)}, m_layout,
                              int(size.width));
    }

private:
    bool isRowLayout() const { return m_layout == Layout::Rows || m_layout == Layout::Xbm; }

    void refuseSize(Size size) const {
        const SizeLimit& limit = m_options.limit;
        if (size.width > std::uint64_t(std::max(limit.width, 0)) ||
            size.height > std::uint64_t(std::max(limit.height, 0))) {
            fail("the array is " + decimal(size.width) + " x " + decimal(size.height) + "; " +
                 std::string(limit.holder) + " at most " + std::to_string(limit.width) + " x " +
                 std::to_string(limit.height));
        }
    }

    // The picture of a table [outer][inner], with the caller's width where the layout leaves the
    // width open (rows end in a byte that holds 1 to 8 cells) or where the caller's width is a
    // rule (a width given for this text must agree with the table).
    Size pictureSize(std::uint64_t outer, std::uint64_t inner) const {
        const auto given = std::uint64_t(std::max(m_options.width, 0));
        const bool binding = given > 0 && !m_options.widthIsDefault;
        switch (m_layout) {
        case Layout::Rows:
        case Layout::Xbm: {
            const std::uint64_t full = saturatingMultiply(inner, 8);
            const bool fits = given > 0 && given + 8 > full && given <= full;
            if (binding && !fits)
                failWidth(1, "a width of " + decimal(given) + " does not fit rows of " +
                                 values(inner) + " (" + decimal(full < 7 ? 0 : full - 7) + " to " +
                                 decimal(full) + " cells)");
            return {fits ? given : full, outer};
        }
        case Layout::Columns:
            if (binding && given != outer)
                failWidth(0, "a width of " + decimal(given) + " does not fit " +
                                 linesText(outer, m_line));
            return {outer, saturatingMultiply(inner, PageRows)};
        case Layout::Pages:
        case Layout::PagesMsb:
        default:
            if (binding && given != inner)
                failWidth(1, "a width of " + decimal(given) + " does not fit pages of " +
                                 values(inner));
            return {inner, saturatingMultiply(outer, PageRows)};
        }
    }

    // A width that contradicts the array, placed at the bracket of the declared dimension that
    // fixes the width, or else at the array's opening brace.
    [[noreturn]] void failWidth(std::size_t dimension, const std::string& message) const {
        if (m_declarator.dimensions == 2 && m_declarator.sizes[dimension])
            fail(m_declarator.brackets[dimension], message);
        fail(m_opening, message);
    }

    // The first "{" that follows "=", at any depth of braces, or a "{" that opens the text. The
    // statement around it gives the declarator.
    Token findArray() {
        bool first = true;
        bool afterEquals = false;
        std::int64_t parens = 0;
        for (;;) {
            const Token token = m_tokens.next();
            if (token.kind == Kind::End)
                fail("no array found");
            if (token.is('{') && (first || (afterEquals && parens == 0)))
                return token;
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
            case ',':
                if (parens == 0)
                    m_declarator = Declarator{};
                break;
            case '(':
                ++parens;
                break;
            case ')':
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

    void newStatement(std::int64_t& parens) {
        m_declarator = Declarator{};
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
            if (tokens == 1 && token.kind == Kind::Number) {
                const Number number = readNumber(token.text);
                if (number.status == Number::Valid)
                    size = number.value;
            }
        }
        if (attribute)
            return;
        const int index = m_declarator.dimensions;
        if (index < 2) {
            m_declarator.sizes[std::size_t(index)] = tokens == 1 ? size : std::nullopt;
            m_declarator.brackets[std::size_t(index)] = opening;
        } else if (index == 2)
            m_declarator.third = opening;
        m_declarator.dimensions = std::min(index + 1, 3);
    }

    // A declared size beyond the caller's limit is refused before any value is read; a row of
    // n bytes is at least 8 * n - 7 cells wide.
    void refuseDeclaredSize() const {
        const auto& [outer, inner] = m_declarator.sizes;
        if (m_declarator.dimensions != 2 || !outer || !inner)
            return;
        Size size;
        switch (m_layout) {
        case Layout::Rows:
        case Layout::Xbm: {
            const std::uint64_t full = saturatingMultiply(*inner, 8);
            size = {full < 7 ? 0 : full - 7, *outer};
            break;
        }
        case Layout::Columns:
            size = {*outer, saturatingMultiply(*inner, PageRows)};
            break;
        default:
            size = {*inner, saturatingMultiply(*outer, PageRows)};
            break;
        }
        refuseSize(size);
    }

    std::optional<std::uint64_t> declaredWidth() const {
        return m_declarator.dimensions == 2 ? m_declarator.sizes[1] : std::nullopt;
    }

    // The values between the braces, one level or two, read without recursion.
    Body readBody(const Token& opening) {
        Body body;
        bool inner = false;
        bool expectItem = true;
        Token innerOpening;
        std::int64_t innerCount = 0;
        bool flat = false;
        for (;;) {
            const Token token = m_tokens.next();
            if (token.kind == Kind::End)
                fail(inner ? innerOpening : opening, "unclosed brace");
            if (token.is('{')) {
                if (inner)
                    fail(token, "an inner list cannot hold lists");
                if (!expectItem)
                    fail(token, "expected a comma or '}'");
                if (flat)
                    fail(token, "an inner list after plain values");
                body.nested = true;
                inner = true;
                innerOpening = token;
                innerCount = 0;
                expectItem = true;
            } else if (token.is('}')) {
                if (!inner)
                    return body;
                closePage(body, innerOpening, innerCount);
                inner = false;
                expectItem = false;
            } else if (token.is(',')) {
                if (expectItem)
                    fail(token, Lexer::unexpected(','));
                expectItem = true;
            } else if (startsValue(token)) {
                if (!expectItem)
                    fail(token, "expected a comma or '}'");
                if (!inner && body.nested)
                    fail(token, "a value outside the inner lists");
                flat = !inner;
                const std::uint8_t value = readValue(token, inner ? innerOpening : opening);
                if (body.count < m_maxValues)
                    body.values.push_back(value);
                ++body.count;
                ++innerCount;
                expectItem = false;
            } else {
                failUnexpected(token);
            }
        }
    }

    // A punctuator where a value or a separator belongs, or a quoted constant.
    [[noreturn]] static void failUnexpected(const Token& token) {
        if (token.kind == Kind::Literal)
            fail(token, shown(token.text) + " is not a number");
        fail(token, Lexer::unexpected(static_cast<unsigned char>(token.text.front())));
    }

    void closePage(Body& body, const Token& innerOpening, std::int64_t count) {
        ++body.pages;
        if (const auto width = declaredWidth(); width && std::uint64_t(count) != *width) {
            fail(innerOpening, "this " + std::string(m_line) + " has " +
                                   values(std::uint64_t(count)) + "; the array declares " +
                                   decimal(*width));
        }
        if (body.pageWidth < 0)
            body.pageWidth = count;
        else if (count != body.pageWidth)
            fail(innerOpening, "this " + std::string(m_line) + " has " +
                                   values(std::uint64_t(count)) + "; the first has " +
                                   decimal(std::uint64_t(body.pageWidth)));
    }

    static bool startsValue(const Token& token) {
        return token.kind == Kind::Number || token.kind == Kind::Identifier || token.is('(') ||
               token.is('+') || token.is('-');
    }

    // [casts] [sign] number, where a cast is "(" names ")", as in (uint8_t) or (unsigned char).
    // The text ending inside a value is an unclosed brace, the innermost one open.
    std::uint8_t readValue(Token token, const Token& enclosing) {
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
            fail(signToken, "-" + shown(token.text) + " is negative; bytes are 0 to 255");
        if (*value > 255)
            fail(token, shown(token.text) + " does not fit in a byte");
        return std::uint8_t(*value);
    }

    // The table's [outer][inner] from the declarator, the inner lists or the caller's width, in
    // that order.
    std::pair<std::uint64_t, std::uint64_t> shape(const Body& body) const {
        const auto count = std::uint64_t(body.count);
        const int dimensions = m_declarator.dimensions;
        const auto& [declaredOuter, declaredInner] = m_declarator.sizes;
        if (body.nested) {
            const auto outer = std::uint64_t(body.pages);
            if (dimensions == 2 && declaredOuter && *declaredOuter != outer)
                fail("the array declares " + linesText(*declaredOuter, m_line) + " but lists " +
                     decimal(outer));
            if (dimensions == 1 && declaredOuter && *declaredOuter != count)
                fail("the array declares " + values(*declaredOuter) + " but lists " +
                     decimal(count));
            return {outer, std::uint64_t(body.pageWidth)};
        }
        if (dimensions == 2 && declaredOuter && declaredInner) {
            const std::uint64_t declared = saturatingMultiply(*declaredOuter, *declaredInner);
            if (declared != count)
                fail("the array declares " + values(declared) + " but lists " + decimal(count));
            return {*declaredOuter, *declaredInner};
        }
        if (dimensions == 2 && declaredInner)
            return {linesOf(count, *declaredInner), *declaredInner};
        if (dimensions == 2 && declaredOuter)
            return {*declaredOuter, innerOf(count, *declaredOuter)};
        if (dimensions == 1 && declaredOuter && *declaredOuter != count)
            fail("the array declares " + values(*declaredOuter) + " but lists " + decimal(count));
        const auto width = std::uint64_t(std::max(m_options.width, 0));
        if (width == 0)
            fail("a flat list of values needs a width");
        switch (m_layout) {
        case Layout::Rows:
        case Layout::Xbm: {
            const std::uint64_t inner = (width + 7) / 8;
            return {linesOf(count, inner), inner};
        }
        case Layout::Columns:
            return {width, innerOf(count, width)};
        default:
            return {linesOf(count, width), width};
        }
    }

    // Lines of inner values each.
    std::uint64_t linesOf(std::uint64_t count, std::uint64_t inner) const {
        if (inner == 0 || count % inner != 0) {
            if (m_layout == Layout::Pages || m_layout == Layout::PagesMsb)
                fail(valuesDoNot(count) + " fill pages of width " + decimal(inner));
            fail(valuesDoNot(count) + " fill " + std::string(m_line) + "s of " + values(inner));
        }
        return count / inner;
    }

    // The values of each of outer lines.
    std::uint64_t innerOf(std::uint64_t count, std::uint64_t outer) const {
        if (outer == 0 || count % outer != 0)
            fail(valuesDoNot(count) + " split into " + linesText(outer, m_line));
        return count / outer;
    }

    Tokens m_tokens;
    Declarator m_declarator;
    Token m_opening;
    ReadOptions m_options;
    Layout m_layout;
    std::string_view m_line;
    std::int64_t m_maxValues = 0;
};

} // namespace

ArrayTextError::ArrayTextError(int line, int column, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ", column " +
                                        std::to_string(column) + ": " + message
                                  : message),
      m_line(line), m_column(column), m_message(message) {}

Picture readArrayText(std::string_view text, const ReadOptions& options) {
    return Reader(text, options).read();
}

} // namespace picture
