/*
 * Checks that negative sizes become zero and that a new picture has one clear cell for each
 * position.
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

} // namespace
