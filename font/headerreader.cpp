/*
 * Reads two kinds of C font source back into a FontFile: a GFXfont with its bitmap and glyph
 * arrays, and a three-dimensional table of equal cells described by enum constants. Both readers
 * first survey the whole text for braced initialisers and enum constants, then start a fresh
 * scanner for an array and seek to the brace the survey noted. Names and tokens are views into the
 * caller's text, which must outlive the reading. Values stay 64 bits wide until their range has
 * been checked, and sizes are bounded before pixels are unpacked. Malformed input ends in an error
 * with its line, not in a partial font.
 */
#include "font/headerreader.h"

#include "font/face.h"
#include "font/glyphcells.h"
#include "font/readerparts.h"
#include "font/writerparts.h"
#include "picture/arrayreader.h"
#include "picture/ctokens.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace font::detail {

namespace {

using picture::Kind;
using picture::Token;

// Passed over by surveyOf, so that in "GFXfont Tiny PROGMEM = {" the last name before the '=' is
// still Tiny.
constexpr std::string_view Progmem = "PROGMEM";
constexpr std::string_view GlyphType = "GFXglyph";
constexpr std::string_view FontType = "GFXfont";
// prefixOf puts this where the font's name stood in the table's declaration.
constexpr std::string_view NamePlaceholder = "{name}";
// GFXglyph's fields: bitmapOffset, width, height, xAdvance, xOffset, yOffset.
constexpr std::size_t GlyphFields = 6;

// Used in error messages. The cut to 40 bytes keeps a long token from flooding the message.
std::string describe(const Token& token) {
    if (token.kind == Kind::End)
        return "the end of the text";
    return "'" + std::string(token.text.substr(0, 40)) + "'";
}

// The project's C tokens with their places in the text, the lexer's faults as FontError.
class Scanner {
public:
    // Keeps a view of the text and a reference to the input's name, so both must outlive the
    // scanner.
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
        // The token at the offset, or the first one past it, stays unread, so that the caller's
        // expect('{') still sees the brace. A scanner moves forward only, and the arrays may stand
        // in an order other than the one they are read in; hence a new scanner for each.
        while (peek().kind != Kind::End && offsetOf(peek()) < offset)
            next();
    }

    // A pointer difference, so the token must have been cut from this very text. The end token
    // counts as lying at the text's size, which makes the head of a text without tokens the whole
    // text.
    std::size_t offsetOf(const Token& token) const {
        return token.kind == Kind::End ? m_text.size()
                                       : std::size_t(token.text.data() - m_text.data());
    }
    // The first offset behind the token, from where commentAfter looks for a note.
    std::size_t endOf(const Token& token) const { return offsetOf(token) + token.text.size(); }
    std::string_view text() const { return m_text; }

    // The line comes from the token given, so a caller chooses what to blame: the opening brace
    // for a wrong total, the value itself for a bad value.
    [[noreturn]] void fail(const Token& at, const std::string& message) const {
        failAt(m_input, at.line, message);
    }
    // Takes the token even when it is the wrong one, which does no harm because the failure ends
    // the reading. The token is returned for its line and its place.
    Token expect(char c, std::string_view where) {
        const Token token = next();
        if (!token.is(c))
            fail(token, std::string("expected '") + c + "' " + std::string(where) + ", not " +
                            describe(token));
        return token;
    }
    // Leaves the token unread when it differs, which makes this the test for optional commas and
    // for the end of a list.
    bool take(char c) {
        if (!peek().is(c))
            return false;
        next();
        return true;
    }
    // After an opening token: up to and with its closing one, nested pairs included.
    void skipGroup(const Token& opening, char open, char close) {
        // Counts only the one kind of pair. For "(a(b)c)" the depth goes 1, 2, 1, 0 and the
        // reading stops behind the last ')'. If the text ends first, the opening token is blamed,
        // as the end of the text would say nothing about where the fault began.
        int depth = 1;
        while (depth > 0) {
            const Token token = next();
            if (token.kind == Kind::End)
                fail(opening, std::string("this '") + open + "' has no '" + close + "'");
            depth += token.is(open) ? 1 : token.is(close) ? -1 : 0;
        }
    }

