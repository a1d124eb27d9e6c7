/*
 * Compresses and expands the pixel data of LVGL images, with RLE written here and LZ4 taken from
 * lz4block. lvglCompressed puts a header of three 32-bit words before the compressed bytes: the
 * method, the compressed length and the plain length. lvglDecompressed checks these against the
 * bytes at hand and the size its caller expects before it expands anything. lvglPictureOfStored
 * joins this to the pixel decoder and works out that expected size from the format and dimensions.
 * Writer and reader must agree on the block size, which both take from rleBlock.
 */
#include "picture/lvglimage.h"
#include "picture/lvglparts.h"
#include "picture/lz4block.h"

#include <algorithm>

namespace picture {

using namespace detail;

namespace {

// RLE's block: the bytes of a pixel, at least 1; rgb565a8 counts its colour plane's.
std::size_t rleBlock(PixelFormat format) {
    if (format == PixelFormat::Rgb565A8)
        return 2;
    // Rounds the bits up to bytes, so formats with several pixels in a byte use a block of 1.
    return std::size_t(std::max(1, (pixelBits(format) + 7) / 8));
}

} // namespace

// Each group starts with a control byte. Below 0x80 it is a repeat count followed by one block;
// with the top bit set, the low 7 bits count the different blocks that follow. With blocks of 1,
// the bytes 5 5 5 5 7 8 become 0x04 5 0x82 7 8.
std::vector<std::uint8_t> lvglRle(std::span<const std::uint8_t> data, std::size_t blockSize) {
    const std::size_t block = std::max<std::size_t>(blockSize, 1);
    // The last block filled out: LVGL's decoder stops at the size it expects.
    std::vector<std::uint8_t> padded(data.begin(), data.end());
    // Rounds up to whole blocks with zeros, so 7 bytes in blocks of 3 become 9.
    padded.resize((data.size() + block - 1) / block * block, 0);
    const std::size_t blocks = padded.size() / block;
    const auto same = [&](std::size_t a, std::size_t b) {
        return std::equal(padded.begin() + std::ptrdiff_t(a * block),
                          padded.begin() + std::ptrdiff_t((a + 1) * block),
                          padded.begin() + std::ptrdiff_t(b * block));
    };
    const auto runAt = [&](std::size_t at) {
        std::size_t run = 1;
        // A count has 7 bits, so a longer run is split into groups of at most 127.
        while (at + run < blocks && run < 127 && same(at, at + run))
            ++run;
        return run;
    };
    // A repeat of two blocks saves a byte only when a block is three or more.
    const std::size_t minRun = block >= 3 ? 2 : 3;
    std::vector<std::uint8_t> stream;
    std::size_t at = 0;
    while (at < blocks) {
        const std::size_t run = runAt(at);
        if (run >= minRun) {
            stream.push_back(std::uint8_t(run));
            stream.insert(stream.end(), padded.begin() + std::ptrdiff_t(at * block),
                          padded.begin() + std::ptrdiff_t((at + 1) * block));
            at += run;
            continue;
        }
        std::size_t count = 0;
        // Collects blocks until a run worth repeating begins. The first is taken without a test
        // because runAt(at) was already found too short, so the count is at least 1 and the outer
        // loop moves on.
        while (at + count < blocks && count < 127 && (count == 0 || runAt(at + count) < minRun))
            ++count;
        stream.push_back(std::uint8_t(0x80u | count));
        stream.insert(stream.end(), padded.begin() + std::ptrdiff_t(at * block),
                      padded.begin() + std::ptrdiff_t((at + count) * block));
        at += count;
    }
    return stream;
}

// Reverses lvglRle and gives none unless the stream expands to exactly the whole blocks that size
// bytes fill.
std::optional<std::vector<std::uint8_t>> lvglUnRle(std::span<const std::uint8_t> stream,
                                                   std::size_t blockSize, std::size_t size) {
    const std::size_t block = std::max<std::size_t>(blockSize, 1);
    std::vector<std::uint8_t> data;
    data.reserve(size);
    std::size_t at = 0;
    // The encoder pads its last block, so the expanded data may pass size by part of a block.
    const std::size_t most = (size + block - 1) / block * block;
    while (at < stream.size()) {
        const std::uint8_t control = stream[at++];
        const std::size_t count = control & 0x7Fu;
        // take is what the group uses up in the stream, while count * block is what it produces;
        // the two differ for repeats.
        const std::size_t take = control & 0x80u ? count * block : block;
        // Both limits are tested before copying, so a truncated group reads nothing past the
        // stream and the output does not grow beyond most. at is at most stream.size() here, so
        // the subtraction cannot wrap.
        if (stream.size() - at < take || data.size() + count * block > most)
            return std::nullopt;
        if (control & 0x80u) {
            data.insert(data.end(), stream.begin() + std::ptrdiff_t(at),
                        stream.begin() + std::ptrdiff_t(at + take));
        } else {
            for (std::size_t i = 0; i < count; ++i)
                data.insert(data.end(), stream.begin() + std::ptrdiff_t(at),
                            stream.begin() + std::ptrdiff_t(at + block));
        }
        at += take;
    }
    if (data.size() != most)
        return std::nullopt;
    // Drops the padding: with size 7 and blocks of 3, 9 bytes were made and 2 are cut.
    data.resize(size);
    return data;
}

// Without compression the data comes back as it is, with no header, so the reader has to learn
// from elsewhere whether one is present.
std::vector<std::uint8_t> lvglCompressed(std::span<const std::uint8_t> data, PixelFormat format,
                                         LvglCompression compression) {
    std::vector<std::uint8_t> body;
    if (compression == LvglCompression::Rle)
        body = lvglRle(data, rleBlock(format));
    else if (compression == LvglCompression::Lz4)
        body = lz4Compressed(data.data(), data.size());
    else
        return {data.begin(), data.end()};
    std::vector<std::uint8_t> bytes;
    // These method numbers are the ones lvglDecompressed tests for.
    putWord32(bytes, compression == LvglCompression::Rle ? 1 : 2);
    putWord32(bytes, std::uint32_t(body.size()));
    putWord32(bytes, std::uint32_t(data.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<std::uint8_t> lvglDecompressed(std::span<const std::uint8_t> compressed,
                                           PixelFormat format, std::size_t size) {
    // The header reads below rely on refuseLvgl not returning.
    if (compressed.size() < LvglCompressionHeaderBytes)
        refuseLvgl("the compressed data has no 12-byte header");
    // Only the low four bits name the method; the others are ignored.
    const std::uint32_t method = word32(compressed.data()) & 0xFu;
    const std::uint32_t body = word32(compressed.data() + 4);
    const std::uint32_t whole = word32(compressed.data() + 8);
    // The length must match exactly, so bytes left over at the end are refused as well as missing
    // ones.
    if (body != compressed.size() - LvglCompressionHeaderBytes)
        refuseLvgl("the compressed data holds " +
                   std::to_string(compressed.size() - LvglCompressionHeaderBytes) +
                   " bytes, its header says " + std::to_string(body));
    // The output size comes from the caller, and the header may only confirm it.
    if (whole != size)
        refuseLvgl("the compressed data gives " + std::to_string(whole) +
                   " bytes, the image holds " + std::to_string(size));
    const std::span<const std::uint8_t> stream = compressed.subspan(LvglCompressionHeaderBytes);
    std::optional<std::vector<std::uint8_t>> data;
    if (method == 1) {
        data = lvglUnRle(stream, rleBlock(format), size);
    } else if (method == 2) {
        // Tested first so that a build without LZ4 is not reported as damaged data.
        if (!lz4Available())
            refuseLvgl("this build reads no LZ4");
        data = lz4Decompressed(stream.data(), stream.size(), size);
    } else {
        refuseLvgl("unknown compression method " + std::to_string(method));
    }
    if (!data)
        refuseLvgl(std::string(method == 1 ? "RLE" : "LZ4") + " data that does not give " +
                   std::to_string(size) + " bytes");
    return *data;
}

// Stored data that is not compressed goes straight to the decoder, which makes the size checks of
// lvglDecompressed apply to compressed data only.
PixelPicture lvglPictureOfStored(std::span<const std::uint8_t> stored, bool compressed,
                                 PixelFormat format, int width, int height, const LvglForm& form) {
    if (!compressed)
        return lvglPictureOfData(stored, format, width, height, form);
    const std::vector<std::uint8_t> data =
        lvglDecompressed(stored, format, lvglDataSize(form.version, format, width, height));
    return lvglPictureOfData(data, format, width, height, form);
}

} // namespace picture
