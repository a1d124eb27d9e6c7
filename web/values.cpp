/*
 * Carries data between the page's JavaScript values and the C++ pictures, bytes and texts, and
 * checks and fills in the texts of options. Typed arrays cross through views of the module's own
 * memory: set() copies them in and slice() copies them out, so neither side keeps a pointer to the
 * other's data. The fault functions return an empty string for good input and otherwise the
 * message to show, which callers can wrap with errorValue().
 */
#include "web/values.h"

#include "web/pagerules.h"

#include <algorithm>
#include <charconv>
#include <emscripten/bind.h>

namespace web {

std::vector<std::uint8_t> bytesIn(const val& array) {
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    // The vector already has its full size here, as the view covers exactly its storage and set()
    // throws for a longer source.
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

val bytesValue(std::span<const std::uint8_t> bytes) {
    // slice() gives the page its own copy; the bare view would point at memory the caller may
    // free.
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

val bytesValue(const std::string& bytes) {
    return bytesValue(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

picture::Picture pictureOf(int width, int height, const val& cells) {
    picture::Picture result(width, height);
    // Surplus cells are dropped, and missing ones keep the value the new picture gave them.
    const std::size_t count = std::min(cells["length"].as<std::size_t>(), result.cells.size());
    val(emscripten::typed_memory_view(count, result.cells.data()))
        .call<void>("set", cells.call<val>("subarray", 0, static_cast<double>(count)));
    for (std::uint8_t& cell : result.cells)
        cell = cell != 0 ? 1 : 0;
    return result;
}

val cellsValue(const picture::Picture& picture) {
    return bytesValue(picture.cells);
}

val pictureValue(const picture::Picture& picture) {
    val result = val::object();
    result.set("width", picture.width);
    result.set("height", picture.height);
    result.set("cells", cellsValue(picture));
    return result;
}

val errorValue(const std::string& message, int line, int column) {
    val result = val::object();
    result.set("error", message);
    result.set("line", line);
    result.set("column", column);
    return result;
}

// Whole lines, at most web::ShownTextBytes, so that the box never holds more than a browser
// restores or lays out quickly.
val textValue(const std::string& bytes) {
    std::size_t shown = bytes.size();
    if (shown > ShownTextBytes) {
        // Searching from the limit minus one lets the newline itself fit: with a limit of 10, a
        // newline at index 9 shows 10 bytes. A first line longer than the limit shows nothing.
        const std::size_t end = bytes.rfind('\n', ShownTextBytes - 1);
        shown = end == std::string::npos ? 0 : end + 1;
    }
    val result = val::object();
    result.set("bytes", bytesValue(bytes));
    result.set("shown", static_cast<double>(shown));
    return result;
}

std::string stringOption(const val& options, const char* name) {
    const val value = options[name];
    return value.isString() ? value.as<std::string>() : std::string();
}

picture::Layout layoutOf(const std::string& name) {
    // An unknown or empty name falls back to Pages without an error.
    return picture::layoutNamed(name).value_or(picture::Layout::Pages);
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string numberFault(const std::string& name, const std::string& text, int least, int most) {
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    // from_chars takes no plus sign, so one is dropped: "+5" reads as 5, while "+-5" keeps its
    // plus and is refused.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Comparing end refuses trailing characters, as in "12px", which from_chars alone would read
    // as 12.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
        number >= least && number <= most)
        return {};
    return name + " takes a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not '" + text + "'";
}

std::string sideFault(const std::string& name, const std::string& text) {
    return numberFault(name, text, MinSide, MaxSide);
}

std::string thresholdFault(const std::string& text) {
    return numberFault("threshold", text, MinThreshold, MaxThreshold);
}

std::string replacedAll(std::string text, std::string_view placeholder, std::string_view value) {
    // The search resumes behind the inserted value, so a value containing the placeholder is not
    // expanded again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string declared(std::string prefix, const std::string& declaration) {
    // Without a declaration, a "{declaration}" in the prefix stays as written.
    if (declaration.empty())
        return prefix;
    return replacedAll(std::move(prefix), "{declaration}", declaration);
}

std::string namedPrefix(std::string prefix, const std::string& name) {
    return replacedAll(std::move(prefix), "{name}", name);
}

} // namespace web
