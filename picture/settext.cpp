/*
 * Writes a set of frames as C array text, as MicroPython text or as plain bytes, and edits and
 * reads back the words around such text. setText() chooses between a single array, plainText() and
 * packedText(); the last two take the name and storage words from the caller's prefix, so that the
 * companion arrays of offsets and delays are declared like the array itself. setComment() and
 * setNote() are a pair: what the first writes before the array the second finds again, so their
 * wording must change together. nameStart() decides where the name in a prefix begins.
 */
#include "picture/settext.h"

#include "picture/namelist.h"
#include "picture/packbits.h"
#include "picture/targets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace picture {

namespace {

bool isNamePart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void appendLineEnd(std::string& text, LineEnd lineEnd) {
    text += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

void appendDecimal(std::string& text, unsigned long value) {
    // 24 characters hold the 20 digits of the largest 64-bit value, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text.append(digits.data(), end);
}

// Where the identifier that ends the prefix starts (setName()), the prefix's size when it ends
// in none.
std::size_t nameStart(std::string_view prefix) {
    std::size_t start = prefix.size();
    while (start > 0 && isNamePart(prefix[start - 1]))
        --start;
    // A C name cannot start with a digit, so leading digits are left out: "x 12ab" gives the start
    // of "ab", and a prefix ending in only digits has no name. A trailing blank also means no
    // name.
    while (start < prefix.size() && prefix[start] >= '0' && prefix[start] <= '9')
        ++start;
    return start;
}

bool isStorageWord(std::string_view word) {
    constexpr std::array<std::string_view, 11> Words = {
        "static", "extern",  "const",    "volatile", "constexpr",   "constinit",
        "inline", "alignas", "_Alignas", "register", "thread_local"};
    if (std::find(Words.begin(), Words.end(), word) != Words.end() || word == "_Thread_local")
        return true;
    // A compiler's own word (__attribute__, __flash, __declspec) or a macro, spelt in capitals
    // by custom (PROGMEM, DRAM_ATTR, ICACHE_RODATA_ATTR).
    if (word.substr(0, 2) == "__")
        return true;
    // These are types spelt in capitals; without the list the capitals rule below would keep them
    // as storage words and the companion would have two types.
    constexpr std::array<std::string_view, 6> CapitalTypes = {"BYTE", "UCHAR", "UINT8",
                                                              "INT8", "CHAR",  "BOOL"};
    if (std::find(CapitalTypes.begin(), CapitalTypes.end(), word) != CapitalTypes.end())
        return false;
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
           std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The declaration of a companion array of the type: the prefix's words before its name with its
// type's words replaced by the type, "const" added when the prefix has none, and NAME_<what>.
// Storage words, attributes and their parenthesised arguments are kept where they stand.
std::string companionDeclaration(std::string_view prefix, std::string_view type,
                                 std::string_view name, std::string_view what) {
    // Traced for "static const unsigned char PROGMEM logo", "unsigned short" and "_delays": the
    // words static, const and PROGMEM are kept, unsigned and char are dropped, and typeAt is 2.
    // The result is "static const unsigned short PROGMEM logo_delays".
    const std::string_view head = prefix.substr(0, nameStart(prefix));
    std::vector<std::string_view> kept;
    std::optional<std::size_t> typeAt;
    bool hasConst = false;
    for (std::size_t at = 0; at < head.size();) {
        const char c = head[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        bool storage = true;
        if (isNamePart(c)) {
            while (at < head.size() && isNamePart(head[at]))
                ++at;
            const std::string_view word = head.substr(start, at - start);
            storage = isStorageWord(word);
            hasConst = hasConst || word == "const";
            // Arguments in parentheses belong to the word before them.
            std::size_t after = at;
            while (after < head.size() && (head[after] == ' ' || head[after] == '\t'))
                ++after;
            // Only a kept word takes its arguments along. Depth counts the nested parentheses, so
            // __attribute__((aligned(4))) is kept whole; when one is never closed, the rest of the
            // head is taken.
            if (storage && after < head.size() && head[after] == '(') {
                int depth = 0;
                for (at = after; at < head.size(); ++at) {
                    depth += head[at] == '(' ? 1 : head[at] == ')' ? -1 : 0;
                    if (depth == 0) {
                        ++at;
                        break;
                    }
                }
            }
        } else if (c == '[' && at + 1 < head.size() && head[at + 1] == '[') {
            const std::size_t close = head.find("]]", at);
            at = close == std::string_view::npos ? head.size() : close + 2;
        } else {
            // A pointer's star or other punctuation belongs to the array's own type.
            ++at;
            storage = false;
        }
        // The type goes where the first dropped word stood, remembered as the number of words kept
        // before it; later type words do not move it.
        if (storage)
            kept.push_back(head.substr(start, at - start));
        else if (!typeAt)
            typeAt = kept.size();
    }
    std::string declaration;
    const auto append = [&declaration](std::string_view word) {
        if (!declaration.empty())
            declaration += ' ';
        declaration += word;
    };
    // Goes one step past the kept words, so that a type standing after all of them is still
    // written. A head with no type words gets it there too: an empty prefix gives "const unsigned
    // short frames_delays".
    for (std::size_t i = 0; i <= kept.size(); ++i) {
        if (i == typeAt.value_or(kept.size())) {
            if (!hasConst)
                append("const");
            append(type);
        }
        if (i < kept.size())
            append(kept[i]);
    }
    append(name);
    declaration += what;
    return declaration;
}

// "<declaration> NAME_<what>[count]={ v, v, ... v };" with the values in decimal, declared with
// the prefix's storage words (companionDeclaration()).
template <class Values>
void appendCompanion(std::string& text, std::string_view prefix, std::string_view type,
                     std::string_view name, std::string_view what, const Values& values) {
    text += companionDeclaration(prefix, type, name, what);
    text += '[';
    appendDecimal(text, values.size());
    text += "]={ ";
    bool first = true;
    for (const auto value : values) {
        if (!first)
            text += ", ";
        first = false;
        appendDecimal(text, (unsigned long)value);
    }
    text += " };";
}

void appendDelays(std::string& text, const PictureSet& set, std::string_view prefix,
                  std::string_view name, LineEnd lineEnd) {
    if (!set.hasDelays())
        return;
    std::vector<unsigned> delays;
    delays.reserve(std::size_t(set.size()));
    // A frame without a delay is written as 0, since the list must have one number for each frame;
    // setDelays() refuses any other count.
    for (const Frame& frame : set.frames())
        delays.push_back(unsigned(frame.delay.value_or(0)));
    appendLineEnd(text, lineEnd);
    appendCompanion(text, prefix, "unsigned short", name, "_delays", delays);
}

std::string plainText(const PictureSet& set, std::string_view prefix, const SetForm& form) {
    const TableShape shape = tableShape(form.layout, set.width(), set.height());
    // The text is written through a bare pointer, so all its room must exist beforehand. The 8
    // covers what is put around each frame: "{" and "}," with two CRLF line ends are 7 characters.
    const std::size_t frameCapacity = detail::tableTextCapacity(shape.outer, shape.inner, 0) + 8;
    std::string text(prefix.size() + 16 + std::size_t(set.size()) * frameCapacity, '\0');
    char* out = text.data();
    std::memcpy(out, prefix.data(), prefix.size());
    out += prefix.size();
    *out++ = '[';
    out = std::to_chars(out, out + 11, set.size()).ptr;
    *out++ = ']';
    out = detail::appendHeader(out, {}, shape.outer, shape.inner, form.lineEnd);
    const auto lineEnd = [&out, &form] {
        if (form.lineEnd == LineEnd::CrLf)
            *out++ = '\r';
        *out++ = '\n';
    };
    const auto inner = std::size_t(shape.inner);
    for (int index = 0; index < set.size(); ++index) {
        const std::vector<std::uint8_t> bytes = layoutBytes(set.picture(index), form.layout);
        *out++ = '{';
        lineEnd();
        for (int line = 0; line < shape.outer; ++line) {
            out = detail::appendPage(out, bytes.data() + std::size_t(line) * inner, shape.inner,
                                     form.radix, line == shape.outer - 1, form.lineEnd);
        }
        *out++ = '}';
        if (index + 1 < set.size())
            *out++ = ',';
        lineEnd();
    }
    out = detail::appendClosing(out);
    // Cuts off the unused room before anything is appended; otherwise the delays would follow a
    // run of zero characters. From here on out must not be used, as appending can move the text.
    text.resize(std::size_t(out - text.data()));
    appendDelays(text, set, prefix, setName(prefix), form.lineEnd);
    return text;
}

std::string packedText(const PictureSet& set, std::string_view prefix, const SetForm& form) {
    std::vector<std::vector<std::uint8_t>> streams;
    streams.reserve(std::size_t(set.size()));
    // Each entry is where a stream starts and the last is the total: streams of 5 and 4 bytes give
    // 0, 5, 9. The total is also the array's size.
    std::vector<unsigned long> offsets{0};
    for (const Frame& frame : set.frames()) {
        streams.push_back(packBits(layoutBytes(frame.picture, form.layout)));
        offsets.push_back(offsets.back() + streams.back().size());
    }
    std::string text(prefix);
    text.reserve(prefix.size() + 64 + offsets.back() * 12 + offsets.size() * 16);
    text += '[';
    appendDecimal(text, offsets.back());
    text += "]={";
    appendLineEnd(text, form.lineEnd);
    // Empty streams at the end are left out, so the stream at last - 1 has values and a comma is
    // always followed by another number. Empty ones in between are skipped in the loop but keep
    // their equal offsets.
    std::size_t last = streams.size();
    while (last > 0 && streams[last - 1].empty())
        --last;
    for (std::size_t index = 0; index < last; ++index) {
        const std::vector<std::uint8_t>& stream = streams[index];
        if (stream.empty())
            continue;
        text += valueList(stream.data(), int(stream.size()), form.radix);
        if (index + 1 < last)
            text += ',';
        appendLineEnd(text, form.lineEnd);
    }
    text += "};";
    appendLineEnd(text, form.lineEnd);
    const std::string name = setName(prefix);
    // The total is the largest offset, so it alone decides the type: 65535 still fits 16 bits.
    appendCompanion(text, prefix, offsets.back() < 65536 ? "unsigned short" : "unsigned long", name,
                    "_offsets", offsets);
    appendDelays(text, set, prefix, name, form.lineEnd);
    return text;
}

} // namespace

std::string setName(std::string_view prefix) {
    const std::size_t start = nameStart(prefix);
    if (start == prefix.size())
        return "frames";
    return std::string(prefix.substr(start));
}

namespace {

bool isBlank(char c) {
    // Line ends are not blank here, so prefixWithWord() does not swallow a line break with a word
    // it removes.
    return c == ' ' || c == '\t';
}

// Where the word stands as a whole word in the text from `from` on, or npos.
std::size_t wordAt(std::string_view text, std::string_view word, std::size_t from) {
    // A match inside a longer name is passed over and the search goes on one character later:
    // "const" is not found in "constexpr".
    for (std::size_t at = text.find(word, from); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isNamePart(text[at - 1])) &&
            (end == text.size() || !isNamePart(text[end])))
            return at;
    }
    return std::string_view::npos;
}

} // namespace

bool prefixHasWord(std::string_view prefix, std::string_view word) {
    return !word.empty() && wordAt(prefix, word, 0) != std::string_view::npos;
}

std::string prefixWithWord(std::string_view prefix, std::string_view word, bool with) {
    std::string text(prefix);
    // A prefix already in the wanted state comes back as it is, so adding a word twice leaves it
    // there once.
    if (word.empty() || prefixHasWord(prefix, word) == with)
        return text;
    if (with) {
        // The word goes just before the name, after the type: "const char logo" with "PROGMEM"
        // becomes "const char PROGMEM logo". A prefix without a name gets it at its end. Blanks at
        // the end are passed over first, as nameStart() would find no name behind them.
        std::size_t end = prefix.size();
        while (end > 0 && isBlank(prefix[end - 1]))
            --end;
        std::size_t start = nameStart(prefix.substr(0, end));
        if (start == end)
            start = prefix.size();
        std::string head(prefix.substr(0, start));
        if (!head.empty() && !isBlank(head.back()))
            head += ' ';
        head += word;
        if (start < prefix.size())
            head += ' ';
        return head + std::string(prefix.substr(start));
    }
    // Removes each occurrence with one blank beside it, the following one if there is one, so
    // "static const char" without "const" becomes "static char" with a single blank. The search
    // resumes at the cut, as the text has moved up.
    for (std::size_t at = wordAt(text, word, 0); at != std::string::npos;
         at = wordAt(text, word, at)) {
        std::size_t begin = at;
        std::size_t end = at + word.size();
        if (end < text.size() && isBlank(text[end]))
            ++end;
        else if (begin > 0 && isBlank(text[begin - 1]))
            --begin;
        text.erase(begin, end - begin);
        at = begin;
    }
    return text;
}

std::string setComment(const PictureSet& set, std::string_view prefix, Layout layout) {
    std::string text = "/* ";
    text += setName(prefix);
    text += ": ";
    appendDecimal(text, unsigned(set.size()));
    text += set.size() == 1 ? " frame of " : " frames of ";
    appendDecimal(text, unsigned(set.width()));
    text += " x ";
    appendDecimal(text, unsigned(set.height()));
    text += " cells ";
    text += LayoutNote;
    text += layoutName(layout);
    text += " */";
    return text;
}

SetNote setNote(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string_view::npos || text.substr(start, 2) != "/*")
        return {};
    const std::size_t end = text.find("*/", start + 2);
    if (end == std::string_view::npos)
        return {};
    const std::string_view comment = text.substr(start + 2, end - start - 2);
    const std::size_t note = comment.find(LayoutNote);
    if (note == std::string_view::npos)
        return {};
    const std::size_t name = note + LayoutNote.size();
    std::size_t after = name;
    // The layout's name ends at the first character that is not a small letter or a hyphen, so a
    // layout name with other characters would not be read back.
    while (after < comment.size() &&
           ((comment[after] >= 'a' && comment[after] <= 'z') || comment[after] == '-'))
        ++after;
    // The width stays 0 when the size cannot be read; the layout is still reported. An unknown
    // layout name gives an empty note.
    SetNote found{layoutNamed(comment.substr(name, after - name)), 0};
    if (!found.layout)
        return {};
    // " of W x H cells" before the layout, as setComment() writes it.
    const std::size_t cells = comment.rfind(" cells ", note);
    const std::size_t of = comment.rfind(" of ", cells);
    if (cells != std::string_view::npos && of != std::string_view::npos) {
        int width = 0;
        const char* first = comment.data() + of + 4;
        const auto [parsed, error] = std::from_chars(first, comment.data() + cells, width);
        if (error == std::errc() && width > 0 && std::string_view(parsed, 3) == " x ")
            found.width = width;
    }
    return found;
}

