#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// PackBits, the run-length code of TIFF (Apple's, TIFF 6.0 section 9). A stream is a series of
// runs, each a header byte n and its data:
//   n = 0 to 127     n + 1 literal bytes follow;
//   n = 129 to 255   one byte follows, repeated 257 - n times (2 to 128);
//   n = 128          no data: the header is skipped.
//
// The shortest stream for the bytes (PackBits gives several for most data): never longer than the
// bytes plus one header per 128 of them. Linear in the size. No header 128 is written.
std::vector<std::uint8_t> packBits(const std::uint8_t* bytes, std::size_t size);

inline std::vector<std::uint8_t> packBits(const std::vector<std::uint8_t>& bytes) {
    return packBits(bytes.data(), bytes.size());
}

// The bytes of a stream, the inverse of packBits() and a reader of any PackBits stream. Throws
// std::runtime_error for a run cut off by the end of the stream, or when the bytes would be more
// than maxSize (a stream of n bytes may stand for 64 n bytes; nothing beyond maxSize is held).
std::vector<std::uint8_t> unpackBits(const std::uint8_t* stream, std::size_t size,
                                     std::size_t maxSize);

} // namespace picture
