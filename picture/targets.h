#pragma once

#include "picture/layout.h"
#include "picture/pixelformat.h"
#include "picture/settext.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace picture {

// The languages a target's text is written in.
enum class TargetLanguage { C, MicroPython };

// A drawing call or a display memory, and everything its bytes must be: one name picks the
// format, the order of pixels and bytes, the set bit, the C type and declaration, and says how to
// draw the result. The call and the note may hold {name}, {width}, {height} and {plane} (the bytes
// of one plane), which the text fills in.
struct Target {
    std::string_view name;
    std::string_view library;
    // The format by default, and every format the target takes (the default among them).
    PixelFormat format;
    std::span<const PixelFormat> formats;
    Packing packing;
    // The values as words of the C type (16- and 32-bit formats), else bytes.
    bool words;
    // A second array NAME_mask, 1 bit a pixel in rows, set where alpha is at least 128.
    bool mask;
    // The palette a target with one takes unless given another, by name; empty for none.
    std::string_view palette;
    std::string_view type;
    std::string_view declaration;
    std::string_view call;
    std::string_view note;
    TargetLanguage language;
    // The MicroPython framebuf format that draws the bytes, for the MicroPython targets.
    std::string_view framebuf;
};

std::span<const Target> targets();
const Target* targetNamed(std::string_view name);
std::string targetNameList();
// Whether the target takes the format.
bool takesFormat(const Target& target, PixelFormat format);
// Why the target's text is not written in the language, in the command line's words ("--target
// NAME writes C: not with --language micropython"); empty when the target writes that language.
std::string targetLanguageFault(const Target& target, Language language);

// The framebuf format of MicroPython that draws a format in a packing, or empty for none:
// MONO_VLSB, MONO_HLSB, MONO_HMSB for mono in pages, rows and xbm, GS2_HMSB for gray2 with the
// first pixel in the low bits, GS4_HMSB for gray4 with it in the high nibble, GS8, and RGB565
// in little-endian bytes.
std::string_view framebufFormat(PixelFormat format, const Packing& packing);
// The module's "NAME_format = framebuf.MONO_HLSB", or "NAME_format = None" for an empty format;
// no line end.
std::string framebufLine(std::string_view name, std::string_view format);

// How the target packs its format, in a few words: "rows, msb first, words".
std::string targetPacking(const Target& target);

// `tessarin convert --target list`: one line a target, its name, library, format, layout or
// orders, C type and drawing call.
std::string targetListText();

} // namespace picture
