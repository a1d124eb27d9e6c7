#include "font/lvglwriter.h"

#include "font/antialias.h"
#include "font/fonterror.h"
#include "font/writerparts.h"
#include "picture/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace font {

using namespace detail;

namespace {

// lv_font_fmt_txt_cmap_t on a 32-bit target: range_start, range_length, glyph_id_start, two
// pointers, list_length and the type (an enum, 4 bytes), padded.
constexpr int CmapRecordBytes = 24;
// The binary font's character map header.
constexpr int BinaryCmapBytes = 16;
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

class BitWriter {
public:
    void put(unsigned value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (m_used == 0)
                m_bytes.push_back(0);
            if (((value >> unsigned(bit)) & 1u) != 0)
                m_bytes.back() |= std::uint8_t(0x80u >> unsigned(m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_used = 0;
};

std::vector<std::uint8_t> glyphLevels(const Glyph& glyph, int bpp) {
    std::vector<std::uint8_t> levels(std::size_t(glyph.bitmap.width) *
                                     std::size_t(glyph.bitmap.height));
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        for (int column = 0; column < glyph.bitmap.width; ++column)
            levels[std::size_t(row) * std::size_t(glyph.bitmap.width) + std::size_t(column)] =
                std::uint8_t(levelAt(glyph, column, row, bpp));
    }
    return levels;
}

// The plain form: every pixel's bpp bits in one stream, row after row, padded at the end.
std::vector<std::uint8_t> plainBits(const std::vector<std::uint8_t>& levels, int bpp) {
    BitWriter writer;
    for (const std::uint8_t level : levels)
        writer.put(level, bpp);
    return writer.take();
}

void noteLarge(LvglFont& font, bool past, const std::string& why) {
    if (past && !font.large) {
        font.large = true;
        font.largeReason = why;
    }
}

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
    const auto stored = [&kerning](int value16) {
        const double scaled = double(value16) * 16.0 / kerning.kernScale;
        return std::int8_t(std::clamp(int(std::lround(scaled)), -127, 127));
    };

    // Classes: left glyphs of the same row of values share a class, right glyphs of the same
    // column too.
    const std::size_t count = font.glyphs.size();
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
        const int cls = leftClassOf.emplace(row, int(leftClassOf.size()) + 1).first->second;
        fits = fits && cls <= MaxKerningClasses;
        leftClasses[id] = std::uint8_t(std::min(cls, MaxKerningClasses));
    }
    for (const auto& [id, column] : columns) {
        const int cls = rightClassOf.emplace(column, int(rightClassOf.size()) + 1).first->second;
        fits = fits && cls <= MaxKerningClasses;
        rightClasses[id] = std::uint8_t(std::min(cls, MaxKerningClasses));
    }
    const bool wideIds = count > 256;
    const std::size_t pairBytes = pairs.size() * ((wideIds ? 4 : 2) + 1);
    const std::size_t classBytes = 2 * count + leftClassOf.size() * rightClassOf.size();
    if (fits && classBytes < pairBytes) {
        kerning.classes = true;
        kerning.leftCount = int(leftClassOf.size());
        kerning.rightCount = int(rightClassOf.size());
        kerning.values.assign(std::size_t(kerning.leftCount) * std::size_t(kerning.rightCount), 0);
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

std::string numberList(const std::vector<long long>& values, std::string_view end) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += i % 16 == 0 ? "    " : " ";
        text += std::to_string(values[i]);
        if (i + 1 < values.size())
            text += ",";
        if (i % 16 == 15 || i + 1 == values.size())
            text += end;
    }
    return text;
}

template <typename Values> std::vector<long long> widened(const Values& values) {
    return std::vector<long long>(values.begin(), values.end());
}

std::string_view cmapTypeName(LvglCmapType type) {
    switch (type) {
    case LvglCmapType::Format0Full:
        return "LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL";
    case LvglCmapType::SparseFull:
        return "LV_FONT_FMT_TXT_CMAP_SPARSE_FULL";
    case LvglCmapType::Format0Tiny:
        return "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY";
    case LvglCmapType::SparseTiny:
        break;
    }
    return "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY";
}

} // namespace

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
        for (std::size_t i = j; i-- > 0 && j - i <= MaxRunsInRange;) {
            glyphs += runs[i].count;
            const std::uint32_t span = end - codes[runs[i].first] + 1;
            if (span > MaxRangeSpan)
                break;
            const auto consider = [&](std::int64_t list, LvglCmapType type) {
                const std::int64_t cost = best[i] + rangeBytes + list;
                if (cost < best[j]) {
                    best[j] = cost;
                    from[j] = i;
                    typeOf[j] = type;
                }
            };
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
    for (std::size_t i = 0; i < count;) {
        const std::uint8_t pixel = pixels[i];
        if (state == State::Single) {
            writer.put(pixel, bpp);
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
        out.bitmapIndex = std::uint32_t(font.bitmaps.size());
        out.advance16 = std::max(0, advance16Of(glyph));
        out.boxWidth = glyph.bitmap.width;
        out.boxHeight = glyph.bitmap.height;
        out.xOffset = glyph.xOffset;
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
    font.lineHeight = top - bottom;
    font.baseLine = -bottom;
    font.underlinePosition = glyphs.underlinePosition;
    font.underlineThickness = glyphs.underlineThickness;
    if (options.kerning)
        font.kerning = kerningOf(glyphs, font);
    return font;
}

std::string lvglFontText(const GlyphSet& glyphs, const HeaderOptions& header,
                         const LvglOptions& options) {
    const LvglFont font = lvglFont(glyphs, options, CmapRecordBytes);
    const std::string_view end = endOf(header.lineEnd);
    const std::string& name = header.name;

    std::string summary =
        name + ": an LVGL font (LVGL 8 and 9), " + countText(glyphs) + " at " +
        std::to_string(font.bpp) + (font.bpp == 1 ? " bit" : " bits") + " a pixel, line height " +
        std::to_string(font.lineHeight) + ", " + std::to_string(font.cmaps.size()) +
        (font.cmaps.size() == 1 ? " character map" : " character maps") +
        (font.kerning ? font.kerning->classes ? ", kerning by classes" : ", kerning by pairs"
                      : "") +
        ". LV_FONT_DECLARE(" + name + ") where it is used.";
    if (font.compressed)
        summary += " Its bitmaps are compressed: LVGL needs LV_USE_FONT_COMPRESSED 1 in "
                   "lv_conf.h.";
    if (font.large)
        summary += " It needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h (" + font.largeReason + ").";
    std::string text;
    text += std::string(MadeByOpening) + commentSafe(header.commandLine) + " */";
    text += end;
    text += "/* " + commentSafe(summary) + " */";
    text += end;
    text += end;
    text += "#ifdef LV_LVGL_H_INCLUDE_SIMPLE";
    text += end;
    text += "#include \"lvgl.h\"";
    text += end;
    text += "#else";
    text += end;
    text += "#include \"lvgl/lvgl.h\"";
    text += end;
    text += "#endif";
    text += end;
    text += end;
    text += "#if LVGL_VERSION_MAJOR < 8";
    text += end;
    text += "#error \"" + name + " is a font for LVGL 8 or 9\"";
    text += end;
    text += "#endif";
    text += end;
    if (font.compressed) {
        text += "#if !LV_USE_FONT_COMPRESSED";
        text += end;
        text += "#error \"" + name + " has compressed bitmaps: set LV_USE_FONT_COMPRESSED 1\"";
        text += end;
        text += "#endif";
        text += end;
    }
    if (font.large) {
        text += "#if !LV_FONT_FMT_TXT_LARGE";
        text += end;
        text += "#error \"" + name + " needs LV_FONT_FMT_TXT_LARGE 1\"";
        text += end;
        text += "#endif";
        text += end;
    }
    text += end;

    // The bitmaps, each glyph's bytes after a comment naming it.
    text += "static LV_ATTRIBUTE_LARGE_CONST const uint8_t " + name + "_bitmaps[] = {";
    text += end;
    for (std::size_t id = 1; id < font.glyphs.size(); ++id) {
        const LvglGlyph& glyph = font.glyphs[id];
        const std::uint32_t next = id + 1 < font.glyphs.size() ? font.glyphs[id + 1].bitmapIndex
                                                               : std::uint32_t(font.bitmaps.size());
        if (next == glyph.bitmapIndex)
            continue;
        text += "    /* " + entryComment(glyph.code, *glyph.entry) + " */";
        text += end;
        for (std::uint32_t at = glyph.bitmapIndex; at < next; at += 16) {
            const std::uint32_t length = std::min<std::uint32_t>(16, next - at);
            text +=
                "    " + picture::valueList(font.bitmaps.data() + at, int(length), header.radix);
            text += at + length < font.bitmaps.size() ? "," : "";
            text += end;
        }
    }
    if (font.bitmaps.empty()) {
        text += "    0";
        text += end;
    }
    text += "};";
    text += end;
    text += end;

    text += "static const lv_font_fmt_txt_glyph_dsc_t " + name + "_glyphs[] = {";
    text += end;
    for (std::size_t id = 0; id < font.glyphs.size(); ++id) {
        const LvglGlyph& glyph = font.glyphs[id];
        text += "    {.bitmap_index = " + std::to_string(glyph.bitmapIndex) +
                ", .adv_w = " + std::to_string(glyph.advance16) +
                ", .box_w = " + std::to_string(glyph.boxWidth) +
                ", .box_h = " + std::to_string(glyph.boxHeight) +
                ", .ofs_x = " + std::to_string(glyph.xOffset) +
                ", .ofs_y = " + std::to_string(glyph.yOffset) + "}";
        text += id + 1 < font.glyphs.size() ? "," : "";
        text +=
            id == 0 ? " /* id 0: none */" : " /* " + entryComment(glyph.code, *glyph.entry) + " */";
        text += end;
    }
    text += "};";
    text += end;
    text += end;

    for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
        const LvglCmap& cmap = font.cmaps[k];
        if (cmap.list.empty())
            continue;
        const bool sparse = cmap.type == LvglCmapType::SparseTiny;
        text += std::string("static const ") + (sparse ? "uint16_t " : "uint8_t ") + name +
                (sparse ? "_codes" : "_offsets") + std::to_string(k) + "[] = {";
        text += end;
        text += numberList(widened(cmap.list), end);
        text += "};";
        text += end;
    }
    text += "static const lv_font_fmt_txt_cmap_t " + name + "_cmaps[] = {";
    text += end;
    for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
        const LvglCmap& cmap = font.cmaps[k];
        const bool sparse = cmap.type == LvglCmapType::SparseTiny;
        const bool full = cmap.type == LvglCmapType::Format0Full;
        const std::string list = name + (sparse ? "_codes" : "_offsets") + std::to_string(k);
        text += "    {.range_start = " + std::to_string(cmap.start) +
                ", .range_length = " + std::to_string(cmap.length) +
                ", .glyph_id_start = " + std::to_string(cmap.firstId) +
                ", .unicode_list = " + (sparse ? list : "NULL") +
                ", .glyph_id_ofs_list = " + (full ? list : "NULL") +
                ", .list_length = " + std::to_string(cmap.list.size()) +
                ", .type = " + std::string(cmapTypeName(cmap.type)) + "}";
        text += k + 1 < font.cmaps.size() ? "," : "";
        text += end;
    }
    text += "};";
    text += end;
    text += end;

    std::string kernDsc = "NULL";
    if (font.kerning) {
        const LvglKerning& kerning = *font.kerning;
        if (kerning.classes) {
            text += "static const int8_t " + name + "_kern_values[] = {";
            text += end;
            text += numberList(widened(kerning.values), end);
            text += "};";
            text += end;
            text += "static const uint8_t " + name + "_kern_left[] = {";
            text += end;
            text += numberList(widened(kerning.leftClasses), end);
            text += "};";
            text += end;
            text += "static const uint8_t " + name + "_kern_right[] = {";
            text += end;
            text += numberList(widened(kerning.rightClasses), end);
            text += "};";
            text += end;
            text += "static const lv_font_fmt_txt_kern_classes_t " + name + "_kerning = {";
            text += end;
            text += "    .class_pair_values = " + name +
                    "_kern_values, .left_class_mapping = " + name +
                    "_kern_left, .right_class_mapping = " + name +
                    "_kern_right, .left_class_cnt = " + std::to_string(kerning.leftCount) +
                    ", .right_class_cnt = " + std::to_string(kerning.rightCount);
        } else {
            const bool wide = font.glyphs.size() > 256;
            text += std::string("static const ") + (wide ? "uint16_t " : "uint8_t ") + name +
                    "_kern_ids[] = {";
            text += end;
            text += numberList(widened(kerning.pairIds), end);
            text += "};";
            text += end;
            text += "static const int8_t " + name + "_kern_values[] = {";
            text += end;
            text += numberList(widened(kerning.values), end);
            text += "};";
            text += end;
            text += "static const lv_font_fmt_txt_kern_pair_t " + name + "_kerning = {";
            text += end;
            text += "    .glyph_ids = " + name + "_kern_ids, .values = " + name +
                    "_kern_values, .pair_cnt = " + std::to_string(kerning.values.size()) +
                    ", .glyph_ids_size = " + (wide ? "1" : "0");
        }
        text += end;
        text += "};";
        text += end;
        text += end;
        kernDsc = "&" + name + "_kerning";
    }

    text += "#if LVGL_VERSION_MAJOR == 8";
    text += end;
    text += "static lv_font_fmt_txt_glyph_cache_t " + name + "_cache;";
    text += end;
    text += "#endif";
    text += end;
    text += "static const lv_font_fmt_txt_dsc_t " + name + "_dsc = {";
    text += end;
    text += "    .glyph_bitmap = " + name + "_bitmaps,";
    text += end;
    text += "    .glyph_dsc = " + name + "_glyphs,";
    text += end;
    text += "    .cmaps = " + name + "_cmaps,";
    text += end;
    text += "    .kern_dsc = " + kernDsc + ",";
    text += end;
    text += "    .kern_scale = " + std::to_string(font.kerning ? font.kerning->kernScale : 0) + ",";
    text += end;
    text += "    .cmap_num = " + std::to_string(font.cmaps.size()) + ",";
    text += end;
    text += "    .bpp = " + std::to_string(font.bpp) + ",";
    text += end;
    text +=
        "    .kern_classes = " + std::string(font.kerning && font.kerning->classes ? "1" : "0") +
        ",";
    text += end;
    text += "    .bitmap_format = " + std::string(font.compressed ? "1" : "0") + ",";
    text += end;
    text += "#if LVGL_VERSION_MAJOR == 8";
    text += end;
    text += "    .cache = &" + name + "_cache,";
    text += end;
    text += "#endif";
    text += end;
    text += "};";
    text += end;
    text += end;
    text += "const lv_font_t " + name + " = {";
    text += end;
    text += "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,";
    text += end;
    text += "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,";
    text += end;
    text += "    .line_height = " + std::to_string(font.lineHeight) + ",";
    text += end;
    text += "    .base_line = " + std::to_string(font.baseLine) + ",";
    text += end;
    text += "    .subpx = LV_FONT_SUBPX_NONE,";
    text += end;
    text += "    .underline_position = " + std::to_string(font.underlinePosition) + ",";
    text += end;
    text += "    .underline_thickness = " + std::to_string(font.underlineThickness) + ",";
    text += end;
    text += "    .dsc = &" + name + "_dsc,";
    text += end;
    text += "};";
    text += end;
    return text;
}

} // namespace font

