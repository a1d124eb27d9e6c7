#include "picture/packbits.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string>

namespace picture {

namespace {

constexpr std::size_t LongestRun = 128;

} // namespace

// The shortest stream by dynamic programming over prefixes: cost[i] is the length of the shortest
// stream for the first i bytes. cost never falls as i grows (dropping the last byte of a stream
// never lengthens it), so
// - a repeat run ending at i is best as long as it can be (up to 128 equal bytes): cost[i - L] + 2;
// - a literal run ending at i costs 1 + L + cost[i - L] = 1 + i + (cost[j] - j) with j = i - L,
//   and the least cost[j] - j over the last 128 starts is kept in a monotonic queue.
// So each byte is looked at a bounded number of times.
std::vector<std::uint8_t> packBits(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0)
        return {};
    std::vector<std::size_t> cost(size + 1, 0);
    // For each end i, the start of the run that ends there, and whether it repeats.
    std::vector<std::size_t> start(size + 1, 0);
    std::vector<bool> repeats(size + 1, false);
    // Starts j in increasing order with increasing cost[j] - j: the front is the least.
    std::deque<std::size_t> starts;
    const auto slack = [&cost](std::size_t j) { return std::int64_t(cost[j]) - std::int64_t(j); };
    std::size_t equalRun = 0; // equal bytes ending at i
    for (std::size_t i = 1; i <= size; ++i) {
        const std::size_t j = i - 1;
        while (!starts.empty() && slack(starts.back()) >= slack(j))
            starts.pop_back();
        starts.push_back(j);
        while (starts.front() + LongestRun < i)
            starts.pop_front();
        equalRun = i >= 2 && bytes[i - 1] == bytes[i - 2] ? equalRun + 1 : 1;

        const std::size_t literalStart = starts.front();
        cost[i] = 1 + i - literalStart + cost[literalStart];
        start[i] = literalStart;
        repeats[i] = false;
        if (equalRun >= 2) {
            const std::size_t runStart = i - std::min(equalRun, LongestRun);
            if (cost[runStart] + 2 < cost[i]) {
                cost[i] = cost[runStart] + 2;
                start[i] = runStart;
                repeats[i] = true;
            }
        }
    }
    // The runs from the end back to the start, then written front to back.
    std::vector<std::size_t> ends;
    for (std::size_t i = size; i > 0; i = start[i])
        ends.push_back(i);
    std::vector<std::uint8_t> stream;
    stream.reserve(cost[size]);
    std::reverse(ends.begin(), ends.end());
    for (const std::size_t end : ends) {
        const std::size_t from = start[end];
        const std::size_t length = end - from;
        if (repeats[end]) {
            stream.push_back(std::uint8_t(257 - length));
            stream.push_back(bytes[from]);
        } else {
            stream.push_back(std::uint8_t(length - 1));
            stream.insert(stream.end(), bytes + from, bytes + end);
        }
    }
    return stream;
}

std::vector<std::uint8_t> unpackBits(const std::uint8_t* stream, std::size_t size,
                                     std::size_t maxSize) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    const auto tooLong = [maxSize] {
        return std::runtime_error("the PackBits stream stands for more than " +
                                  std::to_string(maxSize) + " bytes");
    };
    while (at < size) {
        const unsigned header = stream[at++];
        if (header == 128)
            continue;
        if (header < 128) {
            const std::size_t length = header + 1;
            if (size - at < length)
                throw std::runtime_error("the PackBits stream ends inside a run");
            if (maxSize - bytes.size() < length)
                throw tooLong();
            bytes.insert(bytes.end(), stream + at, stream + at + length);
            at += length;
        } else {
            const std::size_t length = 257 - header;
            if (at == size)
                throw std::runtime_error("the PackBits stream ends inside a run");
            if (maxSize - bytes.size() < length)
                throw tooLong();
            bytes.insert(bytes.end(), length, stream[at++]);
        }
    }
    return bytes;
}

} // namespace picture
