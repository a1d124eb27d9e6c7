/*
 * Turns a glyph set into the LVGL model that the font writers print: glyph records, one stream of
 * bitmap bytes, character maps and optional kerning. lvglFont drives it: one pass over the entries
 * appends each written glyph's record, bitmap bytes and code together, so the glyph of codes[n]
 * has id n + 1. lvglCmaps cuts the codes into ranges on that numbering, and kerningOf looks ids up
 * in the finished records, so both have to run after the pass.
 */
#include "font/lvglfont.h"

#include "font/antialias.h"
#include "font/fonterror.h"
#include "font/writerparts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace font {

using namespace detail;

namespace {

// A range spans at most this many codes (range_length and the sparse list are uint16_t), a
// Format0Full range holds at most this many glyphs (its offsets are uint8_t).
constexpr std::uint32_t MaxRangeSpan = 65535;
constexpr std::uint32_t MaxFormat0Glyphs = 256;
// Runs of codes looked back over when cutting ranges: bounds the time on scattered codes.
constexpr std::size_t MaxRunsInRange = 1024;
// glyph_id_start is uint16_t.
constexpr std::size_t MaxLvglGlyphs = 65535;
// lv_font_fmt_txt_glyph_dsc_t's fields without LV_FONT_FMT_TXT_LARGE.
constexpr int MaxSmallAdvance = 4095;
constexpr int MaxSmallBox = 255;
constexpr std::uint32_t MaxSmallIndex = 0xFFFFF;
// The kerning classes are uint8_t, 0 meaning none.
constexpr int MaxKerningClasses = 255;
// The RLE: ones before the counter, the counter's bits.
constexpr int RleOnes = 10;
constexpr int RleCounterBits = 6;
constexpr int RleMaxCounter = (1 << RleCounterBits) - 1;

// The plain form: every pixel's bpp bits in one stream, row after row, padded at the end.
std::vector<std::uint8_t> plainBits(const std::vector<std::uint8_t>& levels, int bpp) {
    BitWriter writer;
    for (const std::uint8_t level : levels)
        writer.put(level, bpp);
    return writer.take();
}

// Once font.large is set, later calls change nothing, so the order of the calls in lvglFont
// decides which glyph and field the message names.
void noteLarge(LvglFont& font, bool past, const std::string& why) {
    if (past && !font.large) {
        font.large = true;
        font.largeReason = why;
    }
}

// Measures both forms in bytes and builds the smaller. It works on ids, so font.glyphs has to be
// complete; without a usable pair the result is nullopt.
std::optional<LvglKerning> kerningOf(const GlyphSet& glyphs, const LvglFont& font) {
    std::map<std::uint32_t, std::uint32_t> idOf;
    for (std::size_t id = 1; id < font.glyphs.size(); ++id)
        idOf.emplace(font.glyphs[id].code, std::uint32_t(id));
    struct Pair {
        std::uint32_t left;
        std::uint32_t right;
        int value16;
    };
    std::vector<Pair> pairs;
    int largest = 0;
    for (const KerningPair& pair : glyphs.kerning) {
        const auto left = idOf.find(pair.left);
        const auto right = idOf.find(pair.right);
        // A pair with a side that was not written has no id to refer to, and a zero moves nothing;
        // neither may count toward the scale or the size.
        if (left == idOf.end() || right == idOf.end() || pair.value16 == 0)
            continue;
        pairs.push_back({left->second, right->second, pair.value16});
        largest = std::max(largest, std::abs(pair.value16));
    }
    if (pairs.empty())
        return std::nullopt;
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    });
    LvglKerning kerning;
    // Stored values are value16 * 16 / kernScale in int8_t.
    kerning.kernScale = std::max(16, (largest * 16 + 126) / 127);
    // The scale is rounded up so that the largest value fits int8_t: 200 gives (3200 + 126) / 127
    // = 26, and 200 * 16 / 26 is stored as 123. Values up to 127 keep the scale at 16 and are
    // stored exactly.
    const auto stored = [&kerning](int value16) {
        const double scaled = double(value16) * 16.0 / kerning.kernScale;
        return std::int8_t(std::clamp(int(std::lround(scaled)), -127, 127));
    };

    // Classes: left glyphs of the same row of values share a class, right glyphs of the same
    // column too.
    const std::size_t count = font.glyphs.size();
    // The inner maps serve as keys: two left glyphs share a class if they kern with the same right
    // glyphs by the same stored values. Comparing after scaling lets values that round alike
    // merge.
    std::map<std::uint32_t, std::map<std::uint32_t, std::int8_t>> rows;
    std::map<std::uint32_t, std::map<std::uint32_t, std::int8_t>> columns;
    for (const Pair& pair : pairs) {
        rows[pair.left][pair.right] = stored(pair.value16);
        columns[pair.right][pair.left] = stored(pair.value16);
    }
    std::map<std::map<std::uint32_t, std::int8_t>, int> leftClassOf;
    std::map<std::map<std::uint32_t, std::int8_t>, int> rightClassOf;
    std::vector<std::uint8_t> leftClasses(count, 0);
    std::vector<std::uint8_t> rightClasses(count, 0);
    bool fits = true;
    for (const auto& [id, row] : rows) {
        // The new number is worked out before the insertion, so the first row gets 1, and a row
        // seen before gets its old number back.
        const int cls = leftClassOf.emplace(row, int(leftClassOf.size()) + 1).first->second;
        fits = fits && cls <= MaxKerningClasses;
        leftClasses[id] = std::uint8_t(std::min(cls, MaxKerningClasses));
    }
    for (const auto& [id, column] : columns) {
        const int cls = rightClassOf.emplace(column, int(rightClassOf.size()) + 1).first->second;
        fits = fits && cls <= MaxKerningClasses;
        rightClasses[id] = std::uint8_t(std::min(cls, MaxKerningClasses));
    }
    // The count includes id 0, so 256 glyphs end at id 255 and still fit one byte. lvglFontText
    // picks the array's type by the same bound.
    const bool wideIds = count > 256;
    const std::size_t pairBytes = pairs.size() * ((wideIds ? 4 : 2) + 1);
    // 100 glyphs with 10 left and 12 right classes take 200 + 120 = 320 bytes. Pairs with one-byte
    // ids take 3 bytes each, so classes win from 107 pairs on; a tie goes to pairs.
    const std::size_t classBytes = 2 * count + leftClassOf.size() * rightClassOf.size();
    if (fits && classBytes < pairBytes) {
        kerning.classes = true;
        kerning.leftCount = int(leftClassOf.size());
        kerning.rightCount = int(rightClassOf.size());
        kerning.values.assign(std::size_t(kerning.leftCount) * std::size_t(kerning.rightCount), 0);
        // Glyphs of one class have equal rows or columns, so pairs that meet in a cell write the
        // same value. Cells that no pair reaches stay 0.
        for (const Pair& pair : pairs)
            kerning
                .values[std::size_t(leftClasses[pair.left] - 1) * std::size_t(kerning.rightCount) +
                        std::size_t(rightClasses[pair.right] - 1)] = stored(pair.value16);
        kerning.leftClasses = std::move(leftClasses);
        kerning.rightClasses = std::move(rightClasses);
        return kerning;
    }
    for (const Pair& pair : pairs) {
        kerning.pairIds.push_back(pair.left);
        kerning.pairIds.push_back(pair.right);
        kerning.values.push_back(stored(pair.value16));
    }
    return kerning;
}

} // namespace

