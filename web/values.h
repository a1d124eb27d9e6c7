#pragma once

// What every part of the page's bindings shares: a picture crosses as width, height and one byte
// per cell (1 set, 0 clear), row by row from the top; bytes cross as typed arrays; a refusal
// crosses as {error, line, column}.
#include "picture/layout.h"
#include "picture/picture.h"

#include <cstdint>
#include <emscripten/val.h>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

using emscripten::val;

// The message of an image the page has no memory to read.
inline constexpr const char* NoMemory = "not enough memory to read the image";

// A typed array's bytes, copied by the browser in one go (embind's own conversion to a string
// copies byte by byte).
std::vector<std::uint8_t> bytesIn(const val& array);
// A new Uint8Array of the bytes.
val bytesValue(std::span<const std::uint8_t> bytes);
val bytesValue(const std::string& bytes);

picture::Picture pictureOf(int width, int height, const val& cells);
val cellsValue(const picture::Picture& picture);
// {width, height, cells}.
val pictureValue(const picture::Picture& picture);
val errorValue(const std::string& message, int line = 0, int column = 0);
// The text as bytes, for Copy and Download, with how many of them the text box shows.
val textValue(const std::string& bytes);

// The work's value, or its failure as an error result: "not enough memory", or its message.
val resultOrError(auto&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return errorValue("not enough memory");
    } catch (const std::exception& error) {
        return errorValue(error.what());
    }
}

// The option's text; empty when it is not a string.
std::string stringOption(const val& options, const char* name);
// The layout of a name, pages for a name no layout has.
picture::Layout layoutOf(const std::string& name);
// "WIDTH x HEIGHT".
std::string sizeText(int width, int height);

// The names of a list's items, as an array.
val names(auto&& list, auto&& nameOf) {
    val result = val::array();
    for (const auto& item : list)
        result.call<void>("push", std::string(nameOf(item)));
    return result;
}

// Empty when the text is a whole number from least to most, as the command line reads one, else
// the command line's message with the control's name.
std::string numberFault(const std::string& name, const std::string& text, int least, int most);
// Empty when the text is a side the page takes, else what is wrong with it.
std::string sideFault(const std::string& name, const std::string& text);
std::string thresholdFault(const std::string& text);

// The text with every placeholder replaced by the value.
std::string replacedAll(std::string text, std::string_view placeholder, std::string_view value);
// The prefix with {declaration} standing for the declaration, as the command line's --prefix
// reads it for a pixel format; the prefix as it is for mono's own text (an empty declaration).
std::string declared(std::string prefix, const std::string& declaration);
// The prefix with {name} standing for the picture's name.
std::string namedPrefix(std::string prefix, const std::string& name);

} // namespace web
