#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace picture {

class InflateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a zlib stream (RFC 1950 around RFC 1951's deflate), as a PNG's image data holds
// them: stored, fixed and dynamic Huffman blocks. At most `most` bytes are made, and making them
// stops there, so the time and memory are bounded by `most` and the stream's length whatever it
// holds; the stream may end before its last block once `most` bytes are made, and its checksum
// is not looked at. Throws InflateError for a header that is not zlib's deflate, a preset
// dictionary, a block or code against the format, or a stream that ends early.
std::vector<std::uint8_t> inflateZlib(const std::uint8_t* stream, std::size_t size,
                                      std::size_t most);

} // namespace picture
