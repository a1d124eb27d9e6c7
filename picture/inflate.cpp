#include "picture/inflate.h"

#include <algorithm>
#include <array>

namespace picture {

namespace {

constexpr int MaxBits = 15;

constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                        4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                        9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> LengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

class Bits {
public:
    Bits(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // The next count bits (up to 24) without taking them; past the end they are 0.
    std::uint32_t peek(int count) {
        if (m_held < count) {
            // Filled to 56 bits or more at once, for several codes: eight bytes read as one
            // (least significant first) where the stream has them.
            if (m_at + 8 <= m_size) {
                std::uint64_t word = 0;
                for (unsigned i = 0; i < 8; ++i)
                    word |= std::uint64_t(m_data[m_at + i]) << (8 * i);
                const int bytes = (63 - m_held) / 8;
                m_buffer |= word << unsigned(m_held);
                m_at += std::size_t(bytes);
                m_held += 8 * bytes;
                m_buffer &= (std::uint64_t{1} << unsigned(m_held)) - 1U;
            } else {
                while (m_held <= 56) {
                    const std::uint64_t byte = m_at < m_size ? m_data[m_at] : 0;
                    ++m_at;
                    m_buffer |= byte << unsigned(m_held);
                    m_held += 8;
                }
            }
        }
        return std::uint32_t(m_buffer & ((std::uint64_t{1} << unsigned(count)) - 1U));
    }

    void skip(int count) {
        m_buffer >>= unsigned(count);
        m_held -= count;
        // Bits taken beyond the stream's end.
        if (m_at > m_size && std::size_t(m_held) < (m_at - m_size) * 8)
            throw InflateError("the image data ends early");
    }

    std::uint32_t take(int count) {
        if (count == 0)
            return 0;
        const std::uint32_t value = peek(count);
        skip(count);
        return value;
    }

    void alignToByte() { skip(m_held % 8); }

    // After alignToByte(): the next whole bytes, read past the bit buffer.
    std::uint32_t takeByte() { return take(8); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::uint64_t m_buffer = 0;
    int m_held = 0;
};

// A canonical Huffman code as a table indexed by the next `bits` bits of the stream (codes are
// packed from their first bit, so the index is the code reversed): each entry the symbol and its
// code's length, or 0 where no code of the set begins with those bits.
class Huffman {
public:
    void build(const std::uint8_t* lengths, int count) {
        // Codes of each length, 0 to MaxBits.
        std::array<int, std::size_t(MaxBits) + 1> counts{};
        for (int symbol = 0; symbol < count; ++symbol)
            ++counts[lengths[symbol]];
        counts[0] = 0;
        m_bits = 0;
        std::array<int, counts.size()> next{};
        int code = 0;
        int left = 1;
        for (std::size_t length = 1; length < counts.size(); ++length) {
            if (counts[length] != 0)
                m_bits = int(length);
            left = left * 2 - counts[length];
            if (left < 0)
                throw InflateError("the image data has a Huffman code of too many codes");
            code = (code + counts[length - 1]) << 1;
            next[length] = code;
        }
        m_table.assign(std::size_t(1) << unsigned(m_bits), 0);
        for (int symbol = 0; symbol < count; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0)
                continue;
            const int value = next[std::size_t(length)]++;
            int reversed = 0;
            for (int bit = 0; bit < length; ++bit)
                reversed |= ((value >> bit) & 1) << (length - 1 - bit);
            const auto entry = std::uint16_t(symbol << 4 | length);
            for (int index = reversed; index < (1 << m_bits); index += 1 << length)
                m_table[std::size_t(index)] = entry;
        }
    }

    int decode(Bits& bits) const {
        if (m_bits == 0)
            throw InflateError("the image data uses a Huffman code that has no codes");
        const std::uint16_t entry = m_table[bits.peek(m_bits)];
        if (entry == 0)
            throw InflateError("the image data has a code its Huffman code does not hold");
        bits.skip(int(entry & 15U));
        return entry >> 4;
    }

private:
    std::vector<std::uint16_t> m_table;
    int m_bits = 0;
};

class Inflater {
public:
    Inflater(const std::uint8_t* stream, std::size_t size, std::size_t most)
        : m_bits(stream, size), m_most(most) {
        m_out.reserve(std::min<std::size_t>(most, std::size_t(64) << 20));
    }

