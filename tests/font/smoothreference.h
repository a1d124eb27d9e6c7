#pragma once

// FreeType's own anti-aliased picture of a character, loaded as LVGL's font converter loads it
// (FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT, FT_RENDER_MODE_NORMAL): 8-bit coverage.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

namespace reference {

class SmoothFont {
public:
    SmoothFont(const char* path, int pixels) {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, path, 0, &m_face), 0);
        if (m_face != nullptr) {
            EXPECT_EQ(FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels)), 0);
        }
    }
    ~SmoothFont() {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    SmoothFont(const SmoothFont&) = delete;
    SmoothFont& operator=(const SmoothFont&) = delete;

    // The slot of the character rendered, or nullptr when the font lacks it.
    FT_GlyphSlot render(unsigned long character) const {
        const FT_UInt index = m_face != nullptr ? FT_Get_Char_Index(m_face, character) : 0;
        if (index == 0)
            return nullptr;
        EXPECT_EQ(FT_Load_Glyph(m_face, index, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT), 0);
        EXPECT_EQ(FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL), 0);
        EXPECT_EQ(m_face->glyph->bitmap.pixel_mode, FT_PIXEL_MODE_GRAY);
        return m_face->glyph;
    }
    // The unhinted advance in 1/16 pixel, rounded half up.
    static long advance16(FT_GlyphSlot slot) {
        return (slot->linearHoriAdvance * 16 + 0x8000) >> 16;
    }
    // The 8-bit coverage at a pixel.
    static int coverage(FT_GlyphSlot slot, int x, int y) {
        return slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

} // namespace reference
