#include "picture/pictureset.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace picture {

std::optional<int> clampedDelay(std::optional<int> delay) {
    if (!delay)
        return std::nullopt;
    return std::clamp(*delay, 0, MaxDelay);
}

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

void PictureSet::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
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

} // namespace picture
