// Feeds any bytes to the GIF structure walk that the command line and the page read a GIF's
// frames and delays with. It must return or throw std::runtime_error, never anything else, and
// never hang: time is linear in the data's length. Each frame walked has one delay entry, and a
// delay is at most 65535 hundredths of a second.
//
// Input: a GIF file, whole or not.

#include "picture/gifstructure.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    picture::GifStructure gif;
    try {
        picture::readGifStructure(data, size, gif);
    } catch (const std::runtime_error&) {
    }
    for (const auto& delay : gif.delays) {
        if (delay && (*delay < 0 || *delay > 65535 * 10)) {
            std::fprintf(stderr, "a delay of %d ms\n", *delay);
            std::abort();
        }
        (void)picture::gifDelayFault(0, delay);
    }
    if ((gif.width < 0) != (gif.height < 0)) {
        std::fprintf(stderr, "a size of %d x %d\n", gif.width, gif.height);
        std::abort();
    }
    return 0;
}
