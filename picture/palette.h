#pragma once

#include "picture/raster.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// The palettes of the panels, by name, each in the index order its panel's memory holds:
//   bw        black, white
//   bwr       black, white, red (three-colour e-paper)
//   bwy       black, white, yellow
//   acep7     black, white, green, blue, red, yellow, orange (the 5.65-inch seven-colour panels,
//             indices 0 to 6)
//   spectra6  black, white, yellow, red, white again, blue, green (Spectra 6 panels number blue 5
//             and green 6; index 4 repeats white and is never chosen, white 1 coming first)
struct NamedPalette {
    std::string_view name;
    std::vector<Rgb> colours;
};
const std::vector<NamedPalette>& namedPalettes();
std::optional<std::vector<Rgb>> paletteNamed(std::string_view name);
// "bw, bwr, bwy, acep7 or spectra6".
std::string paletteNameList();

// The most colours any palette holds.
inline constexpr std::size_t MaxPaletteColours = 256;
// The longest palette file read.
inline constexpr std::size_t MaxPaletteFileBytes = 1 << 20;

// A palette file that is none; line() counts from 1, 0 when the fault has no line.
class PaletteError : public std::runtime_error {
public:
    PaletteError(int line, const std::string& message);
    int line() const { return m_line; }

private:
    int m_line;
};

// The colours of a palette file: a GIMP palette ("GIMP Palette" on its first line, then "Name:"
// and "Columns:" lines, "#" comments and one "R G B [name]" a line, each 0 to 255), or one
// "#RRGGBB" a line (blank lines and lines starting with ";" or "//" passed over). At most
// MaxPaletteColours colours and MaxPaletteFileBytes bytes. Throws PaletteError naming the line.
std::vector<Rgb> readPaletteFile(std::string_view text);

// The distance between two colours, on which every nearest colour is chosen: the squared
// differences of red, green and blue weighted 2, 4 and 3.
inline std::uint32_t colourDistance(std::int32_t red, std::int32_t green, std::int32_t blue,
                                    Rgb colour) {
    const std::int32_t dr = red - std::int32_t(colour >> 16 & 0xFF);
    const std::int32_t dg = green - std::int32_t(colour >> 8 & 0xFF);
    const std::int32_t db = blue - std::int32_t(colour & 0xFF);
    return std::uint32_t(2 * dr * dr + 4 * dg * dg + 3 * db * db);
}

// The index of the palette colour nearest to the colour, the first of equals; 0 for an empty one.
int nearestColour(const std::vector<Rgb>& palette, std::int32_t red, std::int32_t green,
                  std::int32_t blue);

// A palette of at most `colours` colours for the colours given (0xRRGGBB each, one per pixel): when
// they are that few, exactly the distinct ones; else median cut, the box whose widest channel
// spans most split at its median pixel along that channel until there are `colours` boxes, each
// box's colour the mean of its pixels. Sorted by value, the same every time for the same pixels.
std::vector<Rgb> quantized(const std::vector<Rgb>& pixels, std::size_t colours);

} // namespace picture
