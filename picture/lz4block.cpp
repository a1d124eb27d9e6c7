#include "picture/lz4block.h"

#include <climits>
#include <stdexcept>

#ifdef TESSARIN_HAVE_LZ4
#include <lz4.h>
#include <lz4hc.h>
#endif

namespace picture {

#ifdef TESSARIN_HAVE_LZ4

bool lz4Available() {
    return true;
}

std::vector<std::uint8_t> lz4Compressed(const std::uint8_t* bytes, std::size_t size) {
    // Tested before the size is narrowed to int: the library counts in int, and
    // LZ4_compressBound() gives 0 for anything larger.
    if (size > std::size_t(LZ4_MAX_INPUT_SIZE))
        throw std::runtime_error("too many bytes for one LZ4 block");
    const int bound = LZ4_compressBound(int(size));
    std::vector<std::uint8_t> block(std::size_t(bound) + 1);
    const int written =
        LZ4_compress_HC(reinterpret_cast<const char*>(bytes), reinterpret_cast<char*>(block.data()),
                        int(size), bound + 1, LZ4HC_CLEVEL_MAX);
    if (written <= 0)
        throw std::runtime_error("LZ4 could not compress the bytes");
    block.resize(std::size_t(written));
    return block;
}

std::optional<std::vector<std::uint8_t>> lz4Decompressed(const std::uint8_t* block,
                                                         std::size_t blockSize, std::size_t size) {
    // Both sizes go to the library as int. A larger one gives none before anything is allocated.
    if (blockSize > std::size_t(INT_MAX) || size > std::size_t(INT_MAX))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    const int read =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block),
                            reinterpret_cast<char*>(bytes.data()), int(blockSize), int(size));
    // A negative result means a malformed block or one that needs more than size bytes; a sound
    // block that gives fewer is refused too.
    if (read < 0 || std::size_t(read) != size)
        return std::nullopt;
    return bytes;
}

#else

bool lz4Available() {
    return false;
}

std::vector<std::uint8_t> lz4Compressed(const std::uint8_t*, std::size_t) {
    throw std::runtime_error("this build has no LZ4");
}

std::optional<std::vector<std::uint8_t>> lz4Decompressed(const std::uint8_t*, std::size_t,
                                                         std::size_t) {
    throw std::runtime_error("this build has no LZ4");
}

#endif

} // namespace picture
