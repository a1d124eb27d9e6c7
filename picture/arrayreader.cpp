#include "picture/arrayreader.h"

#include "picture/ctokens.h"
#include "picture/readerparts.h"
#include "picture/setreader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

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

// "1 page" or "2 pages", "1 row" or "2 rows": count lines of the table.
std::string linesText(std::uint64_t count, std::string_view line) {
    return decimal(count) + " " + std::string(line) + (count == 1 ? "" : "s");
}

// "1 value does not" or "24 values do not".
std::string valuesDoNot(std::uint64_t count) {
    return values(count) + (count == 1 ? " does not" : " do not");
}

// The declarator of the array: how many bracket pairs, and the sizes written in the first two.
// A pair that is empty or holds anything but one number ("[]", "[LOGO_SIZE]") has no size.
//
// A set's array has one pair more in front, the frames: framed is set, frames holds its size,
// and dimensions, sizes and brackets describe the pairs of the table that follow, as for one
// picture.
struct Declarator {
    int dimensions = 0;
    std::array<std::optional<std::uint64_t>, 2> sizes;
    std::array<Token, 2> brackets; // the first two "[" of the table
    Token third;                   // the "[" one too many, when there is one
    std::string_view name;         // the identifier right before the first "["
    bool framed = false;
    std::optional<std::uint64_t> frames;
};

struct Body {
    std::vector<std::uint8_t> values; // the first that the largest picture or set can hold
    std::int64_t count = 0;
    bool nested = false;
    std::int64_t pages = 0;       // inner lists, when nested
    std::int64_t pageWidth = -1;  // values in each inner list, when nested
    int lineDepth = 0;            // 1 for a picture's lines, 2 for lines inside frames
    std::int64_t frames = 0;      // frame lists, when lineDepth is 2
    std::int64_t frameLines = -1; // lines in each frame list
};

// A picture's size in cells, wide enough for any table's.
struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

class Reader {
public:
    // With sets, the reader takes a third dimension in front (the frames) and the companion
    // arrays that follow a set's array.
    Reader(std::string_view text, const ReadOptions& options, bool sets)
        : m_text(text), m_tokens(text), m_options(options), m_layout(options.layout),
          m_line(lineName(options.layout)), m_sets(sets) {
        const TableShape largest = tableShape(m_layout, options.limit.width, options.limit.height);
        m_maxValues = std::int64_t{largest.outer} * largest.inner;
        // A byte holds at least one cell, so no set within the limit needs more values.
        if (sets)
            m_maxValues = std::max(m_maxValues, options.maxSetCells);
    }

    Picture read() {
        const Token opening = openArray();
        Body body = readBody(opening);
        if (body.count == 0)
            fail(opening, "the array is empty");
        const auto [outer, inner] = shape(body);
        const Size size = pictureSize(outer, inner);
        refuseSize(size);
        return pictureOfBytes(body.values.data(), TableShape{int(outer), int(inner)}, m_layout,
                              int(size.width));
    }

    SetReading readSet() {
        const Token opening = openArray();
        Body body = readBody(opening);
        if (body.count == 0)
            fail(opening, "the array is empty");
        if (body.count > std::int64_t(body.values.size()))
            fail(opening, "the array holds " + values(std::uint64_t(body.count)) +
                              "; a set holds at most " + decimal(std::uint64_t(m_maxValues)) +
                              " cells");
        const Declarator array = m_declarator;
        const Token afterArray = m_opening;
        m_tokens.lenient();
        std::optional<Companion> next = companion(array.name);
        SetReading reading;
        if (!body.nested && !array.framed && array.dimensions <= 1 && next &&
            next->name == std::string(array.name) + "_offsets") {
            // The count rule of a plain array holds for the streams' array too.
            if (const auto declared = array.sizes[0];
                array.dimensions == 1 && declared && *declared != std::uint64_t(body.count))
                fail("the array declares " + values(*declared) + " but lists " +
                     decimal(std::uint64_t(body.count)));
            reading.set = unpackSet(body, *next, afterArray);
            reading.framed = true;
            reading.compression = Compression::PackBits;
            next = companion(array.name);
        } else {
            m_declarator = array;
            std::uint64_t frames = 1;
            std::pair<std::uint64_t, std::uint64_t> table;
            if (body.lineDepth == 2 || array.framed) {
                std::tie(frames, table) = framedShape(body);
                reading.framed = true;
            } else {
                table = shape(body);
            }
            reading.set = setOfBytes(body.values.data(), frames, table.first, table.second);
        }
        if (next && next->name == std::string(array.name) + "_delays")
            setDelays(reading.set, *next);
        return reading;
    }

private:
    // Finds the array and reads its declarator; from there on the text must be C.
    Token openArray() {
        const Token opening = findArray();
        m_opening = opening;
        m_tokens.strict();
        if (m_declarator.dimensions > 2)
            fail(m_declarator.third, m_sets ? "the array has more than three dimensions"
                                            : "the array has more than two dimensions");
        if (m_declarator.frames && *m_declarator.frames > std::uint64_t(m_options.maxFrames))
            refuseFrames(*m_declarator.frames);
        refuseDeclaredSize();
        return opening;
    }

