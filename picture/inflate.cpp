#include "picture/inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
                const std::uint64_t word = nextEight();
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

    // The fast path's refill, while eight bytes of the stream are left: at least 56 bits held
    // after it, and the bits above them the ones the stream has next (so that refilling again
    // ors in the same bits).
    bool canRefill() const { return m_at + 8 <= m_size; }
    void refill() {
        const std::uint64_t word = nextEight();
        m_buffer |= word << unsigned(m_held);
        m_at += std::size_t(63 - m_held) >> 3U;
        m_held |= 56;
    }
    // After refill(): the bits held, and dropping some of them.
    std::uint64_t held() const { return m_buffer; }
    void drop(unsigned count) {
        m_buffer >>= count;
        m_held -= int(count);
    }

    // After alignToByte(): the next whole bytes, read past the bit buffer.
    std::uint32_t takeByte() { return take(8); }

private:
    // The stream's next eight bytes as one word, least significant first (eight are left).
    std::uint64_t nextEight() const {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, m_data + m_at, sizeof word);
        } else {
            for (unsigned i = 0; i < 8; ++i)
                word |= std::uint64_t(m_data[m_at + i]) << (8 * i);
        }
        return word;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::uint64_t m_buffer = 0;
    int m_held = 0;
};

// A canonical Huffman code as tables indexed by the stream's next bits (codes are packed from
// their first bit, so an index is the code reversed): a first table of up to RootBits bits, and
// for the codes longer than that, one more table for each of their first RootBits bits, so both
// stay small enough for the cache whatever the code's longest length. An entry is the symbol
// and its code's whole length, a link (offset and bits of the second table), or 0 where no code
// of the set begins with those bits.
class Huffman {
public:
    void build(const std::uint8_t* lengths, int count) {
        // Codes of each length, 0 to MaxBits.
        std::array<int, std::size_t(MaxBits) + 1> counts{};
        for (int symbol = 0; symbol < count; ++symbol)
            ++counts[lengths[symbol]];
        counts[0] = 0;
        int longest = 0;
        std::array<int, counts.size()> next{};
        int code = 0;
        int left = 1;
        for (std::size_t length = 1; length < counts.size(); ++length) {
            if (counts[length] != 0)
                longest = int(length);
            left = left * 2 - counts[length];
            if (left < 0)
                throw InflateError("the image data has a Huffman code of too many codes");
            code = (code + counts[length - 1]) << 1;
            next[length] = code;
        }
        m_empty = longest == 0;
        m_root = std::min(longest, RootBits);
        // Each code's reversed value, and for every first m_root bits the longest code there.
        std::array<std::uint16_t, 288 + 32> reversedOf{};
        std::array<std::uint8_t, std::size_t(1) << RootBits> deepest{};
        for (int symbol = 0; symbol < count; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0)
                continue;
            const int value = next[std::size_t(length)]++;
            int reversed = 0;
            for (int bit = 0; bit < length; ++bit)
                reversed |= ((value >> bit) & 1) << (length - 1 - bit);
            reversedOf[std::size_t(symbol)] = std::uint16_t(reversed);
            if (length > m_root) {
                std::uint8_t& most = deepest[std::size_t(reversed & ((1 << m_root) - 1))];
                most = std::max(most, std::uint8_t(length - m_root));
            }
        }
        const std::size_t roots = std::size_t(1) << unsigned(m_root);
        std::size_t size = roots;
        for (std::size_t prefix = 0; longest > m_root && prefix < roots; ++prefix) {
            if (deepest[prefix] != 0)
                size += std::size_t(1) << deepest[prefix];
        }
        m_table.assign(size, 0);
        std::size_t offset = roots;
        for (std::size_t prefix = 0; longest > m_root && prefix < roots; ++prefix) {
            if (deepest[prefix] == 0)
                continue;
            m_table[prefix] = std::uint32_t(offset) << 8 | Link | deepest[prefix];
            offset += std::size_t(1) << deepest[prefix];
        }
        for (int symbol = 0; symbol < count; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0)
                continue;
            const int reversed = reversedOf[std::size_t(symbol)];
            const auto entry = std::uint32_t(symbol) << 8 | std::uint32_t(length);
            if (length <= m_root) {
                for (int index = reversed; index < (1 << m_root); index += 1 << length)
                    m_table[std::size_t(index)] = entry;
                continue;
            }
            const std::uint32_t link = m_table[std::size_t(reversed & ((1 << m_root) - 1))];
            const int bits = int(link & 15U);
            const std::size_t second = link >> 8;
            for (int index = reversed >> m_root; index < (1 << bits);
                 index += 1 << (length - m_root))
                m_table[second + std::size_t(index)] = entry;
        }
    }

    // The tables as plain values, for a loop that keeps them in registers.
    struct View {
        const std::uint32_t* table;
        unsigned root;

        // The entry for the stream's next bits (at least MaxBits of them): the symbol << 8 |
        // its code's length, or 0 where none of the codes begins so.
        std::uint32_t entry(std::uint64_t next) const {
            std::uint32_t found = table[next & ((1U << root) - 1U)];
            if ((found & Link) != 0)
                found = table[(found >> 8) + ((next >> root) & ((1U << (found & 15U)) - 1U))];
            return found;
        }
    };
    View view() const { return {m_table.data(), unsigned(m_root)}; }
    std::uint32_t entry(std::uint64_t next) const { return view().entry(next); }

    [[noreturn]] void refuse() const {
        if (m_empty)
            throw InflateError("the image data uses a Huffman code that has no codes");
        throw InflateError("the image data has a code its Huffman code does not hold");
    }

    int decode(Bits& bits) const {
        const std::uint32_t found = entry(bits.peek(MaxBits));
        if (found == 0)
            refuse();
        bits.skip(int(found & 15U));
        return int(found >> 8);
    }

