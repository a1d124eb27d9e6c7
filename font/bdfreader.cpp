/*
 * Reads a BDF font in one pass over its lines and turns it into a FontFile. BdfReader::read takes
 * the head's lines itself and hands the property block, each glyph and its bitmap to their own
 * methods, which all draw on the same m_lines and so must leave it just after the block they read.
 * Only when ENDFONT is reached are the collected glyphs, properties and font name turned into the
 * glyph set, then the naming, then the verbatim part, each needing the one before. The verbatim
 * part holds what the writer would not work out by itself. Every error goes through fail, which
 * does not return.
 */
#include "font/bdfreader.h"

#include "font/bdflines.h"
#include "font/face.h"
#include "font/readerparts.h"
#include "font/writerparts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <vector>

namespace font::detail {

namespace {

// A glyph with this ENCODING is read and checked like the others, then dropped.
constexpr std::int64_t NoCode = -1;
// An XLFD name: "-foundry-family-weight-slant-setwidth-style-pixels-points-dpi x-dpi y-spacing-
// average-registry-encoding", the fields counted from 0 after the leading '-'.
constexpr std::size_t XlfdFields = 14;
constexpr std::size_t XlfdFamily = 1;
constexpr std::size_t XlfdWeight = 2;
constexpr std::size_t XlfdSlant = 3;
constexpr std::size_t XlfdPixels = 6;
constexpr std::size_t XlfdPoints = 7;
constexpr std::size_t XlfdDpi = 8;
constexpr std::size_t XlfdRegistry = 12;
constexpr std::size_t XlfdEncoding = 13;

// The four values of BBX and FONTBOUNDINGBOX in their order on the line: the size, then the lower
// left corner from the origin, with y counted upwards.
struct Box {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// The line is that of STARTCHAR, for the message when a later glyph has the same code. swidth
// stays none when the glyph has no SWIDTH line.
struct ReadGlyph {
    Glyph glyph;
    std::string name;
    std::optional<std::string> swidth;
    std::int64_t line = 0;
};

// The line is kept because a metric's value is parsed long after its line was read, and the
// message must still point to it.
struct ReadProperty {
    BdfProperty property;
    std::int64_t line = 0;
};

class BdfReader {
public:
    // The reader keeps a view of the text and a reference to the input's name, so both must
    // outlive it.
    BdfReader(std::string_view text, const std::string& input) : m_lines(text), m_input(input) {}

    FontFile read();

private:
    [[noreturn]] void fail(std::int64_t line, const std::string& message) const {
        failAt(m_input, line, message);
    }
    int number(const Line& line, std::string_view word, std::string_view what) const;
    std::vector<int> numbers(const Line& line, std::size_t count) const;
    void readProperties(const Line& start);
    void readGlyph(const Line& start);
    void readBitmap(const Line& start, const Box& box, picture::Picture& bitmap);
    const ReadProperty* property(std::string_view name) const;
    GlyphSet glyphSet() const;
    BdfNaming naming() const;
    BdfVerbatim verbatimOf(const GlyphSet& glyphs, const BdfNaming& naming) const;

