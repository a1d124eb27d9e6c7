// Feeds any bytes to the page's PNG reader: the chunks, the inflater and the pixels. Each must
// return or throw its own error (PngError, InflateError), never anything else, and never hang or
// hold more than the image's size asks; the pixels are four bytes for every pixel of the header's
// size.
//
// Input: a PNG file, whole or not.

#include "picture/inflate.h"
#include "picture/pngimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The largest image decoded: enough for the seeds' sizes and the fuzzer's variations of them,
// small enough that every input runs quickly.
constexpr long long MaxPixels = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const picture::PngImage image = picture::readPngChunks(data, size);
        if (static_cast<long long>(image.width) * image.height > MaxPixels)
            return 0;
        const std::vector<std::uint8_t> inflated =
            picture::inflateZlib(image.data.data(), image.data.size(), image.inflatedSize());
        if (inflated.size() > image.inflatedSize()) {
            std::fprintf(stderr, "inflated %zu bytes, more than the %zu asked\n", inflated.size(),
                         image.inflatedSize());
            std::abort();
        }
        const std::vector<std::uint8_t> rgba =
            picture::pngPremultipliedRgba(image, inflated.data(), inflated.size());
        if (rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
            std::fprintf(stderr, "%zu bytes of pixels for %d x %d\n", rgba.size(), image.width,
                         image.height);
            std::abort();
        }
    } catch (const picture::PngError&) {
    } catch (const picture::InflateError&) {
    }
    return 0;
}
