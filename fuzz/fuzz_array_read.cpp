// Feeds any bytes to the array text reader. It must return a picture within the limit or throw
// ArrayTextError, never anything else, and never hang: the reader is linear in the text. An error
// names a place inside the text or none. A picture it returns, written back by arrayText in its
// layout and every radix, must read back as the same picture.
//
// Input: the first byte is the caller's width (its low seven bits: 0, which refuses flat lists,
// up to 127, past the widest picture; its top bit makes the width a default that gives way); the
// second byte picks the layout (its value modulo the number of layouts); the rest is the text.

#include "picture/arrayreader.h"
#include "picture/arraytext.h"
#include "picture/layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The largest picture the reader is asked to take: the window's size, which keeps the stored
// values small and the flat widths of the first byte (up to 127) partly beyond it.
constexpr int LimitWidth = 100;
constexpr int LimitHeight = 96;

[[noreturn]] void fail(std::string_view text, int flatWidth, const char* what,
                       const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_array_read: %s%s%s\n  flat width %d, text (%zu bytes): ", what,
                 detail.empty() ? "" : ": ", detail.c_str(), flatWidth, text.size());
    std::fwrite(text.data(), 1, std::min<std::size_t>(text.size(), 600), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

void checkPlace(std::string_view text, int flatWidth, const picture::ArrayTextError& error) {
    const std::string place = error.line() > 0
                                  ? "line " + std::to_string(error.line()) + ", column " +
                                        std::to_string(error.column()) + ": "
                                  : "";
    if (error.what() != place + error.message())
        fail(text, flatWidth, "what() is not the place and the message", error.what());
    if (error.message().empty())
        fail(text, flatWidth, "empty message");
    if (error.line() == 0) {
        if (error.column() != 0)
            fail(text, flatWidth, "a column without a line", error.what());
        return;
    }
    // Lines end at LF, CR LF or a lone CR; the place may be at most one past the last byte.
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size() && line < error.line(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    if (line != error.line() || error.column() < 1 ||
        lineStart + std::size_t(error.column()) - 1 > text.size())
        fail(text, flatWidth, "the place lies outside the text", error.what());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int flatWidth = data[0] & 0x7F;
    picture::ReadOptions options;
    options.width = flatWidth;
    options.widthIsDefault = (data[0] & 0x80) != 0;
    options.layout = picture::Layouts[data[1] % picture::Layouts.size()];
    options.limit = {LimitWidth, LimitHeight, "the fuzz target takes"};
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    picture::Picture picture;
    try {
        picture = picture::readArrayText(text, options);
    } catch (const picture::ArrayTextError& error) {
        checkPlace(text, flatWidth, error);
        return 0;
    }

    const bool rowLayout =
        options.layout == picture::Layout::Rows || options.layout == picture::Layout::Xbm;
    if (picture.width < 1 || picture.width > LimitWidth || picture.height < 1 ||
        picture.height > LimitHeight || (!rowLayout && picture.height % picture::PageRows != 0) ||
        picture.cells.size() != std::size_t(picture.width) * std::size_t(picture.height))
        fail(text, flatWidth, "a picture the editor cannot take",
             std::to_string(picture.width) + " x " + std::to_string(picture.height));

    for (const picture::Radix radix : {picture::Hex, picture::Bin, picture::Dec}) {
        const std::string written = picture::arrayText(picture, options.layout, "const char out",
                                                       radix, picture::LineEnd::CrLf);
        picture::ReadOptions again = options;
        again.width = picture.width;
        again.widthIsDefault = false;
        try {
            if (picture::readArrayText(written, again) != picture)
                fail(text, flatWidth, "the written text reads as another picture", written);
        } catch (const picture::ArrayTextError& error) {
            fail(text, flatWidth, "the written text is refused", error.what());
        }
    }
    return 0;
}
