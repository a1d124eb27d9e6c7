/*
 * Helpers for reading back the C text that the font writers produce. They find the comment after
 * an entry and take its code and character from it, recover the command line from the opening
 * comment and the encoding from that command line, and turn codes into characters through a code
 * page. Text that does not match the expected form gives an empty or default result; failAt is the
 * one that throws.
 */
#include "font/readerparts.h"

#include "font/fonterror.h"
#include "font/writerparts.h"

namespace font::detail {

namespace {

constexpr std::string_view CommentClosing = "*/";
constexpr std::string_view EncodingOption = "--encoding";
constexpr char32_t NoCharacter = 0xFFFFFFFF;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A line of 0 or less means that none is known: the message then starts "input: " instead of
// "input:12: ".
void failAt(const std::string& input, std::int64_t line, const std::string& message) {
    throw FontError(input + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                    message);
}

CodeCharacters CodeCharacters::ofCharset(std::string_view registry, std::string_view encoding) {
    CodeCharacters characters;
    const std::optional<std::string> page = codePageOfCharset(registry, encoding);
    // Without a page, for UTF-32 or a charset that has none, characterOf takes each code as the
    // code point itself.
    if (page && *page != "UTF-32")
        characters.m_page = codePageCharacters(page->c_str());
    return characters;
}

CodeCharacters CodeCharacters::ofEncoding(Encoding encoding) {
    if (encoding == Encoding::Unicode || encoding == Encoding::Latin1)
        return {};
    return ofCharset(charsetRegistry(encoding), charsetEncoding(encoding));
}

char32_t CodeCharacters::characterOf(std::uint32_t code) const {
    if (!m_page)
        return code <= LastCodePoint ? char32_t(code) : UnknownCharacter;
    // The size is tested first, so a code past the page never indexes it.
    if (code >= m_page->size() || (*m_page)[code] == NoCharacter)
        return UnknownCharacter;
    return (*m_page)[code];
}

// The kind changes from its default only where the whole comment matches, so callers have to look
// at it before the other fields: missing may be set although the rest did not parse.
EntryNote entryNoteOf(std::string_view comment, std::uint32_t code) {
    while (!comment.empty() && isBlank(comment.front()))
        comment.remove_prefix(1);
    while (!comment.empty() && isBlank(comment.back()))
        comment.remove_suffix(1);
    const std::string hex = hexCode(code);
    EntryNote note;
    if (!comment.starts_with(hex))
        return note;
    std::string_view rest = comment.substr(hex.size());
    if (rest.empty()) {
        note.kind = EntryNote::Blank;
        return note;
    }
    if (rest.front() != ' ')
        return note;
    note.missing = rest.ends_with(MissingNote);
    if (note.missing)
        rest.remove_suffix(MissingNote.size());
    // characterName: "'A' (U+0041)" for a character shown, "U+0001" for the others.
    const bool shown = rest.ends_with(')');
    if (shown)
        rest.remove_suffix(1);
    // Searched from the back, as the character shown in quotes comes before its code point. In the
    // shown form an opening parenthesis has to stand right before it.
    const std::size_t at = rest.rfind("U+");
    if (at == std::string_view::npos || (shown && (at == 0 || rest[at - 1] != '(')))
        return note;
    const std::string_view digits = rest.substr(at + 2);
    if (digits.size() < 4 || digits.size() > 6)
        return note;
    std::uint32_t character = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        // hexDigit takes both cases, but the notes have capitals only. Six digits at most keep the
        // sum well within 32 bits.
        if (digit < 0 || (c >= 'a' && c <= 'f'))
            return note;
        character = character * 16 + std::uint32_t(digit);
    }
    if (character > LastCodePoint)
        return note;
    note.kind = EntryNote::Asked;
    note.character = character;
    return note;
}

std::optional<std::string_view> commentAfter(std::string_view text, std::size_t from) {
    std::size_t at = std::min(from, text.size());
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("/*")) {
        const std::size_t close = rest.find(CommentClosing, 2);
        if (close == std::string_view::npos)
            return std::nullopt;
        return rest.substr(2, close - 2);
    }
    if (rest.starts_with("//")) {
        const std::size_t end = rest.find_first_of("\r\n");
        return rest.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
    }
    return std::nullopt;
}

std::optional<std::string> madeByOf(std::string_view head) {
    const std::size_t open = head.find(MadeByOpening);
    if (open == std::string_view::npos)
        return std::nullopt;
    // The writer puts one blank before the closing, after the command line it made safe.
    const std::size_t start = open + MadeByOpening.size();
    const std::size_t close = head.find(CommentClosing, start);
    // An empty command line still leaves the one blank, so it gives an empty string and not
    // nullopt.
    if (close == std::string_view::npos || close == start || head[close - 1] != ' ')
        return std::nullopt;
    return std::string(head.substr(start, close - 1 - start));
}

std::optional<Encoding> encodingOfCommandLine(std::string_view commandLine) {
    for (std::size_t at = commandLine.find(EncodingOption); at != std::string_view::npos;
         at = commandLine.find(EncodingOption, at + 1)) {
        std::size_t name = at + EncodingOption.size();
        // Passes over longer options such as --encodings. A name that encodingNamed does not know
        // is passed over as well, and the search goes on to the next occurrence.
        if (name >= commandLine.size() || (commandLine[name] != '=' && commandLine[name] != ' '))
            continue;
        ++name;
        std::size_t end = name;
        while (end < commandLine.size() && commandLine[end] != ' ')
            ++end;
        if (const std::optional<Encoding> encoding =
                encodingNamed(commandLine.substr(name, end - name)))
            return encoding;
    }
    return std::nullopt;
}

} // namespace font::detail