// Dynamic programming over runs of consecutive codes: best[j] extends some best[i] by one range
// over runs i to j - 1. Spans are unsigned differences, so the codes have to ascend without
// repeats.
std::vector<LvglCmap> lvglCmaps(const std::vector<std::uint32_t>& codes, int rangeBytes) {
    struct Run {
        std::size_t first; // index into codes
        std::size_t count;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (runs.empty() || codes[i] != codes[i - 1] + 1 || runs.back().count == MaxRangeSpan)
            runs.push_back({i, 0});
        ++runs.back().count;
    }
    // best[j]: the fewest bytes for the first j runs, and the range that ends them.
    constexpr std::int64_t None = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> best(runs.size() + 1, None);
    std::vector<std::size_t> from(runs.size() + 1, 0);
    std::vector<LvglCmapType> typeOf(runs.size() + 1, LvglCmapType::Format0Tiny);
    best[0] = 0;
    for (std::size_t j = 1; j <= runs.size(); ++j) {
        const Run& lastRun = runs[j - 1];
        const std::uint32_t end = codes[lastRun.first + lastRun.count - 1];
        std::size_t glyphs = 0;
        // Each step takes one more earlier run into the last range. The span only grows on the
        // way, so once it is too long no earlier start can fit either.
        for (std::size_t i = j; i-- > 0 && j - i <= MaxRunsInRange;) {
            glyphs += runs[i].count;
            const std::uint32_t span = end - codes[runs[i].first] + 1;
            if (span > MaxRangeSpan)
                break;
            const auto consider = [&](std::int64_t list, LvglCmapType type) {
                // best[i] is never None here: a lone run can be Format0Tiny, so every earlier j
                // already has a cost and the sum cannot overflow from it. The strict comparison
                // lets the range of fewer runs win a tie.
                const std::int64_t cost = best[i] + rangeBytes + list;
                if (cost < best[j]) {
                    best[j] = cost;
                    from[j] = i;
                    typeOf[j] = type;
                }
            };
            // With records of 24 bytes, codes 32 and 34 cost 48 as two tiny ranges, 24 + 3 = 27 as
            // a full one and 24 + 4 = 28 as a sparse one, so full wins. For 32 and 40, full costs
            // 33 and sparse still 28.
            if (i + 1 == j)
                consider(0, LvglCmapType::Format0Tiny);
            if (glyphs <= MaxFormat0Glyphs)
                consider(std::int64_t(span), LvglCmapType::Format0Full);
            consider(2 * std::int64_t(glyphs), LvglCmapType::SparseTiny);
        }
    }
    std::vector<LvglCmap> cmaps;
    for (std::size_t j = runs.size(); j > 0; j = from[j]) {
        const std::size_t i = from[j];
        const std::size_t firstIndex = runs[i].first;
        const std::size_t lastIndex = runs[j - 1].first + runs[j - 1].count - 1;
        LvglCmap cmap;
        cmap.start = codes[firstIndex];
        cmap.length = codes[lastIndex] - cmap.start + 1;
        cmap.firstId = std::uint32_t(firstIndex + 1);
        cmap.type = typeOf[j];
        if (cmap.type == LvglCmapType::Format0Full) {
            cmap.list.assign(cmap.length, 0);
            for (std::size_t k = firstIndex; k <= lastIndex; ++k)
                cmap.list[codes[k] - cmap.start] = std::uint16_t(k - firstIndex);
        } else if (cmap.type == LvglCmapType::SparseTiny) {
            for (std::size_t k = firstIndex; k <= lastIndex; ++k)
                cmap.list.push_back(std::uint16_t(codes[k] - cmap.start));
        }
        cmaps.push_back(std::move(cmap));
    }
    std::reverse(cmaps.begin(), cmaps.end());
    return cmaps;
}

