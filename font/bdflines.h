#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A BDF's lines and words as its reader (font/bdfreader.h) meets them: the lines at any line end,
// a line's keyword, the rest and its words, and the forms of the values (whole numbers, reals,
// quoted strings).
namespace font::detail {

// Without the blanks (spaces and tabs) at either end.
std::string_view trimmed(std::string_view text);
// ASCII letters in lower case.
std::string lower(std::string_view text);

struct Line {
    std::string_view text;
    std::int64_t number = 0;

    std::string_view keyword() const;
    // What follows the keyword, blanks around it removed.
    std::string_view rest() const;
    std::vector<std::string_view> words() const;
};

// The lines of the text after a byte-order mark; a line ends at LF, CR LF or a lone CR.
class Lines {
public:
    explicit Lines(std::string_view text);

    bool next(Line& line);
    std::int64_t lastNumber() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::int64_t m_number = 0;
};

// What follows the keyword COMMENT, blanks after it included.
std::string commentText(const Line& line);

// A BDF string property without its quotes ("" inside stands for one quote); any other value as
// it is.
std::string unquoted(std::string_view value);

// A whole number, a leading '+' allowed; none for anything else or past the type's range.
std::optional<std::int64_t> integerOf(std::string_view word);
std::optional<int> intOf(std::string_view word);
// A real number, a leading '+' allowed.
std::optional<double> realOf(std::string_view word);

// A byte as a message shows it: 'x' when printable, else its hex code.
std::string shownByte(char c);

} // namespace font::detail
