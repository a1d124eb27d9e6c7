// docs/pixels.md holds the tables of formats, palettes and targets that the code holds: each
// must be there exactly as the code's tables give it.
#include "picture/palette.h"
#include "picture/pixelformat.h"
#include "picture/targets.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

std::string document() {
    // TESSARIN_SOURCE_DIR must be a string literal set by the build, since it is joined to the
    // path at compile time. A file that cannot be opened gives an empty string.
    std::ifstream file(TESSARIN_SOURCE_DIR "/docs/pixels.md");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string formatTable() {
    std::string table = "| format | a pixel is | packed |\n| --- | --- | --- |\n";
    // Rows follow the order of PixelFormats, so reordering it changes the text the document must
    // hold.
    for (const picture::PixelFormat format : picture::PixelFormats)
        table += "| `" + std::string(picture::pixelFormatName(format)) + "` | " +
                 std::string(picture::pixelFormatSummary(format)) + " | " +
                 std::string(picture::pixelFormatPacking(format)) + " |\n";
    return table;
}

std::string paletteTable() {
    std::string table = "| palette | colours, from index 0 |\n| --- | --- |\n";
    for (const picture::NamedPalette& palette : picture::namedPalettes()) {
        table += "| `" + std::string(palette.name) + "` |";
        for (const picture::Rgb colour : palette.colours) {
            static constexpr char Digits[] = "0123456789ABCDEF";
            std::string hex = " #";
            // Six digits from the highest down, leading zeros kept: 0x0000FF gives 0000FF.
            for (int digit = 5; digit >= 0; --digit)
                hex += Digits[colour >> (4 * digit) & 0xF];
            table += hex;
        }
        table += " |\n";
    }
    return table;
}

std::string targetTable() {
    std::string table = "| target | library | format | packed | drawing call |\n"
                        "| --- | --- | --- | --- | --- |\n";
    // The palette is named only for targets that have one; for the others the cell ends after the
    // packing.
    for (const picture::Target& target : picture::targets())
        table += "| `" + std::string(target.name) + "` | " + std::string(target.library) + " | " +
                 std::string(picture::pixelFormatName(target.format)) + " | " +
                 picture::targetPacking(target) +
                 (target.palette.empty() ? "" : ", palette " + std::string(target.palette)) +
                 " | `" + std::string(target.call) + "` |\n";
    return table;
}

TEST(PixelDocs, TablesAreTheCodes) {
    const std::string doc = document();
    // Stops here when nothing could be read, so one failure is reported instead of three missing
    // tables.
    ASSERT_FALSE(doc.empty());
    // Each table is sought as one unbroken string, so header, spacing and row order must all
    // match.
    for (const std::string& table : {formatTable(), paletteTable(), targetTable()})
        EXPECT_NE(doc.find(table), std::string::npos) << "docs/pixels.md lacks:\n" << table;
}

} // namespace
