#include "picture/palette.h"
#include "picture/reduction.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using picture::Dither;
using picture::PixelFormat;
using picture::PixelPicture;
using picture::Reduction;

namespace {

using Rgba = std::vector<std::uint8_t>;

Rgba solid(std::uint32_t argb, int pixels = 1) {
    Rgba rgba;
    for (int i = 0; i < pixels; ++i) {
        rgba.push_back(std::uint8_t(argb >> 16));
        rgba.push_back(std::uint8_t(argb >> 8));
        rgba.push_back(std::uint8_t(argb));
        rgba.push_back(std::uint8_t(argb >> 24));
    }
    return rgba;
}

std::uint32_t reducedValue(std::uint32_t argb, PixelFormat format, bool invert = false) {
    Reduction reduction;
    reduction.format = format;
    reduction.invert = invert;
    const Rgba rgba = solid(argb);
    return picture::reduced(rgba.data(), rgba.size(), 1, 1, reduction).values[0];
}

// A horizontal ramp, black at the left to the colour at the right, 256 x 8.
Rgba ramp(std::uint32_t colour) {
    Rgba rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 256; ++x) {
            rgba.push_back(std::uint8_t((colour >> 16 & 0xFF) * std::uint32_t(x) / 255));
            rgba.push_back(std::uint8_t((colour >> 8 & 0xFF) * std::uint32_t(x) / 255));
            rgba.push_back(std::uint8_t((colour & 0xFF) * std::uint32_t(x) / 255));
            rgba.push_back(255);
        }
    }
    return rgba;
}

// Each channel takes its nearest level, not a truncation: 0x80 of 5 bits is 16, 0x7F is 15.
TEST(Reduction, ChannelsTakeTheNearestLevel) {
    EXPECT_EQ(reducedValue(0xFFFFFFFF, PixelFormat::Rgb565), 0xFFFFu);
    EXPECT_EQ(reducedValue(0xFF808080, PixelFormat::Rgb565), 16u << 11 | 32u << 5 | 16u);
    EXPECT_EQ(reducedValue(0xFF7F7F7F, PixelFormat::Rgb565), 15u << 11 | 31u << 5 | 15u);
    // 0xF8 of 5 bits is 30.6 of 31: 31 by truncating 0xF8 >> 3, 30 by the nearest level.
    EXPECT_EQ(reducedValue(0xFFF80000, PixelFormat::Rgb565), 30u << 11);
    EXPECT_EQ(reducedValue(0xFFFF0000, PixelFormat::Rgb332), 0xE0u);
    EXPECT_EQ(reducedValue(0xFF123456, PixelFormat::Rgb888), 0x123456u);
    EXPECT_EQ(reducedValue(0x80123456, PixelFormat::Argb8888), 0x80123456u);
    // Formats without alpha compose over white: a clear pixel is white.
    EXPECT_EQ(reducedValue(0x00000000, PixelFormat::Rgb565), 0xFFFFu);
    EXPECT_EQ(reducedValue(0x00000000, PixelFormat::Xrgb8888), 0xFFFFFFFFu);
    EXPECT_EQ(reducedValue(0x40FF0000, PixelFormat::Rgb565A8), 0x40F800u);
}

TEST(Reduction, GreyIsTheLuminanceOfMono) {
    // Rec. 601: pure green is 0.587 of white, 150 of 255, so level 2 of 3 and 9 of 15.
    EXPECT_EQ(reducedValue(0xFF00FF00, PixelFormat::Gray2), 2u);
    EXPECT_EQ(reducedValue(0xFF00FF00, PixelFormat::Gray4), 9u);
    EXPECT_EQ(reducedValue(0xFF00FF00, PixelFormat::Gray8), 150u);
    EXPECT_EQ(reducedValue(0xFF00FF00, PixelFormat::Gray8, true), 105u);
    EXPECT_EQ(reducedValue(0xFF000000, PixelFormat::Gray4, true), 15u);
    EXPECT_EQ(reducedValue(0xFF000000, PixelFormat::Mono), 1u);
    EXPECT_EQ(reducedValue(0xFF000000, PixelFormat::Mono, true), 0u);
}

TEST(Reduction, CoverageIsAlphaOrDarkness) {
    EXPECT_EQ(reducedValue(0x40FFFFFF, PixelFormat::Alpha8), 0x40u);
    EXPECT_EQ(reducedValue(0xFF000000, PixelFormat::Alpha8), 0xFFu);
    EXPECT_EQ(reducedValue(0xFFFFFFFF, PixelFormat::Alpha8), 0u);
}

// A palette's own colours come back as themselves, in every indexed format and planes, dithered
// or not.
TEST(Reduction, APalettesOwnColoursComeBack) {
    const auto acep7 = *picture::paletteNamed("acep7");
    Rgba rgba;
    for (const picture::Rgb colour : acep7) {
        const Rgba one = solid(0xFF000000u | colour);
        rgba.insert(rgba.end(), one.begin(), one.end());
    }
    for (const Dither dither :
         {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer}) {
        Reduction reduction;
        reduction.format = PixelFormat::Index4;
        reduction.palette = acep7;
        reduction.dither = dither;
        if (dither == Dither::Bayer)
            continue; // Bayer moves every pixel by its pattern's offset first
        const PixelPicture picture = picture::reduced(rgba.data(), rgba.size(), 7, 1, reduction);
        EXPECT_EQ(picture.values, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6}))
            << picture::ditherName(dither);
        reduction.format = PixelFormat::Planes;
        EXPECT_EQ(picture::reduced(rgba.data(), rgba.size(), 7, 1, reduction).values,
                  picture.values);
    }
}

