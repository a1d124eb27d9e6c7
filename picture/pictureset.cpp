/*
 * Holds an ordered list of pictures that all share one size, each with an optional delay, and
 * converts between such a set and one large picture. The size comes from the constructor, from the
 * first picture put into an empty 0 x 0 set, or from resize(); pictures added or replaced later
 * must match it. The methods that change frames check index and size before touching the list. For
 * choosing frames, frameList() turns text into indices without knowing any set, and selectFrames()
 * then checks them against one.
 */
#include "picture/pictureset.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace picture {

// No delay stays no delay, which is distinct from a delay of 0; hasDelays() relies on the
// difference.
std::optional<int> clampedDelay(std::optional<int> delay) {
    if (!delay)
        return std::nullopt;
    return std::clamp(*delay, 0, MaxDelay);
}

// The size is read in the initialisers, before the body moves the picture into its frame.
PictureSet::PictureSet(Picture picture, std::optional<int> delay)
    : m_width(picture.width), m_height(picture.height) {
    m_frames.push_back(Frame{std::move(picture), clampedDelay(delay)});
}

PictureSet::PictureSet(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {}

const Frame& PictureSet::frame(int index) const {
    checkIndex(index, size() - 1);
    return m_frames[std::size_t(index)];
}

bool PictureSet::hasDelays() const {
    return std::any_of(m_frames.begin(), m_frames.end(),
                       [](const Frame& frame) { return frame.delay.has_value(); });
}

void PictureSet::append(Picture picture, std::optional<int> delay) {
    insert(size(), std::move(picture), delay);
}

void PictureSet::insert(int index, Picture picture, std::optional<int> delay) {
    checkIndex(index, size());
    if (size() >= MaxFrames)
        throw std::length_error("a set holds at most " + std::to_string(MaxFrames) + " pictures");
    // Only an empty set without a size takes over the picture's. One made for 16 x 8 still refuses
    // other sizes while it is empty.
    if (empty() && m_width == 0 && m_height == 0) {
        m_width = picture.width;
        m_height = picture.height;
    }
    checkSize(picture);
    m_frames.insert(m_frames.begin() + index, Frame{std::move(picture), clampedDelay(delay)});
}

void PictureSet::remove(int index) {
    checkIndex(index, size() - 1);
    m_frames.erase(m_frames.begin() + index);
}

void PictureSet::move(int from, int to) {
    checkIndex(from, size() - 1);
    checkIndex(to, size() - 1);
    const auto first = m_frames.begin();
    // Rotates just the stretch between the two places, so that the picture ends at index to and
    // those between shift by one. In a b c d e, moving 1 to 3 gives a c d b e, and moving 3 to 1
    // gives a d b c e.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
}

void PictureSet::setPicture(int index, Picture picture) {
    checkIndex(index, size() - 1);
    checkSize(picture);
    m_frames[std::size_t(index)].picture = std::move(picture);
}

void PictureSet::setDelay(int index, std::optional<int> delay) {
    checkIndex(index, size() - 1);
    m_frames[std::size_t(index)].delay = clampedDelay(delay);
}

// Keeps the top left corner: what lies beyond the new size is cut off, and added cells are clear.
// Delays are carried over.
void PictureSet::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The new frames are built aside while m_width and m_height still describe the old ones.
    // Setting the members earlier would make the copy read past the old cells when growing.
    std::vector<Frame> frames;
    frames.reserve(m_frames.size());
    for (const Frame& frame : m_frames) {
        Picture resized(width, height);
        const int columns = std::min(width, m_width);
        const int rows = std::min(height, m_height);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                resized.set(column, row, frame.picture.at(column, row));
        }
        frames.push_back(Frame{std::move(resized), frame.delay});
    }
    m_frames = std::move(frames);
    m_width = width;
    m_height = height;
}

// Here end is itself allowed: callers pass size() - 1 for a picture that exists and size() for a
// place to insert at. In an empty set size() - 1 is -1, so every index is refused.
void PictureSet::checkIndex(int index, int end) const {
    if (index < 0 || index > end)
        throw std::out_of_range("no picture " + std::to_string(index) + " in a set of " +
                                std::to_string(size()));
}

void PictureSet::checkSize(const Picture& picture) const {
    if (picture.width != m_width || picture.height != m_height)
        throw std::invalid_argument("a picture of " + std::to_string(picture.width) + " x " +
                                    std::to_string(picture.height) + " in a set of " +
                                    std::to_string(m_width) + " x " + std::to_string(m_height));
}

