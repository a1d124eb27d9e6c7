/*
 * Measures kerning by shaping text rather than by reading font tables. pairKerning opens the
 * face's file again through HarfBuzz, picks the glyphs that can be kerned, shapes one line of
 * pairs for each left glyph and compares advances. Without TESSARIN_HARFBUZZ the same two
 * functions exist but report no kerning, so callers need no condition of their own.
 */
#include "font/kerning.h"

#ifdef TESSARIN_HARFBUZZ
#include <hb.h>
#endif

#include <array>
#include <cmath>
#include <memory>

namespace font {

#ifndef TESSARIN_HARFBUZZ

bool readsKerning() {
    return false;
}

std::vector<KerningPair> pairKerning(const Face&, const GlyphSet&) {
    return {};
}

#else

namespace {

// One overload for each HarfBuzz type lets a single deleter serve every HbPointer; each call gives
// up one reference.
struct HbDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
template <typename T> using HbPointer = std::unique_ptr<T, HbDeleter>;

} // namespace

bool readsKerning() {
    return true;
}

std::vector<KerningPair> pairKerning(const Face& face, const GlyphSet& glyphs) {
    struct Kerned {
        std::uint32_t code;
        char32_t character;
        hb_codepoint_t glyph;
    };
    std::vector<KerningPair> pairs;
    const HbPointer<hb_blob_t> blob(hb_blob_create_from_file_or_fail(face.path().c_str()));
    if (!blob)
        return pairs;
    const HbPointer<hb_face_t> hbFace(hb_face_create(blob.get(), unsigned(face.faceIndex())));
    const unsigned units = hb_face_get_upem(hbFace.get());
    const HbPointer<hb_font_t> font(hb_font_create(hbFace.get()));
    // With the scale at the units per em, advances come back in font units, as sixteenthsPerUnit
    // expects.
    hb_font_set_scale(font.get(), int(units), int(units));

    std::vector<Kerned> kerned;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        hb_codepoint_t glyph = 0;
        // An entry's code is its index plus the set's first code: with first 32, index 33 is code
        // 65.
        if (entry.asked && !entry.missing &&
            hb_font_get_nominal_glyph(font.get(), entry.character, &glyph))
            kerned.push_back({glyphs.first + std::uint32_t(i), entry.character, glyph});
    }
    if (kerned.empty() || kerned.size() > MaxKernedGlyphs)
        return pairs;

    // At 0.02 pixels per unit, a kerning of -50 units becomes -50 * 0.02 * 16 = -16, one pixel
    // closer.
    const double sixteenthsPerUnit = face.pixelsPerUnit() * 16.0;
    std::array<hb_feature_t, 6> features{};
    const std::array<const char*, 6> settings = {"kern",  "-liga", "-clig",
                                                 "-calt", "-dlig", "-rlig"};
    for (std::size_t i = 0; i < settings.size(); ++i)
        hb_feature_from_string(settings[i], -1, &features[i]);
    const HbPointer<hb_buffer_t> buffer(hb_buffer_create());
    // One shaping for each left glyph: left, right 1, left, right 2, ...; the left glyph's advance
    // less its own is the pair's kerning.
    for (const Kerned& left : kerned) {
        // Clearing also drops the content type and segment properties, so they are set anew for
        // each left glyph.
        hb_buffer_clear_contents(buffer.get());
        for (const Kerned& right : kerned) {
            hb_buffer_add(buffer.get(), left.character, 0);
            hb_buffer_add(buffer.get(), right.character, 0);
        }
        hb_buffer_set_content_type(buffer.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
        hb_buffer_guess_segment_properties(buffer.get());
        // Set after the guess, so that a right-to-left script cannot reverse the glyphs and break
        // the indexing by 2 * k.
        hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
        hb_shape(font.get(), buffer.get(), features.data(), unsigned(features.size()));
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
        // A glyph merged or split in shaping shifts all places after it, so this left glyph's
        // pairs are given up.
        if (count != 2 * kerned.size())
            continue;
        const hb_position_t own = hb_font_get_glyph_h_advance(font.get(), left.glyph);
        for (std::size_t k = 0; k < kerned.size(); ++k) {
            // A substituted glyph has an advance of its own, and the difference would not be
            // kerning.
            if (infos[2 * k].codepoint != left.glyph ||
                infos[2 * k + 1].codepoint != kerned[k].glyph)
                continue;
            // An own advance of 600 shaped to 550 gives -50. Odd positions belong to the right
            // glyphs, kerned against the next left one, and are not read.
            const hb_position_t kerning = positions[2 * k].x_advance - own;
            const auto value16 = int(std::lround(double(kerning) * sixteenthsPerUnit));
            if (value16 != 0)
                pairs.push_back({left.code, kerned[k].code, value16});
        }
    }
    return pairs;
}

#endif

} // namespace font
