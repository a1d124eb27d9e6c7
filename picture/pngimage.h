#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace picture {

// A PNG file read in two halves: readPngChunks() takes the file's chunks apart, and
// pngPremultipliedRgba() makes the image data, once inflated (inflateZlib()), pixels. The pixels
// are those the command line's reader gives (Qt's, converted to premultiplied 32 bits):
//   - every colour type and depth of the format, interlaced or not, with its palette and tRNS;
//   - 8-bit and smaller samples as they are (1, 2 and 4-bit grey scaled to 0-255 by repeating
//     the bits), premultiplied as premultiplied() does;
//   - 16-bit samples premultiplied by their alpha at 16 bits, rounded to the nearest, then each
//     rounded to 8 bits as value / 257 to the nearest;
//   - gamma, chromaticities and colour profiles ignored, as the command line's reader ignores
//     them.
// Errors are PngError, saying what is wrong with the file.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PngImage {
    int width = 0;
    int height = 0;
    int depth = 0;      // bits a sample: 1, 2, 4, 8 or 16
    int colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    // The palette as straight RGBA, 4 bytes an entry, alpha from tRNS (else 255).
    std::vector<std::uint8_t> palette;
    // tRNS of a grey or RGB image: the one colour that is transparent, in the samples' depth.
    bool keyed = false;
    std::array<std::uint16_t, 3> key = {0, 0, 0};
    // The IDAT chunks' data in order: one zlib stream.
    std::vector<std::uint8_t> data;

    // The bytes the data inflates to: every pass's filtered rows.
    std::size_t inflatedSize() const;
};

// True when the bytes start with the PNG signature.
bool isPng(const std::uint8_t* bytes, std::size_t size);

// The chunks of a PNG file up to IEND. Throws PngError for a file cut short, a chunk whose CRC
// is wrong, a header against the format's rules, a palette image without a palette, or no image
// data.
PngImage readPngChunks(const std::uint8_t* bytes, std::size_t size);

// The pixels of the image, row by row from the top, as 8-bit premultiplied RGBA, from the data
// inflated. Throws PngError when the data is shorter than inflatedSize() or a row's filter is
// unknown; bytes past inflatedSize() are ignored.
std::vector<std::uint8_t> pngPremultipliedRgba(const PngImage& image, const std::uint8_t* inflated,
                                               std::size_t size);

} // namespace picture