    // The token is kept beside the value for error messages and for its spelling, which shows the
    // radix. A sign is not part of it: "-5" gives -5 with the token "5".
    struct Value {
        std::int64_t value = 0;
        Token token; // the number
    };
    // An integer constant, signed, after any casts: "(uint8_t)0x41", "-5".
    Value value(std::string_view what) {
        // Each round passes one cast, in which identifiers and '*' may stand, as in "(const
        // uint8_t *)". A number in parentheses is therefore refused.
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
        // After a sign or a cast the next token has to be a number, so names and character
        // constants end here with an error.
        if (token.kind != Kind::Number)
            fail(token, "expected " + std::string(what) + ", not " + describe(token));
        const picture::Number number = picture::readNumber(token.text);
        if (number.status != picture::Number::Valid)
            fail(token, describe(token) + " is no number");
        // Capped at INT64_MAX, so that the cast cannot turn a large unsigned value negative and
        // the negation cannot overflow. A capped value is still huge and falls to the range checks
        // of the callers.
        const auto magnitude = std::int64_t(std::min<std::uint64_t>(number.value, INT64_MAX));
        return {negative ? -magnitude : magnitude, token};
    }
    // A flat brace list of values, its '{' next; `each` takes every value.
    template <class Each> void list(std::string_view what, Each&& each) {
        // An empty list makes no call of `each`. A comma before the '}' is accepted, because the
        // loop looks for the '}' again after it: "{1, 2,}" gives two calls.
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
    // The last name before the first '[', or before the initialiser where there are no brackets.
    std::string_view name;
    std::int64_t line = 0;
    std::size_t start = 0;                          // its first token
    std::size_t brace = 0;                          // the '{' of its initialiser
    std::size_t bracket = 0;                        // its first '['
    // One entry per dimension. An entry without a value stands for "[]" or for a size that is not
    // a plain number, so code that compares sizes must test it first.
    std::vector<std::optional<std::int64_t>> sizes; // its bracket pairs
    bool glyphType = false;
    bool fontType = false;
};

// Holds constants given as a plain number; those counted on from the one before, or given by an
// expression, are left out.
struct EnumConstant {
    std::string_view name;
    std::int64_t value = 0;
    std::int64_t line = 0;
};

// The names and the head are views into the surveyed text, and pointers to the elements are handed
// out by declarationNamed and constantsOf. The survey must stay alive and unchanged while these
// are in use.
struct Survey {
    std::vector<Declaration> declarations;
    std::vector<EnumConstant> constants;
    // The text before the first token: the writers' comments.
    std::string_view head;
};

// Expects the '{' to be the next token; the caller has peeked at it.
void readEnum(Scanner& scanner, std::vector<EnumConstant>& constants) {
    const Token opening = scanner.next();
    while (true) {
        const Token token = scanner.next();
        if (token.is('}') || token.kind == Kind::End)
            break;
        if (token.kind != Kind::Identifier)
            continue;
        // Without a '=' the value would have to be counted from the constant before, which is not
        // followed here.
        if (!scanner.take('='))
            continue;
        // Only a bare number qualifies. In "= 5 + 1" the 5 is read, but a '+' follows instead of
        // ',' or '}', so the constant is dropped and the loop below passes over the rest. "= -1"
        // goes straight to that loop.
        if (scanner.peek().kind == Kind::Number) {
            const Scanner::Value value = scanner.value("a value");
            if (scanner.peek().is(',') || scanner.peek().is('}')) {
                constants.push_back({token.text, value.value, token.line});
                continue;
            }
        }
        // An expression: not a constant of the writers'.
        int depth = 0;
        // Stops in front of the ',' or '}' that ends the expression and leaves it to the outer
        // loop. The depth keeps a comma inside parentheses from counting: "MAX(2, 3)" is passed as
        // a whole.
        while (!(depth == 0 && (scanner.peek().is(',') || scanner.peek().is('}')))) {
            const Token part = scanner.next();
            if (part.kind == Kind::End)
                scanner.fail(opening, "this '{' has no '}'");
            depth += part.is('(') ? 1 : part.is(')') ? -1 : 0;
        }
    }
}

// Every top-level declaration with a brace initialiser, and the constants of every enum.
Survey surveyOf(std::string_view text, const std::string& input) {
    Survey survey;
    Scanner scanner(text, input);
    survey.head = text.substr(0, scanner.offsetOf(scanner.peek()));
    Declaration current;
    bool open = false;
    bool afterEquals = false;
    std::string_view lastName;
    // Forgets the unfinished declaration, so that neither its name nor its sizes leak into the
    // next one.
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
        // The first token after a reset marks where the declaration starts; prefixOf later copies
        // the text from there.
        if (!open) {
            current.start = scanner.offsetOf(token);
            current.line = token.line;
            open = true;
        }
        if (token.is(';')) {
            reset();
        } else if (token.is('{')) {
            // Only braces right after a '=' are an initialiser. Others, such as a function's or a
            // struct's body, are passed over unsearched and end the declaration, as no ';' need
            // follow them.
            if (afterEquals) {
                current.brace = scanner.offsetOf(token);
                // Without brackets nothing has fixed the name yet, and the last identifier before
                // the '=' is it. An array's name was set at its first '['.
                if (current.name.empty())
                    current.name = lastName;
                survey.declarations.push_back(current);
            }
            scanner.skipGroup(token, '{', '}');
            if (!afterEquals)
                reset();
            afterEquals = false;
        } else if (token.is('(')) {
            scanner.skipGroup(token, '(', ')');
        } else if (token.is('[')) {
            // The first '[' fixes the name, so further dimensions leave it alone: "T[95][2][8]"
            // gives the name T and the sizes 95, 2 and 8.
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
            // Anything left before the ']' means that the number was only part of an expression:
            // for "[4 * 2]" the 4 is read and then dropped, rather than taken for the size.
            if (!scanner.peek().is(']'))
                size.reset();
            scanner.skipGroup(token, '[', ']');
            current.sizes.push_back(size);
        } else if (token.is('=')) {
            afterEquals = true;
        } else if (token.kind == Kind::Identifier) {
            // Any identifier after the '=' means that a '{' further on does not directly open the
            // initialiser.
            afterEquals = false;
            // The '{' has to follow the word at once. With a name between them the braces are
            // passed over like any other body.
            if (token.text == "enum" && (scanner.peek().is('{'))) {
                readEnum(scanner, survey.constants);
                reset();
            } else if (token.text == GlyphType) {
                current.glyphType = true;
            } else if (token.text == FontType) {
                current.fontType = true;
            } else if (token.text != Progmem && !scanner.peek().is('(')) {
                // An identifier in front of '(' is a call, a macro or an attribute such as
                // __attribute__((aligned)). Kept as lastName, it would give the declaration a
                // wrong name.
                lastName = token.text;
            }
        } else {
            afterEquals = false;
        }
    }
    return survey;
}