std::string setText(const PictureSet& set, std::string_view prefix, const SetForm& form) {
    // One frame, uncompressed, without delays and not asked to be framed, is written as an
    // ordinary array with no comment before it.
    if (!form.framed && form.compression != Compression::PackBits && set.size() == 1 &&
        !set.hasDelays())
        return arrayText(set.picture(0), form.layout, prefix, form.radix, form.lineEnd);
    std::string text = setComment(set, prefix, form.layout);
    appendLineEnd(text, form.lineEnd);
    text += form.compression == Compression::PackBits ? packedText(set, prefix, form)
                                                      : plainText(set, prefix, form);
    return text;
}

namespace {

constexpr std::array<std::pair<Language, std::string_view>, 2> LanguageNames = {
    {{Language::C, "c"}, {Language::MicroPython, "micropython"}}};

constexpr std::array<std::pair<Compression, std::string_view>, 2> CompressionNames = {
    {{Compression::None, "none"}, {Compression::PackBits, "packbits"}}};

// The framebuf format that draws the layout, or empty when none does.
std::string_view framebufFormat(Layout layout) {
    Packing packing;
    packing.layout = layout;
    return framebufFormat(PixelFormat::Mono, packing);
}

// One bytes literal, 16 bytes a line; lines after the first are indented by indent.
void appendBytesLiteral(std::string& text, const std::vector<std::uint8_t>& bytes,
                        std::string_view indent, LineEnd lineEnd) {
    constexpr std::size_t PerLine = 16;
    constexpr std::string_view Digits = "0123456789abcdef";
    // Keeps an empty frame an entry of its own; a bare comma would be a syntax error.
    if (bytes.empty())
        text += "b''";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each line is a literal of its own, closed before the line end; Python joins adjacent
        // literals inside the parentheses pythonText() puts round them.
        if (i % PerLine == 0) {
            if (i > 0) {
                text += '\'';
                appendLineEnd(text, lineEnd);
                text += indent;
            }
            text += "b'";
        }
        text += "\\x";
        text += Digits[bytes[i] >> 4U];
        text += Digits[bytes[i] & 0xFU];
    }
    if (!bytes.empty())
        text += '\'';
}

} // namespace

