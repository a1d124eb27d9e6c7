#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The page's own rules, in one place: its sizes, its image limit, its undo depth and its
// commands with their keys. The page's script reads them through the bindings.
namespace web {

// Width and height in cells.
inline constexpr int MinSide = 1;
inline constexpr int MaxSide = 4096;
// The refusal's holder: "the image is 5000 x 300 pixels; the page takes at most 4096 x 4096".
inline constexpr std::string_view Holder = "the page takes";

// The largest image the page decodes, in pixels (four bytes each once decoded): 256 MiB.
inline constexpr long long MaxImagePixels = 64LL * 1024 * 1024;
// The most bytes a PNG's image data may inflate to (16-bit RGBA is 8 bytes a pixel).
inline constexpr std::size_t MaxImageBytes = std::size_t(256) * 1024 * 1024;

// Threshold: a cell darker than it is black.
inline constexpr int MinThreshold = 0;
inline constexpr int MaxThreshold = 255;

// The text box shows at most this many bytes of the text, in whole lines; Copy and Download take
// all of it from the core. A browser lays out and restores a box of this size quickly.
inline constexpr std::size_t ShownTextBytes = 64 * 1024;

// As the window: up to this many picture steps are kept for undo.
inline constexpr int UndoSteps = 100;
// and at most this many bytes of them (a step keeps what it changed: one bit a cell at most).
inline constexpr int UndoBytes = 96 * 1024 * 1024;

inline constexpr std::string_view DefaultPrefix = "const unsigned char out";
inline constexpr int DefaultWidth = 24;
inline constexpr int DefaultHeight = 16;

// A picture command of the window: its name, its button's label and its keys, spelt as the
// window's key table spells them (Qt's portable text).
struct PageCommand {
    std::string_view name;
    std::string_view label;
    std::array<std::string_view, 2> keys;
};

inline constexpr std::array<PageCommand, 10> Commands = {{
    {"Undo", "Undo", {"Ctrl+Z", ""}},
    {"Redo", "Redo", {"Ctrl+Shift+Z", "Ctrl+Y"}},
    {"Invert", "Invert", {"Ctrl+I", ""}},
    {"FlipLeftRight", "Flip left-right", {"Ctrl+Alt+H", ""}},
    {"FlipTopBottom", "Flip top-bottom", {"Ctrl+Alt+V", ""}},
    {"ShiftLeft", "Shift left", {"Alt+Left", ""}},
    {"ShiftRight", "Shift right", {"Alt+Right", ""}},
    {"ShiftUp", "Shift up", {"Alt+Up", ""}},
    {"ShiftDown", "Shift down", {"Alt+Down", ""}},
    {"Clear", "Clear", {"Ctrl+Shift+Del", ""}},
}};

} // namespace web