// Finds the first array of that name. Declarations without brackets are ignored, so a structure
// cannot be taken for the array a font refers to. Gives null when there is none.
const Declaration* declarationNamed(const Survey& survey, std::string_view name) {
    for (const Declaration& declaration : survey.declarations) {
        if (declaration.name == name && !declaration.sizes.empty())
            return &declaration;
    }
    return nullptr;
}

// The first line end decides for the whole text. A text without one, or with '\n' as its very
// first character, counts as Lf.
picture::LineEnd lineEndOf(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r'
               ? picture::LineEnd::CrLf
               : picture::LineEnd::Lf;
}

// Looks at the prefix alone: "0x1F" is Hex, "0b101" is Bin and any other spelling is Dec.
picture::Radix radixOf(std::string_view spelling) {
    if (spelling.starts_with("0x") || spelling.starts_with("0X"))
        return picture::Hex;
    if (spelling.starts_with("0b") || spelling.starts_with("0B"))
        return picture::Bin;
    return picture::Dec;
}

// The characters of the codes when no comment beside a glyph names its character: the encoding
// the command line names, else Unicode.
CodeCharacters charactersOf(const std::string& commandLine) {
    const std::optional<Encoding> encoding = encodingOfCommandLine(commandLine);
    return encoding ? CodeCharacters::ofEncoding(*encoding) : CodeCharacters();
}

// The highest row of ink above the baseline (the baseline's own row counting as one).
int highestInk(const GlyphSet& glyphs) {
    // The first inked row of a bitmap is its highest, so the search in a glyph ends there. With a
    // yOffset of -7, ink in row 0 gives 1 + 7 - 0 = 8, and with a yOffset of 0 it gives 1.
    // Starting from 0 means that glyphs without ink, or with ink only below the baseline, do not
    // pull the result under 0.
    std::int64_t highest = 0;
    for (const GlyphEntry& entry : glyphs.entries) {
        const picture::Picture& bitmap = entry.glyph.bitmap;
        for (int row = 0; row < bitmap.height; ++row) {
            const auto begin = bitmap.cells.begin() + std::ptrdiff_t(row) * bitmap.width;
            if (std::find(begin, begin + bitmap.width, 1) != begin + bitmap.width) {
                highest = std::max(highest, 1 - std::int64_t(entry.glyph.yOffset) - row);
                break;
            }
        }
    }
    return int(std::min<std::int64_t>(highest, INT_MAX));
}

struct GfxEntry {
    // In the order of the structure's fields and still unchecked; the width of 64 bits lets the
    // range checks see the value as it was written.
    std::array<std::int64_t, GlyphFields> fields{};
    std::int64_t line = 0;
    EntryNote note;
};

// The arrays are only named here; readGfxHeader looks the names up in the survey. The line is that
// of the opening brace and serves for errors about any of these fields.
struct GfxFontFields {
    std::string_view bitmaps;
    std::string_view glyphs;
    Scanner::Value first;
    Scanner::Value last;
    Scanner::Value yAdvance;
    std::int64_t line = 0;
};

// "(uint8_t *)NameBitmaps", "&NameGlyphs[0]": the array's name.
std::string_view arrayReference(Scanner& scanner, std::string_view what) {
    // A cast is passed over as a group without looking at the type, and so is an index behind the
    // name. Only the identifier counts, and it is left to the caller to find its declaration.
    Token token = scanner.next();
    while (token.is('(')) {
        scanner.skipGroup(token, '(', ')');
        token = scanner.next();
    }
    if (token.is('&'))
        token = scanner.next();
    if (token.kind != Kind::Identifier)
        scanner.fail(token,
                     "expected the name of the " + std::string(what) + ", not " + describe(token));
    if (scanner.peek().is('[')) {
        const Token opening = scanner.next();
        scanner.skipGroup(opening, '[', ']');
    }
    return token.text;
}

// The fields are told apart by position alone, so the order of these calls has to match the order
// of the structure's members.
GfxFontFields readFontFields(std::string_view text, const std::string& input,
                             const Declaration& font) {
    Scanner scanner(text, input);
    scanner.seek(font.brace);
    GfxFontFields fields;
    fields.line = scanner.expect('{', "to open the GFXfont").line;
    fields.bitmaps = arrayReference(scanner, "bitmap array");
    scanner.expect(',', "after the GFXfont's bitmaps");
    fields.glyphs = arrayReference(scanner, "GFXglyph array");
    scanner.expect(',', "after the GFXfont's glyphs");
    fields.first = scanner.value("the first code");
    scanner.expect(',', "after the GFXfont's first code");
    fields.last = scanner.value("the last code");
    scanner.expect(',', "after the GFXfont's last code");
    fields.yAdvance = scanner.value("the line height (yAdvance)");
    // A comma after the last field is allowed, but a further field is not.
    scanner.take(',');
    scanner.expect('}', "to close the GFXfont");
    return fields;
}

