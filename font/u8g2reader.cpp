/*
 * Reads u8g2 and u8x8 fonts, from their bytes or from a C header that holds them as string
 * literals. For a header, declaredFont finds the array with a section macro and joins its
 * literals; u8g2FontGlyphs or u8x8FontGlyphs, chosen by that macro, decodes the bytes into glyphs
 * by code, and setOf makes one set of them. The decoders know no file or line and throw a plain
 * FontError, to which readU8g2Header adds both and the font's name. Characters start as the codes
 * themselves and are replaced when the command line in the opening comment names an encoding.
 */
#include "font/u8g2reader.h"

#include "font/face.h"
#include "font/fonterror.h"
#include "font/glyphcells.h"
#include "font/readerparts.h"
#include "font/u8g2writer.h"
#include "font/u8x8writer.h"
#include "font/writerparts.h"
#include "picture/arrayreader.h"
#include "picture/ctokens.h"

#include <algorithm>
#include <climits>
#include <map>

namespace font {

namespace {

using detail::thousands;
using picture::Kind;
using picture::Token;

constexpr std::size_t HeaderBytes = 23;
// With at most 8 bits, a side of a glyph's box is 255 at most, which bounds a single bitmap before
// the font's total of pixels is checked.
constexpr int MaxFieldBits = 8;
constexpr std::string_view U8g2Section = "U8G2_FONT_SECTION";
constexpr std::string_view U8x8Section = "U8X8_FONT_SECTION";

// High byte first: 0x01, 0x2C is 300. There is no bounds check, so the caller has to know that
// both bytes are there.
int wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (bytes[at] << 8) | bytes[at + 1];
}

// Bits taken least significant first, as u8g2 reads them, from one glyph's bytes.
class BitReader {
public:
    // `begin` and `end` are byte positions in the whole font, which is held by reference and has
    // to outlive the reader. The caller makes sure that `end` lies within it; the code serves the
    // error message.
    BitReader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end,
              std::uint32_t code)
        : m_bytes(bytes), m_bit(std::int64_t(begin) * 8), m_end(std::int64_t(end) * 8),
          m_code(code) {}

    // The first bit read becomes bit 0: from a byte 0x0D, get(3) gives 5 and get(2) after it gives
    // 1. The end is checked before any bit is taken, and a count of 0 gives 0.
    unsigned get(int count) {
        if (m_bit + count > m_end)
            throw FontError("the glyph at " + detail::hexCode(m_code) +
                            " runs past the bytes its size gives");
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++m_bit) {
            if (((m_bytes[std::size_t(m_bit / 8)] >> (m_bit % 8)) & 1u) != 0)
                value |= 1u << unsigned(i);
        }
        return value;
    }
    // Signed fields are stored with half their range added: in 5 bits, 16 is 0, 15 is -1 and 0 is
    // -16. The shift needs a count of at least 1, which fieldsOf ensures.
    int getSigned(int count) { return int(get(count)) - (1 << (count - 1)); }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::int64_t m_bit;
    std::int64_t m_end;
    std::uint32_t m_code;
};

// How many bits each field takes in a glyph's stream, not the values themselves. The members stand
// in the order of header bytes 2 to 8, as fieldsOf fills them by position.
struct Fields {
    int zeros = 0;
    int ones = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int advance = 0;
};

Fields fieldsOf(const std::vector<std::uint8_t>& bytes) {
    Fields fields{bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8]};
    // Width and height may take 0 bits, which reads as 0 and leaves each glyph empty; the signed
    // fields need at least one bit for getSigned's shift.
    const auto check = [](const char* what, int bits, int least) {
        if (bits < least || bits > MaxFieldBits)
            throw FontError(std::string("its header gives ") + std::to_string(bits) +
                            " bits to a glyph's " + what + ", not " + std::to_string(least) +
                            " to " + std::to_string(MaxFieldBits));
    };
    check("run of 0s", fields.zeros, 1);
    check("run of 1s", fields.ones, 1);
    check("width", fields.width, 0);
    check("height", fields.height, 0);
    check("x offset", fields.x, 1);
    check("y offset", fields.y, 1);
    check("advance", fields.advance, 1);
    return fields;
}