// Cuts the picture into tiles row by row from the top left, so the tile in column c of row r
// becomes frame r * across + c.
PictureSet tiles(const Picture& picture, int width, int height) {
    // The tests for 0 and below come first, which keeps the remainders from dividing by zero.
    if (width <= 0 || height <= 0 || picture.width % width != 0 || picture.height % height != 0)
        throw std::invalid_argument("the picture is " + std::to_string(picture.width) + " x " +
                                    std::to_string(picture.height) + ", no multiple of the tile " +
                                    std::to_string(width) + " x " + std::to_string(height));
    const int across = picture.width / width;
    const int down = picture.height / height;
    // Multiplied in 64 bits, as the product of two int counts may not fit an int. The test comes
    // before any tile is copied.
    if (std::int64_t{across} * down > MaxFrames)
        throw std::length_error("the picture holds " + std::to_string(std::int64_t{across} * down) +
                                " tiles; a set holds at most " + std::to_string(MaxFrames));
    PictureSet set(width, height);
    for (int tileRow = 0; tileRow < down; ++tileRow) {
        for (int tileColumn = 0; tileColumn < across; ++tileColumn) {
            Picture tile(width, height);
            for (int row = 0; row < height; ++row) {
                const auto* from =
                    &picture
                         .cells[std::size_t(tileRow * height + row) * std::size_t(picture.width) +
                                std::size_t(tileColumn) * std::size_t(width)];
                std::copy(from, from + width, tile.cells.begin() + std::ptrdiff_t(row) * width);
            }
            set.append(std::move(tile));
        }
    }
    return set;
}

// Lays the pictures out row by row in a grid about as wide as it is high, counted in pictures.
// Delays are not kept.
Picture sheet(const PictureSet& set) {
    if (set.size() == 0)
        return Picture(0, 0);
    // The least width whose square holds the set. Five pictures give across 3 and down (5 + 2) / 3
    // = 2; picture 4 lands in column 1 of row 1, and the sixth place stays clear.
    int across = 1;
    while (across * across < set.size())
        ++across;
    const int down = (set.size() + across - 1) / across;
    Picture result(across * set.width(), down * set.height());
    for (int index = 0; index < set.size(); ++index) {
        const Picture& picture = set.picture(index);
        const int left = index % across * set.width();
        const int top = index / across * set.height();
        for (int row = 0; row < set.height(); ++row) {
            std::copy(picture.cells.begin() + std::ptrdiff_t(row) * set.width(),
                      picture.cells.begin() + std::ptrdiff_t(row + 1) * set.width(),
                      result.cells.begin() + std::ptrdiff_t(top + row) * result.width + left);
        }
    }
    return result;
}

// Reads indices and ranges separated by commas, keeping order and repeats: "0,3-5,2-1" gives 0, 3,
// 4, 5, 2, 1. Blanks, empty text, a trailing comma or a half-open range such as "3-" give none.
std::optional<std::vector<int>> frameList(std::string_view text) {
    std::vector<int> indices;
    // Takes a number off the front of text, which it shares with the loop below. The digits are
    // counted and limited before the value is worked out.
    const auto number = [&text]() -> std::optional<int> {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        if (digits == 0 || digits > std::size_t{MaxIndexDigits})
            return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i)
            value = value * 10 + (text[i] - '0');
        text.remove_prefix(digits);
        return value;
    };
    for (;;) {
        const std::optional<int> first = number();
        if (!first)
            return std::nullopt;
        int last = *first;
        if (!text.empty() && text.front() == '-') {
            text.remove_prefix(1);
            const std::optional<int> end = number();
            if (!end)
                return std::nullopt;
            last = *end;
        }
        const int step = last < *first ? -1 : 1;
        // Multiplying by step makes the distance positive: "5-2" counts (2 - 5) * -1 + 1 = 4.
        // Checking ahead of the loop keeps a huge range from being built first.
        if (std::int64_t(indices.size()) + std::int64_t(last - *first) * step + 1 > MaxFrames)
            return std::nullopt;
        // The end is tested after the push, so both ends are included, a single index runs once,
        // and the loop works in either direction.
        for (int index = *first;; index += step) {
            indices.push_back(index);
            if (index == last)
                break;
        }
        if (text.empty())
            return indices;
        if (text.front() != ',')
            return std::nullopt;
        text.remove_prefix(1);
    }
}

void checkFrameIndex(int index, int frames) {
    if (index >= 0 && index < frames)
        return;
    throw std::out_of_range("there is no frame " + std::to_string(index) + ": " +
                            (frames == 1 ? std::string("the input has 1 frame, 0")
                                         : "the input has " + std::to_string(frames) +
                                               " frames, 0 to " + std::to_string(frames - 1)));
}

// Copies the chosen frames with their delays, in the order given; an index may come up more than
// once. The result has the source's size even when no index is given.
PictureSet selectFrames(const PictureSet& set, const std::vector<int>& indices) {
    PictureSet selected(set.width(), set.height());
    for (const int index : indices) {
        // Ahead of frame(), so that a wrong index is reported in this function's words, with the
        // range of frames.
        checkFrameIndex(index, set.size());
        const Frame& frame = set.frame(index);
        selected.append(frame.picture, frame.delay);
    }
    return selected;
}

} // namespace picture
