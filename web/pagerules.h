#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// The most pixels the images of a set may hold in all (an animation's frames, several images):
// the page keeps each image's colours beside its picture.
inline constexpr long long MaxSetPixels = 16LL * 1024 * 1024;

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
// The declaration while a set holds several pictures, until the person writes another: each
// array named after its picture, as the command line's default for several inputs.
inline constexpr std::string_view SetPrefix = "const unsigned char {name}";
// The prefix of a pixel format's text until the person writes another: the format's or target's
// declaration and the name, as the command line's default for one input.
inline constexpr std::string_view PixelPrefix = "{declaration} out";
// The word the PROGMEM box puts into the declaration or takes out of it.
inline constexpr std::string_view Progmem = "PROGMEM";
// The same, while a set holds several pictures.
inline constexpr std::string_view PixelSetPrefix = "{declaration} {name}";
// The byte order of a 16- or 32-bit format written as C words, the first of the page's byte
// orders (the command line's text without --bytes).
inline constexpr std::string_view WordsOrder = "words";
inline constexpr int DefaultWidth = 24;

// How the preview shows the picture, as a panel would: "as written" is the picture's colours
// (`tessarin convert -o preview.png`); an OLED lights its dark pixels (a set bit) in its colour on
// an unlit panel, the yellow-and-blue ones yellow in the top rows; e-paper puts the ink and the
// colours on grey-white paper; a TFT shows the colours as they are on a dark bezel.
struct PreviewLook {
    std::string_view name;
    bool lit;               // darkness lights the pixel, else the colours are mixed onto paper
    std::uint32_t off;      // an unlit pixel (OLED) or black ink (e-paper), 0xRRGGBB
    std::uint32_t on;       // a lit pixel, or the paper
    std::uint32_t top;      // the colour of the top rows, when topRows > 0
    int topRows;
};
inline constexpr std::array<PreviewLook, 6> PreviewLooks = {{
    {"as written", false, 0x000000, 0xFFFFFF, 0, 0},
    {"white OLED", true, 0x0C0E12, 0xF2F6FF, 0, 0},
    {"blue OLED", true, 0x0C0E12, 0x3CB4FF, 0, 0},
    {"yellow-and-blue OLED", true, 0x0C0E12, 0x3CB4FF, 0xFFD21E, 16},
    {"e-paper", false, 0x2A2A2A, 0xE6E3DA, 0, 0},
    {"TFT", false, 0x000000, 0xFFFFFF, 0, 0},
}};

// Common displays' sizes, one click each.
struct DisplaySize {
    int width;
    int height;
};
inline constexpr std::array<DisplaySize, 6> DisplaySizes = {{
    {16, 16}, {32, 32}, {128, 32}, {128, 64}, {296, 128}, {320, 240}}};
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
