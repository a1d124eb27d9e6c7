#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pieces every font writer shares: names of glyphs and codes in messages and comments, the
// header's opening and closing, and the range checks of the formats' fields.
namespace font::detail {

// GFX's fields: uint16_t bitmapOffset, uint8_t width, height and xAdvance, int8_t offsets;
// GFXfont's uint16_t first and last and uint8_t yAdvance.
inline constexpr int MaxGfxBitmapBytes = 65535;
inline constexpr int MaxGfxByte = 255;
inline constexpr int MinGfxOffset = -128;
inline constexpr int MaxGfxOffset = 127;
inline constexpr std::uint32_t MaxGfxCode = 65535;
// A GFXglyph's fields take 7 bytes.
inline constexpr int GfxEntryBytes = 7;

// What the headers spell the same way in every file, and their readers look for: the opening
// comment, the note beside a glyph the font lacked, the table's note of its layout and its
// advances' array, and the byte-order mark a text may start with.
inline constexpr std::string_view MadeByOpening = "/* Made by: ";
inline constexpr std::string_view MissingNote = ", not in the font";
inline constexpr std::string_view LayoutNote = "in the layout ";
inline constexpr std::string_view AdvancesArray = "Advances[";
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view endOf(picture::LineEnd lineEnd);
// "0x41"; at least two digits.
std::string hexCode(std::uint32_t code);
// Any text made safe inside /* */.
std::string commentSafe(std::string_view text);
// "0x41 'A' (U+0041)"; a code not asked for is its number alone.
std::string entryComment(std::uint32_t code, const GlyphEntry& entry);
// "the glyph of 'A' (U+0041) at 0x41".
std::string glyphName(std::uint32_t code, const GlyphEntry& entry);
// "65,535".
std::string thousands(std::int64_t number);
// Throws "<subject>: <what> <value> is outside <format> <low> ... <high>".
void checkRange(std::string_view what, int value, int low, int high, const std::string& subject,
                std::string_view format);
// The opening comment, the include guard and <stdint.h>; headerEnd closes the guard.
std::string headerStart(const HeaderOptions& options, std::string_view summary);
std::string headerEnd(const HeaderOptions& options);
// Asked for, in the font, and with a bitmap of at least one pixel.
bool hasInk(const GlyphEntry& entry);
// The characters asked for.
int askedCount(const GlyphSet& glyphs);
// "95 glyphs": the characters asked for.
std::string countText(const GlyphSet& glyphs);
// "95 glyphs" when every entry is asked for, else "145 entries for 96 glyphs (49 blank codes
// between them)".
std::string entriesText(const GlyphSet& glyphs);
// The header of a u8g2 or u8x8 font: `bytes` as one string literal with octal escapes, declared
// `const uint8_t name[size] section("name") =`, in font/u8g2writer.cpp.
std::string literalText(const std::vector<std::uint8_t>& bytes, const std::string& name,
                        std::string_view section, const HeaderOptions& options,
                        std::string_view summary);

} // namespace font::detail
