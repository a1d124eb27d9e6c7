#pragma once

#include "font/bdfwriter.h"
#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "font/lvglwriter.h"
#include "picture/layout.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The formats a font is written in, by name, and the one place that writes a font in any of
// them: the command line and the window both ask here.
namespace font {

enum class FontFormat { Table, Gfx, U8g2, U8x8, Bdf, Lvgl, Vlw };
inline constexpr std::array<FontFormat, 7> FontFormats = {
    FontFormat::Table, FontFormat::Gfx,  FontFormat::U8g2, FontFormat::U8x8,
    FontFormat::Bdf,   FontFormat::Lvgl, FontFormat::Vlw};

// "table", "gfx", "u8g2", "u8x8", "bdf", "lvgl", "vlw".
std::string_view fontFormatName(FontFormat format);
std::optional<FontFormat> fontFormatNamed(std::string_view name);
// "table, gfx, u8g2, u8x8, bdf, lvgl or vlw".
std::string fontFormatNameList();

// Whether the format holds glyphs of more than one bit (--bpp above 1), and those that do:
// "table, lvgl or vlw".
bool takesBitsPerPixel(FontFormat format);
std::string bitsPerPixelFormatList();

// A table's declaration in front of its sizes unless told otherwise; {name} stands for the name.
inline constexpr std::string_view DefaultTablePrefix = "const uint8_t {name}";

// What the writers of every format take beyond the glyphs: the header's names, radix and line
// end; a table's layout and declaration; a BDF's naming.
struct FontTextOptions {
    HeaderOptions header;
    picture::Layout layout = picture::Layout::Pages;
    std::string prefix = std::string(DefaultTablePrefix);
    // A table's cell at the least (glyphTableText's atLeast).
    std::optional<Cell> cell;
    BdfNaming naming;
    LvglOptions lvgl;
    // The format's own file in place of a C text: LVGL's binary font, a .vlw (binaryExtension).
    bool binary = false;
};

// The file name ending that asks for the format's binary file ("bin" for lvgl, "vlw" for vlw),
// or empty for a format that has none.
std::string_view binaryExtension(FontFormat format);

// The font in the format. Throws FontError, naming the glyph and the limit, for what the format
// cannot hold.
std::string fontText(const GlyphSet& glyphs, FontFormat format, const FontTextOptions& options);

} // namespace font
