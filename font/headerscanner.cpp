/*
 * Surveys C source in one pass over its tokens. surveyOf holds the state of the declaration it is
 * in, records it when '{' follows its '=', and jumps over brace groups so that nothing inside an
 * initialiser or a body is taken for a declaration; readEnum collects constants on the way. Names
 * and head are views into the text, so the text must outlive the Survey. The remaining functions
 * work out the text's line end, a number's radix, the code characters and the ink height of a
 * glyph set.
 */
#include "font/headerscanner.h"

#include "font/face.h"

namespace font::detail {

namespace {

constexpr std::string_view Progmem = "PROGMEM";
constexpr std::string_view GlyphType = "GFXglyph";
constexpr std::string_view FontType = "GFXfont";

// Called with the '{' still unread, and reads up to and with the '}'. A constant is kept when a
// lone number follows its '=': "A = 5," gives 5, while "B," and "C = 1 << 3" are passed over.
void readEnum(Scanner& scanner, std::vector<EnumConstant>& constants) {
    const Token opening = scanner.next();
    while (true) {
        const Token token = scanner.next();
        if (token.is('}') || token.kind == Kind::End)
            break;
        if (token.kind != Kind::Identifier)
            continue;
        if (!scanner.take('='))
            continue;
        if (scanner.peek().kind == Kind::Number) {
            const Scanner::Value value = scanner.value("a value");
            if (scanner.peek().is(',') || scanner.peek().is('}')) {
                constants.push_back({token.text, value.value, token.line});
                continue;
            }
        }
        // An expression: not a constant of the writers'.
        int depth = 0;
        // A comma inside parentheses does not end the expression: "A = F(1, 2), B = 3" stops at
        // the comma after ')'. The ending ',' or '}' stays unread, since the outer loop needs to
        // see the '}'.
        while (!(depth == 0 && (scanner.peek().is(',') || scanner.peek().is('}')))) {
            const Token part = scanner.next();
            if (part.kind == Kind::End)
                scanner.fail(opening, "this '{' has no '}'");
            depth += part.is('(') ? 1 : part.is(')') ? -1 : 0;
        }
    }
}

} // namespace

std::string describe(const Token& token) {
    if (token.kind == Kind::End)
        return "the end of the text";
    return "'" + std::string(token.text.substr(0, 40)) + "'";
}

Survey surveyOf(std::string_view text, const std::string& input) {
    Survey survey;
    Scanner scanner(text, input);
    // With no token in the text the offset is the text's size, so the head is then the whole text.
    survey.head = text.substr(0, scanner.offsetOf(scanner.peek()));
    Declaration current;
    bool open = false;
    // Stays true across a group in parentheses, so the brace in "= (T){1}" still counts as an
    // initialiser.
    bool afterEquals = false;
    std::string_view lastName;
    const auto reset = [&] {
        current = Declaration();
        open = false;
        afterEquals = false;
        lastName = {};
    };
    while (true) {
        const Token token = scanner.next();
        if (token.kind == Kind::End)
            break;
        if (!open) {
            current.start = scanner.offsetOf(token);
            current.line = token.line;
            open = true;
        }
        if (token.is(';')) {
            reset();
        } else if (token.is('{')) {
            if (afterEquals) {
                current.brace = scanner.offsetOf(token);
                // Without brackets the last plain identifier is the name: "const GFXfont F PROGMEM
                // = {" gives F, as the type and PROGMEM never become lastName.
                if (current.name.empty())
                    current.name = lastName;
                survey.declarations.push_back(current);
            }
            scanner.skipGroup(token, '{', '}');
            // A brace without '=' is a body, and what follows it begins a new declaration. After
            // an initialiser the state lasts until the ';'.
            if (!afterEquals)
                reset();
            afterEquals = false;
        } else if (token.is('(')) {
            scanner.skipGroup(token, '(', ')');
        } else if (token.is('[')) {
            // The first '[' fixes the name, so a word after the brackets cannot replace it.
            if (current.sizes.empty()) {
                current.name = lastName;
                current.bracket = scanner.offsetOf(token);
            }
            const Token& inside = scanner.peek();
            std::optional<std::int64_t> size;
            if (inside.kind == Kind::Number) {
                const picture::Number number = picture::readNumber(scanner.next().text);
                if (number.status == picture::Number::Valid && number.value <= INT64_MAX)
                    size = std::int64_t(number.value);
            }
            // A size is known only when a number stands alone: "[16]" gives 16, while "[]", "[N]"
            // and "[4 + 1]" give an empty entry. Each bracket pair adds one entry either way, so
            // the count of sizes is the count of dimensions.
            if (!scanner.peek().is(']'))
                size.reset();
            scanner.skipGroup(token, '[', ']');
            current.sizes.push_back(size);
        } else if (token.is('=')) {
            afterEquals = true;
        } else if (token.kind == Kind::Identifier) {
            afterEquals = false;
            if (token.text == "enum" && (scanner.peek().is('{'))) {
                readEnum(scanner, survey.constants);
                reset();
            } else if (token.text == GlyphType) {
                current.glyphType = true;
            } else if (token.text == FontType) {
                // A word before '(' is a call or an attribute, as in __attribute__((aligned(4))),
                // and not the declared name.
                current.fontType = true;
            } else if (token.text != Progmem && !scanner.peek().is('(')) {
                lastName = token.text;
            }
        } else {
            afterEquals = false;
        }
    }
    return survey;
}

// The first match in text order wins. The pointer is into survey.declarations and lasts only as
// long as that vector is unchanged.
const Declaration* declarationNamed(const Survey& survey, std::string_view name) {
    for (const Declaration& declaration : survey.declarations) {
        if (declaration.name == name && !declaration.sizes.empty())
            return &declaration;
    }
    return nullptr;
}

picture::LineEnd lineEndOf(std::string_view text) {
    const std::size_t end = text.find('\n');
    // The test for end > 0 keeps a text that begins with a line feed from being read before its
    // start.
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r'
               ? picture::LineEnd::CrLf
               : picture::LineEnd::Lf;
}

picture::Radix radixOf(std::string_view spelling) {
    if (spelling.starts_with("0x") || spelling.starts_with("0X"))
        return picture::Hex;
    if (spelling.starts_with("0b") || spelling.starts_with("0B"))
        return picture::Bin;
    return picture::Dec;
}

CodeCharacters charactersOf(const std::string& commandLine) {
    const std::optional<Encoding> encoding = encodingOfCommandLine(commandLine);
    return encoding ? CodeCharacters::ofEncoding(*encoding) : CodeCharacters();
}

int highestInk(const GlyphSet& glyphs) {
    std::int64_t highest = 0;
    for (const GlyphEntry& entry : glyphs.entries) {
        const picture::Picture& bitmap = entry.glyph.bitmap;
        for (int row = 0; row < bitmap.height; ++row) {
            const auto begin = bitmap.cells.begin() + std::ptrdiff_t(row) * bitmap.width;
            if (std::find(begin, begin + bitmap.width, 1) != begin + bitmap.width) {
                // With yOffset -7, ink in row 0 gives 1 + 7 - 0 = 8, and a blank row 0 with ink in
                // row 1 gives 7. Lower rows can only give less, hence the break. Ink wholly below
                // the baseline leaves the result at 0.
                highest = std::max(highest, 1 - std::int64_t(entry.glyph.yOffset) - row);
                break;
            }
        }
    }
    return int(std::min<std::int64_t>(highest, INT_MAX));
}

} // namespace font::detail
