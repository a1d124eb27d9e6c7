#include "exchange/image.h"
#include "exchange/imageclaim.h"
#include "exchange/source.h"
#include "tests/gifwriter.h"
#include "tests/testimages.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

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
                           Frame{0, 3, 2, 1, pixels({".."}), 6553},
                       }));
}

// Eight frames of 16 x 16, a spinner: a full first frame, then a small wedge each.
std::vector<gifwriter::Frame> spinnerFrames() {
    using gifwriter::Frame;
    std::vector<Frame> frames{Frame{0, 0, 16, 16, std::vector<std::uint8_t>(256, 0), 8}};
    for (int step = 1; step < 8; ++step) {
        const int left = step % 4 * 4;
        const int top = step / 4 * 8;
        frames.push_back(Frame{left, top, 3, 4, pixels({"#..", "##.", "###", "##."}), 8});
    }
    return frames;
}

QByteArray spinnerGif() {
    return bytesOf(gifwriter::gif(16, 16, spinnerFrames()));
}

} // namespace

// A GIF cut at any length is refused, whatever frames are asked for: the whole set, the last
// frame alone, or the first as one picture. A cut right after a whole frame, the trailer left
// out with what follows, is refused too: it would read as a GIF of fewer frames.
TEST(ImageFrames, CutShortAtAnyLengthIsRefused) {
    const QByteArray whole = spinnerGif();
    ASSERT_EQ(exchange::readImageFrames(whole, plainRules(), std::nullopt).set.size(), 8);
    const std::vector<std::pair<const char*, exchange::FrameChoice>> choices = {
        {"all", std::nullopt}, {"7", std::vector<int>{7}}, {"0", std::vector<int>{0}}};
    for (qsizetype length = 1; length < whole.size(); ++length) {
        const QByteArray cut = whole.left(length);
        for (const auto& [name, choice] : choices) {
            EXPECT_THROW(exchange::readImageFrames(cut, plainRules(), choice), exchange::ImageError)
                << "cut at " << length << ", frames " << name;
        }
        EXPECT_THROW(exchange::readImage(cut, plainRules()), exchange::ImageError)
            << "cut at " << length;
    }
    EXPECT_EQ(exchange::imageFrameCount(whole), 8);
}

// Frames compressed as encoders compress them, codes widening to 12 bits and the table cleared
// when full, are whole: the check follows the codes as the decoder does.
TEST(ImageFrames, CompressedFramesAreReadWhole) {
    constexpr int Side = 160;
    std::vector<gifwriter::Frame> frames;
    for (int frame = 0; frame < 2; ++frame) {
        std::vector<std::uint8_t> cells;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x)
                cells.push_back(std::uint8_t((x * x * 7 + y * 13 + x * y * (frame + 3)) % 7 < 3));
        }
        gifwriter::Frame written{0, 0, Side, Side, cells, 4};
        written.compressed = true;
        frames.push_back(written);
    }
    const QByteArray gif = bytesOf(gifwriter::gif(Side, Side, frames));
    EXPECT_EQ(exchange::inspectImage(gif, "gif").fault, "");
    const exchange::ImportedSet imported =
        exchange::readImageFrames(gif, plainRules(), std::nullopt);
    ASSERT_EQ(imported.set.size(), 2);
    for (int frame = 0; frame < 2; ++frame) {
        const picture::Picture& picture = imported.set.picture(frame);
        int differing = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x)
                differing += picture.at(x, y) !=
                             (frames[std::size_t(frame)].pixels[std::size_t(y * Side + x)] == 1);
        }
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
}

