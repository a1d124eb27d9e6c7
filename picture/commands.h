#pragma once

#include "picture/picture.h"

namespace picture {

// The picture commands: each changes every cell of the picture in place and keeps its size.
void invert(Picture& picture);
void flipLeftRight(Picture& picture);
void flipTopBottom(Picture& picture);
// Moves every cell by (columns, rows), to the right and down for positive values; cells pushed
// over an edge come back in at the opposite one.
void shift(Picture& picture, int columns, int rows);
void clear(Picture& picture);

} // namespace picture