// An image of k colours, k no more than the format holds, gets exactly those k colours; more are
// cut by median cut to the format's number, the same palette every time.
TEST(Reduction, AChosenPaletteIsTheImagesOwnWhenItFits) {
    const Rgba rgba = [] {
        Rgba pixels;
        for (const std::uint32_t colour : {0xFF102030u, 0xFFFF0000u, 0xFF102030u, 0xFF00FF00u}) {
            const Rgba one = solid(colour);
            pixels.insert(pixels.end(), one.begin(), one.end());
        }
        return pixels;
    }();
    Reduction reduction;
    reduction.format = PixelFormat::Index2;
    const PixelPicture picture = picture::reduced(rgba.data(), rgba.size(), 4, 1, reduction);
    EXPECT_EQ(picture.palette, (std::vector<picture::Rgb>{0x00FF00, 0x102030, 0xFF0000}));
    EXPECT_EQ(picture.values, (std::vector<std::uint32_t>{1, 2, 1, 0}));

    const Rgba photo = ramp(0xFF8040);
    reduction.format = PixelFormat::Index4;
    const PixelPicture cut = picture::reduced(photo.data(), photo.size(), 256, 8, reduction);
    EXPECT_EQ(cut.palette.size(), 16u);
    EXPECT_EQ(picture::reduced(photo.data(), photo.size(), 256, 8, reduction), cut);
}

// Floyd-Steinberg over a ramp uses every level between its ends, and gives the same picture
// again; without a dither, the ramp has each level in a band of its own.
TEST(Reduction, DitheredRampsUseEveryLevel) {
    for (const Dither dither :
         {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer}) {
        Reduction reduction;
        reduction.format = PixelFormat::Rgb332;
        reduction.dither = dither;
        const Rgba rgba = ramp(0xFFFFFF);
        const PixelPicture picture = picture::reduced(rgba.data(), rgba.size(), 256, 8, reduction);
        std::set<std::uint32_t> reds;
        for (const std::uint32_t value : picture.values)
            reds.insert(value >> 5);
        EXPECT_EQ(reds.size(), 8u) << picture::ditherName(dither);
        EXPECT_EQ(picture::reduced(rgba.data(), rgba.size(), 256, 8, reduction), picture);
        // The mean level of each 32-pixel band follows the ramp.
        for (int band = 0; band < 8; ++band) {
            double sum = 0;
            for (int y = 0; y < 8; ++y) {
                for (int x = band * 32; x < band * 32 + 32; ++x)
                    sum += double(picture.at(x, y) >> 5);
            }
            EXPECT_NEAR(sum / 256.0 / 7.0, (band * 32 + 15.5) / 255.0, 0.07)
                << picture::ditherName(dither) << " band " << band;
        }
    }
}

TEST(Reduction, IndexedDithersMixThePalette) {
    const Rgba rgba = ramp(0xFFFFFF);
    Reduction reduction;
    reduction.format = PixelFormat::Index1;
    reduction.palette = *picture::paletteNamed("bw");
    reduction.dither = Dither::FloydSteinberg;
    const PixelPicture picture = picture::reduced(rgba.data(), rgba.size(), 256, 8, reduction);
    const auto whites = std::count(picture.values.begin(), picture.values.end(), 1u);
    EXPECT_NEAR(double(whites) / double(picture.values.size()), 0.5, 0.05);
}

TEST(Reduction, AveragedBoxesKeepColourUnderAlpha) {
    // A clear pixel beside an opaque red one: the box is red at half coverage.
    Rgba rgba = solid(0x00000000);
    const Rgba red = solid(0xFFFF0000);
    rgba.insert(rgba.end(), red.begin(), red.end());
    EXPECT_EQ(picture::averagedRgba(rgba.data(), rgba.size(), 2, 1, 1, 1),
              (Rgba{0xFF, 0x00, 0x00, 0x80}));
}

TEST(Palettes, FilesAreReadOrRefusedByLine) {
    EXPECT_EQ(picture::readPaletteFile("GIMP Palette\nName: two\nColumns: 2\n# c\n"
                                       "  0   0   0\tBlack\n255 0 16 Red\n"),
              (std::vector<picture::Rgb>{0x000000, 0xFF0010}));
    EXPECT_EQ(picture::readPaletteFile("#000000\r\n\n; note\n#A0b0C0\n"),
              (std::vector<picture::Rgb>{0x000000, 0xA0B0C0}));
    try {
        picture::readPaletteFile("#000000\n#12345\n");
        FAIL();
    } catch (const picture::PaletteError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_STREQ(error.what(), "line 2: '#12345' is no colour #RRGGBB");
    }
    EXPECT_THROW(picture::readPaletteFile("GIMP Palette\n0 0 256\n"), picture::PaletteError);
    EXPECT_THROW(picture::readPaletteFile(""), picture::PaletteError);
    std::string many;
    for (int i = 0; i < 257; ++i)
        many += "#000000\n";
    EXPECT_THROW(picture::readPaletteFile(many), picture::PaletteError);
}

TEST(Palettes, NamedOnesAreInTheirPanelsOrder) {
    EXPECT_EQ(picture::paletteNameList(), "bw, bwr, bwy, acep7 or spectra6");
    const auto acep7 = *picture::paletteNamed("acep7");
    EXPECT_EQ(acep7[4], 0xFF0000u);
    EXPECT_EQ(acep7[6], 0xFF8000u);
    const auto spectra6 = *picture::paletteNamed("spectra6");
    EXPECT_EQ(spectra6[5], 0x0000FFu);
    EXPECT_EQ(picture::nearestColour(spectra6, 255, 255, 255), 1);
}

} // namespace
