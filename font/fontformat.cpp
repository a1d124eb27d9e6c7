#include "font/fontformat.h"

#include "font/antialias.h"
#include "font/fonterror.h"
#include "font/u8g2writer.h"
#include "font/vlwwriter.h"
#include "picture/namelist.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace font {

namespace {

// In the order of FontFormat.
constexpr std::array<std::string_view, FontFormats.size()> FormatNames = {
    "table", "gfx", "u8g2", "u8x8", "bdf", "lvgl", "vlw"};

} // namespace

std::string_view fontFormatName(FontFormat format) {
    return FormatNames[std::size_t(format)];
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

std::string_view binaryExtension(FontFormat format) {
    if (format == FontFormat::Lvgl)
        return "bin";
    if (format == FontFormat::Vlw)
        return "vlw";
    return {};
}

bool takesBitsPerPixel(FontFormat format) {
    return format == FontFormat::Table || format == FontFormat::Lvgl || format == FontFormat::Vlw;
}

std::string bitsPerPixelFormatList() {
    std::vector<FontFormat> taking;
    std::copy_if(FontFormats.begin(), FontFormats.end(), std::back_inserter(taking),
                 takesBitsPerPixel);
    return picture::nameList(taking, fontFormatName);
}

std::string fontText(const GlyphSet& glyphs, FontFormat format, const FontTextOptions& options) {
    if (glyphs.bpp > 1 && !takesBitsPerPixel(format))
        throw FontError(std::string(fontFormatName(format)) + " fonts are of 1 bit a pixel; " +
                        bitsPerPixelFormatList() + " take more");
    switch (format) {
    case FontFormat::Gfx:
        return gfxFontText(glyphs, options.header);
    case FontFormat::U8g2:
        return u8g2FontText(glyphs, options.header);
    case FontFormat::U8x8:
        return u8x8FontText(glyphs, options.header);
    case FontFormat::Bdf:
        return bdfText(glyphs, options.naming);
    case FontFormat::Lvgl: {
        if (!options.binary)
            return lvglFontText(glyphs, options.header, options.lvgl);
        const std::vector<std::uint8_t> bytes = lvglBinaryFont(glyphs, options.lvgl);
        return std::string(bytes.begin(), bytes.end());
    }
    case FontFormat::Vlw: {
        // A font that names no family is named as its C names are.
        BdfNaming naming = options.naming;
        if (naming.family.empty())
            naming.family = options.header.name;
        if (!options.binary)
            return vlwFontText(glyphs, naming, options.header);
        const std::vector<std::uint8_t> bytes = vlwFont(glyphs, naming);
        return std::string(bytes.begin(), bytes.end());
    }
    case FontFormat::Table:
        if (glyphs.bpp > 1)
            return greyTableText(glyphs, options.prefix, options.header);
        break;
    }
    return glyphTableText(glyphs, options.layout, options.prefix, options.header, options.cell);
}

} // namespace font
