#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/window/HalvedPixels.h"

namespace {

// 4 x 2 words in rows 6 words apart: the stride's spare words must not be read as pixels.
std::vector<std::uint32_t> Screen() {
  return {0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xDEADBEEF, 0xDEADBEEF,
          0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000, 0xDEADBEEF, 0xDEADBEEF};
}

TEST(HalvedPixelsTest, EachHalvingAveragesBlocksOfTwoByTwoChannelByChannel) {
  auto words = Screen();
  const render::ScreenPixels pixels{words.data(), 4, 2, 6};
  window::HalvedPixels reducer;
  const render::ScreenPixels& halved = reducer.Reduce(pixels, 2, 1);
  ASSERT_EQ(halved.Width, 2);
  ASSERT_EQ(halved.Height, 1);
  ASSERT_EQ(halved.Stride, 2);
  // Black, blue, green and red make a quarter of each (rounded down at each of the two steps);
  // three whites and a black make three quarters.
  EXPECT_EQ(halved.Data[0], 0xFF3F3F3Fu);
  EXPECT_EQ(halved.Data[1], 0xFFBFBFBFu);

  EXPECT_EQ(reducer.Reduce(pixels, 1, 1).Width, 2) << "a second halving would leave fewer rows than the area has";
}

TEST(HalvedPixelsTest, AnOddNumberOfBlocksInARowIsHalvedAsTheOthersAre) {
  // Blocks are averaged several at a time, the one left over alone: black and blue over green
  // and red, three times.
  std::vector<std::uint32_t> words;
  for (const auto& [left, right] : {std::pair{0xFF000000u, 0xFF0000FFu}, std::pair{0xFF00FF00u, 0xFFFF0000u}})
    for (int block = 0; block < 3; ++block) words.insert(words.end(), {left, right});
  const render::ScreenPixels pixels{words.data(), 6, 2, 6};
  window::HalvedPixels reducer;
  const render::ScreenPixels& halved = reducer.Reduce(pixels, 3, 1);
  ASSERT_EQ(halved.Width, 3);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(halved.Data[x], 0xFF3F3F3Fu) << x;
}

TEST(HalvedPixelsTest, PixelsThatFitTheAreaAreShownAsTheyAre) {
  auto words = Screen();
  const render::ScreenPixels pixels{words.data(), 4, 2, 6};
  window::HalvedPixels reducer;
  const render::ScreenPixels& halved = reducer.Reduce(pixels, 3, 2);
  EXPECT_EQ(halved.Data, words.data());
  EXPECT_EQ(halved.Stride, 6);
}

}  // namespace