// One glyph's bit stream: its box, then pairs of runs of 0s and 1s over its pixels row by row,
// each pair followed by bits that repeat it while they are 1, until the pixels are filled.
Glyph glyphOfStream(BitReader& bits, const Fields& fields, std::uint32_t code) {
    const auto width = int(bits.get(fields.width));
    const auto height = int(bits.get(fields.height));
    const int x = bits.getSigned(fields.x);
    const int y = bits.getSigned(fields.y);
    Glyph glyph;
    glyph.xAdvance = bits.getSigned(fields.advance);
    const std::int64_t pixels = std::int64_t(width) * height;
    // An empty box, such as a space may have, keeps its advance and nothing else; no runs are read
    // for it.
    if (pixels == 0)
        return glyph;
    glyph.bitmap = picture::Picture(width, height);
    glyph.xOffset = x;
    // y counts upwards from the baseline to the bottom of the box, yOffset downwards to its top
    // row: a height of 7 with y = -2 gives -4, so the rows run from -4 to 2.
    glyph.yOffset = 1 - y - height;
    std::int64_t at = 0;
    while (at < pixels) {
        const unsigned zeros = bits.get(fields.zeros);
        const unsigned ones = bits.get(fields.ones);
        // In a box of 4 x 2, a pair of 1 and 3 with the repeat bits 1, 0 leaves pixels 0 and 4
        // blank, inks 1 to 3 and 5 to 7, and so fills all 8. The repeat bit is read even after the
        // last pixel.
        do {
            at += zeros;
            // Checked before the run is drawn, since its pixels would fall in rows below the box.
            // A run of 0s may pass the end, as it draws nothing.
            if (ones > 0 && at + ones > pixels)
                throw FontError("the glyph at " + detail::hexCode(code) +
                                " has ink past its box of " + std::to_string(width) + " x " +
                                std::to_string(height));
            for (unsigned i = 0; i < ones; ++i, ++at)
                glyph.bitmap.set(int(at % width), int(at / width), true);
        } while (bits.get(1) != 0);
    }
    return glyph;
}

// The glyphs by code as one dense set; each code its own character.
GlyphSet setOf(std::map<std::uint32_t, Glyph>& glyphs) {
    if (glyphs.empty())
        throw FontError("it holds no glyph");
    GlyphSet set;
    // The map is sorted, so its two ends give the first code and the size; codes between them that
    // have no glyph are not marked as asked for. The glyphs are moved out, so the map is of no
    // further use to the caller.
    set.first = glyphs.begin()->first;
    set.entries.resize(std::size_t(glyphs.rbegin()->first - set.first) + 1);
    for (auto& [code, glyph] : glyphs) {
        GlyphEntry& entry = set.entries[code - set.first];
        entry.asked = true;
        entry.character = char32_t(code);
        entry.glyph = std::move(glyph);
    }
    return set;
}

std::optional<FontForm> formOfSection(std::string_view name) {
    if (name == U8g2Section)
        return FontForm::U8g2;
    if (name == U8x8Section)
        return FontForm::U8x8;
    return std::nullopt;
}

// The bytes of a C string literal, quotes and all, its escapes read.
std::string literalBytes(const Token& token, const std::string& input) {
    const std::string_view text = token.text;
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        detail::failAt(input, token.line, "expected a string literal of the font's bytes");
    std::string bytes;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        const char next = text[++i];
        if (next >= '0' && next <= '7') {
            unsigned value = 0;
            std::size_t digits = 0;
            // The loop starts on the digit already in `next` and takes three at most, so \1012 is
            // the byte 65 followed by the character 2. It stops one past the last digit, hence the
            // step back after it.
            for (; digits < 3 && i + 1 < text.size() && text[i] >= '0' && text[i] <= '7';
                 ++digits, ++i)
                value = value * 8 + unsigned(text[i] - '0');
            --i;
            if (value > 255)
                detail::failAt(input, token.line, "an octal escape past 255 in the font's bytes");
            bytes += char(value);
        } else if (next == 'x') {
            unsigned value = 0;
            std::size_t digits = 0;
            // A hexadecimal escape has no limit of digits: \x41B is one escape and fails as past
            // 255. Testing inside the loop also keeps the value from overflowing.
            for (; i + 1 < text.size() - 1 && detail::hexDigit(text[i + 1]) >= 0; ++digits) {
                value = value * 16 + unsigned(detail::hexDigit(text[++i]));
                if (value > 255)
                    detail::failAt(input, token.line,
                                   "a hexadecimal escape past 255 in the font's bytes");
            }
            if (digits == 0)
                detail::failAt(input, token.line, "\\x without a hexadecimal digit");
            bytes += char(value);
        } else if (next == '\n' || next == '\r') {
            // A line continued: the line end is no byte.
            if (next == '\r' && text[i + 1] == '\n')
                ++i;
        } else {
            constexpr std::string_view From = "abfnrtv\\'\"?";
            constexpr std::string_view To = "\a\b\f\n\r\t\v\\'\"?";
            const std::size_t at = From.find(next);
            if (at == std::string_view::npos)
                detail::failAt(input, token.line,
                               std::string("unknown escape \\") + next + " in the font's bytes");
            bytes += To[at];
        }
    }
    return bytes;
}

