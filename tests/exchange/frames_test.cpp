#include "exchange/image.h"
#include "exchange/source.h"
#include "tests/gifwriter.h"
#include "tests/testimages.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using testimages::rowsOf;

namespace {

// One pixel per cell, at the image's own size.
exchange::ImageRules plainRules() {
    exchange::ImageRules rules;
    rules.limit = QSize(4096, 4096);
    return rules;
}

QByteArray bytesOf(const std::string& data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

std::vector<std::uint8_t> pixels(std::initializer_list<std::string_view> rows) {
    std::vector<std::uint8_t> result;
    for (const std::string_view row : rows) {
        for (const char c : row)
            result.push_back(c == '#' ? 1 : c == 't' ? 2 : 0);
    }
    return result;
}

// An optimised GIF: a full first frame, then only the parts that change, one of them with
// transparent pixels that keep what lies below, and one restored to the background after it.
QByteArray optimisedGif() {
    using gifwriter::Frame;
    return bytesOf(
        gifwriter::gif(6, 4,
                       {
                           Frame{0, 0, 6, 4, pixels({"#....#", ".#..#.", "..##..", "######"}), 10},
                           Frame{1, 1, 2, 2, pixels({"##", "##"}), 20},
                           Frame{3, 0, 3, 2, pixels({"t#t", "ttt"}), 0, 2, true},
                           Frame{0, 3, 2, 1, pixels({".."}), 65535},
                       }));
}

} // namespace

TEST(ImageFrames, PartialFramesAreComposedAsShown) {
    const exchange::ImportedSet imported =
        exchange::readImageFrames(optimisedGif(), plainRules(), std::nullopt);
    ASSERT_EQ(imported.set.size(), 4);
    EXPECT_EQ(imported.inputFrames, 4);
    EXPECT_EQ(rowsOf(imported.set.picture(0)), "#....#\n.#..#.\n..##..\n######\n");
    EXPECT_EQ(rowsOf(imported.set.picture(1)), "#....#\n.##.#.\n.###..\n######\n");
    EXPECT_EQ(rowsOf(imported.set.picture(2)), "#...##\n.##.#.\n.###..\n######\n");
    // The third frame's rectangle went back to the background before the fourth was drawn.
    EXPECT_EQ(rowsOf(imported.set.picture(3)), "#.....\n.##...\n.###..\n..####\n");
    EXPECT_EQ(imported.set.delay(0), 100);
    EXPECT_EQ(imported.set.delay(1), 200);
    // Qt's reader gives a delay of 0 as 100 ms, as browsers show it.
    EXPECT_EQ(imported.set.delay(2), 100);
    EXPECT_EQ(imported.set.delay(3), picture::MaxDelay);
    EXPECT_EQ(exchange::imageFrameCount(optimisedGif()), 4);
}

TEST(ImageFrames, ChosenFramesInTheirOrder) {
    const exchange::ImportedSet imported =
        exchange::readImageFrames(optimisedGif(), plainRules(), std::vector<int>{2, 0, 2});
    ASSERT_EQ(imported.set.size(), 3);
    EXPECT_EQ(rowsOf(imported.set.picture(0)), "#...##\n.##.#.\n.###..\n######\n");
    EXPECT_EQ(imported.set.picture(1),
              exchange::readImageFrames(optimisedGif(), plainRules(), std::vector<int>{0})
                  .set.picture(0));
    EXPECT_EQ(imported.set.delay(1), 100);
    try {
        exchange::readImageFrames(optimisedGif(), plainRules(), std::vector<int>{1, 4});
        FAIL() << "frame 4 read";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "there is no frame 4: the input has 4 frames, 0 to 3");
    }
}

TEST(ImageFrames, StillImageIsOneFrameWithoutDelay) {
    const QByteArray png = testimages::png(testimages::image({"#.", ".#"}));
    const exchange::ImportedSet imported =
        exchange::readImageFrames(png, plainRules(), std::nullopt);
    ASSERT_EQ(imported.set.size(), 1);
    EXPECT_FALSE(imported.set.hasDelays());
    EXPECT_EQ(exchange::imageFrameCount(png), 1);
    EXPECT_EQ(exchange::imageFrameCount("not an image"), 0);
}

// 65,535 frames on a screen of 4096 x 4096: refused from the count and the size, before any
// frame is decoded.
TEST(ImageFrames, HostileAnimationIsRefusedAtOnce) {
    std::vector<gifwriter::Frame> frames(65535, gifwriter::Frame{4000, 4000, 1, 1, {1}, 0});
    const QByteArray gif = bytesOf(gifwriter::gif(4096, 4096, frames));
    try {
        exchange::readImageFrames(gif, plainRules(), std::nullopt);
        FAIL() << "read";
    } catch (const exchange::ImageError& error) {
        EXPECT_STREQ(error.what(), "the image is 65535 frames of 4096 x 4096 pixels, more than "
                                   "Tessarin reads (64 Mi pixels in all)");
    }
}

// A frame that lies partly outside the screen is clipped by the reader, never grown.
TEST(ImageFrames, FrameOutsideTheScreen) {
    using gifwriter::Frame;
    const QByteArray gif =
        bytesOf(gifwriter::gif(4, 2,
                               {Frame{0, 0, 4, 2, pixels({"....", "...."}), 5},
                                Frame{3, 1, 3, 3, pixels({"###", "###", "###"}), 5},
                                Frame{9, 9, 1, 1, pixels({"#"}), 5}}));
    const exchange::ImportedSet imported =
        exchange::readImageFrames(gif, plainRules(), std::nullopt);
    ASSERT_GE(imported.set.size(), 2);
    EXPECT_EQ(imported.set.width(), 4);
    EXPECT_EQ(imported.set.height(), 2);
}

TEST(PictureSetFromInput, ArrayTextIsReadAsASet) {
    exchange::ReadRules rules;
    rules.image = plainRules();
    rules.text.limit = {4096, 4096};
    const exchange::ImportedSet imported = exchange::readPictureSet(
        "const char a[2][1][2]={{{1,2}},{{3,4}}};\nconst unsigned short a_delays[2]={ 5, 6 };",
        rules, std::vector<int>{1}, exchange::imageFunctions());
    ASSERT_EQ(imported.set.size(), 1);
    EXPECT_EQ(imported.inputFrames, 2);
    EXPECT_TRUE(imported.framed);
    EXPECT_EQ(imported.set.delay(0), 6);
    EXPECT_EQ(rowsOf(imported.set.picture(0)).substr(0, 9), "#.\n#.\n.#\n");
}