std::string_view compressionName(Compression compression) {
    for (const auto& [each, name] : CompressionNames)
        if (each == compression)
            return name;
    return {};
}

std::optional<Compression> compressionNamed(std::string_view name) {
    for (const Compression compression : Compressions)
        if (compressionName(compression) == name)
            return compression;
    return std::nullopt;
}

std::string_view languageName(Language language) {
    for (const auto& [each, name] : LanguageNames)
        if (each == language)
            return name;
    return {};
}

std::optional<Language> languageNamed(std::string_view name) {
    // Inside this loop languageName is the name in the table, not the function above.
    for (const auto& [language, languageName] : LanguageNames)
        if (languageName == name)
            return language;
    return std::nullopt;
}

std::string languageNameList() {
    return nameList(LanguageNames, [](const auto& entry) { return entry.second; });
}

std::string pythonName(std::string_view name) {
    // Python's keywords, and the module the text imports: binding either is a syntax error or
    // hides the module from the text's own last line.
    // clang-format off
    constexpr std::array<std::string_view, 36> Taken = {
        "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class",
        "continue", "def", "del", "elif", "else", "except", "finally", "for", "framebuf", "from",
        "global", "if", "import", "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise",
        "return", "try", "while", "with", "yield"};
    // clang-format on
    std::string result(name);
    // The comparison is exact, so "class" becomes "class_" while "Class" stays.
    if (std::find(Taken.begin(), Taken.end(), name) != Taken.end())
        result += '_';
    return result;
}