namespace font {

namespace {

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
    const std::size_t start = out.size();
    out.u32(0);
    out.tag(name);
    write(start);
    out.align4();
    out.patch32(start, std::uint32_t(out.size() - start));
}

int unsignedBits(std::int64_t largest) {
    int bits = 0;
    while ((std::int64_t(1) << bits) <= largest)
        ++bits;
    return bits;
}

int signedBits(std::int64_t low, std::int64_t high) {
    int bits = 1;
    while (low < -(std::int64_t(1) << (bits - 1)) || high > (std::int64_t(1) << (bits - 1)) - 1)
        ++bits;
    return bits;
}

} // namespace

std::vector<std::uint8_t> lvglBinaryFont(const GlyphSet& glyphs, const LvglOptions& options) {
    const LvglFont font = lvglFont(glyphs, options, BinaryCmapBytes);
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
        const auto mask = [](int value, int bits) {
            return unsigned(value) & ((1u << unsigned(bits)) - 1u);
        };
        writer.put(unsigned(glyph.advance16), advanceBits);
        writer.put(mask(glyph.xOffset, offsetBits), offsetBits);
        writer.put(mask(glyph.yOffset, offsetBits), offsetBits);
        writer.put(unsigned(glyph.boxWidth), boxBits);
        writer.put(unsigned(glyph.boxHeight), boxBits);
        const std::uint32_t next = id + 1 < font.glyphs.size() ? font.glyphs[id + 1].bitmapIndex
                                                               : std::uint32_t(font.bitmaps.size());
        if (id > 0 && glyph.boxWidth > 0) {
            // The bitmap's own bits, without the C form's padding at its end.
            const std::size_t bits = font.compressed
                                         ? std::size_t(next - glyph.bitmapIndex) * 8
                                         : std::size_t(glyph.boxWidth) *
                                               std::size_t(glyph.boxHeight) * std::size_t(font.bpp);
            for (std::size_t bit = 0; bit < bits; ++bit) {
                const std::uint8_t byte = font.bitmaps[glyph.bitmapIndex + bit / 8];
                writer.put((byte >> (7 - bit % 8)) & 1u, 1);
            }
        }
        streams.push_back(writer.take());
    }
    std::size_t glyfBytes = 8;
    for (const auto& stream : streams)
        glyfBytes += stream.size();
    const bool offsets32 = glyfBytes > 0xFFFF;
    const bool ids16 = font.glyphs.size() > 256;

    Bytes out;
    table(out, "head", [&](std::size_t) {
        out.u32(1);                                         // version
        out.u16(options.kerning && font.kerning ? 4 : 3);   // tables after head
        out.u16(unsigned(options.size));                    // size
        out.u16(unsigned(font.lineHeight - font.baseLine)); // ascent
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
        for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
            for (int i = 0; i < 4; ++i)
                out.u32(0);
        }
        for (std::size_t k = 0; k < font.cmaps.size(); ++k) {
            const LvglCmap& cmap = font.cmaps[k];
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
            out.patch32(at + 8, std::uint32_t(cmap.length) | (cmap.firstId << 16));
            out.patch32(at + 12,
                        std::uint32_t(cmap.list.size()) | (std::uint32_t(cmap.type) << 16));
        }
    });
    table(out, "loca", [&](std::size_t) {
        out.u32(std::uint32_t(streams.size()));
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
        for (const auto& stream : streams)
            out.append(stream);
    });
    if (options.kerning && font.kerning) {
        const LvglKerning& kerning = *font.kerning;
        table(out, "kern", [&](std::size_t) {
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
                    if (ids16)
                        out.u16(id);
                    else
                        out.u8(id);
                }
            }
            for (const std::int8_t value : kerning.values)
                out.u8(std::uint8_t(value));
        });
    }
    return std::move(out.bytes());
}

} // namespace font