// `name` and `head` are views into the text given to declaredFont, which has to outlive them.
// `bytes` stays empty when just the form is asked for, and `size` is unset when the brackets hold
// no valid number.
struct Declared {
    FontForm form = FontForm::U8g2;
    std::string_view name;
    std::optional<std::int64_t> size;
    std::vector<std::uint8_t> bytes;
    std::int64_t line = 0;
    // The text before the first token: the writers' comments.
    std::string_view head;
};

// The first declaration with a section macro; with `bytes`, its literals read.
std::optional<Declared> declaredFont(std::string_view text, const std::string& input, bool bytes) {
    picture::Tokens tokens(text);
    const auto next = [&] {
        try {
            return tokens.next();
        } catch (const picture::ArrayTextError& error) {
            detail::failAt(input, error.line(), error.message());
        }
    };
    Declared declared;
    std::string_view lastName;
    bool first = true;
    for (Token token = next(); token.kind != Kind::End; token = next()) {
        if (first) {
            declared.head = text.substr(0, std::size_t(token.text.data() - text.data()));
            first = false;
        }
        if (token.is(';')) {
            // The declaration ended without a section macro, so its name and size must not pass to
            // the next one.
            declared.name = {};
            declared.size.reset();
            continue;
        }
        if (token.is('[')) {
            if (declared.name.empty()) {
                // The last identifier before the first '[' is the array's name; in tiny[2][8] the
                // second bracket changes nothing.
                declared.name = lastName;
                declared.line = token.line;
                token = next();
                if (token.kind == Kind::Number) {
                    const picture::Number number = picture::readNumber(token.text);
                    if (number.status == picture::Number::Valid && number.value <= INT64_MAX)
                        declared.size = std::int64_t(number.value);
                }
            }
            continue;
        }
        if (token.kind != Kind::Identifier)
            continue;
        const std::optional<FontForm> form = formOfSection(token.text);
        if (!form) {
            lastName = token.text;
            continue;
        }
        // A section macro counts once an array's name and bracket have come before it in the same
        // declaration; elsewhere it is passed over.
        if (declared.name.empty())
            continue;
        declared.form = *form;
        if (!bytes)
            return declared;
        const auto expect = [&](char c, const char* where) {
            const Token got = next();
            if (!got.is(c))
                detail::failAt(input, got.line,
                               std::string("expected '") + c + "' " + where + " of " +
                                   std::string(declared.name));
        };
        expect('(', "after the section");
        if (next().kind != Kind::Literal)
            detail::failAt(input, token.line, "the section of the font names no section");
        expect(')', "after the section's name");
        expect('=', "before the bytes");
        std::string joined;
        Token literal = next();
        if (literal.kind != Kind::Literal)
            detail::failAt(input, literal.line,
                           "expected the string literal of " + std::string(declared.name) +
                               "'s bytes");
        // Each literal is decoded by itself before they are joined: "\x1" "2" is the byte 1 and
        // the character 2, not the byte 0x12.
        for (; literal.kind == Kind::Literal; literal = next())
            joined += literalBytes(literal, input);
        if (!literal.is(';') && !literal.is(','))
            detail::failAt(input, literal.line,
                           "expected ';' after the bytes of " + std::string(declared.name));
        // The literal's own final 0 where the array's size holds it, as C has it.
        const auto length = std::int64_t(joined.size());
        // With 100 bytes in the literal, the sizes 100 and 101 pass, and no size counts as 101.
        // The resize below adds the 0 for the longer one.
        const std::int64_t size = declared.size.value_or(length + 1);
        if (size < length || size > length + 1)
            detail::failAt(input, declared.line,
                           std::string(declared.name) + "[" + std::to_string(size) +
                               "] is not the " + thousands(length) + " bytes of its literal (" +
                               thousands(length + 1) + " with the literal's end)");
        declared.bytes.assign(joined.begin(), joined.end());
        declared.bytes.resize(std::size_t(size), 0);
        return declared;
    }
    return std::nullopt;
}

} // namespace