    [[noreturn]] void refuseFrames(std::uint64_t frames) const {
        detail::refuseFrames(frames, m_options);
    }

    // The next array after the set's when it is one of the set's own (NAME_offsets or
    // NAME_delays), read as a list of numbers up to 2^32. Any other array (a table of pointers to
    // the pictures, another picture) ends the set's text.
    std::optional<Companion> companion(std::string_view arrayName) {
        m_tokens.lenient();
        const std::optional<Token> opening = findArray(false);
        if (!opening)
            return std::nullopt;
        const std::string_view name = m_declarator.name;
        const std::string own(arrayName);
        if (name != own + "_offsets" && name != own + "_delays")
            return std::nullopt;
        m_tokens.strict();
        return Companion{name, *opening, readNumbers(*opening)};
    }

    // A flat list of numbers.
    std::vector<std::uint64_t> readNumbers(const Token& opening) {
        std::vector<std::uint64_t> numbers;
        bool expectItem = true;
        for (;;) {
            const Token token = m_tokens.next();
            if (token.kind == Kind::End)
                fail(opening, "unclosed brace");
            if (token.is('}'))
                return numbers;
            if (token.is(',')) {
                if (expectItem)
                    fail(token, Lexer::unexpected(','));
                expectItem = true;
            } else if (startsValue(token)) {
                if (!expectItem)
                    fail(token, "expected a comma or '}'");
                const std::uint64_t number =
                    readValue(token, opening, UINT32_MAX, companionRange(m_declarator.name));
                // Never more than a set's frames and one: the rest is counted by its failure.
                if (numbers.size() > std::size_t(m_options.maxFrames) + 1)
                    fail(token, "more numbers than a set has frames");
                numbers.push_back(number);
                expectItem = false;
            } else {
                failUnexpected(token);
            }
        }
    }

    // The frames and the table of each from a framed body: frame lists of line lists, or a flat
    // list under a declarator that gives all three sizes.
    std::pair<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>>
    framedShape(const Body& body) const {
        const auto count = std::uint64_t(body.count);
        const auto& [declaredOuter, declaredInner] = m_declarator.sizes;
        const std::optional<std::uint64_t> declaredFrames = m_declarator.frames;
        if (body.lineDepth == 2) {
            const auto frames = std::uint64_t(body.frames);
            const auto outer = std::uint64_t(body.frameLines);
            if (m_declarator.framed && m_declarator.dimensions == 2) {
                if (declaredFrames && *declaredFrames != frames)
                    fail("the array declares " + decimal(*declaredFrames) + " frames but lists " +
                         decimal(frames));
                if (declaredOuter && *declaredOuter != outer)
                    fail("the array declares " + linesText(*declaredOuter, m_line) +
                         " a frame but lists " + decimal(outer));
            } else if (m_declarator.dimensions == 2) {
                fail(m_opening, "the array declares two dimensions but lists frames");
            }
            return {frames, {outer, std::uint64_t(body.pageWidth)}};
        }
        if (body.nested)
            fail(m_opening, "the array declares frames but lists no frame");
        if (!declaredFrames || !declaredOuter || !declaredInner)
            fail("a flat list of frames needs all three sizes declared");
        const std::uint64_t declared =
            saturatingMultiply(*declaredFrames, saturatingMultiply(*declaredOuter, *declaredInner));
        if (declared != count)
            fail("the array declares " + values(declared) + " but lists " + decimal(count));
        return {*declaredFrames, {*declaredOuter, *declaredInner}};
    }

