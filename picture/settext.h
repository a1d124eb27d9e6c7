#pragma once

#include "picture/arraytext.h"
#include "picture/layout.h"
#include "picture/pictureset.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace picture {

enum class Compression { None, PackBits };
// The compressions that compress, in the order --compress offers them.
inline constexpr std::array<Compression, 1> Compressions = {Compression::PackBits};
// "none", "packbits".
std::string_view compressionName(Compression compression);
// The compression of a name in Compressions.
std::optional<Compression> compressionNamed(std::string_view name);

// How a set is written. Framed: a set of one picture without delays is written as that picture's
// two-dimensional text (layout.h's arrayText), byte for byte, unless framed is set; any other set
// is always written framed. PackBits is always framed.
struct SetForm {
    Layout layout = Layout::Pages;
    Radix radix = Hex;
    LineEnd lineEnd = LineEnd::Lf;
    Compression compression = Compression::None;
    bool framed = false;
};

// The C identifier that ends the prefix, which names the set's companion arrays: "anim" for
// "const unsigned char PROGMEM anim"; "frames" when the prefix ends in no identifier.
std::string setName(std::string_view prefix);

// Whether the word (a storage word such as PROGMEM) is one of the prefix's words, not part of a
// longer one.
bool prefixHasWord(std::string_view prefix, std::string_view word);

// The prefix with the word or without it. With it: written just before the name, where the
// targets' declarations have PROGMEM ("const unsigned char PROGMEM out"), or at the end of a
// prefix that ends in no name. Without it: every occurrence of it as a word taken out with one
// blank beside it. A prefix that already has the word or lacks it as asked comes back unchanged.
std::string prefixWithWord(std::string_view prefix, std::string_view word, bool with);

// The words of a set text's first comment before the name of its layout.
inline constexpr std::string_view LayoutNote = "in the layout ";

// The first comment of a set's text: "/* NAME: 3 frames of 16 x 16 cells in the layout rows */",
// so that the text tells its readers the layout it is in.
std::string setComment(const PictureSet& set, std::string_view prefix, Layout layout);

// What the first comment of a text says of it, when the text starts (after blanks) with a
// comment that names a layout after LayoutNote: the layout, and the width of its pictures when
// the comment gives their size as setComment() does (0 when it does not).
struct SetNote {
    std::optional<Layout> layout;
    int width = 0;

    friend bool operator==(const SetNote&, const SetNote&) = default;
};
SetNote setNote(std::string_view text);

// The C source of a set of pictures of at least 1 x 1, each frame's bytes in the layout
// (layoutBytes()), the prefix written verbatim and NAME being setName(prefix). A framed text
// starts with setComment() and a line end, then:
//
// Plain, a three-dimensional array whose frame blocks hold the frame's lines exactly as
// arrayText writes one picture's:
//
//     <prefix>[frames][outer][inner]={
//     {
//     { v, v, ... v },
//     { v, v, ... v }
//     },
//     {
//     ...
//     }
//     };
//
// PackBits, each frame's bytes packed into one stream (packBits()), one line per stream, and the
// start of each stream and the total size after them:
//
//     <prefix>[size]={
//     v, v, ... v,
//     v, v, ... v
//     };
//     const unsigned short NAME_offsets[frames + 1]={ 0, n1, ... size };
//
// where the offsets are unsigned long once size reaches 65536. When any frame has a delay, the
// delays in milliseconds follow, 0 for a frame without one:
//
//     const unsigned short NAME_delays[frames]={ d, d, ... d };
//
// The companion arrays (offsets, delays) are declared with the prefix's storage words, so that
// they are stored as the set's array is: the prefix's words before its name with its type's
// words replaced by the companion's type, and "const" added when the prefix has none. Kept are
// the storage and qualifier words (static, extern, const, volatile, constexpr, alignas, ...), a
// compiler's own words starting with "__" (__attribute__((section(".art"))), __flash) and macros
// in capitals (PROGMEM, DRAM_ATTR), each with its arguments in parentheses, and [[attributes]]:
// "static const uint8_t PROGMEM spin" gives "static const unsigned short PROGMEM spin_delays".
//
// Line ends follow each line but the last, which ends in "};". Offsets and delays are decimal.
std::string setText(const PictureSet& set, std::string_view prefix, const SetForm& form);

// The names of the languages a set is written in, "c" and "micropython".
enum class Language { C, MicroPython };
inline constexpr std::array<Language, 2> Languages = {Language::C, Language::MicroPython};
std::string_view languageName(Language language);
std::optional<Language> languageNamed(std::string_view name);
std::string languageNameList();

// The name as a Python name of the module: a Python keyword ("del", "None", "lambda"), or
// "framebuf", the module the text imports, gets a '_' behind it, as C's keywords get in names the
// command line makes; any other name is kept.
std::string pythonName(std::string_view name);

// Why a pixel format's MicroPython module is not written for a set: it holds one picture.
inline constexpr std::string_view OnePictureModule =
    "a MicroPython module holds one picture: not with --frames, --tile or --compress";

// The MicroPython module of a set, its names beginning with pythonName(name) (name an
// identifier):
//
//     import framebuf
//     NAME = b'\x..\x..'            (the picture's bytes in the layout, layoutBytes())
//     NAME = (b'\x..', b'\x..',)   (a framed set: one literal per frame)
//     NAME_width = W
//     NAME_height = H
//     NAME_delays = (d, d, ...)     (when any frame has a delay, in milliseconds, 0 for none)
//     NAME_format = framebuf.MONO_VLSB
//
// A literal longer than a line is continued on the next, 16 bytes a line, inside parentheses.
// NAME_format names the framebuf format that draws the layout: MONO_VLSB for pages, MONO_HLSB
// for rows, MONO_HMSB for xbm; None for the others, and then framebuf is not imported.
std::string pythonText(const PictureSet& set, std::string_view name, Layout layout, LineEnd lineEnd,
                       bool framed);

// The bytes of every frame in the layout, frame after frame, nothing between them.
std::vector<std::uint8_t> setBytes(const PictureSet& set, Layout layout);

} // namespace picture