GlyphSet u8g2FontGlyphs(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < HeaderBytes)
        throw FontError("it is " + std::to_string(bytes.size()) + " bytes, shorter than " +
                        "u8g2's header of " + std::to_string(HeaderBytes));
    const Fields fields = fieldsOf(bytes);
    std::map<std::uint32_t, Glyph> glyphs;
    std::int64_t pixels = 0;
    const auto add = [&](std::uint32_t code, std::size_t begin, std::size_t end) {
        // Both loops below add to this one map, so a code of the second list that repeats one of
        // the first is caught as well.
        if (glyphs.count(code) != 0)
            throw FontError("it holds the glyph at " + detail::hexCode(code) + " twice");
        BitReader bits(bytes, begin, end, code);
        Glyph glyph = glyphOfStream(bits, fields, code);
        pixels += std::int64_t(glyph.bitmap.width) * glyph.bitmap.height;
        if (pixels > MaxGlyphPixels)
            throw FontError("its glyphs' bitmaps pass " + thousands(MaxGlyphPixels) + " pixels");
        glyphs.emplace(code, std::move(glyph));
    };
    // The glyphs up to 255: code, size, bits; a size of 0 ends them.
    std::size_t at = HeaderBytes;
    for (;;) {
        if (at + 2 > bytes.size())
            throw FontError("its glyphs up to 255 have no end");
        // The size counts the two bytes in front of the bits: 12 leaves 10 bytes of bits. Refusing
        // a size of 1 keeps `end` from falling before `begin`.
        const std::size_t size = bytes[at + 1];
        if (size == 0)
            break;
        if (size < 2 || at + size > bytes.size())
            throw FontError("the glyph at " + detail::hexCode(bytes[at]) +
                            " has a size past the font's bytes");
        add(bytes[at], at + 2, at + size);
        at += size;
    }
    // The glyphs past 255: a table whose first entry steps from the table to them, then 16-bit
    // code, size, bits; a code of 0 ends them.
    const std::size_t table = HeaderBytes + std::size_t(wordAt(bytes, 21));
    if (table + 2 <= bytes.size()) {
        // Only the table's first entry is followed; the glyphs are then read one after another
        // from there.
        at = table + std::size_t(wordAt(bytes, table));
        for (;;) {
            if (at + 2 > bytes.size())
                throw FontError("its glyphs past 255 have no end");
            const auto code = std::uint32_t(wordAt(bytes, at));
            if (code == 0)
                break;
            // The size byte is asked for only after a code other than 0, as the font may end right
            // behind the closing 0.
            if (at + 3 > bytes.size())
                throw FontError("the glyph at " + detail::hexCode(code) +
                                " has a size past the font's bytes");
            const std::size_t size = bytes[at + 2];
            if (size < 3 || at + size > bytes.size())
                throw FontError("the glyph at " + detail::hexCode(code) +
                                " has a size past the font's bytes");
            add(code, at + 3, at + size);
            at += size;
        }
    }
    GlyphSet set = setOf(glyphs);
    const int boxHeight = bytes[10];
    // The byte is a signed one: 254 is -2, which with a height of 10 gives an ascent of 8.
    const int boxBottom = bytes[12] < 128 ? int(bytes[12]) : int(bytes[12]) - 256;
    set.lineHeight = boxHeight;
    set.ascent = std::max(0, boxBottom + boxHeight);
    return set;
}

// One cell serves the whole font, from the tile counts in bytes 2 and 3: 1 x 2 tiles make 8 x 16
// pixels, with the baseline on the bottom row, 15, and the pen at column 0.
Cell u8x8CellOf(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4)
        throw FontError("it is " + std::to_string(bytes.size()) +
                        " bytes, shorter than u8x8's header of 4");
    if (bytes[2] == 0 || bytes[3] == 0)
        throw FontError("its cell is " + std::to_string(bytes[2]) + " x " +
                        std::to_string(bytes[3]) + " tiles");
    const int width = bytes[2] * 8;
    const int height = bytes[3] * 8;
    return Cell{width, height, height - 1, 0};
}

