#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A GIF writer for tests: Qt reads GIFs but does not write them. Each frame is a rectangle of the
// screen with its own delay and disposal; pixels are colour indices (0 white, 1 black, 2 for
// "transparent" when the frame says so). The image data is stored without compression: a clear
// code before every second pixel keeps every code 3 bits wide, which every decoder reads.
namespace gifwriter {

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height colour indices
    int delayCs = 0;                  // hundredths of a second
    int disposal = 1;                 // 1 leave in place, 2 restore to background
    bool transparent = false;         // index 2 leaves the pixel below as it is
    bool control = true;              // false: no Graphic Control Extension, so no delay
    bool compressed = false;          // true: LZW codes of growing width, as encoders write
};

inline void put16(std::string& out, int value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// The pixels (colour indices 0 to 3) as LZW codes of 3 to 12 bits, lowest bit first, the table
// cleared when it is full: what a decoder meets in real files.
inline void lzw(const std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>& data) {
    constexpr unsigned Clear = 4;
    constexpr unsigned End = 5;
    constexpr unsigned MostCodes = 4096;
    unsigned bits = 0;
    int count = 0;
    int width = 3;
    const auto code = [&](unsigned value) {
        bits |= value << count;
        count += width;
        while (count >= 8) {
            data.push_back(std::uint8_t(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    // The code of each string followed by each colour, 0 for none yet.
    std::vector<std::array<unsigned, 4>> next(MostCodes, std::array<unsigned, 4>{});
    unsigned free = End + 1;
    code(Clear);
    if (pixels.empty()) {
        code(End);
    } else {
        unsigned string = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const unsigned pixel = pixels[i];
            if (next[string][pixel] != 0) {
                string = next[string][pixel];
                continue;
            }
            code(string);
            if (free < MostCodes) {
                next[string][pixel] = free++;
                // The decoder adds each entry one code later, and widens once it has.
                if (free > (1U << width) && width < 12)
                    ++width;
            } else {
                code(Clear);
                width = 3;
                free = End + 1;
                std::fill(next.begin(), next.end(), std::array<unsigned, 4>{});
            }
            string = pixel;
        }
        code(string);
        code(End);
    }
    if (count > 0)
        data.push_back(std::uint8_t(bits & 0xFF));
}

inline std::string gif(int width, int height, const std::vector<Frame>& frames) {
    std::string out = "GIF89a";
    put16(out, width);
    put16(out, height);
    out += char(0xF1); // a global table of 4 colours
    out += char(0);    // background colour 0
    out += char(0);
    const unsigned char colours[] = {255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    out.append(reinterpret_cast<const char*>(colours), sizeof colours);
    // Loop forever: the application extension animated GIFs carry.
    out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    out += std::string("\0\0\0", 3);
    for (const Frame& frame : frames) {
        if (frame.control) {
            out += "\x21\xF9\x04";
            out += char((frame.disposal << 2) | (frame.transparent ? 1 : 0));
            put16(out, frame.delayCs);
            out += char(frame.transparent ? 2 : 0);
            out += char(0);
        }
        out += ',';
        put16(out, frame.left);
        put16(out, frame.top);
        put16(out, frame.width);
        put16(out, frame.height);
        out += char(0);
        out += char(2); // the least code size: codes 0-3 colours, 4 clear, 5 end
        std::vector<std::uint8_t> data;
        unsigned bits = 0;
        int count = 0;
        const auto code = [&](unsigned value) {
            bits |= value << count;
            count += 3;
            while (count >= 8) {
                data.push_back(std::uint8_t(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        if (frame.compressed) {
            lzw(frame.pixels, data);
        } else {
            for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
                if (i % 2 == 0)
                    code(4);
                code(frame.pixels[i]);
            }
            code(5);
        }
        if (count > 0)
            data.push_back(std::uint8_t(bits & 0xFF));
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t size = std::min<std::size_t>(255, data.size() - at);
            out += char(size);
            out.append(reinterpret_cast<const char*>(data.data() + at), size);
        }
        out += char(0);
    }
    out += ';';
    return out;
}

} // namespace gifwriter