std::vector<std::uint8_t> readBitmaps(std::string_view text, const std::string& input,
                                      const Declaration& array, std::string& firstSpelling) {
    Scanner scanner(text, input);
    scanner.seek(array.brace);
    std::vector<std::uint8_t> bytes;
    scanner.list("bitmap bytes", [&](const Scanner::Value& value) {
        // Checked while the value is still wide; the cast to a byte below would otherwise turn 256
        // into 0.
        if (value.value < 0 || value.value > 255)
            scanner.fail(value.token, describe(value.token) + " does not fit in a byte");
        // The first number's spelling is kept because the byte no longer shows whether it was
        // written as 0x3C or 60. An empty list leaves the string as it was.
        if (bytes.empty())
            firstSpelling = std::string(value.token.text);
        bytes.push_back(std::uint8_t(value.value));
    });
    return bytes;
}

std::vector<GfxEntry> readGlyphEntries(std::string_view text, const std::string& input,
                                       const Declaration& array, std::int64_t count,
                                       std::uint32_t first) {
    Scanner scanner(text, input);
    scanner.seek(array.brace);
    const Token opening = scanner.expect('{', "to open the GFXglyph array");
    std::vector<GfxEntry> entries;
    while (!scanner.take('}')) {
        // Tested before the entry is read, so the vector cannot grow past the number of codes,
        // however long the array is.
        if (std::int64_t(entries.size()) >= count)
            scanner.fail(opening, "the GFXglyph array " + std::string(array.name) +
                                      " has more glyphs than the " + thousands(count) +
                                      " of the GFXfont's codes");
        GfxEntry entry;
        // The entry's opening line is kept, since its fields are range-checked later, when the
        // scanner is gone.
        entry.line = scanner.expect('{', "to open a GFXglyph").line;
        for (std::size_t field = 0; field < GlyphFields; ++field) {
            if (field > 0)
                scanner.expect(',', "between a GFXglyph's fields");
            entry.fields[field] = scanner.value("a GFXglyph's field").value;
        }
        scanner.take(',');
        Token closing = scanner.expect('}', "after a GFXglyph's six fields");
        // A note may stand behind the comma, as in "{ ... }, // ...", so the comma becomes the
        // place to look from; the last entry may have none. In the last branch expect can only
        // fail, and is called for its message.
        if (scanner.peek().is(','))
            closing = scanner.next();
        else if (!scanner.peek().is('}'))
            scanner.expect(',', "between the GFXglyphs");
        // The entry is not in the vector yet, so its size is this entry's index: with a first code
        // of 0x20 the third entry gets 0x20 + 2 = 0x22. Adding the entry before this line would
        // shift the codes by one.
        if (const std::optional<std::string_view> comment =
                commentAfter(text, scanner.endOf(closing)))
            entry.note = entryNoteOf(*comment, first + std::uint32_t(entries.size()));
        entries.push_back(entry);
    }
    // Too many entries have failed above, so what is caught here is too few. After it, index and
    // code correspond for the whole range.
    if (std::int64_t(entries.size()) != count)
        scanner.fail(opening, "the GFXglyph array " + std::string(array.name) + " has " +
                                  thousands(std::int64_t(entries.size())) +
                                  " glyphs; the GFXfont's codes take " + thousands(count));
    return entries;
}

// Both bounds are allowed values. Called before a field is narrowed to int or to an unsigned code,
// where a bad value could pass for a good one.
void checkField(const std::string& input, std::int64_t line, const std::string& subject,
                std::string_view what, std::int64_t value, int low, int high) {
    if (value < low || value > high)
        failAt(input, line,
               subject + ": " + std::string(what) + " " + std::to_string(value) +
                   " is outside GFX's " + thousands(low) + " ... " + thousands(high));
}

} // namespace

