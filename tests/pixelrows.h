#pragma once

#include "picture/picture.h"

#include <QImage>
#include <initializer_list>
#include <string>
#include <string_view>

// Pictures and images written as rows of text: '#' a black pixel or set cell, '.' a white or
// clear one.
namespace pixelrows {

inline QImage image(std::initializer_list<std::string_view> rows) {
    const int height = int(rows.size());
    const int width = height ? int(rows.begin()->size()) : 0;
    QImage result(width, height, QImage::Format_RGB32);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < width; ++x)
            result.setPixel(x, y, row[std::size_t(x)] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        ++y;
    }
    return result;
}

inline picture::Picture picture(std::initializer_list<std::string_view> rows) {
    const int height = int(rows.size());
    const int width = height ? int(rows.begin()->size()) : 0;
    picture::Picture result(width, height);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < width; ++x)
            result.set(x, y, row[std::size_t(x)] == '#');
        ++y;
    }
    return result;
}

// The rows of a picture, one string each, for readable failure messages.
inline std::string rowsOf(const picture::Picture& picture) {
    std::string text;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            text += picture.at(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

} // namespace pixelrows
