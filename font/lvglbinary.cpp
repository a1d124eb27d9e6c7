/*
 * Serialises the model that lvglFont builds into a single byte vector. A first pass over the
 * glyphs finds the extremes that set the shared field widths, and a second packs each glyph into
 * its own bit stream. The streams' total size and the glyph count then choose between narrow and
 * wide offsets and ids, which must be settled before head is written because head announces them.
 * The tables follow in order through table(), which fills in each size once the content is there.
 */
#include "font/lvglbinary.h"

#include <algorithm>
#include <string_view>

namespace font {

using namespace detail;

namespace {

// The binary font's character map header.
constexpr int BinaryCmapBytes = 16;

// Collects the output in little-endian order by shifts, whatever the host's byte order:
// u16(0x1234) appends 34 then 12. Values wider than their field lose their upper bits.
class Bytes {
public:
    void u8(unsigned value) { m_bytes.push_back(std::uint8_t(value)); }
    void u16(unsigned value) {
        u8(value & 0xFFu);
        u8((value >> 8) & 0xFFu);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFFu);
        u16(value >> 16);
    }
    void tag(std::string_view name) {
        for (const char c : name)
            u8(std::uint8_t(c));
    }
    void align4() {
        while (m_bytes.size() % 4 != 0)
            u8(0);
    }
    void append(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    std::size_t size() const { return m_bytes.size(); }
    // Overwrites bytes already written: the four from `at` must exist.
    void patch32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// A table: its size (patched when done) and tag, then what `write` puts, padded to 4 bytes.
template <typename Write> void table(Bytes& out, std::string_view name, Write&& write) {
    // `write` receives the table's start so that it can count offsets from there. The size covers
    // its own field, the tag and the padding: 5 bytes of content make 13, padded to 16.
    const std::size_t start = out.size();
    out.u32(0);
    out.tag(name);
    write(start);
    out.align4();
    out.patch32(start, std::uint32_t(out.size() - start));
}

// 0 needs 0 bits, 255 needs 8 and 256 needs 9.
int unsignedBits(std::int64_t largest) {
    int bits = 0;
    while ((std::int64_t(1) << bits) <= largest)
        ++bits;
    return bits;
}

// The fewest two's complement bits for both ends: 3 bits hold -4 to 3, so -3 to 4 takes 4. The
// least is 1, even for 0 to 0.
int signedBits(std::int64_t low, std::int64_t high) {
    int bits = 1;
    while (low < -(std::int64_t(1) << (bits - 1)) || high > (std::int64_t(1) << (bits - 1)) - 1)
        ++bits;
    return bits;
}

} // namespace

std::vector<std::uint8_t> lvglBinaryFont(const GlyphSet& glyphs, const LvglOptions& options) {
    const LvglFont font = lvglFont(glyphs, options, BinaryCmapBytes);
    // Starting from 0 keeps 0 within every range, also for a font without glyphs.
    int largestAdvance = 0;
    int largestBox = 0;
    int lowOffset = 0;
    int highOffset = 0;
    int minY = 0;
    int maxY = 0;
    for (const LvglGlyph& glyph : font.glyphs) {
        largestAdvance = std::max(largestAdvance, glyph.advance16);
        largestBox = std::max({largestBox, glyph.boxWidth, glyph.boxHeight});
        lowOffset = std::min({lowOffset, glyph.xOffset, glyph.yOffset});
        highOffset = std::max({highOffset, glyph.xOffset, glyph.yOffset});
        // yOffset is the box's lower edge: -2 with a height of 10 spans -2 to 8. Empty boxes have
        // no ink and do not count.
        if (glyph.boxHeight > 0) {
            minY = std::min(minY, glyph.yOffset);
            maxY = std::max(maxY, glyph.yOffset + glyph.boxHeight);
        }
    }
    const int advanceBits = unsignedBits(largestAdvance);
    const int boxBits = unsignedBits(largestBox);
    const int offsetBits = signedBits(lowOffset, highOffset);

    // Each glyph's bit stream.
    std::vector<std::vector<std::uint8_t>> streams;
    for (std::size_t id = 0; id < font.glyphs.size(); ++id) {
        const LvglGlyph& glyph = font.glyphs[id];
        BitWriter writer;
        // Cuts a negative offset to its field: -2 in 4 bits is 14. Uncut, its sign bits would
        // exceed the width given to put.
        const auto mask = [](int value, int bits) {
            return unsigned(value) & ((1u << unsigned(bits)) - 1u);
        };
        writer.put(unsigned(glyph.advance16), advanceBits);
        writer.put(mask(glyph.xOffset, offsetBits), offsetBits);
        writer.put(mask(glyph.yOffset, offsetBits), offsetBits);
        writer.put(unsigned(glyph.boxWidth), boxBits);
        writer.put(unsigned(glyph.boxHeight), boxBits);
        // The next glyph's index marks where this bitmap ends, which relies on bitmaps lying in id
        // order without gaps. It matters for compressed bitmaps, whose length cannot be worked out
        // from the box.
        const std::uint32_t next = id + 1 < font.glyphs.size() ? font.glyphs[id + 1].bitmapIndex
                                                               : std::uint32_t(font.bitmaps.size());
        if (id > 0 && glyph.boxWidth > 0) {
            // The bitmap's own bits, without the C form's padding at its end.
            const std::size_t bits = font.compressed
                                         ? std::size_t(next - glyph.bitmapIndex) * 8
                                         : std::size_t(glyph.boxWidth) *
                                               std::size_t(glyph.boxHeight) * std::size_t(font.bpp);
            // The fields before the bitmap seldom end on a byte, so it is moved bit by bit,
            // highest first: bit 10 is in byte 1, shifted down by 5.
            for (std::size_t bit = 0; bit < bits; ++bit) {
                const std::uint8_t byte = font.bitmaps[glyph.bitmapIndex + bit / 8];
                writer.put((byte >> (7 - bit % 8)) & 1u, 1);
            }
        }
        streams.push_back(writer.take());
    }
    // The 8 bytes are the table's size and tag, which the loca offsets count too. No offset
    // exceeds this total, so testing the total against 16 bits covers them all.
    std::size_t glyfBytes = 8;
    for (const auto& stream : streams)
        glyfBytes += stream.size();
    const bool offsets32 = glyfBytes > 0xFFFF;
    // Ids start at 0, so 256 glyphs still fit one byte each.
    const bool ids16 = font.glyphs.size() > 256;

    Bytes out;
    table(out, "head", [&](std::size_t) {
        out.u32(1);                                         // version
        // The condition must match the one that writes kern below, or the count would not agree
        // with the tables present.
        out.u16(options.kerning && font.kerning ? 4 : 3);   // tables after head
        out.u16(unsigned(options.size));                    // size
        out.u16(unsigned(font.lineHeight - font.baseLine)); // ascent
        // Negative, as two's complement: a baseLine of 3 is written as 0xFFFD.
        out.u16(unsigned(std::uint16_t(-font.baseLine)));   // descent
        out.u16(unsigned(font.lineHeight - font.baseLine)); // typo ascent
        out.u16(unsigned(std::uint16_t(-font.baseLine)));   // typo descent
        out.u16(0);                                         // typo line gap
        out.u16(unsigned(std::uint16_t(minY)));
        out.u16(unsigned(std::uint16_t(maxY)));
        out.u16(0); // default advance
        out.u16(unsigned(font.kerning ? font.kerning->kernScale : 0));
        out.u8(offsets32 ? 1 : 0);
        out.u8(ids16 ? 1 : 0);
        out.u8(1); // advances with 4 fractional bits
        out.u8(unsigned(font.bpp));
        out.u8(unsigned(offsetBits));
        out.u8(unsigned(boxBits));
        out.u8(unsigned(advanceBits));
        out.u8(font.compressed ? 1 : 0);
        out.u8(0); // no subpixels
        out.u8(0);
        out.u16(unsigned(std::uint16_t(font.underlinePosition)));
        out.u16(unsigned(font.underlineThickness));
    });
    table(out, "cmap", [&](std::size_t start) {
        out.u32(std::uint32_t(font.cmaps.size()));
        const std::size_t headers = out.size();
        // Reserves 16 bytes for each header, because a list's offset is known only once the lists
        // before it are written.
        for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
            for (int i = 0; i < 4; ++i)
                out.u32(0);
        }
        for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
            const LvglCmap& cmap = font.cmaps[k];
            // Stays 0 for a map without a list.
            std::uint32_t offset = 0;
            if (!cmap.list.empty()) {
                offset = std::uint32_t(out.size() - start);
                for (const std::uint16_t value : cmap.list) {
                    if (cmap.type == LvglCmapType::Format0Full)
                        out.u8(value);
                    else
                        out.u16(value);
                }
                out.align4();
            }
            const std::size_t at = headers + 16 * k;
            out.patch32(at, offset);
            out.patch32(at + 4, cmap.start);
            // Two 16-bit fields in one word, the low one first in the file: length 95 and firstId
            // 1 give 0x0001005F. A length above 0xFFFF would run into firstId.
            out.patch32(at + 8, std::uint32_t(cmap.length) | (cmap.firstId << 16));
            out.patch32(at + 12,
                        std::uint32_t(cmap.list.size()) | (std::uint32_t(cmap.type) << 16));
        }
    });
    table(out, "loca", [&](std::size_t) {
        out.u32(std::uint32_t(streams.size()));
        // Streams of 5 and 9 bytes get the offsets 8 and 13.
        std::uint32_t offset = 8;
        for (const auto& stream : streams) {
            if (offsets32)
                out.u32(offset);
            else
                out.u16(offset);
            offset += std::uint32_t(stream.size());
        }
    });
    table(out, "glyf", [&](std::size_t) {
        // Same order as in loca and nothing between the streams, or the offsets would point
        // astray.
        for (const auto& stream : streams)
            out.append(stream);
    });
    if (options.kerning && font.kerning) {
        const LvglKerning& kerning = *font.kerning;
        table(out, "kern", [&](std::size_t) {
            // 3 marks the class form and 0 the pair form; three zero bytes fill the word.
            out.u8(kerning.classes ? 3 : 0);
            out.u8(0);
            out.u8(0);
            out.u8(0);
            if (kerning.classes) {
                out.u16(unsigned(font.glyphs.size()));
                out.u8(unsigned(kerning.leftCount));
                out.u8(unsigned(kerning.rightCount));
                for (const std::uint8_t value : kerning.leftClasses)
                    out.u8(value);
                for (const std::uint8_t value : kerning.rightClasses)
                    out.u8(value);
            } else {
                out.u32(std::uint32_t(kerning.values.size()));
                for (const std::uint32_t id : kerning.pairIds) {
                    // The id width has to be the one head announced.
                    if (ids16)
                        out.u16(id);
                    else
                        out.u8(id);
                }
            }
            // Both forms end with the values, as two's complement bytes: -3 is 0xFD.
            for (const std::int8_t value : kerning.values)
                out.u8(std::uint8_t(value));
        });
    }
    // bytes() returns a reference, so without the move the whole font would be copied.
    return std::move(out.bytes());
}

} // namespace font
