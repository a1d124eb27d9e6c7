/*
 * Supplies palettes from three sources: a built-in table looked up by name, the text of a palette
 * file, and the reduction of a picture's own pixels. It also finds the palette entry nearest to a
 * colour. readPaletteFile() settles the format on the first line, then trims and parses line by
 * line, and add() holds the limit on colours. quantized() counts the distinct colours into one
 * array and keeps splitting ranges of it, each described by a Box, before averaging every range
 * into a colour.
 */
#include "picture/palette.h"

#include "picture/namelist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace picture {

namespace {

constexpr Rgb Red = 0xFF0000;
constexpr Rgb Green = 0x00FF00;
constexpr Rgb Blue = 0x0000FF;
constexpr Rgb Yellow = 0xFFFF00;
constexpr Rgb Orange = 0xFF8000;

// Gives a view into the same characters, not a copy. A carriage return is cut at the back only, so
// lines ending in CR LF read like those ending in LF.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    constexpr std::size_t Most = 40;
    std::string shown(text.substr(0, Most));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    }
    return "'" + shown + (text.size() > Most ? "...'" : "'");
}

// Tests the limit before storing, so the first colour too many is reported with its own line.
void add(std::vector<Rgb>& colours, Rgb colour, int line) {
    if (colours.size() >= MaxPaletteColours)
        throw PaletteError(line, "more than " + std::to_string(MaxPaletteColours) + " colours");
    colours.push_back(colour);
}

// "R G B [name]", each 0 to 255.
Rgb gimpColour(std::string_view text, int line) {
    std::array<int, 3> channels{};
    for (int& channel : channels) {
        // std::from_chars() does not skip leading blanks, so they are cut before each number.
        text = trimmed(text);
        const char* end = text.data() + text.size();
        const auto [next, error] = std::from_chars(text.data(), end, channel);
        // The number has to stop at a blank or at the end of the line, so "12a" is refused. A
        // minus sign does parse, hence the test below 0, and a number too big for int comes back
        // as an error. What follows the third number is not looked at, which lets a name stand
        // there.
        if (error != std::errc() || channel < 0 || channel > 255 ||
            (next != end && *next != ' ' && *next != '\t'))
            throw PaletteError(line, quoted(trimmed(text)) + " is no colour R G B of 0 to 255");
        text.remove_prefix(std::size_t(next - text.data()));
    }
    return Rgb(channels[0]) << 16 | Rgb(channels[1]) << 8 | Rgb(channels[2]);
}

Rgb hexColour(std::string_view text, int line) {
    Rgb colour = 0;
    if (text.size() != 7 || text.front() != '#')
        throw PaletteError(line, quoted(text) + " is no colour #RRGGBB");
    for (const char c : text.substr(1)) {
        const auto digit = hexDigit(c);
        if (!digit)
            throw PaletteError(line, quoted(text) + " is no colour #RRGGBB");
        // Each digit pushes the earlier ones up by 4 bits, so the six digits of "#FF8000" end as
        // 0xFF8000, red highest.
        colour = colour << 4 | Rgb(*digit);
    }
    return colour;
}

// Channels 0, 1 and 2 are red, green and blue, shifted down by 16, 8 and 0 bits: channel 1 of
// 0xFF8000 is 0x80.
int channelOf(Rgb colour, int channel) {
    return int(colour >> (16 - 8 * channel) & 0xFF);
}

// A distinct colour and the number of pixels that have it.
struct Counted {
    Rgb colour;
    std::uint64_t count;
};

// The range from begin up to but not including end in the array of counted colours. Boxes never
// overlap, and a split reorders only its own range, so the other boxes stay valid.
struct Box {
    std::size_t begin;
    std::size_t end;
    int widest = 0; // the channel that spans most
    int span = 0;
    std::uint64_t pixels = 0;
};

Box measured(const std::vector<Counted>& colours, std::size_t begin, std::size_t end) {
    Box box{begin, end};
    for (int channel = 0; channel < 3; ++channel) {
        int least = 255;
        int most = 0;
        for (std::size_t i = begin; i < end; ++i) {
            least = std::min(least, channelOf(colours[i].colour, channel));
            most = std::max(most, channelOf(colours[i].colour, channel));
        }
        // Strictly greater, so the first of equally wide channels wins. A box of one colour keeps
        // span 0.
        if (most - least > box.span) {
            box.span = most - least;
            box.widest = channel;
        }
    }
    for (std::size_t i = begin; i < end; ++i)
        box.pixels += colours[i].count;
    return box;
}

// The mean weighted by pixel count, rounded to nearest by adding half the divisor: a sum of 5 over
// 2 pixels gives (5 + 1) / 2 = 3. The box must hold at least one pixel, or this divides by zero.
Rgb meanOf(const std::vector<Counted>& colours, const Box& box) {
    std::array<std::uint64_t, 3> sums{};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel)
            sums[std::size_t(channel)] +=
                std::uint64_t(channelOf(colours[i].colour, channel)) * colours[i].count;
    }
    Rgb mean = 0;
    for (int channel = 0; channel < 3; ++channel)
        mean = mean << 8 | Rgb((sums[std::size_t(channel)] + box.pixels / 2) / box.pixels);
    return mean;
}

} // namespace

