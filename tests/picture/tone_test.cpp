#include "picture/tone.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using picture::Dither;
using picture::Tone;

namespace {

// A horizontal ramp from black at the left to white at the right, 256 x 64.
constexpr int RampWidth = 256;
constexpr int RampHeight = 64;

std::vector<std::uint8_t> ramp() {
    std::vector<std::uint8_t> luminance(std::size_t(RampWidth) * RampHeight);
    for (int y = 0; y < RampHeight; ++y) {
        for (int x = 0; x < RampWidth; ++x)
            luminance[std::size_t(y) * RampWidth + std::size_t(x)] = std::uint8_t(x);
    }
    return luminance;
}

// The share of black cells in columns [left, left + 32).
double blackShare(const picture::Picture& picture, int left) {
    int black = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = left; x < left + 32; ++x)
            black += picture.at(x, y) ? 1 : 0;
    }
    return double(black) / (32.0 * picture.height);
}

class Dithering : public ::testing::TestWithParam<Dither> {};

// Each band of 32 grey levels comes out about as dark as it is: the share of black follows the
// ramp's darkness, band by band, and the same grid gives the same picture again.
TEST_P(Dithering, FollowsTheRamp) {
    const Tone tone{128, false, GetParam()};
    const picture::Picture picture = picture::toned(ramp(), RampWidth, RampHeight, tone);
    double previous = 1.1;
    for (int band = 0; band < 8; ++band) {
        const double share = blackShare(picture, band * 32);
        const double darkness = 1.0 - (band * 32 + 15.5) / 255.0;
        // Atkinson passes on only three quarters of the error, so its ends are a little starker.
        EXPECT_NEAR(share, darkness, 0.12) << "band " << band;
        EXPECT_LT(share, previous) << "band " << band;
        previous = share;
    }
    EXPECT_EQ(picture::toned(ramp(), RampWidth, RampHeight, tone), picture);
}

INSTANTIATE_TEST_SUITE_P(Dithers, Dithering,
                         ::testing::Values(Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer),
                         [](const auto& info) {
                             std::string name(picture::ditherName(info.param));
                             return name == "floyd-steinberg" ? std::string("FloydSteinberg")
                                                              : name;
                         });

TEST(Tone, ThresholdAndInvert) {
    const std::vector<std::uint8_t> grey = {0, 99, 100, 127, 128, 255};
    const auto cells = [&](Tone tone) { return picture::toned(grey, 6, 1, tone).cells; };
    EXPECT_EQ(cells({}), (std::vector<std::uint8_t>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(cells({100}), (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(cells({0}), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cells({256}), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(cells({128, true}), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 1}));
}

TEST(Tone, DitherNames) {
    for (const Dither dither :
         {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer})
        EXPECT_EQ(picture::ditherNamed(picture::ditherName(dither)), dither);
    EXPECT_EQ(picture::ditherNamed("Bayer"), std::nullopt);
    EXPECT_EQ(picture::ditherNameList(), "none, floyd-steinberg, atkinson or bayer");
}

} // namespace
