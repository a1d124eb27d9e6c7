#pragma once

#include "picture/picture.h"

namespace picture {

// The picture commands: each changes every cell of the picture in place and keeps its size. The
// picture holds width x height cells, as its constructor makes it.
void invert(Picture& picture);
void flipLeftRight(Picture& picture);
void flipTopBottom(Picture& picture);
// Moves every cell by (columns, rows), to the right and down for positive values; cells pushed
// over an edge come back in at the opposite one. Any int amounts, however large or negative.
void shift(Picture& picture, int columns, int rows);
void clear(Picture& picture);

} // namespace picture