const std::vector<NamedPalette>& namedPalettes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<NamedPalette> Palettes = {
        {"bw", {Black, White}},
        {"bwr", {Black, White, Red}},
        {"bwy", {Black, White, Yellow}},
        {"acep7", {Black, White, Green, Blue, Red, Yellow, Orange}},
        {"spectra6", {Black, White, Yellow, Red, White, Blue, Green}},
    };
    return Palettes;
}

std::optional<std::vector<Rgb>> paletteNamed(std::string_view name) {
    for (const NamedPalette& palette : namedPalettes()) {
        if (palette.name == name)
            return palette.colours;
    }
    return std::nullopt;
}

std::string paletteNameList() {
    return nameList(namedPalettes(), [](const NamedPalette& palette) { return palette.name; });
}

PaletteError::PaletteError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      m_line(line) {}

std::vector<Rgb> readPaletteFile(std::string_view text) {
    if (text.size() > MaxPaletteFileBytes)
        throw PaletteError(0, "a palette file holds at most " +
                                  std::to_string(MaxPaletteFileBytes) + " bytes");
    std::vector<Rgb> colours;
    bool gimp = false;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view whole = trimmed(text.substr(0, end));
        // Without a further newline, substr() above has taken the whole rest, and emptying text
        // here ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only the very first line can switch the format; a blank line or comment ahead of it
        // leaves the file to be read as "#RRGGBB" lines.
        if (line == 1 && whole == "GIMP Palette") {
            gimp = true;
            continue;
        }
        if (whole.empty())
            continue;
        // The two formats need separate tests, since "#" starts a comment in one and a colour in
        // the other.
        if (gimp) {
            if (whole.front() == '#' || whole.substr(0, 5) == "Name:" ||
                whole.substr(0, 8) == "Columns:")
                continue;
            add(colours, gimpColour(whole, line), line);
        } else {
            if (whole.front() == ';' || whole.substr(0, 2) == "//")
                continue;
            add(colours, hexColour(whole, line), line);
        }
    }
    if (colours.empty())
        throw PaletteError(0, "no colours");
    return colours;
}

int nearestColour(const std::vector<Rgb>& palette, std::int32_t red, std::int32_t green,
                  std::int32_t blue) {
    int nearest = 0;
    // Above any real distance: for channels of 0 to 255 the largest is (2 + 4 + 3) * 255 * 255 =
    // 585225.
    std::uint32_t best = UINT32_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint32_t distance = colourDistance(red, green, blue, palette[i]);
        if (distance < best) {
            best = distance;
            nearest = int(i);
        }
    }
    return nearest;
}

std::vector<Rgb> quantized(const std::vector<Rgb>& pixels, std::size_t colours) {
    std::vector<Rgb> sorted(pixels);
    // Bits above the lowest 24 are dropped, or equal colours could count as distinct ones.
    for (Rgb& colour : sorted)
        colour &= 0xFFFFFF;
    // Sorting brings equal colours together, so the pass below only has to compare each with the
    // last one counted.
    std::sort(sorted.begin(), sorted.end());
    std::vector<Counted> counted;
    for (const Rgb colour : sorted) {
        if (counted.empty() || counted.back().colour != colour)
            counted.push_back({colour, 0});
        ++counted.back().count;
    }
    if (colours == 0 || counted.empty())
        return {};
    if (counted.size() <= colours) {
        std::vector<Rgb> palette;
        palette.reserve(counted.size());
        for (const Counted& colour : counted)
            palette.push_back(colour.colour);
        return palette;
    }
    std::vector<Box> boxes = {measured(counted, 0, counted.size())};
    while (boxes.size() < colours) {
        // The box that spans most, the first of equals.
        std::size_t chosen = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A box of one colour cannot be split. While chosen equals boxes.size(), none has been
            // picked yet, and that test also keeps boxes[chosen] from being read out of range.
            if (boxes[i].end - boxes[i].begin > 1 &&
                (chosen == boxes.size() || boxes[i].span > boxes[chosen].span))
                chosen = i;
        }
        if (chosen == boxes.size())
            break;
        // A copy, because the entry is overwritten below and push_back() may move the vector's
        // storage.
        const Box box = boxes[chosen];
        const int channel = box.widest;
        std::sort(counted.begin() + std::ptrdiff_t(box.begin),
                  counted.begin() + std::ptrdiff_t(box.end),
                  [channel](const Counted& a, const Counted& b) {
                      const int ca = channelOf(a.colour, channel);
                      const int cb = channelOf(b.colour, channel);
                      // Ties are settled by the whole colour. The colours are distinct, so the
                      // order is total and the result does not hang on how std::sort() treats
                      // equals.
                      return ca != cb ? ca < cb : a.colour < b.colour;
                  });
        // The median pixel: the first colour at which half the box's pixels are reached, kept
        // inside so that both halves hold a colour.
        std::uint64_t seen = 0;
        std::size_t split = box.begin + 1;
        // Stops short of the last colour so that the right half is never empty. Counts 5, 1, 2
        // split after the first colour, as 2 * 5 >= 8; counts 1, 1, 6 never reach half before the
        // end and split after the second.
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            seen += counted[i].count;
            split = i + 1;
            if (2 * seen >= box.pixels)
                break;
        }
        boxes[chosen] = measured(counted, box.begin, split);
        boxes.push_back(measured(counted, split, box.end));
    }
    std::vector<Rgb> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes)
        palette.push_back(meanOf(counted, box));
    // Different boxes can average to the same colour, so the palette may come out shorter than
    // asked. std::unique() drops only neighbours, hence the sort first.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

} // namespace picture
