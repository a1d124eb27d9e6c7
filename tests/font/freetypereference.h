#pragma once

// FreeType's own picture of a character, loaded the way Adafruit's converter loads it (the
// TrueType interpreter version 35, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO), for comparing the
// fonts the writers make with what FreeType renders directly.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace reference {

// A character's bitmap as rows of '#' and '.', and its metrics.
struct Glyph {
    bool present = false;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<std::string> rows;
};

class FreeTypeFont {
public:
    // pixels > 0: that pixel size; points > 0: that point size at dpi; neither: the first strike.
    FreeTypeFont(const char* path, int pixels, double points = 0, int dpi = 141) {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
        EXPECT_EQ(FT_Property_Set(m_library, "truetype", "interpreter-version", &interpreter), 0);
        EXPECT_EQ(FT_New_Face(m_library, path, 0, &m_face), 0);
        if (m_face == nullptr)
            return;
        if (pixels > 0)
            EXPECT_EQ(FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels)), 0);
        else if (points > 0)
            EXPECT_EQ(FT_Set_Char_Size(m_face, FT_F26Dot6(points * 64), 0, FT_UInt(dpi), 0), 0);
        else
            EXPECT_EQ(FT_Select_Size(m_face, 0), 0);
    }
    ~FreeTypeFont() {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    int lineHeight() const { return int(m_face->size->metrics.height >> 6); }

    Glyph render(unsigned long character) const {
        Glyph glyph;
        const FT_UInt index = m_face != nullptr ? FT_Get_Char_Index(m_face, character) : 0;
        if (index == 0)
            return glyph;
        EXPECT_EQ(FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_MONO), 0);
        EXPECT_EQ(FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO), 0);
        const FT_GlyphSlot slot = m_face->glyph;
        EXPECT_EQ(slot->bitmap.pixel_mode, FT_PIXEL_MODE_MONO);
        EXPECT_GT(slot->bitmap.pitch, 0);
        glyph.present = true;
        glyph.width = int(slot->bitmap.width);
        glyph.height = int(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = int(slot->advance.x >> 6);
        for (int row = 0; row < glyph.height; ++row) {
            const unsigned char* bits = slot->bitmap.buffer + row * slot->bitmap.pitch;
            std::string line;
            for (int column = 0; column < glyph.width; ++column)
                line += (bits[column / 8] >> (7 - column % 8)) & 1 ? '#' : '.';
            glyph.rows.push_back(line);
        }
        return glyph;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

} // namespace reference
