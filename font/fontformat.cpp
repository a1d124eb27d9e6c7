#include "font/fontformat.h"

#include "font/u8g2writer.h"
#include "picture/namelist.h"

#include <algorithm>

namespace font {

namespace {

// In the order of FontFormat.
constexpr std::array<std::string_view, 5> FormatNames = {"table", "gfx", "u8g2", "u8x8", "bdf"};
constexpr std::array<std::string_view, 5> FormatSummaries = {
    "a glyph table in the layout", "Adafruit GFX setFont()", "u8g2_SetFont()",
    "u8x8_SetFont(), codes up to 255", "BDF 2.1"};

} // namespace

std::string_view fontFormatName(FontFormat format) {
    return FormatNames[std::size_t(format)];
}

std::string_view fontFormatSummary(FontFormat format) {
    return FormatSummaries[std::size_t(format)];
}

std::optional<FontFormat> fontFormatNamed(std::string_view name) {
    const auto* const found = std::find(FormatNames.begin(), FormatNames.end(), name);
    if (found == FormatNames.end())
        return std::nullopt;
    return FontFormat(found - FormatNames.begin());
}

std::string fontFormatNameList() {
    return picture::nameList(FontFormats, fontFormatName);
}

std::string fontText(const GlyphSet& glyphs, FontFormat format, const FontTextOptions& options) {
    switch (format) {
    case FontFormat::Gfx:
        return gfxFontText(glyphs, options.header);
    case FontFormat::U8g2:
        return u8g2FontText(glyphs, options.header);
    case FontFormat::U8x8:
        return u8x8FontText(glyphs, options.header);
    case FontFormat::Bdf:
        return bdfText(glyphs, options.naming);
    case FontFormat::Table:
        break;
    }
    return glyphTableText(glyphs, options.layout, options.prefix, options.header, options.cell);
}

} // namespace font