std::vector<std::uint8_t> lvglCompressed(const std::vector<std::uint8_t>& levels, int width,
                                         int height, int bpp) {
    std::vector<std::uint8_t> pixels(levels);
    for (int row = height - 1; row > 0; --row) {
        for (int column = 0; column < width; ++column)
            pixels[std::size_t(row) * std::size_t(width) + std::size_t(column)] ^=
                levels[std::size_t(row - 1) * std::size_t(width) + std::size_t(column)];
    }
    // The encoder follows the decoder's three states: a pixel as it is (Single); after a pixel
    // equal to the one before it, one bit a pixel (Repeat); after the counter (Counter).
    enum class State { Single, Repeat };
    BitWriter writer;
    const std::size_t count = pixels.size();
    State state = State::Single;
    std::uint8_t previous = 0;
    int ones = 0;
    // Fourteen equal pixels at 4 bits: the first two are written whole (8 bits), the next eleven
    // as 1 bits, then a count of 2 for the one left. That is 25 bits, 4 bytes where the plain form
    // takes 7.
    for (std::size_t i = 0; i < count;) {
        const std::uint8_t pixel = pixels[i];
        if (state == State::Single) {
            writer.put(pixel, bpp);
            // previous starts at 0, so without the test of i a first pixel of 0 would pass for a
            // repeat and put the decoder out of step.
            if (i > 0 && pixel == previous) {
                state = State::Repeat;
                ones = 0;
            }
            previous = pixel;
            ++i;
            continue;
        }
        if (pixel != previous) {
            writer.put(0, 1);
            writer.put(pixel, bpp);
            previous = pixel;
            state = State::Single;
            ++i;
            continue;
        }
        writer.put(1, 1);
        ++i;
        if (++ones <= RleOnes)
            continue;
        // The eleventh 1: the count n of the pixels after it that are the same, plus one; then a
        // new pixel as it is, unless the glyph ends first.
        std::size_t same = 0;
        // Stops at 62 equal pixels, as the count is stored plus one and 63 is its limit. Any
        // further ones start over with the whole pixel written below.
        while (i + same < count && pixels[i + same] == previous &&
               same + 1 < std::size_t(RleMaxCounter))
            ++same;
        writer.put(unsigned(same + 1), RleCounterBits);
        i += same;
        if (i < count) {
            writer.put(pixels[i], bpp);
            previous = pixels[i];
            ++i;
        }
        state = State::Single;
    }
    return writer.take();
}

