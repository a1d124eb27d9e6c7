#pragma once

#include "picture/picture.h"

#include <cstddef>
#include <string>
#include <vector>

// A picture from rows of '#' (set) and '.' (clear), top first.
inline picture::Picture drawn(const std::vector<std::string>& rows) {
    picture::Picture picture(int(rows.front().size()), int(rows.size()));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            picture.set(column, row, rows[std::size_t(row)][std::size_t(column)] == '#');
    }
    return picture;
}
