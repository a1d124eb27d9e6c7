// Feeds any bytes to the pixel text reader and the palette file reader. Each must return or throw
// its own error (ArrayTextError, PaletteError), never anything else, and never hang. A picture the
// text reader returns, written again by pixelText in the orders its first comment gave (or the
// rules'), must read back as the same picture.
//
// Input: the first byte picks the format a text without the first comment is read in (modulo the
// number of formats), the second its width (0 to 63), the third its orders (bit 0 the pixel
// order, bit 1 the byte order, bit 2 the set bit, bit 3 bytes rather than words); the rest is the
// text, which is also read as a palette file.

#include "picture/arrayreader.h"
#include "picture/palette.h"
#include "picture/pixeltext.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int MaxSide = 64;

[[noreturn]] void fail(std::string_view text, const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_pixel_text: %s%s%s\n  text (%zu bytes): ", what,
                 detail.empty() ? "" : ": ", detail.c_str(), text.size());
    std::fwrite(text.data(), 1, std::min<std::size_t>(text.size(), 600), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const auto format = picture::PixelFormats[data[0] % picture::PixelFormats.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    picture::PixelTextRules rules;
    rules.format = format;
    rules.width = data[1] % MaxSide;
    rules.packing.order = (data[2] & 1) != 0 ? picture::PixelOrder::Lsb : picture::PixelOrder::Msb;
    rules.packing.bytes = (data[2] & 2) != 0 ? picture::ByteOrder::Big : picture::ByteOrder::Little;
    rules.packing.setBit = (data[2] & 4) != 0 ? picture::SetBit::Paper : picture::SetBit::Ink;
    if ((data[2] & 8) != 0)
        rules.bytes = rules.packing.bytes;
    rules.maxSide = MaxSide;
    try {
        const picture::PixelReading reading = picture::readPixelText(text, rules);
        const picture::PixelPicture& picture = reading.picture;
        if (picture.width < 1 || picture.height < 1 || picture.width > MaxSide ||
            picture.height > MaxSide)
            fail(text, "a picture beyond the limit");
        if (picture.values.size() != std::size_t(picture.width) * std::size_t(picture.height))
            fail(text, "values of another count than the size");
        picture::PixelTextForm form;
        form.packing = reading.header.packing;
        form.words = reading.header.words;
        const std::string again = picture::pixelText(picture, "const uint8_t again", form);
        picture::PixelTextRules plain;
        plain.maxSide = MaxSide;
        plain.palette = picture.palette;
        if (picture::readPixelText(again, plain).picture != picture)
            fail(text, "the written text reads back as another picture", again.substr(0, 400));
    } catch (const picture::ArrayTextError&) {
    } catch (const std::exception& error) {
        fail(text, "another exception", error.what());
    }
    try {
        const std::vector<picture::Rgb> colours = picture::readPaletteFile(text);
        if (colours.empty() || colours.size() > picture::MaxPaletteColours)
            fail(text, "a palette of no colours or too many");
    } catch (const picture::PaletteError&) {
    } catch (const std::exception& error) {
        fail(text, "another exception from the palette reader", error.what());
    }
    return 0;
}
