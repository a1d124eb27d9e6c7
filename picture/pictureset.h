#pragma once

#include "picture/picture.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace picture {

// The most pictures a set holds: every index fits in an unsigned short.
inline constexpr int MaxFrames = 65535;
// The longest delay in milliseconds, the largest unsigned short; longer delays are cut to it.
inline constexpr int MaxDelay = 65535;
// The most cells a whole set holds (a cell takes one byte in a Picture): readers refuse a set
// that would hold more before they build it.
inline constexpr std::int64_t MaxSetCells = std::int64_t{64} * 1024 * 1024;

// One picture of a set and how long it is shown, in milliseconds, when the set is an animation.
struct Frame {
    Picture picture;
    std::optional<int> delay;

    friend bool operator==(const Frame&, const Frame&) = default;
};

// An ordered list of pictures of one size: the frames of an animation, the tiles of a sprite
// sheet, the icons of a menu. A single picture is a set of one.
//
// Every picture has the set's width() x height(). A set made empty and 0 x 0 takes the size of
// the first picture put into it; a set keeps its size when its last picture is removed. Indices
// count from 0. Functions that change the set check their arguments and throw
// (std::invalid_argument for a picture of another size, std::out_of_range for an index,
// std::length_error past MaxFrames) before they change anything. A delay, when present, is 0 to
// MaxDelay; setters clamp it.
class PictureSet {
public:
    PictureSet() = default;
    // A set of one picture.
    explicit PictureSet(Picture picture, std::optional<int> delay = std::nullopt);
    // An empty set whose pictures will be width x height (negative sizes count as 0).
    PictureSet(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int size() const { return int(m_frames.size()); }
    bool empty() const { return m_frames.empty(); }

    const std::vector<Frame>& frames() const { return m_frames; }
    const Frame& frame(int index) const;
    const Picture& picture(int index) const { return frame(index).picture; }
    std::optional<int> delay(int index) const { return frame(index).delay; }
    // True when any frame has a delay: the set is written with its delays.
    bool hasDelays() const;

    void append(Picture picture, std::optional<int> delay = std::nullopt);
    // Inserts before index; index == size() appends.
    void insert(int index, Picture picture, std::optional<int> delay = std::nullopt);
    void remove(int index);
    // Takes the frame at from out and puts it back so that it ends at index to.
    void move(int from, int to);
    void setPicture(int index, Picture picture);
    void setDelay(int index, std::optional<int> delay);
    // Every picture to width x height: the top-left cells kept, new cells clear.
    void resize(int width, int height);

    friend bool operator==(const PictureSet&, const PictureSet&) = default;

private:
    void checkIndex(int index, int end) const;
    void checkSize(const Picture& picture) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<Frame> m_frames;
};

// A delay cut into 0 to MaxDelay.
std::optional<int> clampedDelay(std::optional<int> delay);

// The picture cut into tiles of width x height cells, left to right, then top to bottom (a sprite
// sheet, an icon set). Throws std::invalid_argument when a tile size is not positive or the
// picture's size is no multiple of it ("the picture is 30 x 20, no multiple of the tile 8 x 8"),
// std::length_error beyond MaxFrames tiles.
PictureSet tiles(const Picture& picture, int width, int height);

// The set as one sprite sheet: the pictures left to right in rows of ceil(sqrt(size())), the
// rows top to bottom, the cells after the last picture clear. tiles() with the set's size gives
// the pictures back (and clear ones after them, to fill the last row).
Picture sheet(const PictureSet& set);

// The indices of a frame list: indices and ranges separated by commas, counted from 0 ("0-3,7" is
// 0, 1, 2, 3, 7; "3-1" counts down, 3, 2, 1), in the order given, at most MaxFrames in all, each
// index of at most MaxIndexDigits digits, so that none overflows. None for anything else (spaces,
// signs, empty items, longer indices, more than MaxFrames).
inline constexpr int MaxIndexDigits = 6;
std::optional<std::vector<int>> frameList(std::string_view text);

// The frames at the indices, in their order, delays kept. Throws std::out_of_range naming the
// count for an index past the end (checkFrameIndex()).
PictureSet selectFrames(const PictureSet& set, const std::vector<int>& indices);

// Throws std::out_of_range unless 0 <= index < frames: "there is no frame 7: the input has 3
// frames, 0 to 2".
void checkFrameIndex(int index, int frames);

} // namespace picture