    std::vector<std::uint8_t> run() {
        const std::uint32_t method = m_bits.take(8);
        const std::uint32_t flags = m_bits.take(8);
        if ((method & 15U) != 8 || (method >> 4) > 7 || (method << 8 | flags) % 31 != 0)
            throw InflateError("the image data is not a zlib stream");
        if ((flags & 0x20U) != 0)
            throw InflateError("the image data needs a preset dictionary");
        bool last = false;
        while (!last && m_out.size() < m_most) {
            last = m_bits.take(1) != 0;
            switch (m_bits.take(2)) {
            case 0:
                stored();
                break;
            case 1:
                fixedCodes();
                codes();
                break;
            case 2:
                dynamicCodes();
                codes();
                break;
            default:
                throw InflateError("the image data has a block of an unknown kind");
            }
        }
        return std::move(m_out);
    }

private:
    bool full() const { return m_out.size() >= m_most; }

    void stored() {
        m_bits.alignToByte();
        const std::uint32_t length = m_bits.take(16);
        const std::uint32_t check = m_bits.take(16);
        if ((length ^ 0xFFFFU) != check)
            throw InflateError("the image data has a stored block of a wrong length");
        for (std::uint32_t i = 0; i < length && !full(); ++i)
            m_out.push_back(std::uint8_t(m_bits.takeByte()));
    }

    void fixedCodes() {
        std::array<std::uint8_t, 288> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.end(), 8);
        m_literals.build(lengths.data(), 288);
        std::array<std::uint8_t, 30> distances{};
        distances.fill(5);
        m_distances.build(distances.data(), 30);
    }

    void dynamicCodes() {
        const int literals = int(m_bits.take(5)) + 257;
        const int distances = int(m_bits.take(5)) + 1;
        const int lengthCodes = int(m_bits.take(4)) + 4;
        if (literals > 286 || distances > 30)
            throw InflateError("the image data has a block of too many codes");
        std::array<std::uint8_t, 19> codeLengths{};
        for (int i = 0; i < lengthCodes; ++i)
            codeLengths[LengthOrder[std::size_t(i)]] = std::uint8_t(m_bits.take(3));
        Huffman lengthCode;
        lengthCode.build(codeLengths.data(), 19);
        std::array<std::uint8_t, 286 + 30> lengths{};
        int at = 0;
        while (at < literals + distances) {
            const int symbol = lengthCode.decode(m_bits);
            int repeat = 1;
            auto value = std::uint8_t(symbol);
            if (symbol == 16) {
                if (at == 0)
                    throw InflateError("the image data repeats a code length before the first");
                value = lengths[std::size_t(at) - 1];
                repeat = 3 + int(m_bits.take(2));
            } else if (symbol == 17) {
                value = 0;
                repeat = 3 + int(m_bits.take(3));
            } else if (symbol == 18) {
                value = 0;
                repeat = 11 + int(m_bits.take(7));
            }
            if (at + repeat > literals + distances)
                throw InflateError("the image data gives too many code lengths");
            std::fill_n(lengths.begin() + at, repeat, value);
            at += repeat;
        }
        if (lengths[256] == 0)
            throw InflateError("the image data has a block without an end");
        m_literals.build(lengths.data(), literals);
        m_distances.build(lengths.data() + literals, distances);
    }

    void codes() {
        while (!full()) {
            const int symbol = m_literals.decode(m_bits);
            if (symbol < 256) {
                m_out.push_back(std::uint8_t(symbol));
                continue;
            }
            if (symbol == 256)
                return;
            const auto index = std::size_t(symbol - 257);
            if (index >= LengthBase.size())
                throw InflateError("the image data has a length code out of range");
            const std::size_t length = LengthBase[index] + m_bits.take(LengthExtra[index]);
            const auto code = std::size_t(m_distances.decode(m_bits));
            if (code >= DistanceBase.size())
                throw InflateError("the image data has a distance code out of range");
            const std::size_t distance = DistanceBase[code] + m_bits.take(DistanceExtra[code]);
            if (distance > m_out.size())
                throw InflateError("the image data refers to bytes before its start");
            const std::size_t count = std::min(length, m_most - m_out.size());
            const std::size_t from = m_out.size() - distance;
            for (std::size_t i = 0; i < count; ++i)
                m_out.push_back(m_out[from + i]);
        }
    }

    Bits m_bits;
    std::size_t m_most;
    std::vector<std::uint8_t> m_out;
    Huffman m_literals;
    Huffman m_distances;
};

} // namespace

std::vector<std::uint8_t> inflateZlib(const std::uint8_t* stream, std::size_t size,
                                      std::size_t most) {
    return Inflater(stream, size, most).run();
}

} // namespace picture
