#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A GIF's structure read from its bytes, before and apart from any decoder: its screen size, its
// frames and each frame's delay. The command line's reader and the page read a GIF's frames and
// delays through this one walk.
namespace picture {

// The fault of data that ends before its structure does.
inline constexpr std::string_view CutShort =
    "the image data ends before its end: the file is cut short";

struct GifStructure {
    // The logical screen's size, found before anything else (-1 x -1 when the data is shorter
    // than the part of the header that holds it).
    int width = -1;
    int height = -1;
    // Each frame's delay in milliseconds as its Graphic Control Extension gives it (hundredths
    // of a second times 10; 0 stays 0), none for a frame without one: one entry a frame.
    std::vector<std::optional<int>> delays;

    int frames() const { return int(delays.size()); }
};

// Walks a GIF (the data starting with its signature) through every frame to its trailer, each
// frame's LZW codes checked to give the frame's every pixel, so that a GIF cut short or corrupt
// anywhere is a fault, whichever frame is asked for (without its trailer too: data cut right
// after a frame looks the same). Fills gif as it goes, the size first, so that a huge claim is
// reported as such even when the data is cut short, and throws std::runtime_error with the fault
// (CutShort, "frame 3 of the GIF is corrupt: ..."). Time is linear in the data's length; nothing
// is decoded. (A throw, not a fault field: the page's build catches exceptions only in its
// bindings.)
void readGifStructure(const std::uint8_t* data, std::size_t size, GifStructure& gif);

// Empty when the frame's delay is one a set holds (picture::MaxDelay at most), else "frame 3 is
// shown for 70000 ms; a set's delays are at most 65535 ms".
std::string gifDelayFault(int frame, std::optional<int> delay);

} // namespace picture
