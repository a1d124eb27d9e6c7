// Feeds any bytes to the font file readers (BDF, GFX header, glyph table header, u8g2 and u8x8
// headers). A read must
// return a font or throw FontError, never anything else, and never hang. A font it returns,
// written in its own form, must read back to a font that is written as the same text: the
// writers and the readers are each other's inverse.

#include "font/fonterror.h"
#include "font/fontfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(std::string_view text, const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_font_file: %s%s%s\n  text (%zu bytes): ", what,
                 detail.empty() ? "" : ": ", detail.c_str(), text.size());
    std::fwrite(text.data(), 1, std::min<std::size_t>(text.size(), 600), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string written;
    try {
        // The cheap test of the form must never throw, whatever the text.
        (void)font::fontFormOf(text);
        const font::FontFile font = font::readFontFile(text, "fuzz");
        written = font::fontFileText(font);
    } catch (const font::FontError&) {
        return 0;
    } catch (const std::exception& error) {
        fail(text, "not a FontError", error.what());
    }
    try {
        const font::FontFile again = font::readFontFile(written, "again");
        if (font::fontFileText(again) != written)
            fail(text, "written, read and written again, the text changed", written);
    } catch (const std::exception& error) {
        fail(text, "its own text does not read back", error.what());
    }
    return 0;
}