FontFile readGfxHeader(std::string_view text, const std::string& input) {
    const Survey survey = surveyOf(text, input);
    // Takes the first GFXfont that is not an array; any further ones are ignored.
    const auto fontAt =
        std::find_if(survey.declarations.begin(), survey.declarations.end(),
                     [](const Declaration& one) { return one.fontType && one.sizes.empty(); });
    if (fontAt == survey.declarations.end())
        failAt(input, 0, "declares no GFXfont with an initialiser");
    const Declaration& font = *fontAt;
    const GfxFontFields fields = readFontFields(text, input, font);
    const Declaration* bitmapArray = declarationNamed(survey, fields.bitmaps);
    if (bitmapArray == nullptr)
        failAt(input, fields.line,
               "the GFXfont's bitmaps " + std::string(fields.bitmaps) +
                   " are declared nowhere with their values");
    const Declaration* glyphArray = declarationNamed(survey, fields.glyphs);
    if (glyphArray == nullptr)
        failAt(input, fields.line,
               "the GFXfont's glyphs " + std::string(fields.glyphs) +
                   " are declared nowhere with their values");
    const std::int64_t first = fields.first.value;
    const std::int64_t last = fields.last.value;
    // The codes are checked before they are cast to unsigned, and before their difference is used
    // as the number of glyphs.
    checkField(input, fields.line, "the GFXfont", "first code", first, 0, int(MaxGfxCode));
    checkField(input, fields.line, "the GFXfont", "last code", last, 0, int(MaxGfxCode));
    checkField(input, fields.line, "the GFXfont", "line height", fields.yAdvance.value, 0,
               MaxGfxByte);
    // Equal codes are fine and mean one glyph; a smaller last code would make the count zero or
    // negative.
    if (last < first)
        failAt(input, fields.line,
               "the GFXfont's last code " + hexCode(std::uint32_t(last)) + " is before its first " +
                   hexCode(std::uint32_t(first)));

    std::string firstSpelling;
    const std::vector<std::uint8_t> bitmaps = readBitmaps(text, input, *bitmapArray, firstSpelling);
    // Both ends belong to the range: 0x20 ... 0x7E takes 126 - 32 + 1 = 95 glyphs.
    const std::vector<GfxEntry> entries =
        readGlyphEntries(text, input, *glyphArray, last - first + 1, std::uint32_t(first));

    FontFile result;
    result.form = FontForm::Gfx;
    result.header.name = std::string(font.name);
    result.header.commandLine = madeByOf(survey.head).value_or("");
    result.header.lineEnd = lineEndOf(text);
    // Depends on the command line just set, which may name the encoding.
    const CodeCharacters characters = charactersOf(result.header.commandLine);
    GlyphSet& glyphs = result.glyphs;
    glyphs.first = std::uint32_t(first);
    glyphs.lineHeight = int(fields.yAdvance.value);
    glyphs.entries.resize(entries.size());
    bool anyBits = false;
    // Glyphs may share their bits: the pixels they unfold to are bounded, not only the bytes.
    std::int64_t pixels = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GfxEntry& read = entries[i];
        const std::uint32_t code = glyphs.first + std::uint32_t(i);
        const std::string subject = "the glyph at " + hexCode(code);
        const auto& [offset, width, height, advance, xOffset, yOffset] = read.fields;
        // The bounds are ints, so offset * 8 and width * height below fit in 64 bits.
        checkField(input, read.line, subject, "bitmap offset", offset, 0, MaxGfxBitmapBytes);
        checkField(input, read.line, subject, "width", width, 0, MaxGfxByte);
        checkField(input, read.line, subject, "height", height, 0, MaxGfxByte);
        checkField(input, read.line, subject, "advance", advance, 0, MaxGfxByte);
        checkField(input, read.line, subject, "x offset", xOffset, MinGfxOffset, MaxGfxOffset);
        checkField(input, read.line, subject, "y offset", yOffset, MinGfxOffset, MaxGfxOffset);
        // The bits of a glyph run on from row to row, and only the end is filled up to a byte: 5 x
        // 7 pixels are 35 bits, and (35 + 7) / 8 = 5 bytes. A glyph without pixels takes 0 bytes,
        // so its offset may equal the size of the array.
        const std::int64_t bytes = (width * height + 7) / 8;
        if (offset + bytes > std::int64_t(bitmaps.size()))
            failAt(input, read.line,
                   subject + ": its " + thousands(bytes) + " bitmap bytes from offset " +
                       thousands(offset) + " pass the end of the " +
                       thousands(std::int64_t(bitmaps.size())) + " bytes of " +
                       std::string(bitmapArray->name));

        GlyphEntry& entry = glyphs.entries[i];
        // The offset, the first field, is left out, since it may be set even where there is
        // nothing to draw.
        const bool blank = std::all_of(read.fields.begin() + 1, read.fields.end(),
                                       [](std::int64_t field) { return field == 0; });
        switch (read.note.kind) {
        case EntryNote::Asked:
            entry.asked = true;
            entry.missing = read.note.missing;
            entry.character = read.note.character;
            break;
        case EntryNote::Blank:
            break;
        case EntryNote::Foreign:
            // With no note to go by, a record of zeros counts as a code without a glyph. A space
            // that has only an advance is not blank in this sense and stays a glyph.
            entry.asked = !blank;
            entry.character = entry.asked ? characters.characterOf(code) : 0;
            break;
        }
        // Such entries have had their fields checked, but keep the empty glyph that resize gave
        // them and add nothing to the pixels.
        if (!entry.asked || entry.missing)
            continue;
        // Added and tested before the picture is made, so that the limit holds before the memory
        // is taken.
        pixels += width * height;
        if (pixels > MaxGlyphPixels)
            failAt(input, read.line,
                   subject + ": the glyphs' bitmaps pass " + thousands(MaxGlyphPixels) + " pixels");
        Glyph& glyph = entry.glyph;
        glyph.xAdvance = int(advance);
        glyph.xOffset = int(xOffset);
        glyph.yOffset = int(yOffset);
        glyph.bitmap = picture::Picture(int(width), int(height));
        anyBits = anyBits || bytes > 0;
        // Counts on through all the rows, with the highest bit of a byte as its leftmost pixel. At
        // offset 3 and width 5 the first row starts at bit 24; row 1 starts at bit 29, which is
        // byte 29 / 8 = 3 shifted right by 7 - 5 = 2.
        std::int64_t bit = offset * 8;
        for (int row = 0; row < glyph.bitmap.height; ++row) {
            for (int column = 0; column < glyph.bitmap.width; ++column, ++bit)
                glyph.bitmap.set(column, row,
                                 ((bitmaps[std::size_t(bit / 8)] >> (7 - bit % 8)) & 1u) != 0);
        }
    }
    // A font of blanks has one byte that no glyph uses, written alike in every radix.
    if (anyBits)
        result.header.radix = radixOf(firstSpelling);
    // This form states no baseline height, so the ascent is taken from the ink; the entries have
    // to be filled by now.
    glyphs.ascent = highestInk(glyphs);
    return result;
}