private:
    static constexpr int RootBits = 10;
    static constexpr std::uint32_t Link = 0x10;
    std::vector<std::uint32_t> m_table;
    int m_root = 0;
    bool m_empty = true;
};

class Inflater {
public:
    Inflater(const std::uint8_t* stream, std::size_t size, std::size_t most)
        : m_bits(stream, size), m_most(most) {
        // Room at once for what most streams make (images rarely shrink to an eighth), growing
        // from there: memory follows the stream, whatever most says.
        grow(0, std::min(most, std::max(size * 8, std::size_t(1) << 16)));
    }

    std::vector<std::uint8_t> run() {
        const std::uint32_t method = m_bits.take(8);
        const std::uint32_t flags = m_bits.take(8);
        if ((method & 15U) != 8 || (method >> 4) > 7 || (method << 8 | flags) % 31 != 0)
            throw InflateError("the image data is not a zlib stream");
        if ((flags & 0x20U) != 0)
            throw InflateError("the image data needs a preset dictionary");
        bool last = false;
        while (!last && !full()) {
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
        m_out.resize(m_size);
        return std::move(m_out);
    }

private:
    bool full() const { return m_size >= m_most; }

    // The bytes that may be made into m_out: it holds Slack bytes more, which the fast copy may
    // write past a match's end.
    std::size_t capacity() const { return m_out.empty() ? 0 : m_out.size() - Slack; }

    // Room for count more bytes after the first size (count at most m_most - size): the buffer
    // grows by doubling, so memory follows what the stream makes, never more than m_most.
    void grow(std::size_t size, std::size_t count) {
        if (size + count <= capacity())
            return;
        const std::size_t wanted = std::max({size + count, capacity() * 2, std::size_t(1) << 16});
        m_out.resize(std::min(wanted, m_most) + Slack);
    }

    void stored() {
        m_bits.alignToByte();
        const std::uint32_t length = m_bits.take(16);
        const std::uint32_t check = m_bits.take(16);
        if ((length ^ 0xFFFFU) != check)
            throw InflateError("the image data has a stored block of a wrong length");
        const std::size_t count = std::min<std::size_t>(length, m_most - m_size);
        grow(m_size, count);
        for (std::size_t i = 0; i < count; ++i)
            m_out[m_size++] = std::uint8_t(m_bits.takeByte());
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

    // The codes of a block up to its end, or until m_most bytes are made. The bit reader and
    // the output's end are local here, so that the compiler keeps them in registers (a byte
    // written through the output may alias any member).
    void codes() {
        Bits bits = m_bits;
        std::size_t size = m_size;
        while (size < m_most) {
            if (size + LongestMatch > capacity())
                grow(size, std::min(LongestMatch, m_most - size));
            if (size + LongestMatch <= capacity() && bits.canRefill()) {
                // At least one code made each time: the room is looked at again above.
                if (fastCodes(bits, size))
                    break;
                continue;
            }
            const int symbol = m_literals.decode(bits);
            if (symbol < 256) {
                grow(size, 1);
                m_out[size++] = std::uint8_t(symbol);
                continue;
            }
            if (symbol == 256)
                break;
            const auto index = std::size_t(symbol - 257);
            if (index >= LengthBase.size())
                throw InflateError("the image data has a length code out of range");
            const std::size_t length = LengthBase[index] + bits.take(LengthExtra[index]);
            const auto code = std::size_t(m_distances.decode(bits));
            if (code >= DistanceBase.size())
                throw InflateError("the image data has a distance code out of range");
            const std::size_t distance = DistanceBase[code] + bits.take(DistanceExtra[code]);
            size = copied(m_out.data(), size, distance, std::min(length, m_most - size));
        }
        m_bits = bits;
        m_size = size;
    }

    // Codes while the stream has eight bytes more and the output room for the longest match:
    // one refill a code, with no checks of either end. True at the block's end. Everything the
    // loop reads is copied to locals first: a byte written through the output may alias any
    // member, which would have the compiler load each again after every byte.
    bool fastCodes(Bits& stream, std::size_t& made) {
        Bits bits = stream;
        std::size_t size = made;
        std::uint8_t* const out = m_out.data();
        const std::size_t room = capacity();
        const Huffman::View literals = m_literals.view();
        const Huffman::View distances = m_distances.view();
        bool ended = false;
        while (size + LongestMatch <= room && bits.canRefill()) {
            bits.refill();
            // 56 bits at least: a length's code and extra bits, and a distance's (48 at most).
            const std::uint32_t literal = literals.entry(bits.held());
            if (literal == 0)
                m_literals.refuse();
            bits.drop(literal & 15U);
            const std::uint32_t symbol = literal >> 8;
            if (symbol < 256) {
                out[size++] = std::uint8_t(symbol);
                continue;
            }
            if (symbol == 256) {
                ended = true;
                break;
            }
            const std::size_t index = symbol - 257;
            if (index >= LengthBase.size())
                throw InflateError("the image data has a length code out of range");
            const unsigned lengthBits = LengthExtra[index];
            const std::size_t length =
                LengthBase[index] + std::size_t(bits.held() & ((1U << lengthBits) - 1U));
            bits.drop(lengthBits);
            const std::uint32_t far = distances.entry(bits.held());
            if (far == 0)
                m_distances.refuse();
            bits.drop(far & 15U);
            const std::size_t code = far >> 8;
            if (code >= DistanceBase.size())
                throw InflateError("the image data has a distance code out of range");
            const unsigned distanceBits = DistanceExtra[code];
            const std::size_t distance =
                DistanceBase[code] + std::size_t(bits.held() & ((1U << distanceBits) - 1U));
            bits.drop(distanceBits);
            size = copied(out, size, distance, length);
        }
        stream = bits;
        made = size;
        return ended;
    }

    // The count bytes of a match distance back, after the first size of out; room for count and
    // the slack already made.
    static std::size_t copied(std::uint8_t* out, std::size_t size, std::size_t distance,
                              std::size_t count) {
        if (distance > size)
            throw InflateError("the image data refers to bytes before its start");
        std::uint8_t* to = out + size;
        const std::uint8_t* from = to - distance;
        if (distance >= 8) {
            // Eight bytes at a time, each read from bytes already made; up to seven more
            // written past the end, into the slack.
            for (std::size_t i = 0; i < count; i += 8)
                std::memcpy(to + i, from + i, 8);
        } else if (distance == 1) {
            std::memset(to, *from, count);
        } else {
            // Overlapping: each byte may be one this copy has just made.
            for (std::size_t i = 0; i < count; ++i)
                to[i] = from[i];
        }
        return size + count;
    }

    static constexpr std::size_t LongestMatch = 258;
    static constexpr std::size_t Slack = 8;
    Bits m_bits;
    std::size_t m_most;
    std::vector<std::uint8_t> m_out;
    std::size_t m_size = 0; // bytes made so far; m_out beyond them is room
    Huffman m_literals;
    Huffman m_distances;
};

} // namespace

std::vector<std::uint8_t> inflateZlib(const std::uint8_t* stream, std::size_t size,
                                      std::size_t most) {
    return Inflater(stream, size, most).run();
}

} // namespace picture
