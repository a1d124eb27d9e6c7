#pragma once

#include "exchange/source.h"
#include "picture/layout.h"
#include "picture/picture.h"

#include <string>

// The window's rules for a picture; the core and the command line have their own.
namespace editor {

// The dimension rules, in cells: a width of MinWidth to MaxWidth, a height of MinHeight to
// MaxHeight in whole pages of picture::PageRows rows.
inline constexpr int MinWidth = 1;
inline constexpr int MaxWidth = 100;
inline constexpr int MinHeight = 8;
inline constexpr int MaxHeight = 96;
// The most cells a set open in the window holds in all its pictures: every undo step of the set
// keeps a copy of it, so the history stays within a few hundred megabytes.
inline constexpr long long MaxSetCells = 1024LL * 1024;

// Throws std::invalid_argument, naming the size and `writer` (the command that handles what the
// window cannot; none when empty), when `count` pictures of width x height are more than the
// window edits, in size or in cells. Called before such pictures are made, too.
void checkFits(int width, int height, long long count, const std::string& writer);

// How the window reads a picture from the clipboard, a drop or a file: an array text in the
// layout shown, with the current width for a flat list and for the width inside a row's last
// byte (where the array does not say otherwise); an image scaled down to fit the largest picture,
// darker than half black, its height rounded up to whole pages.
inline exchange::ReadRules readRules(int width, picture::Layout layout) {
    exchange::ReadRules rules;
    rules.text.layout = layout;
    rules.text.width = width;
    rules.text.widthIsDefault = true;
    rules.text.limit = {MaxWidth, MaxHeight, "Tessarin edits"};
    rules.image.fit = {MaxWidth, MaxHeight};
    rules.image.limit = rules.image.fit;
    rules.image.holder = "Tessarin edits";
    rules.image.wholePages = true;
    return rules;
}

} // namespace editor