namespace {

struct CellBytes {
    // The cells lie one after another without gaps, so cell k starts at k * outer * inner. The
    // notes have the same index k.
    std::vector<std::uint8_t> bytes;
    std::vector<EntryNote> notes;
    std::vector<std::int64_t> lines;
    std::string firstSpelling;
};

// The table "[count][outer][inner]={ { /* comment */ { v, ... }, ... }, ... };".
CellBytes readCells(std::string_view text, const std::string& input, const Declaration& table,
                    const std::vector<std::uint32_t>& codes, picture::TableShape shape) {
    Scanner scanner(text, input);
    scanner.seek(table.brace);
    const Token opening = scanner.expect('{', "to open the table");
    CellBytes cells;
    const auto count = std::int64_t(codes.size());
    // The caller has bounded count, outer and inner before this, so a header's own constants
    // cannot ask for unbounded memory here.
    cells.bytes.reserve(std::size_t(count) * std::size_t(shape.outer) * std::size_t(shape.inner));
    while (!scanner.take('}')) {
        const auto index = std::int64_t(cells.notes.size());
        // Has to come before the note is read, which uses the index to pick from the codes.
        if (index >= count)
            scanner.fail(opening, "the table has more cells than its " + thousands(count));
        const Token cell = scanner.expect('{', "to open a cell");
        // In this form the note stands just inside the cell's brace, not behind the cell.
        const std::optional<std::string_view> comment = commentAfter(text, scanner.endOf(cell));
        cells.notes.push_back(comment ? entryNoteOf(*comment, codes[std::size_t(index)])
                                      : EntryNote());
        cells.lines.push_back(cell.line);
        for (int line = 0; line < shape.outer; ++line) {
            if (line > 0)
                scanner.expect(',', "between the lines of a cell");
            int values = 0;
            // A copy, as the list moves the scanner on and a line that is too short is reported at
            // its start.
            const Token lineStart = scanner.peek();
            scanner.list("cell bytes", [&](const Scanner::Value& value) {
                if (value.value < 0 || value.value > 255)
                    scanner.fail(value.token, describe(value.token) + " does not fit in a byte");
                // Stops at the first value too many, before it is stored.
                if (++values > shape.inner)
                    scanner.fail(value.token, "a line of the cell has more than its " +
                                                  std::to_string(shape.inner) + " values");
                if (cells.firstSpelling.empty())
                    cells.firstSpelling = std::string(value.token.text);
                cells.bytes.push_back(std::uint8_t(value.value));
            });
            // Together with the test above this makes each cell add exactly outer * inner bytes.
            // readGlyphTable relies on that when it computes where a cell starts.
            if (values != shape.inner)
                scanner.fail(lineStart, "a line of the cell holds " + std::to_string(values) +
                                            " of its " + std::to_string(shape.inner) + " values");
        }
        scanner.take(',');
        // Taken whatever it is, so that the error points at the token that stands in place of the
        // '}'.
        const Token closing = scanner.next();
        if (!closing.is('}'))
            scanner.fail(closing, "a cell has more than its " + std::to_string(shape.outer) +
                                      " lines, or no '}' after them");
        if (!scanner.peek().is('}'))
            scanner.expect(',', "between the cells");
    }
    // One note was stored per cell, so their number is the number of cells; more than count have
    // failed above.
    if (std::int64_t(cells.notes.size()) != count)
        scanner.fail(opening, "the table has " + thousands(std::int64_t(cells.notes.size())) +
                                  " cells, not " + thousands(count));
    return cells;
}

std::vector<std::int64_t> readValues(std::string_view text, const std::string& input,
                                     const Declaration& array, std::int64_t limit) {
    Scanner scanner(text, input);
    scanner.seek(array.brace);
    std::vector<std::int64_t> values;
    scanner.list("values of " + std::string(array.name), [&](const Scanner::Value& value) {
        // Too many values fail here, but too few are returned as they are, and the caller has to
        // compare the size.
        if (std::int64_t(values.size()) >= limit)
            scanner.fail(value.token, std::string(array.name) + " has more values than the " +
                                          thousands(limit) + " of the table");
        values.push_back(value.value);
    });
    return values;
}

// The table's declaration in front of the sizes, the name in it given back as {name}: where the
// table's own identifier is the name, or holds it (its last place).
std::string prefixOf(std::string_view text, const Declaration& table, const std::string& name) {
    std::string prefix(text.substr(table.start, table.bracket - table.start));
    std::size_t end = prefix.size();
    // Steps back over blanks between the identifier and its '['. They stay in the prefix and are
    // only left out of the search for the name.
    while (end > 0 && (prefix[end - 1] == ' ' || prefix[end - 1] == '\t'))
        --end;
    std::size_t start = end;
    while (start > 0 && picture::isIdentifierPart(static_cast<unsigned char>(prefix[start - 1])))
        --start;
    const std::string_view identifier = std::string_view(prefix).substr(start, end - start);
    // With the name Tiny, "static const uint8_t TinyFont" becomes "static const uint8_t
    // {name}Font". The position is taken before the replacement, because the identifier is a view
    // into the string being changed.
    const std::size_t at = identifier.rfind(name);
    // An empty name would be found at the end of any identifier, and the placeholder would be
    // added there.
    if (!name.empty() && at != std::string_view::npos)
        prefix.replace(start + at, name.size(), NamePlaceholder);
    return prefix;
}

// The writer's enum: <name>First (the dense form only), Count, Width, Height, Baseline, Pen.
struct Constants {
    std::string name;
    // May stay null, when a Codes array gives the codes instead. The other five are set in what
    // constantsOf returns. All of them point into the survey.
    const EnumConstant* first = nullptr;
    const EnumConstant* count = nullptr;
    const EnumConstant* width = nullptr;
    const EnumConstant* height = nullptr;
    const EnumConstant* baseline = nullptr;
    const EnumConstant* pen = nullptr;
};

std::optional<Constants> constantsOf(const Survey& survey) {
    const auto find = [&](const std::string& name) -> const EnumConstant* {
        for (const EnumConstant& constant : survey.constants) {
            if (constant.name == name)
                return &constant;
        }
        return nullptr;
    };
    constexpr std::string_view Advances = "Advances";
    // The font's name is not written down anywhere, so it is derived: "TinyAdvances" gives "Tiny",
    // and then TinyCount, TinyWidth and the others have to exist. An array that merely ends in the
    // same word is passed over when one of them is lacking.
    for (const Declaration& declaration : survey.declarations) {
        if (declaration.sizes.size() != 1 || !declaration.name.ends_with(Advances))
            continue;
        Constants constants;
        constants.name =
            std::string(declaration.name.substr(0, declaration.name.size() - Advances.size()));
        constants.first = find(constants.name + "First");
        constants.count = find(constants.name + "Count");
        constants.width = find(constants.name + "Width");
        constants.height = find(constants.name + "Height");
        constants.baseline = find(constants.name + "Baseline");
        constants.pen = find(constants.name + "Pen");
        if (constants.count != nullptr && constants.width != nullptr &&
            constants.height != nullptr && constants.baseline != nullptr &&
            constants.pen != nullptr)
            return constants;
    }
    return std::nullopt;
}

std::optional<picture::Layout> layoutOf(std::string_view head) {
    const std::size_t at = head.find(LayoutNote);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + LayoutNote.size();
    std::size_t end = start;
    // The layout's name ends at the first character that is neither a lower-case letter nor '-',
    // such as the blank or the full stop after it.
    while (end < head.size() && ((head[end] >= 'a' && head[end] <= 'z') || head[end] == '-'))
        ++end;
    return picture::layoutNamed(head.substr(start, end - start));
}

} // namespace