GlyphSet u8x8FontGlyphs(const std::vector<std::uint8_t>& bytes) {
    const Cell cell = u8x8CellOf(bytes);
    const std::uint32_t first = bytes[0];
    const std::uint32_t last = bytes[1];
    if (last < first)
        throw FontError("its last code " + detail::hexCode(last) + " comes before its first " +
                        detail::hexCode(first));
    const int columns = bytes[2];
    const int rows = bytes[3];
    // A tile is 8 bytes, so codes 32 to 126 in cells of one tile need 4 + 95 * 8 = 764 bytes.
    // Bytes past that, such as the literal's final 0, are ignored.
    const std::size_t glyphBytes = std::size_t(columns) * std::size_t(rows) * 8;
    const std::size_t count = last - first + 1;
    if (bytes.size() < 4 + count * glyphBytes)
        throw FontError("its " + std::to_string(count) + " glyphs of " +
                        std::to_string(columns * rows) + " tiles take " +
                        thousands(std::int64_t(4 + count * glyphBytes)) + " bytes; it has " +
                        thousands(std::int64_t(bytes.size())));
    if (std::int64_t(count) * cell.width * cell.height > MaxGlyphPixels)
        throw FontError("its " + std::to_string(count) + " cells of " + std::to_string(cell.width) +
                        " x " + std::to_string(cell.height) + " pixels pass " +
                        thousands(MaxGlyphPixels) + " pixels");
    std::map<std::uint32_t, Glyph> glyphs;
    for (std::size_t k = 0; k < count; ++k) {
        picture::Picture picture(cell.width, cell.height);
        const std::uint8_t* tiles = bytes.data() + 4 + k * glyphBytes;
        // Tiles row by row, each 8 columns of a page, the top pixel in bit 0.
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::uint8_t* tile = tiles + (std::size_t(row) * columns + column) * 8;
                for (int x = 0; x < 8; ++x) {
                    for (int y = 0; y < 8; ++y) {
                        // Bit 3 of byte 2 in the tile at column 1, row 0 is the pixel (10, 3).
                        if (((tile[x] >> y) & 1u) != 0)
                            picture.set(column * 8 + x, row * 8 + y, true);
                    }
                }
            }
        }
        glyphs.emplace(first + std::uint32_t(k), glyphOf(picture, cell, cell.width));
    }
    GlyphSet set = setOf(glyphs);
    // setOf leaves the line's measures alone, so they are set here. With the baseline on the
    // bottom row, the ascent is the whole height.
    set.lineHeight = cell.height;
    set.ascent = cell.height;
    return set;
}

namespace detail {

std::optional<FontForm> u8g2FormOf(std::string_view text) {
    // A plain search turns away texts without either macro before any is split into tokens. The
    // name may also stand in a comment, so a hit is still put to declaredFont.
    if (text.find(U8g2Section) == std::string_view::npos &&
        text.find(U8x8Section) == std::string_view::npos)
        return std::nullopt;
    try {
        const std::optional<Declared> declared = declaredFont(text, "", false);
        return declared ? std::optional<FontForm>(declared->form) : std::nullopt;
    } catch (const FontError&) {
        // A text that cannot be read this far counts as having no such font, so the error, with
        // its empty input name, goes no further.
        return std::nullopt;
    }
}

FontFile readU8g2Header(std::string_view text, const std::string& input) {
    const std::optional<Declared> declared = declaredFont(text, input, true);
    if (!declared)
        failAt(input, 0,
               "declares no u8g2 or u8x8 font (an array with U8G2_FONT_SECTION or "
               "U8X8_FONT_SECTION)");
    FontFile result;
    result.form = declared->form;
    const bool u8g2 = declared->form == FontForm::U8g2;
    try {
        result.glyphs = u8g2 ? u8g2FontGlyphs(declared->bytes) : u8x8FontGlyphs(declared->bytes);
    } catch (const FontError& error) {
        failAt(input, declared->line,
               std::string(declared->name) + " is no " + (u8g2 ? "u8g2" : "u8x8") +
                   " font: " + error.what());
    }
    // u8x8FontGlyphs has already passed these bytes through the same checks, so this call does not
    // throw.
    if (!u8g2)
        result.cell = u8x8CellOf(declared->bytes);
    result.header.name = std::string(declared->name);
    result.header.commandLine = madeByOf(declared->head).value_or("");
    const std::size_t end = text.find('\n');
    // The end of the first line decides for the whole text; without any line end it is Lf.
    result.header.lineEnd = end != std::string_view::npos && end > 0 && text[end - 1] == '\r'
                                ? picture::LineEnd::CrLf
                                : picture::LineEnd::Lf;
    if (const std::optional<Encoding> encoding = encodingOfCommandLine(result.header.commandLine)) {
        const CodeCharacters characters = CodeCharacters::ofEncoding(*encoding);
        GlyphSet& glyphs = result.glyphs;
        for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
            if (glyphs.entries[i].asked)
                glyphs.entries[i].character =
                    characters.characterOf(glyphs.first + std::uint32_t(i));
        }
    }
    return result;
}

} // namespace detail

} // namespace font