// A frame in the middle whose data ends before its last pixel, or holds a code its table does
// not hold yet, makes the whole GIF refused, and the frame is named.
TEST(ImageFrames, CorruptFrameInTheMiddleIsRefused) {
    std::vector<gifwriter::Frame> short3 = spinnerFrames();
    short3[3].pixels.resize(5);
    QByteArray badCode = spinnerGif();
    // Frame 5 starts where a GIF of frames 0 to 4 would hold its trailer: its Graphic Control
    // Extension (8 bytes), its descriptor (10), the least code size and the first block's length,
    // then the codes, 3 bits each from the lowest: clear (4), then 7, an entry that does not
    // exist yet.
    const std::vector<gifwriter::Frame> frames = spinnerFrames();
    const qsizetype frame5 = qsizetype(
        gifwriter::gif(16, 16, std::vector<gifwriter::Frame>(frames.begin(), frames.begin() + 5))
            .size() -
        1);
    badCode[frame5 + 20] = char(4 | 7 << 3);
    const std::vector<std::pair<QByteArray, std::string>> cases = {
        {bytesOf(gifwriter::gif(16, 16, short3)),
         "frame 3 of the GIF is corrupt: it holds 5 of its 12 pixels"},
        {badCode, "frame 5 of the GIF is corrupt: a code beyond its table"},
    };
    for (const auto& [gif, message] : cases) {
        for (const exchange::FrameChoice& choice :
             {exchange::FrameChoice(), exchange::FrameChoice(std::vector<int>{0})}) {
            try {
                exchange::readImageFrames(gif, plainRules(), choice);
                ADD_FAILURE() << message << " read";
            } catch (const exchange::ImageError& error) {
                EXPECT_EQ(error.what(), message);
            }
        }
        EXPECT_THROW(exchange::readImage(gif, plainRules()), exchange::ImageError) << message;
    }
}

TEST(ImageFrames, PartialFramesAreComposedAsShown) {
    const exchange::ImportedSet imported =
        exchange::readImageFrames(optimisedGif(), plainRules(), std::nullopt);
    ASSERT_EQ(imported.set.size(), 4);
    EXPECT_EQ(imported.inputFrames, 4);
    EXPECT_EQ(rowsText(imported.set.picture(0)), "#....#\n.#..#.\n..##..\n######\n");
    EXPECT_EQ(rowsText(imported.set.picture(1)), "#....#\n.##.#.\n.###..\n######\n");
    EXPECT_EQ(rowsText(imported.set.picture(2)), "#...##\n.##.#.\n.###..\n######\n");
    // The third frame's rectangle went back to the background before the fourth was drawn.
    EXPECT_EQ(rowsText(imported.set.picture(3)), "#.....\n.##...\n.###..\n..####\n");
    EXPECT_EQ(imported.set.delay(0), 100);
    EXPECT_EQ(imported.set.delay(1), 200);
    EXPECT_EQ(imported.set.delay(3), 65530);
    EXPECT_EQ(exchange::imageFrameCount(optimisedGif()), 4);
}

// Delays as the file gives them: 0 and 10 ms stay (showing them as 100 ms is a player's choice),
// a frame without a Graphic Control Extension has none, and a GIF without any has no delays.
TEST(ImageFrames, DelaysAsTheFileGivesThem) {
    using gifwriter::Frame;
    const auto delaysOf = [](const std::vector<Frame>& frames) {
        const exchange::ImportedSet imported = exchange::readImageFrames(
            bytesOf(gifwriter::gif(2, 1, frames)), plainRules(), std::nullopt);
        std::vector<std::optional<int>> delays;
        for (const picture::Frame& frame : imported.set.frames())
            delays.push_back(frame.delay);
        return std::pair(delays, imported.set.hasDelays());
    };
    const std::vector<std::uint8_t> dot = pixels({"#."});
    using Delays = std::vector<std::optional<int>>;
    EXPECT_EQ(delaysOf({Frame{0, 0, 2, 1, dot, 0}, Frame{0, 0, 2, 1, dot, 1}}),
              std::pair(Delays{0, 10}, true));
    Frame still{0, 0, 2, 1, dot, 5};
    still.control = false;
    EXPECT_EQ(delaysOf({still, Frame{0, 0, 2, 1, dot, 7}}),
              std::pair(Delays{std::nullopt, 70}, true));
    EXPECT_EQ(delaysOf({still, still}), std::pair(Delays{std::nullopt, std::nullopt}, false));
    // 65,540 ms does not fit the set's unsigned short delays: refused, not cut.
    const QByteArray longDelay =
        bytesOf(gifwriter::gif(2, 1, {Frame{0, 0, 2, 1, dot, 5}, Frame{0, 0, 2, 1, dot, 6554}}));
    try {
        exchange::readImageFrames(longDelay, plainRules(), std::nullopt);
        ADD_FAILURE() << "read";
    } catch (const exchange::ImageError& error) {
        EXPECT_STREQ(error.what(), "frame 1 is shown for 65540 ms; a set's delays are at most "
                                   "65535 ms");
    }
    EXPECT_EQ(exchange::readImageFrames(longDelay, plainRules(), std::vector<int>{0}).set.delay(0),
              50);
}

