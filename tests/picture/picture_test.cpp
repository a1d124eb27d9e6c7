/*
 * Pins down the edges of picture sizes: a negative side gives an empty picture, and heights round
 * up to whole pages of eight rows.
 */
#include "picture/picture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using picture::Picture;

TEST(Picture, NegativeSizesCountAsZero) {
    const Picture picture(-3, -8);
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.cells.empty());
    const Picture blank(3, 8);
    EXPECT_EQ(blank.cells, std::vector<std::uint8_t>(24, 0));
}

TEST(Pages, HoldEveryRowTheLastOnePadded) {
    EXPECT_EQ(picture::pagesOf(-1), 0);
    EXPECT_EQ(picture::pagesOf(0), 0);
    EXPECT_EQ(picture::pagesOf(1), 1);
    EXPECT_EQ(picture::pagesOf(8), 1);
    // Nine rows spill one into a second page; 13 rows also need two, hence 16.
    EXPECT_EQ(picture::pagesOf(9), 2);
    EXPECT_EQ(picture::pagedHeight(13), 16);
    EXPECT_EQ(picture::pagedHeight(96), 96);
}

} // namespace
