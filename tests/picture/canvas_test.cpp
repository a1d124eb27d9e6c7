#include "picture/canvas.h"
#include "picture/reduction.h"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using picture::Canvas;
using picture::Extent;
using picture::Rotation;
using picture::Scale;

namespace {

// Images as rows of text, one character a pixel: opaque colours, and ' ' transparent.
struct Ink {
    char letter;
    std::array<std::uint8_t, 4> rgba;
};
constexpr std::array<Ink, 6> Inks = {{{'#', {0, 0, 0, 255}},
                                      {'.', {255, 255, 255, 255}},
                                      {'r', {255, 0, 0, 255}},
                                      {'g', {0, 255, 0, 255}},
                                      {'b', {0, 0, 255, 255}},
                                      {' ', {0, 0, 0, 0}}}};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

Image drawnImage(const std::vector<std::string>& rows) {
    Image image{int(rows.front().size()), int(rows.size()), {}};
    for (const std::string& row : rows) {
        for (const char letter : row) {
            for (const Ink& ink : Inks) {
                if (ink.letter == letter)
                    image.rgba.insert(image.rgba.end(), ink.rgba.begin(), ink.rgba.end());
            }
        }
    }
    return image;
}

// The rows of arranged pixels; a pixel of no ink is '?'.
std::vector<std::string> rowsOf(const std::vector<std::uint8_t>& rgba, Extent size) {
    std::vector<std::string> rows;
    for (int y = 0; y < size.height; ++y) {
        std::string row;
        for (int x = 0; x < size.width; ++x) {
            const std::size_t at = 4 * (std::size_t(y) * std::size_t(size.width) + std::size_t(x));
            char letter = '?';
            for (const Ink& ink : Inks) {
                if (std::equal(ink.rgba.begin(), ink.rgba.end(), rgba.begin() + std::ptrdiff_t(at)))
                    letter = ink.letter;
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> arrangedRows(const std::vector<std::string>& rows, const Canvas& canvas) {
    const Image image = drawnImage(rows);
    const Extent size = picture::canvasSize({image.width, image.height}, canvas);
    return rowsOf(
        picture::arranged(image.rgba.data(), image.rgba.size(), image.width, image.height, canvas),
        size);
}

Canvas turned(Rotation rotation) {
    Canvas canvas;
    canvas.rotation = rotation;
    return canvas;
}

Canvas onCanvas(int width, int height, Scale scale, Rotation rotation = Rotation::None) {
    Canvas canvas;
    canvas.size = Extent{width, height};
    canvas.scale = scale;
    canvas.rotation = rotation;
    return canvas;
}

struct Case {
    const char* name;
    std::vector<std::string> image;
    Canvas canvas;
    std::vector<std::string> picture;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<std::string> Corner = {"#rg", "b.."};

} // namespace

class Arranged : public ::testing::TestWithParam<Case> {};

TEST_P(Arranged, GivesThePicture) {
    const Case& c = GetParam();
    EXPECT_EQ(arrangedRows(c.image, c.canvas), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arranged,
    ::testing::Values(
        Case{"Unchanged", Corner, turned(Rotation::None), Corner},
        // Clockwise: the left column becomes the top row, read from the bottom.
        Case{"Quarter", Corner, turned(Rotation::Quarter), {"b#", ".r", ".g"}},
        Case{"Half", Corner, turned(Rotation::Half), {"..b", "gr#"}},
        Case{"ThreeQuarters", Corner, turned(Rotation::ThreeQuarters), {"g.", "r.", "#b"}},
        // An odd margin: the extra column and row at the right and the bottom.
        Case{"NoneCentredExtraRightAndBottom",
             {"#r"},
             onCanvas(5, 4, Scale::None),
             {"     ", " #r  ", "     ", "     "}},
        // An odd crop: the image half a pixel left of the centre, the extra column cut at the
        // left.
        Case{"NoneCroppedExtraLeft", {"#rgb."}, onCanvas(2, 1, Scale::None), {"gb"}},
        // Nearest each pixel's centre when it grows: pixel art doubles.
        Case{
            "FitLetterboxed", {"#r"}, onCanvas(4, 4, Scale::Fit), {"    ", "##rr", "##rr", "    "}},
        Case{"FitPillarboxed", {"#", "r"}, onCanvas(3, 2, Scale::Fit), {" # ", " r "}},
        Case{"FillCropped", {"#rgb"}, onCanvas(2, 2, Scale::Fill), {"rg", "rg"}},
        // Each way on its own: the width grows by nearest centres, the height shrinks by boxes.
        Case{"StretchGrowsAndShrinks", {"#r", "#r"}, onCanvas(3, 1, Scale::Stretch), {"#rr"}},
        Case{"StretchTriples", {"#r"}, onCanvas(6, 1, Scale::Stretch), {"###rrr"}},
        // Turned first, then placed: the 1 x 2 column fits a 2 x 2 canvas as a 2 x 1 row.
        Case{"TurnedThenFitted",
             {"#", "r"},
             onCanvas(2, 2, Scale::Fit, Rotation::Quarter),
             {"r#", "  "}},
        Case{"FitBoxWithoutCanvasTurnsFirst",
             {"##", "##", "rr", "rr"},
             [] {
                 Canvas canvas = turned(Rotation::Quarter);
                 canvas.fit = {2, 8};
                 return canvas;
             }(),
             {"r#"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Shrinking is the box averaging of --fit: stretched to a smaller size, a picture is
// averagedRgba()'s exactly, translucent pixels and boxes of no alpha included.
TEST(Arranged, ShrinkingAveragesBoxesAsFitDoes) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 7 * 5; ++i) {
        const auto v = std::uint8_t(i * 37 % 256);
        rgba.insert(rgba.end(), {v, std::uint8_t(255 - v), std::uint8_t(i * 11 % 256),
                                 std::uint8_t(i % 4 == 0 ? 0 : i * 53 % 256)});
    }
    for (const Extent size : {Extent{3, 2}, Extent{7, 1}, Extent{1, 5}, Extent{6, 4}}) {
        Canvas canvas = onCanvas(size.width, size.height, Scale::Stretch);
        EXPECT_EQ(picture::arranged(rgba.data(), rgba.size(), 7, 5, canvas),
                  picture::averagedRgba(rgba.data(), rgba.size(), 7, 5, size.width, size.height))
            << size.width << " x " << size.height;
    }
}

TEST(Arranged, BackgroundFillsAndComposesUnderTranslucentPixels) {
    Canvas canvas = onCanvas(3, 1, Scale::None);
    canvas.background = 0xFF0000;
    const std::vector<std::uint8_t> half = {0, 0, 255, 128};
    // Blue at half over red, and red where the image leaves the canvas uncovered.
    EXPECT_EQ(picture::arranged(half.data(), half.size(), 1, 1, canvas),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 127, 0, 128, 255, 255, 0, 0, 255}));
}

// An explicit white background gives a format without alpha the values it has without one.
TEST(Arranged, WhiteBackgroundIsWhatFormatsComposeOver) {
    std::vector<std::uint8_t> rgba;
    for (int alpha = 0; alpha < 256; alpha += 15)
        rgba.insert(rgba.end(),
                    {std::uint8_t(alpha), 40, std::uint8_t(255 - alpha), std::uint8_t(alpha)});
    const int width = int(rgba.size() / 4);
    Canvas canvas;
    canvas.background = 0xFFFFFF;
    const std::vector<std::uint8_t> composed =
        picture::arranged(rgba.data(), rgba.size(), width, 1, canvas);
    for (const auto format : {picture::PixelFormat::Rgb888, picture::PixelFormat::Rgb565,
                              picture::PixelFormat::Gray8}) {
        picture::Reduction reduction;
        reduction.format = format;
        EXPECT_EQ(picture::reduced(composed.data(), composed.size(), width, 1, reduction).values,
                  picture::reduced(rgba.data(), rgba.size(), width, 1, reduction).values)
            << picture::pixelFormatName(format);
    }
}

TEST(Arranged, AFillOfASliverIsRefused) {
    const Canvas canvas = onCanvas(4096, 4096, Scale::Fill);
    EXPECT_THROW(picture::arranged(nullptr, 0, 1, 300000, canvas), std::length_error);
    EXPECT_NO_THROW(picture::arranged(nullptr, 0, 1, 4096, onCanvas(64, 64, Scale::Fill)));
}

TEST(CanvasNames, ReadAsTheyAreWritten) {
    for (const Scale scale : picture::Scales)
        EXPECT_EQ(picture::scaleNamed(picture::scaleName(scale)), scale);
    for (const Rotation rotation : picture::Rotations)
        EXPECT_EQ(picture::rotationNamed(picture::rotationName(rotation)), rotation);
    EXPECT_EQ(picture::scaleNameList(), "none, fit, fill or stretch");
    EXPECT_EQ(picture::rotationNameList(), "90, 180 or 270");
    EXPECT_EQ(picture::rotationNamed("0"), std::nullopt);
    EXPECT_EQ(picture::colourNamed("#1a2B3c"), 0x1A2B3Cu);
    EXPECT_EQ(picture::colourName(0x1A2B3C), "#1A2B3C");
    for (const char* bad : {"1a2b3c", "#1a2b3", "#1a2b3c4", "#1a2b3g", "#-1a2b3", ""})
        EXPECT_EQ(picture::colourNamed(bad), std::nullopt) << bad;
}
