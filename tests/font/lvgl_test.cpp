// LVGL fonts the built program wrote from DejaVu Sans, compiled as C against a stand-in of LVGL 9's
// headers (lvgl9/lvgl.h), read back by a decoder written here from LVGL's documented layout
// (lv_font_fmt_txt.h and the converter's font format) and compared with FreeType's own rendering.
#include "font/encoding.h"
#include "font/face.h"
#include "font/kerning.h"
#include "font/lvglbinary.h"
#include "font/lvglwriter.h"
#include "lvgl.h"
#include "tests/font/freetypereference.h"
#include "tests/font/smoothreference.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

extern "C" {
// These names have C linkage because the fonts are built as C; a C++ declaration would be mangled
// and fail to link. The names must match those given when the fonts were generated.
LV_FONT_DECLARE(Lvgl1)
LV_FONT_DECLARE(Lvgl2)
LV_FONT_DECLARE(Lvgl4)
LV_FONT_DECLARE(Lvgl8)
LV_FONT_DECLARE(LvglRle2)
LV_FONT_DECLARE(LvglRle4)
}

namespace lvgl {

// LVGL keeps a font's format data behind a void pointer, so the cast holds only for fonts in the
// fmt_txt format, such as those declared above.
const lv_font_fmt_txt_dsc_t& dscOf(const lv_font_t& font) {
    return *static_cast<const lv_font_fmt_txt_dsc_t*>(font.dsc);
}

// The glyph id of a code by the character maps, 0 for none, as lv_font_fmt_txt.h describes them.
std::uint32_t glyphId(const lv_font_fmt_txt_dsc_t& dsc, std::uint32_t code) {
    // The first range that holds the code decides the result, even when it has no glyph for it;
    // later ranges are then not tried.
    for (unsigned i = 0; i < dsc.cmap_num; ++i) {
        const lv_font_fmt_txt_cmap_t& cmap = dsc.cmaps[i];
        // The test against range_start comes first because the subtraction is unsigned: a lower
        // code would wrap to a huge offset.
        if (code < cmap.range_start || code - cmap.range_start >= cmap.range_length)
            continue;
        const std::uint32_t rcp = code - cmap.range_start;
        switch (cmap.type) {
        case LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY:
            return cmap.glyph_id_start + rcp;
        // One byte a code, holes included. An offset of 0 marks a hole except at the range's first
        // code, whose offset really is 0. In the odd Greek range from 0x3B1 with first id 96,
        // 0x3B3 has offset 1 and gives 97, while 0x3B2 has 0 and gives no glyph.
        case LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL: {
            const auto* offsets = static_cast<const std::uint8_t*>(cmap.glyph_id_ofs_list);
            if (offsets[rcp] == 0 && rcp != 0)
                return 0;
            return cmap.glyph_id_start + offsets[rcp];
        }
        // The list holds offsets from range_start, not codes. The tiny form numbers its glyphs by
        // list position; the full form looks the position up in a parallel 16-bit table.
        case LV_FONT_FMT_TXT_CMAP_SPARSE_TINY:
        case LV_FONT_FMT_TXT_CMAP_SPARSE_FULL:
            for (std::uint32_t k = 0; k < cmap.list_length; ++k) {
                if (cmap.unicode_list[k] != rcp)
                    continue;
                if (cmap.type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY)
                    return cmap.glyph_id_start + k;
                return cmap.glyph_id_start +
                       static_cast<const std::uint16_t*>(cmap.glyph_id_ofs_list)[k];
            }
            return 0;
        }
    }
    return 0;
}

// Reads a byte array as one stream of bits, highest bit of each byte first. It knows no length, so
// callers must ask only for bits the array holds.
class BitReader {
public:
    explicit BitReader(const std::uint8_t* bytes) : m_bytes(bytes) {}
    // Bits enter from the right, so the first one read ends up highest: from 0x9F, two calls of
    // get(4) give 9 and then 15. Asking for 0 bits gives 0 and moves nothing.
    unsigned get(int bits) {
        unsigned value = 0;
        for (int i = 0; i < bits; ++i, ++m_at)
            value = (value << 1) | ((m_bytes[m_at / 8] >> (7 - m_at % 8)) & 1u);
        return value;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_at = 0;
};

// The converter's RLE: a pixel as it is; after two equal pixels, 1 bit each (1: the same; 0: a new
// pixel follows); the eleventh 1 is followed by a 6-bit counter (0: a new pixel follows; n: n - 1
// more of the same, then a new pixel). Then each row XORed with the row above, already decoded.
std::vector<int> decompressed(const std::uint8_t* bytes, int width, int height, int bpp) {
    // The state says how the next pixel is stored: Single reads it whole, Repeat reads a flag
    // first, Counter reads nothing until the count runs out.
    BitReader in(bytes);
    enum class State { Single, Repeat, Counter } state = State::Single;
    int previous = 0;
    int count = 0;
    std::vector<int> pixels;
    const int total = width * height;
    for (int i = 0; i < total; ++i) {
        int pixel = 0;
        if (state == State::Single) {
            pixel = int(in.get(bpp));
            // previous starts at 0, so without the test of i a first pixel of 0 would pass for the
            // second of an equal pair and the next bit would be misread as a flag.
            if (i > 0 && pixel == previous) {
                state = State::Repeat;
                count = 0;
            }
            previous = pixel;
        } else if (state == State::Repeat) {
            const unsigned bit = in.get(1);
            // count has two uses: in Repeat it numbers the flags read since the pair, and from the
            // eleventh flag on it holds the counter being run down.
            ++count;
            if (bit == 1) {
                pixel = previous;
                if (count == 11) {
                    count = int(in.get(6));
                    // With a counter the pixel of the eleventh flag is itself a repeat. A counter
                    // of 0 replaces that pixel with a fresh one, so the run ends at 2 + 10 = 12
                    // equal pixels.
                    if (count != 0) {
                        state = State::Counter;
                    } else {
                        pixel = int(in.get(bpp));
                        previous = pixel;
                        state = State::Single;
                    }
                }
            } else {
                pixel = int(in.get(bpp));
                previous = pixel;
                state = State::Single;
            }
        } else {
            pixel = previous;
            // Counting down before the test makes a counter of n give n - 1 repeats. The longest
            // run is thus 2 + 11 + 62 = 75 pixels. The pixel after it is read whole and not
            // compared with the run, so a longer run has to begin again with a pair.
            if (--count == 0) {
                pixel = int(in.get(bpp));
                previous = pixel;
                state = State::Single;
            }
        }
        pixels.push_back(pixel);
    }
    // Rows must be undone from the top down, since each needs the finished row above it; the first
    // row is stored as it is. In the '!' tested below, the sixth row is stored as 1 0 and becomes
    // 8 F after XOR with 9 F.
    for (int row = 1; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            pixels[std::size_t(row * width + column)] ^=
                pixels[std::size_t((row - 1) * width + column)];
    }
    return pixels;
}

// A glyph in LVGL's terms, whichever way its bitmap was stored: the advance is in 1/16 pixel, y is
// the box's lower edge relative to the baseline, and levels run row by row from the top with one
// entry a pixel.
struct Glyph {
    bool found = false;
    int advance16 = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    std::vector<int> levels;
};

// Looks the code up, copies the glyph's record and unpacks its bitmap by the font's format. A code
// without a glyph leaves found false and the rest at its defaults.
Glyph decoded(const lv_font_t& font, std::uint32_t code) {
    const lv_font_fmt_txt_dsc_t& dsc = dscOf(font);
    Glyph glyph;
    const std::uint32_t id = glyphId(dsc, code);
    // Id 0 is reserved for "no glyph", so real glyphs are numbered from 1 and glyph_dsc[0] is not
    // used here.
    if (id == 0)
        return glyph;
    const lv_font_fmt_txt_glyph_dsc_t& g = dsc.glyph_dsc[id];
    glyph.found = true;
    glyph.advance16 = int(g.adv_w);
    glyph.width = g.box_w;
    glyph.height = g.box_h;
    glyph.x = g.ofs_x;
    glyph.y = g.ofs_y;
    // bitmap_index counts bytes, so a glyph's bitmap begins on a byte boundary whatever the bits
    // per pixel.
    const std::uint8_t* bytes = dsc.glyph_bitmap + g.bitmap_index;
    if (dsc.bitmap_format == LV_FONT_FMT_TXT_COMPRESSED) {
        glyph.levels = decompressed(bytes, glyph.width, glyph.height, dsc.bpp);
        return glyph;
    }
    // Plain pixels are packed without padding at the end of a row, so one reader runs through the
    // whole box; a 3-pixel row at 2 bits takes 6 bits and the next row starts in the same byte.
    BitReader in(bytes);
    for (int i = 0; i < glyph.width * glyph.height; ++i)
        glyph.levels.push_back(int(in.get(dsc.bpp)));
    return glyph;
}

} // namespace lvgl

namespace {

// The characters the test fonts hold. It has to agree with the codes the fonts were generated
// with, since the test below fails on a missing glyph and on an extra one alike.
bool asked(std::uint32_t code) {
    return (code >= 32 && code <= 126) || (code >= 0x410 && code <= 0x44F) ||
           (code >= 0x3B1 && code <= 0x3BB && code % 2 == 1) || code == 0x2022 || code == 0x20AC ||
           (code >= 0x2190 && code <= 0x2193);
}

struct FontCase {
    const char* name;
    const lv_font_t* font;
    int bpp;
    bool compressed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FontCase's namespace;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class LvglFont : public ::testing::TestWithParam<FontCase> {};

// Every code from 0 to 0x2200: a glyph for each asked for, FreeType's box, offsets, advance and
// coverage reduced to the font's bits; no glyph for the others.
TEST_P(LvglFont, EveryGlyphIsFreeTypes) {
    const FontCase& c = GetParam();
    const lv_font_fmt_txt_dsc_t& dsc = lvgl::dscOf(*c.font);
    EXPECT_EQ(dsc.bpp, c.bpp);
    EXPECT_EQ(dsc.bitmap_format, c.compressed ? 1 : 0);
    // Two references, because 1-bit fonts are compared with FreeType's monochrome rendering and
    // the others with its grey coverage. The size of 16 must be the one the fonts were generated
    // at.
    const reference::SmoothFont smooth(DEJAVU_FONT, 16);
    const reference::FreeTypeFont mono(DEJAVU_FONT, 16);
    // Both extremes start at the baseline, so the line height expected at the end includes it even
    // if no glyph touched it.
    int top = 0;
    int bottom = 0;
    for (std::uint32_t code = 0; code < 0x2200; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const lvgl::Glyph glyph = lvgl::decoded(*c.font, code);
        ASSERT_EQ(glyph.found, asked(code));
        if (!glyph.found)
            continue;
        // Blank glyphs such as the space have no ink and must not move the extremes.
        if (glyph.width > 0) {
            top = std::max(top, glyph.y + glyph.height);
            bottom = std::min(bottom, glyph.y);
        }
        std::vector<int> levels;
        if (c.bpp == 1) {
            const reference::Glyph expected = mono.render(code);
            // A blank glyph has no box worth comparing, so only its advance is checked.
            if (expected.width > 0 && expected.height > 0) {
                EXPECT_EQ(glyph.width, expected.width);
                EXPECT_EQ(glyph.height, expected.height);
                EXPECT_EQ(glyph.x, expected.left);
                // FreeType measures up to the bitmap's top edge, LVGL to its bottom edge. A top of
                // 9 with a height of 12 gives -3, a glyph reaching 3 pixels below the baseline.
                EXPECT_EQ(glyph.y, expected.top - expected.height);
            }
            EXPECT_EQ(glyph.advance16, expected.advance * 16);
            for (const std::string& row : expected.rows) {
                for (const char pixel : row)
                    levels.push_back(pixel == '#' ? 1 : 0);
            }
        } else {
            const FT_GlyphSlot slot = smooth.render(code);
            ASSERT_NE(slot, nullptr);
            if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
                EXPECT_EQ(glyph.width, int(slot->bitmap.width));
                EXPECT_EQ(glyph.height, int(slot->bitmap.rows));
                EXPECT_EQ(glyph.x, slot->bitmap_left);
                EXPECT_EQ(glyph.y, slot->bitmap_top - int(slot->bitmap.rows));
                // Coverage of 0 to 255 is cut to its highest bits, not rounded: 200 becomes 12 at
                // 4 bits and 3 at 2 bits, and stays 200 at 8.
                for (int y = 0; y < int(slot->bitmap.rows); ++y) {
                    for (int x = 0; x < int(slot->bitmap.width); ++x)
                        levels.push_back(reference::SmoothFont::coverage(slot, x, y) >>
                                         (8 - c.bpp));
                }
            }
            EXPECT_EQ(glyph.advance16, reference::SmoothFont::advance16(slot));
        }
        if (glyph.width > 0) {
            EXPECT_EQ(glyph.levels, levels);
        }
    }
    // The line runs from the highest ink to the lowest, and base_line is the baseline's height
    // above the bottom: extremes of 13 and -4 would give 17 and 4.
    EXPECT_EQ(c.font->line_height, top - bottom);
    EXPECT_EQ(c.font->base_line, -bottom);
    // Only the addresses are compared. The functions linked here are stubs, so a font passes by
    // naming the right ones.
    EXPECT_EQ(c.font->get_glyph_dsc, &lv_font_get_glyph_dsc_fmt_txt);
    EXPECT_EQ(c.font->get_glyph_bitmap, &lv_font_get_bitmap_fmt_txt);
    EXPECT_EQ(c.font->subpx, LV_FONT_SUBPX_NONE);
}

// The last argument names each case after its FontCase; GoogleTest needs these names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DejaVuSans16, LvglFont,
    ::testing::Values(FontCase{"Bpp1", &Lvgl1, 1, false}, FontCase{"Bpp2", &Lvgl2, 2, false},
                      FontCase{"Bpp4", &Lvgl4, 4, false}, FontCase{"Bpp8", &Lvgl8, 8, false},
                      FontCase{"Rle2", &LvglRle2, 2, true}, FontCase{"Rle4", &LvglRle4, 4, true}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

// ASCII and Cyrillic are ranges of their own (tiny: no list); every other Greek letter costs a
// byte a code in one range, less than a range each; the bullet, the euro and four arrows are
// far apart: one sparse range of six codes.
TEST(LvglCharacterMaps, EachRangeInItsSmallestType) {
    const lv_font_fmt_txt_dsc_t& dsc = lvgl::dscOf(Lvgl4);
    ASSERT_EQ(dsc.cmap_num, 4u);
    // The trace names the range, since a failure inside the lambda would otherwise point at the
    // same lines for all four calls.
    const auto expect = [&dsc](unsigned i, std::uint32_t start, unsigned length,
                               lv_font_fmt_txt_cmap_type_t type, unsigned listLength) {
        SCOPED_TRACE("range " + std::to_string(i));
        EXPECT_EQ(dsc.cmaps[i].range_start, start);
        EXPECT_EQ(dsc.cmaps[i].range_length, length);
        EXPECT_EQ(dsc.cmaps[i].type, type);
        EXPECT_EQ(dsc.cmaps[i].list_length, listLength);
    };
    expect(0, 32, 95, LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY, 0);
    // The Greek list has 11 entries for 6 letters because the five skipped codes take a byte too;
    // the sparse range below spans 370 codes but lists just its 6.
    expect(1, 0x3B1, 11, LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL, 11);
    expect(2, 0x410, 64, LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY, 0);
    expect(3, 0x2022, 0x2193 - 0x2022 + 1, LV_FONT_FMT_TXT_CMAP_SPARSE_TINY, 6);
    // Ids run on from range to range: ASCII takes 1 to 95, the six Greek letters 96 to 101, and
    // Cyrillic starts at 102.
    EXPECT_EQ(dsc.cmaps[1].glyph_id_start, 96u);
    EXPECT_EQ(dsc.cmaps[2].glyph_id_start, 102u);
}

namespace lvgl {

// The kerning of two glyph ids in 1/16 pixel, as lv_font_fmt_txt.h describes both forms.
int kerning16(const lv_font_fmt_txt_dsc_t& dsc, std::uint32_t left, std::uint32_t right) {
    if (dsc.kern_dsc == nullptr)
        return 0;
    int value = 0;
    if (dsc.kern_classes == 1) {
        const auto& kern = *static_cast<const lv_font_fmt_txt_kern_classes_t*>(dsc.kern_dsc);
        const int leftClass = kern.left_class_mapping[left];
        const int rightClass = kern.right_class_mapping[right];
        // Class 0 means the glyph does not kern on that side, so real classes count from 1 and the
        // index takes 1 off both. Left class 2 and right class 3 with 5 right classes read value 1
        // * 5 + 2 = 7.
        if (leftClass > 0 && rightClass > 0)
            value = kern.class_pair_values[(leftClass - 1) * kern.right_class_cnt + rightClass - 1];
    } else {
        const auto& kern = *static_cast<const lv_font_fmt_txt_kern_pair_t*>(dsc.kern_dsc);
        // Left and right are packed into one number so that a single comparison checks the order:
        // the pair 3, 4 becomes 0x30004.
        std::uint32_t previous = 0;
        for (std::uint32_t i = 0; i < kern.pair_cnt; ++i) {
            // Ids lie as left, right, left, right, in single bytes when glyph_ids_size is 0 and in
            // 16 bits otherwise.
            const std::uint32_t l = kern.glyph_ids_size == 0
                                        ? static_cast<const std::uint8_t*>(kern.glyph_ids)[2 * i]
                                        : static_cast<const std::uint16_t*>(kern.glyph_ids)[2 * i];
            const std::uint32_t r =
                kern.glyph_ids_size == 0
                    ? static_cast<const std::uint8_t*>(kern.glyph_ids)[2 * i + 1]
                    : static_cast<const std::uint16_t*>(kern.glyph_ids)[2 * i + 1];
            // LVGL searches the pairs in halves: they are sorted by left, then right.
            EXPECT_GE((l << 16) | r, previous);
            previous = (l << 16) | r;
            // The loop goes on after a match so that the order of the whole table is checked at
            // each lookup.
            if (l == left && r == right)
                value = kern.values[i];
        }
    }
    // kern_scale is in sixteenths, so 16 leaves values as they are. The division cuts toward zero:
    // a stored 125 at scale 51 gives 6375 / 16 = 398.
    return value * dsc.kern_scale / 16;
}

} // namespace lvgl

// DejaVu Sans kerns in its GPOS table (font units of 2048 at 16 pixels, in 1/16 pixel rounded):
// A V -131, T o -348, A A +57; f f not at all. The 1-bit font is kerned alike.
TEST(LvglKerning, TheFontsGposPairs) {
    // The expected numbers are font units * 16 pixels * 16 / 2048, that is units / 8: -131 gives
    // -16.4, so -16; -348 gives -43.5, so -44; 57 gives 7.1, so 7.
    for (const lv_font_t* font : {&Lvgl1, &Lvgl4}) {
        const lv_font_fmt_txt_dsc_t& dsc = lvgl::dscOf(*font);
        const auto kerning = [&dsc](std::uint32_t left, std::uint32_t right) {
            return lvgl::kerning16(dsc, lvgl::glyphId(dsc, left), lvgl::glyphId(dsc, right));
        };
        EXPECT_EQ(kerning('A', 'V'), -16);
        EXPECT_EQ(kerning('T', 'o'), -44);
        EXPECT_EQ(kerning('A', 'A'), 7);
        EXPECT_EQ(kerning('f', 'f'), 0);
        EXPECT_EQ(kerning('V', 'A'), -16);
    }
}

// The compressed form of '!' at 4 bits as LVGL's converter writes it: 9, F, then F repeated
// (a 1 bit each) ... and the decoder's inverse on runs past the counter's 63.
TEST(LvglRle, ExclamationMarkAndLongRuns) {
    // Two columns by twelve rows. The first five rows are alike, so XOR leaves 9 F and then eight
    // zeros: two zeros written whole and six 1 flags, which are the bytes 9F 00 and the top six
    // bits of FC.
    const std::vector<std::uint8_t> mark = {9, 15, 9, 15, 9, 15, 9, 15, 9, 15, 8, 15,
                                            8, 14, 6, 13, 0, 0,  0, 0,  9, 15, 9, 15};
    EXPECT_EQ(font::lvglCompressed(mark, 2, 12, 4),
              (std::vector<std::uint8_t>{0x9F, 0x00, 0xFC, 0x20, 0x01, 0xE3, 0x6D, 0x00, 0x4F, 0x80,
                                         0x00}));
    struct Run {
        int width;
        int height;
        int bpp;
        std::vector<std::uint8_t> levels;
    };
    std::vector<Run> runs;
    // The lengths sit around the places where the coding changes: the pair, the eleventh flag (11
    // to 13), the counter's limit of 75 pixels in a run (73 to 76), and 200, which needs several
    // runs.
    for (const int length : {1, 2, 3, 11, 12, 13, 63, 73, 74, 75, 76, 200}) {
        runs.push_back({length, 1, 2, std::vector<std::uint8_t>(std::size_t(length), 3)});
        // A run of 1s with another value at each end and one in the middle, so runs must also
        // start and stop inside the data. The leading 0 equals the decoder's starting value and
        // must not be taken for a repeat.
        std::vector<std::uint8_t> mixed(std::size_t(length) + 3, 1);
        mixed.front() = 0;
        mixed.back() = 2;
        mixed[mixed.size() / 2] = 3;
        runs.push_back({int(mixed.size()), 1, 4, mixed});
    }
    // The only case of several rows in this list, so the only one that tests the XOR here: it is
    // stored as 0 F 0, F 0 F, F 0 F.
    runs.push_back({3, 3, 4, {0, 15, 0, 15, 15, 15, 0, 15, 0}});
    for (const Run& run : runs) {
        SCOPED_TRACE(std::to_string(run.levels.size()) + " pixels");
        const std::vector<std::uint8_t> bytes =
            font::lvglCompressed(run.levels, run.width, run.height, run.bpp);
        const std::vector<int> back =
            lvgl::decompressed(bytes.data(), run.width, run.height, run.bpp);
        EXPECT_EQ(back, std::vector<int>(run.levels.begin(), run.levels.end()));
    }
}

namespace {

// LVGL's binary font read by its converter's documented layout.
struct BinaryFont {
    std::map<std::string, std::pair<std::size_t, std::size_t>> tables; // tag: start, size
    const std::vector<std::uint8_t>* bytes = nullptr;
    unsigned u8(std::size_t at) const { return (*bytes)[at]; }
    unsigned u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | std::uint32_t(u16(at + 2)) << 16; }
    std::size_t start(const std::string& tag) const { return tables.at(tag).first; }
};

// Walks the tables, each headed by a 4-byte size and a 4-letter tag. The size counts this header,
// so adding it leads straight to the next table.
BinaryFont tablesOf(const std::vector<std::uint8_t>& bytes) {
    BinaryFont font;
    font.bytes = &bytes;
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const std::uint32_t size = font.u32(at);
        EXPECT_EQ(size % 4, 0u);
        // A size below 8 cannot even cover the header, and a size of 0 would keep the loop at the
        // same place forever.
        if (size < 8)
            break;
        font.tables[std::string(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8)] = {
            at, size};
        at += size;
    }
    return font;
}

// Reads a field of the given width as two's complement: at 4 bits, 13 becomes 13 - 16 = -3 while 5
// stays 5. The test for 0 bits avoids a shift by -1.
std::int32_t signExtended(unsigned value, int bits) {
    return bits > 0 && ((value >> unsigned(bits - 1)) & 1u) != 0 ? std::int32_t(value) - (1 << bits)
                                                                 : std::int32_t(value);
}

} // namespace

class LvglBinary : public ::testing::TestWithParam<bool> {};

// DejaVu Sans at 16 pixels and 4 bits, plain and compressed: every glyph FreeType's, found by the
// character maps, and the kerning of A V.
TEST_P(LvglBinary, EveryGlyphIsFreeTypes) {
    const bool compressed = GetParam();
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    face.setPixelSize(16);
    face.setBitsPerPixel(4);
    std::vector<char32_t> characters;
    for (char32_t c = 32; c <= 126; ++c)
        characters.push_back(c);
    // Characters far from ASCII and from each other, so the lookup has to work beyond the first
    // run of codes.
    for (const char32_t c : {U'Ж', U'€', U'→'})
        characters.push_back(c);
    font::GlyphSet set =
        font::renderGlyphs(face, characters, font::CodeMap(font::Encoding::Unicode));
    // Kerning is computed from the rendered set and must be stored in it before the font is
    // written, or the kern table read below would lack the pair.
    set.kerning = font::pairKerning(face, set);
    font::LvglOptions options;
    options.compress = compressed;
    options.size = 16;
    const std::vector<std::uint8_t> bytes = font::lvglBinaryFont(set, options);
    const BinaryFont file = tablesOf(bytes);
    ASSERT_EQ(file.tables.size(), 5u);
    const std::size_t head = file.start("head");
    EXPECT_EQ(head, 0u);
    // The head table does not count itself: the four are cmap, loca, glyf and kern, which with
    // head make the five found above.
    EXPECT_EQ(file.u16(head + 12), 4u); // tables
    EXPECT_EQ(file.u16(head + 14), 16u);
    // The cast to 16 signed bits restores the sign, which the descent needs as it lies below the
    // baseline.
    const int ascent = std::int16_t(file.u16(head + 16));
    const int descent = std::int16_t(file.u16(head + 18));
    EXPECT_EQ(file.u8(head + 37), 4u); // bpp
    EXPECT_EQ(file.u8(head + 41), compressed ? 1u : 0u);
    const unsigned locaLong = file.u8(head + 34);
    const unsigned idsLong = file.u8(head + 35);
    EXPECT_EQ(file.u8(head + 36), 1u); // advances in 1/16 pixel
    // The glyph fields have widths chosen once for the whole font, so these three are needed
    // before any glyph can be read.
    const int xyBits = int(file.u8(head + 38));
    const int whBits = int(file.u8(head + 39));
    const int advanceBits = int(file.u8(head + 40));
    const unsigned kernScale = file.u16(head + 32);

    const std::size_t cmap = file.start("cmap");
    // The same lookup as lvgl::glyphId, but on the file's bytes: 16-byte records start at cmap +
    // 12, and each record's data offset counts from the start of the cmap table.
    const auto glyphId = [&](std::uint32_t code) -> std::uint32_t {
        for (std::uint32_t k = 0; k < file.u32(cmap + 8); ++k) {
            const std::size_t at = cmap + 12 + 16 * k;
            const std::uint32_t start = file.u32(at + 4);
            const unsigned length = file.u16(at + 8);
            const unsigned first = file.u16(at + 10);
            const unsigned entries = file.u16(at + 12);
            const unsigned type = file.u8(at + 14);
            if (code < start || code - start >= length)
                continue;
            const std::uint32_t rcp = code - start;
            const std::size_t data = cmap + file.u32(at);
            // Type 2 has no data, type 0 has one offset byte a code, and the rest have a
            // sorted-out list of 16-bit codes; unless the type is 3, as many 16-bit id offsets
            // follow that list.
            if (type == 2)
                return first + rcp;
            if (type == 0)
                return file.u8(data + rcp) == 0 && rcp != 0 ? 0 : first + file.u8(data + rcp);
            for (unsigned e = 0; e < entries; ++e) {
                if (file.u16(data + 2 * e) == rcp)
                    return type == 3 ? first + e : first + file.u16(data + 2 * entries + 2 * e);
            }
        }
        return 0;
    };
    const std::size_t loca = file.start("loca");
    const std::size_t glyf = file.start("glyf");
    const reference::SmoothFont reference(DEJAVU_FONT, 16);
    int top = 0;
    int bottom = 0;
    for (const char32_t c : characters) {
        SCOPED_TRACE("code " + std::to_string(c));
        const std::uint32_t id = glyphId(c);
        ASSERT_NE(id, 0u);
        // loca holds one offset for each glyph id after 12 bytes of header, in 4 or 2 bytes,
        // counted from the start of glyf. With 2-byte entries, id 5 is read at loca + 22.
        const std::size_t offset =
            locaLong != 0 ? file.u32(loca + 12 + 4 * id) : file.u16(loca + 12 + 2 * id);
        // The reads must keep this order, since the fields follow one another in the stream with
        // no padding: advance, x, y, width, height, then the bitmap.
        lvgl::BitReader in(bytes.data() + glyf + offset);
        const int advance = int(in.get(advanceBits));
        const int x = signExtended(in.get(xyBits), xyBits);
        const int y = signExtended(in.get(xyBits), xyBits);
        const int width = int(in.get(whBits));
        const int height = int(in.get(whBits));
        const FT_GlyphSlot slot = reference.render(c);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(advance, reference::SmoothFont::advance16(slot));
        if (slot->bitmap.width == 0)
            continue;
        EXPECT_EQ(width, int(slot->bitmap.width));
        EXPECT_EQ(height, int(slot->bitmap.rows));
        EXPECT_EQ(x, slot->bitmap_left);
        EXPECT_EQ(y, slot->bitmap_top - int(slot->bitmap.rows));
        top = std::max(top, y + height);
        bottom = std::min(bottom, y);
        // The bitmap follows the fields in the same stream: copied to bytes of its own.
        std::vector<std::uint8_t> bitmap;
        // The compressed length is not known before decoding, so an upper bound is copied. At 4
        // bits a pixel costs at most 5 bits with its flag, apart from rare counters, so 8 bits a
        // pixel and 64 more cover it: 256 bits for 2 by 12.
        const std::size_t bits =
            compressed ? std::size_t(width * height * 8 + 64) : std::size_t(width * height * 4);
        // The bitmap may begin in the middle of a byte, while the decoders start at a whole one.
        // Reading 8 bits at a time realigns it and rounds up: 20 bits become 3 bytes.
        for (std::size_t bit = 0; bit < bits; bit += 8)
            bitmap.push_back(std::uint8_t(in.get(8)));
        std::vector<int> levels;
        if (compressed) {
            levels = lvgl::decompressed(bitmap.data(), width, height, 4);
        } else {
            lvgl::BitReader pixels(bitmap.data());
            for (int i = 0; i < width * height; ++i)
                levels.push_back(int(pixels.get(4)));
        }
        std::vector<int> expected;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column)
                expected.push_back(reference::SmoothFont::coverage(slot, column, row) >> 4);
        }
        EXPECT_EQ(levels, expected);
    }
    EXPECT_EQ(ascent, top);
    EXPECT_EQ(descent, bottom);

    const std::size_t kern = file.start("kern");
    const std::uint32_t a = glyphId('A');
    const std::uint32_t v = glyphId('V');
    int value = 0;
    // A form of 0 means pairs: all ids come first, from kern + 16, then one signed byte a pair.
    // Ten pairs of 1-byte ids put the values at kern + 36.
    if (file.u8(kern + 8) == 0) {
        const std::uint32_t pairs = file.u32(kern + 12);
        const std::size_t ids = kern + 16;
        for (std::uint32_t i = 0; i < pairs; ++i) {
            const std::uint32_t left = idsLong != 0 ? file.u16(ids + 4 * i) : file.u8(ids + 2 * i);
            const std::uint32_t right =
                idsLong != 0 ? file.u16(ids + 4 * i + 2) : file.u8(ids + 2 * i + 1);
            if (left == a && right == v)
                value = std::int8_t(file.u8(ids + (idsLong != 0 ? 4 : 2) * pairs + i));
        }
    } else {
        // Otherwise two class maps of one byte a glyph id follow each other, left then right, and
        // the values come after both, one row for each left class.
        const unsigned glyphs = file.u16(kern + 12);
        const unsigned rights = file.u8(kern + 15);
        const unsigned left = file.u8(kern + 16 + a);
        const unsigned right = file.u8(kern + 16 + glyphs + v);
        // Both classes must be above 0 before the index is formed, because it subtracts 1 from
        // each and is unsigned.
        ASSERT_TRUE(left > 0 && right > 0);
        value = std::int8_t(file.u8(kern + 16 + 2 * glyphs + (left - 1) * rights + right - 1));
    }
    EXPECT_EQ(value * int(kernScale) / 16, -16);
}

INSTANTIATE_TEST_SUITE_P(Forms, LvglBinary, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Compressed" : "Plain");
                         });
