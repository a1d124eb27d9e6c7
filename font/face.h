#pragma once

#include "font/encoding.h"
#include "font/glyphset.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// FreeType's handles, kept out of every file that includes this one.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace font {

// The largest pixel size rendered, whether given in pixels or reached from points and a
// resolution, and the resolutions accepted.
inline constexpr int MaxPixelSize = 1024;
inline constexpr int MinDpi = 1;
inline constexpr int MaxDpi = 2400;
// The resolution that --points assumes unless told: the one Adafruit's converter uses.
inline constexpr int DefaultDpi = 141;
// The codes a font's glyphs may have: every code Unicode has, so a font may span them all (the
// sparse table and BDF hold any; GFX's and u8g2's writers refuse codes past 65,535, u8x8's past
// 255).
inline constexpr std::uint32_t LastFontCode = 0x10FFFF;
inline constexpr std::uint32_t MaxCodeSpan = LastFontCode + 1;
// The faces of a collection listed by name in a message; past these, only their number.
inline constexpr int MaxListedFaces = 32;
// The pixels of all rendered bitmaps together, a bound on memory for hostile fonts.
inline constexpr std::int64_t MaxGlyphPixels = std::int64_t(64) * 1024 * 1024;

// One font file opened with FreeType (TrueType, OpenType, PCF, gzipped PCF, BDF) at one size.
// Glyphs are rendered as Adafruit's converter renders them, so people get the glyphs they know:
// the TrueType interpreter version 35, FT_LOAD_TARGET_MONO, then FT_RENDER_MODE_MONO. Above 1 bit
// a scalable font's glyphs are anti-aliased as LVGL's converter renders them (font/antialias.h).
// Every failure throws FontError naming the font by the name given.
class Face {
public:
    // The face of that index in a collection (.ttc, .otc); 0 for a font of one face. An index
    // past the last face throws FontError listing the faces there are.
    Face(const std::string& path, const std::string& name, int faceIndex = 0);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    const std::string& name() const { return m_name; }
    // The file and the face of it, as opened.
    const std::string& path() const { return m_path; }
    int faceIndex() const { return m_faceIndex; }
    // Pixels a font unit at the size (horizontally).
    double pixelsPerUnit() const;
    bool isScalable() const;
    // The pixel sizes of a bitmap font, in the font's order; empty for a scalable one.
    std::vector<int> fixedSizes() const;

    // FT_Set_Pixel_Sizes(face, 0, pixels); for a bitmap font the strike of that size, or an
    // error listing the sizes it has.
    void setPixelSize(int pixels);
    // A point size at a resolution; a bitmap font takes the strike of the nearest pixel size.
    void setPointSize(double points, int dpi);
    // A bitmap font's first size; a scalable font has none and needs one of the two above.
    void setFirstSize();

    // The line height at the size, in whole pixels, and the part of it above the baseline.
    int lineHeight() const;
    int ascent() const;
    // The post table's underline position and thickness at the size, rounded to whole pixels;
    // 0 for a font without one.
    int underlinePosition() const;
    int underlineThickness() const;

    // The bits of coverage the glyphs are rendered with: 1 (the default) or, for a scalable
    // font, 2, 4 or 8 (anti-aliased); a bitmap font keeps its 1-bit glyphs at any.
    void setBitsPerPixel(int bpp) { m_bpp = bpp; }
    int bitsPerPixel() const { return m_bpp; }

    // The face's family ("DejaVu Sans"), and whether its style is bold and italic.
    std::string family() const;
    bool isBold() const;
    bool isItalic() const;

    // How a font without a Unicode map was read, for a note after the font's name: "" for a font
    // with one, else which charset its codes were taken in, or that they were taken as the
    // characters themselves.
    const std::string& mapNote() const { return m_mapNote; }

    // Every character the font maps, in ascending order, at most MaxCodeSpan of them.
    std::vector<char32_t> characters() const;

    // The glyph of a character at the size, or none when the font has no glyph for it.
    std::optional<Glyph> render(char32_t character);

private:
    void selectStrike(int pixels);

    // The font's code of a character: itself, or its byte in the font's code page.
    std::optional<std::uint32_t> codeOf(char32_t character) const;
    void chooseMap();

    std::string m_name;
    std::string m_path;
    std::string m_mapNote;
    // For a font in an 8-bit code page: the character of each byte (0xFFFFFFFF for none).
    std::optional<std::array<char32_t, 256>> m_codePage;
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    bool m_sized = false;
    int m_bpp = 1;
    int m_faceIndex = 0;
};

// A point size as options and names write it: "9", "9.5", "10.25".
std::string pointsText(double points);

// The glyphs of the characters, each at its code in the encoding, from the lowest code to the
// highest. Throws FontError for a character the encoding lacks (naming it), for an empty set, for
// a font that has none of the characters (naming the font and the characters' range), and when
// the bitmaps pass MaxGlyphPixels.
GlyphSet renderGlyphs(Face& face, const std::vector<char32_t>& characters, const CodeMap& codes);

// The same from a font already read (a font header, font/fontfile.h): each glyph it holds for a
// character as it is there, a character it lacks missing; its line height and ascent. `name`
// names the font in messages.
GlyphSet glyphsOfFont(const GlyphSet& font, const std::string& name,
                      const std::vector<char32_t>& characters, const CodeMap& codes);

} // namespace font