TEST(ImageFrames, ChosenFramesInTheirOrder) {
    const exchange::ImportedSet imported =
        exchange::readImageFrames(optimisedGif(), plainRules(), std::vector<int>{2, 0, 2});
    ASSERT_EQ(imported.set.size(), 3);
    EXPECT_EQ(rowsText(imported.set.picture(0)), "#...##\n.##.#.\n.###..\n######\n");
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

// Every page of a TIFF, however the count is asked: Qt's handler counts one page once it was asked
// for the size.
TEST(ImageFrames, EveryTiffPageIsRead) {
    if (!exchange::isImageFormat("tiff"))
        GTEST_SKIP() << "no TIFF plugin";
    const QByteArray tiff =
        testimages::tiffPages({{"#...", "...."}, {".#..", "...."}, {"..#.", "...#"}});
    EXPECT_EQ(exchange::imageFrameCount(tiff), 3);
    const exchange::ImportedSet all = exchange::readImageFrames(tiff, plainRules(), std::nullopt);
    ASSERT_EQ(all.set.size(), 3);
    EXPECT_EQ(all.inputFrames, 3);
    EXPECT_FALSE(all.set.hasDelays());
    EXPECT_EQ(rowsText(all.set.picture(0)).substr(0, 10), "#...\n....\n");
    EXPECT_EQ(rowsText(all.set.picture(1)).substr(0, 10), ".#..\n....\n");
    EXPECT_EQ(rowsText(all.set.picture(2)).substr(0, 10), "..#.\n...#\n");
    const exchange::ImportedSet last =
        exchange::readImageFrames(tiff, plainRules(), std::vector<int>{2});
    ASSERT_EQ(last.set.size(), 1);
    EXPECT_EQ(last.set.picture(0), all.set.picture(2));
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
    EXPECT_EQ(rowsText(imported.set.picture(0)).substr(0, 9), "#.\n#.\n.#\n");
}

namespace {

// The linked image functions, counting how often the image is opened.
int opened = 0;
const exchange::ImageFunctions Counting = [] {
    exchange::ImageFunctions functions = exchange::imageFunctions();
    functions.imageFormat = [](const QByteArray& bytes) {
        ++opened;
        return exchange::imageFormat(bytes);
    };
    functions.readImage = [](const QByteArray& bytes, const exchange::ImageRules& rules) {
        ++opened;
        return exchange::readImage(bytes, rules);
    };
    functions.readImageFrames = [](const QByteArray& bytes, const exchange::ImageRules& rules,
                                   const exchange::FrameChoice& choice) {
        ++opened;
        return exchange::readImageFrames(bytes, rules, choice);
    };
    functions.readImageOrFrames = [](const QByteArray& bytes, const exchange::ImageRules& rules,
                                     const exchange::ImageRules* frames, QByteArray& format) {
        ++opened;
        return exchange::readImageOrFrames(bytes, rules, frames, format);
    };
    return functions;
}();

} // namespace

// With rules for frames, an animation is read whole by them (here never scaled), a still image
// and an animation without them by its first frame (scaled to fit): each opened once.
TEST(ImageFrames, PictureOrSetOpensTheImageOnce) {
    exchange::ReadRules fitted;
    fitted.image = plainRules();
    fitted.image.fit = QSize(8, 8);
    exchange::ReadRules whole = fitted;
    whole.frames = plainRules();
    const QByteArray still = testimages::png(exchange::imageOf(picture::Picture(16, 16)));
    const struct {
        const char* name;
        QByteArray bytes;
        const exchange::ReadRules& rules;
        int pictures;
        int width;
    } cases[] = {{"animation, frames", spinnerGif(), whole, 8, 16},
                 {"animation, first frame", spinnerGif(), fitted, 1, 8},
                 {"still, frames", still, whole, 1, 8}};
    for (const auto& one : cases) {
        opened = 0;
        const exchange::ImportedSet read =
            exchange::readPictureOrSet(one.bytes, one.rules, Counting);
        EXPECT_TRUE(read.image) << one.name;
        EXPECT_EQ(read.set.size(), one.pictures) << one.name;
        EXPECT_EQ(read.set.width(), one.width) << one.name;
        EXPECT_EQ(read.inputFrames, one.bytes == still ? 1 : 8) << one.name;
        EXPECT_EQ(opened, 1) << one.name;
    }
}
