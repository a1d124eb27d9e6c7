#pragma once

// LZ4's block format through Debian's liblz4, the one place the core meets it. A build without
// the library (the page) compiles this unit without it: lz4Available() is false there and the
// other functions throw std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace picture {

bool lz4Available();

// The bytes as one LZ4 block, at the library's highest compression level.
std::vector<std::uint8_t> lz4Compressed(const std::uint8_t* bytes, std::size_t size);

// The block's bytes, or none when it is no LZ4 block that gives exactly size bytes.
std::optional<std::vector<std::uint8_t>> lz4Decompressed(const std::uint8_t* block,
                                                         std::size_t blockSize, std::size_t size);

} // namespace picture