    Lines m_lines;
    const std::string& m_input;
    std::optional<std::string> m_fontName;
    // Empty unless FONT has all 14 XLFD fields; test for that before indexing it.
    std::vector<std::string> m_xlfd;
    std::optional<std::string> m_size;
    // The numbers of the SIZE line: the point size first, then the resolutions. They stand in when
    // neither a property nor the XLFD name gives a usable number.
    std::vector<double> m_sizeValues;
    std::optional<Box> m_boundingBox;
    // The DWIDTH of the head, used for the glyphs after it that have none of their own.
    std::optional<int> m_defaultAdvance;
    std::vector<ReadProperty> m_properties;
    // Sorted by code, so the first and last keys are the range of the glyph set.
    std::map<std::uint32_t, ReadGlyph> m_glyphs;
    // The pixels of the BBX lines so far, over all glyphs, dropped ones included; held to
    // MaxGlyphPixels.
    std::int64_t m_pixels = 0;
    std::string m_registry;
    std::string m_encoding;
    // The COMMENT lines placed, and those not yet placed: they stand before the next line that
    // the writer writes too.
    std::vector<BdfComment> m_comments;
    std::vector<std::string> m_pending;
    void place(BdfComment::Place where, std::string_view before, std::uint32_t code = 0);
};

// Gives the pending comments their place and empties the list. The texts are moved out, so a
// comment is placed once.
void BdfReader::place(BdfComment::Place where, std::string_view before, std::uint32_t code) {
    for (std::string& text : m_pending)
        m_comments.push_back({where, std::string(before), code, std::move(text)});
    m_pending.clear();
}

int BdfReader::number(const Line& line, std::string_view word, std::string_view what) const {
    const std::optional<int> value = intOf(word);
    // The full int range passes here; the tighter limit of a metric is checked in numbers().
    if (!value)
        fail(line.number, std::string(line.keyword()) + "'s " + std::string(what) + " '" +
                              std::string(word) + "' is no whole number in range");
    return *value;
}

// The keyword's first `count` values, each a whole number.
std::vector<int> BdfReader::numbers(const Line& line, std::size_t count) const {
    const std::vector<std::string_view> words = line.words();
    if (words.size() < count + 1)
        fail(line.number, std::string(line.keyword()) + " needs " + std::to_string(count) +
                              (count == 1 ? " value" : " values") + ", not " +
                              std::to_string(words.size() - 1));
    std::vector<int> values;
    // Word 0 is the keyword. Values past `count` are ignored: for "DWIDTH 6 0" and a count of 1
    // the result is 6.
    for (std::size_t i = 1; i <= count; ++i) {
        const int value = number(line, words[i], "value " + std::to_string(i));
        if (value < -MaxFontMetric || value > MaxFontMetric)
            fail(line.number, std::string(line.keyword()) + "'s value " + std::to_string(i) + ", " +
                                  std::to_string(value) + ", is outside -" +
                                  std::to_string(MaxFontMetric) + " ... " +
                                  std::to_string(MaxFontMetric));
        values.push_back(value);
    }
    return values;
}

// Takes lines up to ENDPROPERTIES whatever count STARTPROPERTIES gives. Values are stored as
// written, quotes included, so that they can be compared with the writer's and written back
// unchanged.
void BdfReader::readProperties(const Line& start) {
    Line line;
    while (m_lines.next(line)) {
        const std::string_view keyword = line.keyword();
        if (keyword.empty())
            continue;
        if (keyword == "ENDPROPERTIES")
            return;
        m_properties.push_back({{std::string(keyword), std::string(line.rest())}, line.number});
    }
    fail(start.number, "STARTPROPERTIES has no ENDPROPERTIES");
}

void BdfReader::readBitmap(const Line& start, const Box& box, picture::Picture& bitmap) {
    // A row is padded to whole bytes of two digits each: a width of 9 gives (9 + 7) / 8 = 2 bytes,
    // so 4 digits.
    const std::size_t digits = std::size_t(box.width + 7) / 8 * 2;
    // A box without area gives an empty picture, but its rows are still read below, so that the
    // next line taken is the one after them.
    bitmap = box.width > 0 && box.height > 0 ? picture::Picture(box.width, box.height)
                                             : picture::Picture();
    Line line;
    for (int row = 0; row < box.height; ++row) {
        if (!m_lines.next(line))
            fail(start.number, "the BITMAP ends with the text after " + std::to_string(row) +
                                   " of its " + std::to_string(box.height) + " rows (BBX)");
        const std::string_view text = trimmed(line.text);
        // This test comes before that of the digits: ENDCHAR starts with the valid digit E, and
        // would otherwise be reported as a bad digit instead of a missing row.
        if (text == "ENDCHAR" || text == "ENDFONT" || text.starts_with("STARTCHAR"))
            fail(line.number, "the BITMAP has " + std::to_string(row) + " of the " +
                                  std::to_string(box.height) + " rows its BBX gives");
        for (const char c : text) {
            if (hexDigit(c) < 0)
                fail(line.number, shownByte(c) + " in row " + std::to_string(row + 1) +
                                      " of the BITMAP is no hexadecimal digit");
        }
        // Too few digits would make the lookup below read past the row. Extra digits are let
        // through and ignored.
        if (text.size() < digits)
            fail(line.number, "row " + std::to_string(row + 1) + " of the BITMAP has " +
                                  std::to_string(text.size()) + " hexadecimal digits; its BBX " +
                                  "width " + std::to_string(box.width) + " needs " +
                                  std::to_string(digits));
        if (bitmap.width == 0)
            continue;
        for (int column = 0; column < box.width; ++column) {
            // A digit holds four pixels, the leftmost in its highest bit. Column 5 is in digit 1
            // at shift 3 - 1 = 2, so the digit C (1100) gives ink there.
            const int digit = hexDigit(text[std::size_t(column / 4)]);
            bitmap.set(column, row, ((digit >> (3 - column % 4)) & 1) != 0);
        }
    }
}

// Reads from STARTCHAR to ENDCHAR. The values are gathered in locals first, as their lines may
// come in nearly any order (BBX must precede BITMAP), and the glyph is stored after everything it
// needs has been checked.
void BdfReader::readGlyph(const Line& start) {
    ReadGlyph read;
    read.name = std::string(start.rest());
    read.line = start.number;
    std::optional<std::int64_t> code;
    std::optional<int> advance;
    std::optional<Box> box;
    bool hasBitmap = false;
    bool closed = false;
    // The comments before the glyph, and those inside it before each of its lines.
    std::vector<std::string> before = std::move(m_pending);
    // A moved-from vector has no promised content, so it is cleared before it is used again.
    m_pending.clear();
    std::vector<std::pair<std::string, std::string>> inside;
    std::vector<std::string> open;
    constexpr std::array<std::string_view, 6> GlyphLines = {"ENCODING", "SWIDTH", "DWIDTH",
                                                            "BBX",      "BITMAP", "ENDCHAR"};
    Line line;
    while (!closed && m_lines.next(line)) {
        const std::string_view keyword = line.keyword();
        if (keyword == "COMMENT") {
            // Held until a line that the writer writes too turns up; a comment before some other
            // keyword thus moves on to the next such line, at the latest ENDCHAR.
            open.push_back(commentText(line));
            continue;
        }
        if (keyword.empty())
            continue;
        if (std::find(GlyphLines.begin(), GlyphLines.end(), keyword) != GlyphLines.end()) {
            for (std::string& text : open)
                inside.emplace_back(std::string(keyword), std::move(text));
            open.clear();
        }
        if (keyword == "ENCODING") {
            const std::vector<std::string_view> words = line.words();
            // An ENCODING without a value ends up as none as well, and so in the same message. A
            // second value, as in "ENCODING -1 65", is not looked at.
            const std::optional<std::int64_t> value =
                words.size() > 1 ? integerOf(words[1]) : std::nullopt;
            if (!value || (*value != NoCode && (*value < 0 || *value > LastCodePoint)))
                fail(line.number, "ENCODING " + std::string(line.rest()) +
                                      " is no code from 0 to " + hexCode(LastCodePoint) +
                                      " (or -1)");
            code = *value;
        } else if (keyword == "SWIDTH") {
            read.swidth = std::string(line.rest());
        } else if (keyword == "DWIDTH") {
            advance = numbers(line, 1).front();
        } else if (keyword == "BBX") {
            const std::vector<int> values = numbers(line, 4);
            if (values[0] < 0 || values[1] < 0)
                fail(line.number, "BBX " + std::to_string(values[0]) + " x " +
                                      std::to_string(values[1]) + " has a negative size");
            const std::int64_t pixels = std::int64_t(values[0]) * values[1];
            // Checked before readBitmap creates a picture of this size. Subtracting from the limit
            // keeps the test itself from overflowing.
            if (pixels > MaxGlyphPixels - m_pixels)
                fail(line.number, "BBX " + std::to_string(values[0]) + " x " +
                                      std::to_string(values[1]) + " takes the glyphs past " +
                                      thousands(MaxGlyphPixels) + " pixels");
            m_pixels += pixels;
            box = Box{values[0], values[1], values[2], values[3]};
        } else if (keyword == "BITMAP") {
            // The box says how many rows and digits to expect, so the bitmap can't be read without
            // it.
            if (!box)
                fail(line.number, "BITMAP before the glyph's BBX");
            readBitmap(line, *box, read.glyph.bitmap);
            hasBitmap = true;
        } else if (keyword == "ENDCHAR") {
            closed = true;
        } else if (keyword == "STARTCHAR" || keyword == "ENDFONT") {
            fail(line.number, std::string(keyword) + " inside the glyph of line " +
                                  std::to_string(start.number) + ", which has no ENDCHAR");
        }
    }
    if (!closed)
        fail(start.number, "STARTCHAR has no ENDCHAR");
    if (!code)
        fail(start.number, "the glyph has no ENCODING");
    if (!box)
        fail(start.number, "the glyph has no BBX");
    // A glyph without pixels, such as a space, may leave BITMAP out.
    if (!hasBitmap && box->width > 0 && box->height > 0)
        fail(start.number, "the glyph has no BITMAP");
    // The glyph's own DWIDTH wins over the head's.
    if (!advance)
        advance = m_defaultAdvance;
    if (!advance)
        fail(start.number, "the glyph has no DWIDTH");
    if (*code == NoCode) {
        // A glyph without a code is not kept: its comments go with the next one.
        m_pending = std::move(before);
        // The texts lose their place inside the glyph here, and follow those that stood before it.
        for (auto& [keyword, text] : inside)
            m_pending.push_back(std::move(text));
        return;
    }
    // Put back so that place() can tie them to this code. They must enter m_comments ahead of the
    // comments inside the glyph, as the writer stops at the first inside one when it looks for
    // those before.
    m_pending = std::move(before);
    place(BdfComment::BeforeGlyph, "", std::uint32_t(*code));
    for (auto& [keyword, text] : inside)
        m_comments.push_back(
            {BdfComment::InGlyph, std::move(keyword), std::uint32_t(*code), std::move(text)});

    Glyph& glyph = read.glyph;
    glyph.xAdvance = *advance;
    if (glyph.bitmap.width > 0) {
        // BBX's y is the bottom row above the baseline; GFX's yOffset is the top row's, from 1.
        const std::int64_t yOffset = 1 - (std::int64_t(box->y) + box->height);
        // A y of -2 and a height of 10 give 1 - 8 = -7: the top row is 7 above the row that has
        // offset 0. The sum is made in 64 bits so that it can be tested before it is narrowed.
        if (yOffset < INT_MIN)
            fail(start.number, "BBX's y and height reach past the largest offset");
        glyph.xOffset = box->x;
        glyph.yOffset = int(yOffset);
    }
    // emplace leaves the first glyph in place when the code is taken, so `at` gives the line to
    // name in the message.
    const auto [at, added] = m_glyphs.emplace(std::uint32_t(*code), std::move(read));
    if (!added)
        fail(start.number, "the code " + std::to_string(*code) + " again; line " +
                               std::to_string(at->second.line) + " has it");
}

// The first property of that name counts when the file repeats it. The pointer goes into
// m_properties, which no longer changes once the lines are read.
const ReadProperty* BdfReader::property(std::string_view name) const {
    for (const ReadProperty& one : m_properties) {
        if (one.property.name == name)
            return &one;
    }
    return nullptr;
}

FontFile BdfReader::read() {
    Line line;
    bool started = false;
    while (m_lines.next(line)) {
        // Blank lines may come before STARTFONT; anything else there is refused.
        if (line.keyword().empty())
            continue;
        if (line.keyword() != "STARTFONT")
            fail(line.number, "a BDF starts with STARTFONT");
        started = true;
        break;
    }
    if (!started)
        fail(0, "holds no BDF font (no STARTFONT)");
    bool ended = false;
    // Keywords with no branch below are passed over. The count after CHARS is not compared with
    // the glyphs found, and text after ENDFONT is not read.
    while (!ended && m_lines.next(line)) {
        const std::string_view keyword = line.keyword();
        if (keyword == "COMMENT") {
            m_pending.push_back(commentText(line));
            continue;
        }
        // These are the head's lines that the writer writes. Comments before another head keyword
        // stay pending for the next of these, for a glyph or for ENDFONT.
        if (keyword == "FONT" || keyword == "SIZE" || keyword == "FONTBOUNDINGBOX" ||
            keyword == "STARTPROPERTIES" || keyword == "CHARS")
            place(BdfComment::Head, keyword);
        if (keyword == "FONT") {
            m_fontName = std::string(line.rest());
        } else if (keyword == "SIZE") {
            m_size = std::string(line.rest());
            m_sizeValues.clear();
            // The keyword is among the words, but is no number and drops out: "SIZE 12 75 75"
            // leaves 12, 75, 75.
            for (const std::string_view word : line.words()) {
                if (const std::optional<double> value = realOf(word))
                    m_sizeValues.push_back(*value);
            }
        } else if (keyword == "FONTBOUNDINGBOX") {
            const std::vector<int> values = numbers(line, 4);
            m_boundingBox = Box{values[0], values[1], values[2], values[3]};
        } else if (keyword == "STARTPROPERTIES") {
            readProperties(line);
        } else if (keyword == "DWIDTH") {
            m_defaultAdvance = numbers(line, 1).front();
        } else if (keyword == "STARTCHAR") {
            readGlyph(line);
        } else if (keyword == "ENDFONT") {
            place(BdfComment::End, keyword);
            ended = true;
        }
    }
    if (!ended)
        fail(m_lines.lastNumber(), "the font ends without ENDFONT");
    // glyphSet() takes the first and last glyph of the map, so it must not be empty.
    if (m_glyphs.empty())
        fail(0, "holds no glyph with a code");

    if (m_fontName && m_fontName->starts_with('-')) {
        std::string_view rest = std::string_view(*m_fontName).substr(1);
        std::vector<std::string> fields;
        while (true) {
            const std::size_t dash = rest.find('-');
            // After the last dash is used up, find gives npos and substr takes all that is left;
            // that final field is added before the loop ends. Two dashes in a row give an empty
            // field, which counts.
            fields.emplace_back(rest.substr(0, dash));
            if (dash == std::string_view::npos)
                break;
            rest.remove_prefix(dash + 1);
        }
        // With another number of fields the positions would not fit, so such a name is kept in
        // m_fontName but not taken apart.
        if (fields.size() == XlfdFields)
            m_xlfd = std::move(fields);
    }
    const ReadProperty* registry = property("CHARSET_REGISTRY");
    const ReadProperty* encoding = property("CHARSET_ENCODING");
    // Registry and encoding come from the same source: once the registry property is there, the
    // name's fields are not used, even if the encoding property is absent.
    if (registry != nullptr) {
        m_registry = unquoted(registry->property.value);
        m_encoding = encoding != nullptr ? unquoted(encoding->property.value) : "";
    } else if (!m_xlfd.empty()) {
        m_registry = m_xlfd[XlfdRegistry];
        m_encoding = m_xlfd[XlfdEncoding];
    }
    const CodeCharacters characters = CodeCharacters::ofCharset(m_registry, m_encoding);

    FontFile font;
    font.form = FontForm::Bdf;
    font.glyphs = glyphSet();
    for (auto& [code, read] : m_glyphs) {
        // The index is the distance from the lowest code: with codes from 65, code 70 is entry 5.
        // Entries for codes the file lacks keep their defaults.
        GlyphEntry& entry = font.glyphs.entries[code - font.glyphs.first];
        entry.character = characters.characterOf(code);
        entry.asked = true;
        // Only the glyph is moved out; the name and SWIDTH stay in m_glyphs for verbatimOf.
        entry.glyph = std::move(read.glyph);
    }
    font.naming = naming();
    // Must follow the loop and naming(): it reads the advances and characters from font.glyphs and
    // compares with what the writer makes of this naming.
    font.verbatim = verbatimOf(font.glyphs, font.naming);
    font.verbatim.comments = std::move(m_comments);
    return font;
}

// The entries from the lowest code to the highest, without their glyphs yet, and the metrics.
GlyphSet BdfReader::glyphSet() const {
    const std::uint32_t first = m_glyphs.begin()->first;
    const std::uint32_t last = m_glyphs.rbegin()->first;
    // Without the properties, the font's box says how far the glyphs reach.
    const auto metric = [&](std::string_view name, std::int64_t fromBox) {
        const ReadProperty* found = property(name);
        if (found == nullptr)
            return int(std::clamp<std::int64_t>(fromBox, INT_MIN, INT_MAX));
        // The property may be quoted in the file, so the quotes go before the number is parsed.
        const std::optional<int> value = intOf(unquoted(found->property.value));
        if (!value)
            fail(found->line, std::string(name) + " '" + found->property.value +
                                  "' is no whole number in range");
        return *value;
    };
    const Box box = m_boundingBox.value_or(Box());
    // A box of height 16 with y -4 gives an ascent of 12 and a descent of 4, so a line height of
    // 16.
    const int ascent = metric(BdfAscentProperty, std::int64_t(box.height) + box.y);
    const int descent = metric(BdfDescentProperty, -std::int64_t(box.y));
    const std::int64_t lineHeight = std::int64_t(ascent) + descent;
    if (lineHeight < INT_MIN || lineHeight > INT_MAX)
        fail(0, "FONT_ASCENT " + std::to_string(ascent) + " and FONT_DESCENT " +
                    std::to_string(descent) + " make no line height in range");
    GlyphSet glyphs;
    glyphs.first = first;
    glyphs.entries.resize(std::size_t(last - first) + 1);
    glyphs.ascent = ascent;
    glyphs.lineHeight = int(lineHeight);
    return glyphs;
}

BdfNaming BdfReader::naming() const {
    // The property wins over the field of the XLFD name; without either there is none.
    const auto text = [&](std::string_view name, std::size_t field) -> std::optional<std::string> {
        if (const ReadProperty* found = property(name))
            return unquoted(found->property.value);
        if (!m_xlfd.empty())
            return m_xlfd[field];
        return std::nullopt;
    };
    // A value that is no number, such as the wildcard '*', counts as absent, so the callers go on
    // to the SIZE line or a default.
    const auto whole = [&](std::string_view name, std::size_t field) -> std::optional<int> {
        const std::optional<std::string> value = text(name, field);
        return value ? intOf(*value) : std::nullopt;
    };
    BdfNaming naming;
    naming.family = text("FAMILY_NAME", XlfdFamily).value_or("");
    // "bold" anywhere in the weight is enough, so DemiBold counts as bold too.
    naming.bold =
        lower(text("WEIGHT_NAME", XlfdWeight).value_or("")).find("bold") != std::string::npos;
    const std::string slant = lower(text("SLANT", XlfdSlant).value_or(""));
    naming.italic = slant == "i" || slant == "o" || slant == "ri" || slant == "ro";
    const std::optional<int> decipoints = whole("POINT_SIZE", XlfdPoints);
    // POINT_SIZE is in tenths of a point, so 120 is 12 points; the SIZE line has whole points.
    if (decipoints)
        naming.points = *decipoints / 10.0;
    else if (!m_sizeValues.empty())
        naming.points = m_sizeValues[0];
    const std::optional<int> dpi = whole("RESOLUTION_X", XlfdDpi);
    // The range is tested before the cast, because converting a double that int can't hold is
    // undefined.
    if (dpi)
        naming.dpi = *dpi;
    else if (m_sizeValues.size() > 1 && m_sizeValues[1] >= 1 && m_sizeValues[1] <= INT_MAX)
        naming.dpi = int(m_sizeValues[1]);
    // 0 stands for unknown; bdfSizedNaming then takes the line height.
    naming.pixelSize = whole("PIXEL_SIZE", XlfdPixels).value_or(0);
    for (const Encoding encoding : Encodings) {
        // Compared without regard to case. If nothing matches, the naming keeps its default
        // encoding.
        if (lower(charsetRegistry(encoding)) == lower(m_registry) &&
            lower(charsetEncoding(encoding)) == lower(m_encoding))
            naming.encoding = encoding;
    }
    return naming;
}

// What the file says where bdfText would say otherwise for these glyphs and this naming.
BdfVerbatim BdfReader::verbatimOf(const GlyphSet& glyphs, const BdfNaming& naming) const {
    // The same functions the writer uses, so a difference found here is one that would show in its
    // output.
    const BdfFields fields = bdfFields(glyphs, naming);
    const int pixelSize = bdfSizedNaming(glyphs, naming).pixelSize;
    BdfVerbatim verbatim;
    if (m_fontName && *m_fontName != fields.font)
        verbatim.font = *m_fontName;
    if (m_size && *m_size != fields.size)
        verbatim.size = *m_size;
    // In the order the writer puts them, so that a font read again keeps the same: those in
    // place of the writer's own first, in its order, then the others as the file has them.
    const auto computed = [&](const BdfProperty& one) {
        return std::find_if(fields.properties.begin(), fields.properties.end(),
                            [&](const BdfProperty& field) { return field.name == one.name; });
    };
    for (const BdfProperty& field : fields.properties) {
        const auto read =
            std::find_if(m_properties.begin(), m_properties.end(),
                         [&](const ReadProperty& one) { return one.property.name == field.name; });
        // FONT_ASCENT and FONT_DESCENT are left out because the glyph set carries them as its
        // ascent and line height, which may change before the font is written.
        if (read != m_properties.end() && read->property != field &&
            field.name != BdfAscentProperty && field.name != BdfDescentProperty)
            verbatim.properties.push_back(read->property);
    }
    for (const ReadProperty& read : m_properties) {
        // Properties the writer does not make itself are kept whatever their value.
        if (computed(read.property) == fields.properties.end())
            verbatim.properties.push_back(read.property);
    }
    for (const auto& [code, read] : m_glyphs) {
        const GlyphEntry& entry = glyphs.entries[code - glyphs.first];
        BdfGlyphVerbatim own;
        if (read.name != bdfGlyphName(entry.character))
            own.name = read.name;
        if (read.swidth && *read.swidth != bdfSwidth(entry.glyph.xAdvance, pixelSize))
            own.swidth = *read.swidth;
        // Kept beside the SWIDTH so that the writer can tell whether the advance it belonged to
        // still holds.
        own.advance = entry.glyph.xAdvance;
        if (!own.name.empty() || !own.swidth.empty())
            verbatim.glyphs.emplace(code, std::move(own));
    }
    return verbatim;
}

} // namespace

FontFile readBdf(std::string_view text, const std::string& input) {
    return BdfReader(text, input).read();
}

} // namespace font::detail