std::string pythonText(const PictureSet& set, std::string_view givenName, Layout layout,
                       LineEnd lineEnd, bool framed) {
    const std::string name = pythonName(givenName);
    const std::string_view format = framebufFormat(layout);
    std::string text;
    if (!format.empty()) {
        text += "import framebuf";
        appendLineEnd(text, lineEnd);
    }
    text += name;
    text += " = (";
    // A comma after the literal makes a tuple even of one frame. Without it the parentheses only
    // group, and the name stands for the bytes themselves.
    const bool tuple = framed || set.size() != 1 || set.hasDelays();
    for (const Frame& frame : set.frames()) {
        appendLineEnd(text, lineEnd);
        text += "    ";
        appendBytesLiteral(text, layoutBytes(frame.picture, layout), "    ", lineEnd);
        if (tuple)
            text += ',';
    }
    appendLineEnd(text, lineEnd);
    text += ')';
    appendLineEnd(text, lineEnd);
    const auto appendNumber = [&](std::string_view what, unsigned long value) {
        text += name;
        text += what;
        text += " = ";
        appendDecimal(text, value);
        appendLineEnd(text, lineEnd);
    };
    appendNumber("_width", unsigned(set.width()));
    appendNumber("_height", unsigned(set.height()));
    if (set.hasDelays()) {
        text += name;
        text += "_delays = (";
        // The comma follows the last delay too: a single delay of 100 gives (100,), which Python
        // reads as a tuple, where (100) would be a number.
        for (const Frame& frame : set.frames()) {
            appendDecimal(text, unsigned(frame.delay.value_or(0)));
            text += ',';
            if (&frame != &set.frames().back())
                text += ' ';
        }
        text += ')';
        appendLineEnd(text, lineEnd);
    }
    text += framebufLine(name, format);
    return text;
}

std::vector<std::uint8_t> setBytes(const PictureSet& set, Layout layout) {
    // The frames follow one another with no header or separator, each outer * inner bytes long, so
    // a reader must know the layout and size to part them. Delays are not included.
    const TableShape shape = tableShape(layout, set.width(), set.height());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(set.size()) * std::size_t(shape.outer) * std::size_t(shape.inner));
    for (const Frame& frame : set.frames()) {
        const std::vector<std::uint8_t> frameBytes = layoutBytes(frame.picture, layout);
        bytes.insert(bytes.end(), frameBytes.begin(), frameBytes.end());
    }
    return bytes;
}

} // namespace picture
