/*
 * Builds an all-clear picture; this-> picks the clamped members over the same-named, possibly
 * negative parameters.
 */
#include "picture/picture.h"

#include <algorithm>

namespace picture {

Picture::Picture(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      cells(std::size_t(this->width) * std::size_t(this->height), 0) {}

} // namespace picture
