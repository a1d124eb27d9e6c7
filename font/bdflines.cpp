/*
 * Cuts a text into lines and lines into words, and turns words into numbers or plain strings.
 * Lines walks the text once and fills in one Line at a time; Line's methods work out the keyword,
 * the rest or the words afresh at every call. Lines and words are views into the caller's text, so
 * that text must outlive them. The number parsers return none for a bad word and leave the message
 * to the caller, who knows the line.
 */
#include "font/bdflines.h"

#include "font/writerparts.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace font::detail {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return result;
}

std::string_view Line::keyword() const {
    const std::string_view line = trimmed(text);
    // find_first_of gives npos when no blank follows, and min turns that into the line's length. A
    // blank line has an empty keyword.
    return line.substr(0, std::min(line.size(), line.find_first_of(" \t")));
}

std::string_view Line::rest() const {
    const std::string_view line = trimmed(text);
    const std::string_view word = keyword();
    return trimmed(line.substr(word.size()));
}

// The keyword is words[0], so the values start at index 1.
std::vector<std::string_view> Line::words() const {
    std::vector<std::string_view> words;
    std::string_view line = trimmed(text);
    while (!line.empty()) {
        const std::size_t end = std::min(line.size(), line.find_first_of(" \t"));
        words.push_back(line.substr(0, end));
        line = trimmed(line.substr(end));
    }
    return words;
}

Lines::Lines(std::string_view text) : m_text(text) {
    if (m_text.starts_with(ByteOrderMark))
        m_pos = ByteOrderMark.size();
}

// Blank lines are returned and counted too, which keeps the numbers those of the file. A last line
// without a line end is still returned.
bool Lines::next(Line& line) {
    if (m_pos >= m_text.size())
        return false;
    const std::size_t end = std::min(m_text.size(), m_text.find_first_of("\r\n", m_pos));
    line.text = m_text.substr(m_pos, end - m_pos);
    line.number = ++m_number;
    m_pos = end;
    if (m_pos < m_text.size()) {
        // CR LF has to go as one line end; as two it would add an empty line and shift the numbers
        // after it.
        const bool crLf =
            m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n';
        m_pos += crLf ? 2 : 1;
    }
    return true;
}

// What follows the keyword COMMENT, blanks after it included.
std::string commentText(const Line& line) {
    // The line's keyword must be COMMENT: substr throws when the text is shorter than that word.
    return std::string(trimmed(line.text).substr(std::string_view("COMMENT").size()));
}

// A BDF string property without its quotes ("" inside stands for one quote); any other value as
// it is.
std::string unquoted(std::string_view value) {
    if (!value.starts_with('"'))
        return std::string(value);
    std::string text;
    for (std::size_t at = 1; at < value.size(); ++at) {
        if (value[at] == '"') {
            if (at + 1 < value.size() && value[at + 1] == '"') {
                text += '"';
                ++at;
                continue;
            }
            // The closing quote ends the value and what follows it is dropped; without one the
            // value runs to the end.
            break;
        }
        text += value[at];
    }
    return text;
}

std::optional<std::int64_t> integerOf(std::string_view word) {
    if (word.starts_with('+'))
        word.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that does not fit, so "12px" gives 12 and is refused
    // here by its end.
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::optional<int> intOf(std::string_view word) {
    const std::optional<std::int64_t> value = integerOf(word);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return int(*value);
}

std::optional<double> realOf(std::string_view word) {
    if (word.starts_with('+'))
        word.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::string shownByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
        return std::string("'") + c + "'";
    return hexCode(byte);
}

} // namespace font::detail
