// tessarin_package_tables FILE: writes FILE, the CMake package's TessarinChoices.cmake, with the
// values that the package's functions check at configure time, each one taken from the
// program's own tables, so that the package can never accept what the program refuses or refuse
// what it takes. cmake/TessarinPackage.cmake runs it at build time and installs FILE with the
// package.
//
// Each table becomes a global CMake property _TESSARIN_<NAME>, in one of the forms that the
// package's keyword check reads (_tessarin_checked_options in cmake/TessarinGenerated.cmake):
// choices "a|b|c", a range of whole numbers "LOW..HIGH", a size "LOW..HIGHxLOW..HIGH", a regular
// expression "~<pattern>", or a CMake list "a;b;c". A new table is one more row of tables().
#include "cli/convert.h"
#include "font/antialias.h"
#include "font/encoding.h"
#include "font/fontformat.h"
#include "font/lvglfont.h"
#include "picture/canvas.h"
#include "picture/identifier.h"
#include "picture/layout.h"
#include "picture/lvglimage.h"
#include "picture/palette.h"
#include "picture/pictureset.h"
#include "picture/pixelformat.h"
#include "picture/settext.h"
#include "picture/targets.h"
#include "picture/tone.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Table {
    // The property is _TESSARIN_<name>.
    std::string_view name;
    // What it holds, for the file's comment.
    std::string_view about;
    std::string value;
};

template <typename Range, typename Name>
std::string joined(const Range& items, Name&& nameOf, std::string_view separator) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty())
            text += separator;
        text += std::string_view(nameOf(item));
    }
    return text;
}

template <typename Range, typename Name> std::string choices(const Range& items, Name&& nameOf) {
    return joined(items, nameOf, "|");
}

std::string range(int low, int high) {
    return std::to_string(low) + ".." + std::to_string(high);
}

// "all", or indices and ranges separated by commas, as picture::frameList() reads them; how many
// indices a list holds is left to the program.
std::string framesPattern() {
    std::string index = "[0-9]";
    for (int digit = 1; digit < picture::MaxIndexDigits; ++digit)
        index += "[0-9]?";
    const std::string item = index + "(-" + index + ")?";
    return "~^(all|" + item + "(," + item + ")*)$";
}

std::vector<Table> tables() {
    const auto itself = [](std::string_view name) { return name; };
    const std::string sides = range(cli::MinSide, cli::MaxSide);
    const std::string lvglCompressions =
        choices(picture::LvglCompressions, picture::lvglCompressionName);
    return {
        {"LAYOUTS", "the byte layouts", choices(picture::Layouts, picture::layoutName)},
        {"RADIXES", "the number bases", choices(picture::Radixes, picture::radixName)},
        {"WIDTHS", "a picture's width in cells, convert --width", sides},
        {"TILES", "a tile's width and height in cells, convert --tile", sides + "x" + sides},
        {"FRAMES", "the frames of an input, convert --frames", framesPattern()},
        {"ENCODINGS", "the encodings of a font", choices(font::Encodings, font::encodingName)},
        {"FONT_FORMATS", "the formats of a font", choices(font::FontFormats, font::fontFormatName)},
        {"PIXEL_FORMATS", "the pixel formats, convert --pixels",
         choices(picture::PixelFormats, picture::pixelFormatName)},
        {"TARGETS", "the targets, convert --target",
         choices(picture::targets(), [](const picture::Target& target) { return target.name; })},
        {"PALETTES", "the named palettes, convert --palette",
         choices(picture::namedPalettes(),
                 [](const picture::NamedPalette& palette) { return palette.name; })},
        {"PIXEL_ORDERS", "the pixel orders, convert --pixel-order",
         choices(picture::PixelOrders, picture::pixelOrderName)},
        {"BYTE_ORDERS", "the byte orders, convert --bytes",
         choices(picture::ByteOrders, picture::byteOrderName)},
        {"SET_BITS", "the set bits of planes, convert --set-bit",
         choices(picture::SetBits, picture::setBitName)},
        {"DITHERS", "the dithers, convert --dither",
         choices(picture::Dithers, picture::ditherName)},
        {"COMPRESSIONS", "the compressions, convert --compress",
         choices(picture::Compressions, picture::compressionName) + "|" + lvglCompressions},
        {"LVGL_COMPRESSIONS", "the compressions of an LVGL 9 image, convert --compress",
         lvglCompressions},
        {"FONT_COMPRESSIONS", "the compressions of an LVGL font, font --compress",
         std::string(font::LvglFontCompression)},
        {"CANVASES", "a canvas's width and height in cells, convert --canvas", sides + "x" + sides},
        {"SCALES", "the scale modes, convert --scale",
         choices(picture::Scales, picture::scaleName)},
        {"BACKGROUNDS", "a background colour, convert --background",
         "~^#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$"},
        {"ROTATIONS", "the turns, convert --rotate",
         choices(picture::Rotations, picture::rotationName)},
        {"BITS_PER_PIXEL", "a font's bits a pixel, font --bpp",
         choices(font::BitsPerPixel, [](int bpp) { return std::to_string(bpp); })},
        {"KEYWORDS", "C's and C++'s keywords, which no generated name may be",
         joined(picture::keywords(), itself, ";")},
    };
}

// The value as a bracket argument, which CMake takes as it is: no character in it is special.
std::string bracketed(const std::string& value) {
    std::string equals = "=";
    while (value.find("]" + equals + "]") != std::string::npos)
        equals += '=';
    return "[" + equals + "[" + value + "]" + equals + "]";
}

std::string choicesFile() {
    std::string text =
        "# The values tessarin takes, written by tessarin_package_tables from the program's own\n"
        "# tables when this package was built. The package's functions check their keywords\n"
        "# against them.\n";
    for (const Table& table : tables()) {
        text += "# ";
        text += table.about;
        text += "\nset_property(GLOBAL PROPERTY _TESSARIN_";
        text += table.name;
        text += ' ' + bracketed(table.value) + ")\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tessarin_package_tables FILE\n", stderr);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    QSaveFile file(name);
    const std::string text = choicesFile();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        std::fprintf(stderr, "tessarin_package_tables: cannot write %s: %s\n", argv[1],
                     file.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