FontFile readGlyphTable(std::string_view text, const std::string& input) {
    const Survey survey = surveyOf(text, input);
    const std::optional<Constants> found = constantsOf(survey);
    if (!found)
        failAt(input, 0,
               "is no glyph table: no <name>Advances[] with the constants <name>Count, "
               "Width, Height, Baseline and Pen");
    const Constants& c = *found;
    const std::optional<picture::Layout> layout = layoutOf(survey.head);
    if (!layout)
        failAt(input, 0,
               "its comment names no layout (\"in the layout " + picture::layoutNameList() + "\")");
    // Gives the value back, so that what is used further on has been through its check. The error
    // points at the constant's own line.
    const auto inRange = [&](const EnumConstant* constant, std::int64_t low, std::int64_t high) {
        if (constant->value < low || constant->value > high)
            failAt(input, constant->line,
                   std::string(constant->name) + " " + std::to_string(constant->value) +
                       " is outside " + thousands(low) + " ... " + thousands(high));
        return constant->value;
    };
    const std::int64_t count = inRange(c.count, 1, MaxCodeSpan);
    const std::int64_t width = inRange(c.width, 1, MaxGlyphPixels);
    const std::int64_t height = inRange(c.height, 1, MaxGlyphPixels);
    // Each side may be within its limit while the area is not: the limit on a side is the limit
    // for the whole cell.
    if (width * height > MaxGlyphPixels)
        failAt(input, c.height->line,
               "the cell of " + thousands(width) + " x " + thousands(height) +
                   " pixels is larger than " + thousands(MaxGlyphPixels));
    // The baseline is a row of the cell, so it ends at height - 1. The pen is a position between
    // columns and may stand at the right edge, at width.
    const std::int64_t baseline = inRange(c.baseline, 0, height - 1);
    const std::int64_t pen = inRange(c.pen, 0, width);
    const picture::TableShape shape = picture::tableShape(*layout, int(width), int(height));
    const std::int64_t cellBytes = std::int64_t(shape.outer) * shape.inner;
    // Checked before any array is read. Bytes and pixels have separate limits, because the layout
    // decides how many bytes a cell takes.
    if (count * cellBytes > MaxTableBytes || count * width * height > MaxGlyphPixels)
        failAt(input, c.count->line,
               "the table of " + thousands(count) + " cells of " + thousands(width) + " x " +
                   thousands(height) + " pixels is larger than Tessarin reads");

    std::vector<std::uint32_t> codes;
    // Where both are present, the Codes array wins and First is not looked at.
    if (const Declaration* array = declarationNamed(survey, c.name + "Codes")) {
        const std::vector<std::int64_t> values = readValues(text, input, *array, count);
        if (std::int64_t(values.size()) != count)
            failAt(input, array->line,
                   c.name + "Codes holds " + thousands(std::int64_t(values.size())) + " of its " +
                       thousands(count) + " codes");
        for (const std::int64_t code : values) {
            // Strictly rising codes exclude duplicates, make front() and back() the lowest and the
            // highest code, and keep the index codes[k] - first from wrapping below zero.
            if (code < 0 || code > LastCodePoint || (!codes.empty() && code <= codes.back()))
                failAt(input, array->line,
                       c.name + "Codes: " + std::to_string(code) +
                           " is no code past the one before it, up to " + hexCode(LastCodePoint));
            codes.push_back(std::uint32_t(code));
        }
    } else if (c.first != nullptr) {
        // The upper bound leaves room for the whole run: the last code, first + count - 1, may not
        // pass LastCodePoint.
        const std::int64_t first = inRange(c.first, 0, LastCodePoint - (count - 1));
        for (std::int64_t k = 0; k < count; ++k)
            codes.push_back(std::uint32_t(first + k));
    } else {
        failAt(input, c.count->line,
               "neither " + c.name + "First nor " + c.name + "Codes[] gives the codes");
    }

    // Cannot be null: constantsOf derived the name from an array that is called just this.
    const Declaration* advanceArray = declarationNamed(survey, c.name + "Advances");
    const std::vector<std::int64_t> advances = readValues(text, input, *advanceArray, count);
    if (std::int64_t(advances.size()) != count)
        failAt(input, advanceArray->line,
               c.name + "Advances holds " + thousands(std::int64_t(advances.size())) + " of its " +
                   thousands(count) + " values");

    // The table is known by its three dimensions and its place behind the advances, not by its
    // name, which prefixOf keeps. An earlier array of three dimensions is not considered.
    const auto tableAt = std::find_if(
        survey.declarations.begin(), survey.declarations.end(), [&](const Declaration& one) {
            return one.sizes.size() == 3 && one.start > advanceArray->brace;
        });
    if (tableAt == survey.declarations.end())
        failAt(input, advanceArray->line,
               "no table [count][outer][inner] follows " + c.name + "Advances");
    const Declaration& table = *tableAt;
    const std::array<std::int64_t, 3> expected = {count, shape.outer, shape.inner};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A size left open or written as an expression is not compared here; readCells still holds
        // the cells to the expected numbers.
        if (table.sizes[i] && *table.sizes[i] != expected[i])
            failAt(input, table.line,
                   "the table's size " + std::to_string(*table.sizes[i]) + " is not the " +
                       std::to_string(expected[i]) + " its constants and layout give");
    }
    const CellBytes cells = readCells(text, input, table, codes, shape);

    FontFile result;
    result.form = FontForm::Table;
    result.layout = *layout;
    result.header.name = c.name;
    result.header.commandLine = madeByOf(survey.head).value_or("");
    result.header.lineEnd = lineEndOf(text);
    result.header.radix = radixOf(cells.firstSpelling);
    result.prefix = prefixOf(text, table, c.name);
    result.cell = Cell{int(width), int(height), int(baseline), int(pen)};
    const CodeCharacters characters = charactersOf(result.header.commandLine);
    GlyphSet& glyphs = result.glyphs;
    glyphs.first = codes.front();
    // One entry for every code from the first to the last, gaps included: the codes 0x20 and 0x41
    // give 65 - 32 + 1 = 34 entries, of which only two are marked as asked for.
    glyphs.entries.resize(std::size_t(codes.back() - codes.front()) + 1);
    glyphs.lineHeight = int(height);
    // The baseline is a row counted from 0 and belongs to the ascent itself: baseline 6 means 7
    // rows.
    glyphs.ascent = int(baseline) + 1;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        GlyphEntry& entry = glyphs.entries[codes[k] - glyphs.first];
        const EntryNote& note = cells.notes[k];
        entry.asked = true;
        // The missing flag means something only in a note of the Asked kind. Otherwise the cell
        // counts as drawn, and its character comes from the code.
        entry.missing = note.kind == EntryNote::Asked && note.missing;
        entry.character =
            note.kind == EntryNote::Asked ? note.character : characters.characterOf(codes[k]);
        const std::int64_t advance = advances[k];
        if (advance < 0 || advance > MaxGfxByte)
            failAt(input, advanceArray->line,
                   c.name + "Advances: " + std::to_string(advance) +
                       " is outside the table's 0 ... " + std::to_string(MaxGfxByte));
        // The cell's bytes are in the table all the same and were counted by readCells; they are
        // just not unpacked.
        if (entry.missing)
            continue;
        // k counts the cells in the table, not the codes: with 16 bytes a cell, cell 2 starts at
        // byte 32, whatever its code.
        const picture::Picture picture = picture::pictureOfBytes(
            cells.bytes.data() + k * std::size_t(cellBytes), shape, *layout, int(width));
        // The glyph is the ink of its cell (its rows past the cell's height, padding to whole
        // pages, left out), placed from the pen on the baseline.
        picture::Picture cell(picture.width, std::min(picture.height, int(height)));
        // The rows lie one after another and both pictures have the same width, so the first cells
        // are the top rows. A cell 6 wide and 12 high that was padded to 16 rows keeps 72 of its
        // 96 cells.
        std::copy_n(picture.cells.begin(), cell.cells.size(), cell.cells.begin());
        entry.glyph =
            glyphOf(cell, Cell{cell.width, cell.height, int(baseline), int(pen)}, int(advance));
    }
    return result;
}

} // namespace font::detail
