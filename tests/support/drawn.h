#pragma once

#include "picture/picture.h"

#include <cstddef>
#include <string>
#include <vector>

// Pictures as rows of text in the tests, top row first: '#' is a set cell, '.' a clear one.

// The picture the rows draw; any character but '#' is a clear cell.
inline picture::Picture drawn(const std::vector<std::string>& rows) {
    picture::Picture picture(rows.empty() ? 0 : int(rows.front().size()), int(rows.size()));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column)
            picture.set(column, row, rows[std::size_t(row)][std::size_t(column)] == '#');
    }
    return picture;
}

// The rows of a picture, the inverse of drawn(), for readable failures.
inline std::vector<std::string> rowsOf(const picture::Picture& picture) {
    std::vector<std::string> rows;
    for (int row = 0; row < picture.height; ++row) {
        std::string line;
        for (int column = 0; column < picture.width; ++column)
            line += picture.at(column, row) ? '#' : '.';
        rows.push_back(line);
    }
    return rows;
}

// The same rows as one text, each ended by a line feed.
inline std::string rowsText(const picture::Picture& picture) {
    std::string text;
    for (const std::string& row : rowsOf(picture))
        text += row + '\n';
    return text;
}