// Entry i stands for code glyphs.first + i, which yields the ascending codes lvglCmaps needs. The
// records point into glyphs.entries, so the glyph set has to outlive the returned font.
LvglFont lvglFont(const GlyphSet& glyphs, const LvglOptions& options, int rangeBytes) {
    LvglFont font;
    font.bpp = glyphs.bpp;
    font.compressed = options.compress;
    if (options.compress && glyphs.bpp != 2 && glyphs.bpp != 4)
        throw FontError("LVGL decompresses glyphs of 2 or 4 bits, not of " +
                        std::to_string(glyphs.bpp));
    font.glyphs.emplace_back();
    std::vector<std::uint32_t> codes;
    int top = 0;
    int bottom = 0;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        if (!entry.asked || entry.missing)
            continue;
        const auto code = glyphs.first + std::uint32_t(i);
        const Glyph& glyph = entry.glyph;
        LvglGlyph out;
        out.code = code;
        out.entry = &entry;
        // Taken before this glyph's bytes are appended. A glyph without a box appends none, so the
        // next record starts at the same index, by which lvglFontText recognises blank glyphs.
        out.bitmapIndex = std::uint32_t(font.bitmaps.size());
        out.advance16 = std::max(0, advance16Of(glyph));
        out.boxWidth = glyph.bitmap.width;
        out.boxHeight = glyph.bitmap.height;
        out.xOffset = glyph.xOffset;
        // Turns the top row's offset, counted downward, into the box's bottom, counted upward:
        // offset -7 with 8 rows gives 1 + 7 - 8 = 0, on the baseline; with 10 rows it gives -2.
        out.yOffset = 1 - glyph.yOffset - glyph.bitmap.height;
        if (out.boxWidth > 0 && out.boxHeight > 0) {
            top = std::max(top, out.yOffset + out.boxHeight);
            bottom = std::min(bottom, out.yOffset);
            const std::vector<std::uint8_t> levels = glyphLevels(glyph, glyphs.bpp);
            const std::vector<std::uint8_t> bytes =
                options.compress ? lvglCompressed(levels, out.boxWidth, out.boxHeight, glyphs.bpp)
                                 : plainBits(levels, glyphs.bpp);
            font.bitmaps.insert(font.bitmaps.end(), bytes.begin(), bytes.end());
        } else {
            out.boxWidth = 0;
            out.boxHeight = 0;
            out.xOffset = 0;
            out.yOffset = 0;
        }
        const std::string name = glyphName(code, entry);
        noteLarge(font, out.advance16 > MaxSmallAdvance,
                  name + ": its advance of " + std::to_string(out.advance16) +
                      "/16 pixels is past 4095/16");
        noteLarge(font, out.boxWidth > MaxSmallBox || out.boxHeight > MaxSmallBox,
                  name + ": its box is wider or taller than 255 pixels");
        noteLarge(font,
                  out.xOffset < MinGfxOffset || out.xOffset > MaxGfxOffset ||
                      out.yOffset < MinGfxOffset || out.yOffset > MaxGfxOffset,
                  name + ": its offsets are outside -128 ... 127");
        noteLarge(font, out.bitmapIndex > MaxSmallIndex,
                  name + ": its bitmap starts past 1 MiB of bitmaps");
        font.glyphs.push_back(out);
        codes.push_back(code);
    }
    if (codes.empty())
        throw FontError("no glyphs to write");
    if (codes.size() > MaxLvglGlyphs)
        throw FontError(thousands(std::int64_t(codes.size())) + " glyphs are more than LVGL's " +
                        thousands(MaxLvglGlyphs));
    font.cmaps = lvglCmaps(codes, rangeBytes);
    // Both bounds start at 0, so neither result can be negative. A highest top of 8 and a lowest
    // bottom of -2 give a line of 10 and a base line of 2.
    font.lineHeight = top - bottom;
    font.baseLine = -bottom;
    font.underlinePosition = glyphs.underlinePosition;
    font.underlineThickness = glyphs.underlineThickness;
    if (options.kerning)
        font.kerning = kerningOf(glyphs, font);
    return font;
}
} // namespace font
