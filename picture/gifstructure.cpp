/*
 * Walks a GIF's blocks in file order and proves each frame complete without building an image.
 * walkGif holds the delay of a control extension until the next image block takes it, and hands
 * that image's data to checkGifPixels, which follows the LZW codes by string length alone. Every
 * read goes through Bytes, so running off the end throws from wherever the walk stands. The
 * caller's structure is filled on the way: after a throw it still holds the size and the delays of
 * the frames already passed.
 */
#include "picture/gifstructure.h"

#include "picture/pictureset.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace picture {

namespace {

using GifFault = std::runtime_error;

// Bounds-checked reads: any read past the end means the file is cut short.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    void need(std::int64_t offset, std::int64_t count) const {
        // Subtracting count from the size keeps the sum offset + count from overflowing. With 10
        // bytes, offset 8 and count 3 fail since 8 > 7; a count above the size makes the right
        // side negative, so no offset passes.
        if (offset < 0 || count < 0 || offset > std::int64_t(m_size) - count)
            throw GifFault(std::string(CutShort));
    }
    std::uint32_t u8(std::int64_t offset) const {
        need(offset, 1);
        return m_data[offset];
    }
    std::uint32_t le16(std::int64_t offset) const { return u8(offset) | u8(offset + 1) << 8; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// The pixels one frame's LZW data gives, the data being its sub-blocks from at (the byte after
// the least code size); stops once needed pixels are given, as a decoder stops filling the
// frame. Returns the offset after the sub-blocks' terminator. A code the table does not hold
// yet, which no encoder writes, is a fault.
std::int64_t checkGifPixels(const Bytes& data, std::int64_t at, std::uint32_t leastCodeSize,
                            std::int64_t needed, int frame) {
    constexpr std::uint32_t MostCodes = 4096;
    constexpr std::uint32_t MostCodeBits = 12;
    const auto corrupt = [frame](const std::string& why) {
        return GifFault("frame " + std::to_string(frame) + " of the GIF is corrupt: " + why);
    };
    // At 11 the first codes are already 12 bits wide, the widest LZW code a GIF has.
    if (leastCodeSize < 1 || leastCodeSize > 11)
        throw corrupt("its least code size is " + std::to_string(leastCodeSize));
    const std::uint32_t clear = 1U << leastCodeSize;
    const std::uint32_t end = clear + 1;
    // The length of each code's string of pixels.
    std::array<std::uint32_t, MostCodes> lengths{};
    std::fill(lengths.begin(), lengths.begin() + clear, 1U);
    // The clear and end codes take two numbers after the single pixels, so the first string gets
    // clear + 2.
    std::uint32_t next = clear + 2;
    std::uint32_t width = leastCodeSize + 1;
    // -1 means no code since the last clear: the next one must be a single pixel and adds no table
    // entry.
    std::int64_t previous = -1;
    std::uint32_t bits = 0;
    std::uint32_t count = 0;
    std::int64_t pixels = 0;
    bool ended = false;
    for (;;) {
        const std::uint32_t length = data.u8(at);
        ++at;
        if (length == 0)
            break;
        // Asks for the whole sub-block, since the loop below may stop before its last byte and
        // leave a cut unnoticed.
        data.need(at, length);
        for (std::uint32_t i = 0; i < length && !ended && pixels < needed; ++i) {
            // Fewer than 12 bits are left over here, so adding eight fits easily. They carry over
            // into the next sub-block, as a code may straddle two.
            bits |= data.u8(at + i) << count;
            count += 8;
            while (count >= width && !ended && pixels < needed) {
                const std::uint32_t code = bits & ((1U << width) - 1);
                bits >>= width;
                count -= width;
                if (code == clear) {
                    next = clear + 2;
                    width = leastCodeSize + 1;
                    previous = -1;
                    continue;
                }
                if (code == end) {
                    ended = true;
                    break;
                }
                std::uint32_t codeLength = 0;
                // A code equal to next is the string being defined right now: the previous string
                // plus its own first pixel. With least code size 2, clear is 4 and next starts at
                // 6; codes 1 and 6 then give 1 + 2 = 3 pixels.
                if (code < clear)
                    codeLength = 1;
                else if (previous >= 0 && code < next)
                    codeLength = lengths[code];
                else if (previous >= 0 && code == next && next < MostCodes)
                    codeLength = lengths[std::size_t(previous)] + 1;
                else
                    throw corrupt("a code beyond its table");
                // The new string is the previous one plus the first pixel of this one, hence one
                // longer. A full table takes no more entries, but its codes stay usable until a
                // clear.
                if (previous >= 0 && next < MostCodes) {
                    lengths[next] = lengths[std::size_t(previous)] + 1;
                    ++next;
                    // Codes widen as soon as next no longer fits: from least code size 2, width
                    // goes from 3 to 4 when next reaches 8. At 4096 it stays 12.
                    if (next == (1U << width) && width < MostCodeBits)
                        ++width;
                }
                pixels += codeLength;
                previous = code;
            }
        }
        at += length;
    }
    // Only too few pixels are a fault; the last string may run past the frame's end.
    if (pixels < needed)
        throw corrupt("it holds " + std::to_string(pixels) + " of its " + std::to_string(needed) +
                      " pixels");
    return at;
}

void walkGif(const Bytes& data, GifStructure& gif) {
    // Kept in a local until the height is read too, so data cut between the two leaves both at -1.
    const auto width = int(data.le16(6));
    gif.height = int(data.le16(8));
    gif.width = width;
    const std::uint32_t flags = data.u8(10);
    std::int64_t at = 13;
    // The colour table has 2 << n entries of three bytes: n = 7 gives 256 entries, 768 bytes.
    if (flags & 0x80)
        at += 3 * (std::int64_t(2) << (flags & 7));
    // Jumps over contents unchecked; if a jump lands past the end, the next length read throws.
    const auto skipBlocks = [&data](std::int64_t from) {
        for (;;) {
            const std::uint32_t length = data.u8(from);
            ++from;
            if (length == 0)
                return from;
            from += length;
        }
    };
    constexpr std::uint32_t GraphicControl = 0xF9;
    std::optional<int> delay;
    for (;;) {
        // A GIF that ends after a whole frame without its trailer is cut short too: only the
        // trailer tells that no frame follows.
        const std::uint32_t block = data.u8(at);
        if (block == 0x21) {
            // The first sub-block's length is at + 2; with four bytes or more it covers the delay
            // at at + 4 and at + 5.
            if (data.u8(at + 1) == GraphicControl && data.u8(at + 2) >= 4)
                delay = int(data.le16(at + 4)) * 10;
            at = skipBlocks(at + 2);
        } else if (block == 0x2C) {
            // Widened before multiplying, as 65535 x 65535 does not fit 32 bits.
            const std::int64_t needed = std::int64_t(data.le16(at + 5)) * data.le16(at + 7);
            const std::uint32_t imageFlags = data.u8(at + 9);
            at += 10;
            if (imageFlags & 0x80)
                at += 3 * (std::int64_t(2) << (imageFlags & 7));
            at = checkGifPixels(data, at + 1, data.u8(at), needed, gif.frames());
            // Added only once the pixels are proven, so during the check frames() is the number of
            // the frame being checked, counted from 0.
            gif.delays.push_back(delay);
            delay.reset();
        } else if (block == 0x3B && gif.frames() > 0) {
            // Bytes after the trailer are not looked at. A trailer before any image falls to the
            // next branch.
            return;
        } else if (gif.frames() == 0) {
            throw GifFault("the GIF holds no image");
        } else {
            throw GifFault("the GIF is corrupt after frame " + std::to_string(gif.frames() - 1) +
                           ": a block of an unknown kind");
        }
    }
}

} // namespace

void readGifStructure(const std::uint8_t* data, std::size_t size, GifStructure& gif) {
    walkGif(Bytes(data, size), gif);
}

std::string gifDelayFault(int frame, std::optional<int> delay) {
    // A frame without a delay passes. The file's 16-bit field can say up to 655350 ms, so the
    // limit can be exceeded.
    if (!delay || *delay <= MaxDelay)
        return {};
    return "frame " + std::to_string(frame) + " is shown for " + std::to_string(*delay) +
           " ms; a set's delays are at most " + std::to_string(MaxDelay) + " ms";
}

} // namespace picture
