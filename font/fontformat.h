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
#include <vector>

// The formats a font is written in, by name, and the one place that writes a font in any of
// them: the command line and the window both ask here.
namespace font {

enum class FontFormat { Table, Gfx, U8g2, U8x8, Bdf, Lvgl, Vlw };
inline constexpr std::array<FontFormat, 7> FontFormats = {
    FontFormat::Table, FontFormat::Gfx,  FontFormat::U8g2, FontFormat::U8x8,
    FontFormat::Bdf,   FontFormat::Lvgl, FontFormat::Vlw};

// "table", "gfx", "u8g2", "u8x8", "bdf", "lvgl", "vlw".
std::string_view fontFormatName(FontFormat format);
// A few words on the format, short enough for a menu entry beside its name: "u8g2_SetFont()".
std::string_view fontFormatSummary(FontFormat format);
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

// The largest object avr-gcc makes, in bytes: an array past it does not build for AVR.
inline constexpr std::int64_t MaxAvrObjectBytes = 32767;

// What the font, written in the format, meets in its clients, as notes (it is written all the
// same), each a sentence without the font's name:
// - gfx: blank entries between far-apart codes that take more bytes than the glyphs asked for
//   (GFX cannot skip a code), with the bytes and the ways around them; codes past 255, which
//   Adafruit GFX's print() and write() cannot reach (they take a byte), with --encoding's advice.
// - every C form: an array past MaxAvrObjectBytes, named with its bytes.
// None for a font the format cannot hold (fontText says why).
std::vector<std::string> fontNotes(const GlyphSet& glyphs, FontFormat format,
                                   const FontTextOptions& options);

} // namespace font