    // The set of frames of outer x inner values each, after the size checks.
    PictureSet setOfBytes(const std::uint8_t* bytes, std::uint64_t frames, std::uint64_t outer,
                          std::uint64_t inner) const {
        if (frames > std::uint64_t(m_options.maxFrames))
            refuseFrames(frames);
        const Size size = pictureSize(outer, inner);
        refuseSize(size);
        refuseSetSize(frames, size);
        PictureSet set(int(size.width), int(size.height));
        const auto frameBytes = std::size_t(outer * inner);
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            set.append(pictureOfBytes(bytes + frame * frameBytes,
                                      TableShape{int(outer), int(inner)}, m_layout,
                                      int(size.width)));
        }
        return set;
    }

    void refuseSetSize(std::uint64_t frames, Size size) const {
        const std::uint64_t cells =
            saturatingMultiply(frames, saturatingMultiply(size.width, size.height));
        if (cells > std::uint64_t(m_options.maxSetCells))
            fail("the set is " + decimal(frames) + " frames of " + decimal(size.width) + " x " +
                 decimal(size.height) + "; " + std::string(m_options.limit.holder) + " at most " +
                 decimal(std::uint64_t(m_options.maxSetCells)) + " cells in all");
    }

    // The PackBits form (setreader.h), unpacked into a set.
    PictureSet unpackSet(const Body& body, const Companion& offsets, const Token& opening) const {
        const UnpackedFrames unpacked =
            unpackFrames(body.values, body.count, offsets, opening, m_options);
        return setOfBytes(unpacked.bytes.data(), unpacked.frames, unpacked.outer, unpacked.inner);
    }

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
            if (fits)
                return {given, outer};
            // Rows whose last byte reaches past the caller's limit hold the widest picture the
            // caller takes, when that width lies inside the last byte: 13 bytes are 100 cells
            // where 100 is the most, as they are 97 to 100 wide when written.
            const auto most = std::uint64_t(std::max(m_options.limit.width, 0));
            if (!binding && most > 0 && full > most && full < most + 8)
                return {most, outer};
            return {full, outer};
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
    // statement around it gives the declarator. Without one, an error, or none when not required
    // (a companion array after a set's).
    Token findArray() {
        std::optional<Token> opening = findArray(true);
        return *opening;
    }

    std::optional<Token> findArray(bool required) {
        m_declarator = Declarator{};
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
                m_tokens = Tokens(m_text);
                m_bare = true;
                m_declarator = Declarator{};
                return Token{Kind::Punctuator, "{", 1, 1};
            }
            if (token.is('{') && (first || (afterEquals && parens == 0)))
                return token;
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

    // The values between the braces, read without recursion: one level or two for a picture,
    // and a third for a set, whose frame lists hold the picture's line lists.
    Body readBody(const Token& opening) {
        const int deepest = m_sets ? 2 : 1;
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
                if (m_bare && depth == 0)
                    return body;
                fail(openings[std::size_t(depth)], "unclosed brace");
            }
            const auto level = std::size_t(depth);
            if (token.is('{')) {
                if (depth == deepest || (depth == 1 && body.lineDepth == 1))
                    fail(token, "an inner list cannot hold lists");
                if (!expectItem)
                    fail(token, "expected a comma or '}'");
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
                if (depth == 0 && m_bare)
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
                                                  std::string(m_line) + "s");
                    closePage(body, openings[level], items[level]);
                }
                --depth;
                expectItem = false;
            } else if (token.is(',')) {
                if (expectItem)
                    fail(token, Lexer::unexpected(','));
                expectItem = true;
            } else if (startsValue(token)) {
                if (!expectItem)
                    fail(token, "expected a comma or '}'");
                if (holds[level] == Holds::Lists)
                    fail(token, "a value outside the inner lists");
                holds[level] = Holds::Values;
                const auto value = std::uint8_t(readValue(token, openings[level], 255));
                if (body.count < m_maxValues)
                    body.values.push_back(value);
                ++body.count;
                ++items[level];
                expectItem = false;
            } else {
                failUnexpected(token);
            }
        }
    }

    // A frame list closed: it holds lines as the first frame does.
    void closeFrame(Body& body, const Token& frameOpening, std::int64_t lines) {
        // Frames past the limit are counted on, as values are, so the refusal (setOfBytes) names
        // the set's real count.
        ++body.frames;
        if (body.frameLines < 0)
            body.frameLines = lines;
        else if (lines != body.frameLines)
            fail(frameOpening, "this frame has " + linesText(std::uint64_t(lines), m_line) +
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

    std::string_view m_text;
    Tokens m_tokens;
    // The text is a bare list of values, without braces.
    bool m_bare = false;
    Declarator m_declarator;
    Token m_opening;
    ReadOptions m_options;
    Layout m_layout;
    std::string_view m_line;
    bool m_sets = false;
    std::int64_t m_maxValues = 0;
};

} // namespace

} // namespace picture::detail

namespace picture {

ArrayTextError::ArrayTextError(int line, int column, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ", column " +
                                        std::to_string(column) + ": " + message
                                  : message),
      m_line(line), m_column(column), m_message(message) {}

Picture readArrayText(std::string_view text, const ReadOptions& options) {
    return detail::Reader(text, options, false).read();
}

SetReading readSetText(std::string_view text, const ReadOptions& options) {
    const SetNote note = setNote(text);
    if (!note.layout)
        return detail::Reader(text, options, true).readSet();
    ReadOptions asNoted = options;
    asNoted.layout = *note.layout;
    // The width noted places a row's last cell where the caller gives none of its own.
    if (note.width > 0 && (options.width == 0 || options.widthIsDefault)) {
        asNoted.width = note.width;
        asNoted.widthIsDefault = true;
    }
    SetReading reading = detail::Reader(text, asNoted, true).readSet();
    reading.layout = note.layout;
    return reading;
}

} // namespace picture
