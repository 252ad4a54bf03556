#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/LinearScaler.h"

namespace {

constexpr std::uint32_t Gray(std::uint32_t level) { return 0xFF000000u | level * 0x010101u; }

struct Scaling {
  const char* Case;
  int Width, Height;
  std::vector<std::uint32_t> Source;
  int TargetWidth, TargetHeight;
  std::vector<std::uint32_t> Expected;
};

std::vector<std::uint32_t> Scaled(const Scaling& scaling) {
  std::vector<std::uint32_t> source = scaling.Source, target(scaling.TargetWidth * scaling.TargetHeight);
  window::LinearScaler().Scale({source.data(), scaling.Width, scaling.Height, scaling.Width},
                               {target.data(), scaling.TargetWidth, scaling.TargetHeight, scaling.TargetWidth});
  return target;
}

TEST(LinearScalerTest, EachPixelIsInterpolatedBetweenTheSourcePixelsNearestItsCentre) {
  const Scaling scalings[] = {
      // Centres at -0.25, 0.25, 0.75 and 1.25 source pixels: the outer two clamped to the edges.
      {"up, across", 2, 1, {Gray(0), Gray(255)}, 4, 1, {Gray(0), Gray(64), Gray(191), Gray(255)}},
      // Columns are blended four at a time, the ninth alone.
      {"up, across, nine",
       2,
       1,
       {Gray(0), Gray(255)},
       9,
       1,
       {Gray(0), Gray(0), Gray(14), Gray(71), Gray(128), Gray(183), Gray(240), Gray(255), Gray(255)}},
      {"up, down the rows", 1, 2, {Gray(0), Gray(255)}, 1, 4, {Gray(0), Gray(64), Gray(191), Gray(255)}},
      // Centres at 0.25 and 1.75.
      {"down, across", 3, 1, {Gray(0), Gray(100), Gray(200)}, 2, 1, {Gray(25), Gray(175)}},
      {"down, in both directions",
       3,
       3,
       {Gray(0), Gray(0), Gray(0), Gray(0), Gray(100), Gray(200), Gray(0), Gray(200), Gray(200)},
       2,
       2,
       {Gray(6), Gray(44), Gray(44), Gray(194)}},
      {"one pixel spread", 1, 1, {Gray(7)}, 3, 2, std::vector<std::uint32_t>(6, Gray(7))},
  };
  for (const Scaling& scaling : scalings) EXPECT_EQ(Scaled(scaling), scaling.Expected) << scaling.Case;
}

TEST(LinearScalerTest, EachChannelIsInterpolatedOnItsOwn) {
  // Between channels at 0 and 255, none spilling into its neighbour (half way is 128 in each). Five
  // pixels a row, so that rows and columns are blended both four at a time and one at a time.
  const std::uint32_t a = 0xFF00FF00u, b = 0x00FF00FFu, half = 0x80808080u;
  const Scaling scalings[] = {
      {"across", 2, 1, {a, b}, 5, 1, {a, 0xE619E619u, half, 0x1AE51AE5u, b}},
      {"down the rows",
       5,
       2,
       {a, a, a, a, a, b, b, b, b, b},
       5,
       3,
       {a, a, a, a, a, half, half, half, half, half, b, b, b, b, b}},
  };
  for (const Scaling& scaling : scalings) EXPECT_EQ(Scaled(scaling), scaling.Expected) << scaling.Case;
}

TEST(LinearScalerTest, OnlyThePixelsOfEachRowAreReadAndWritten) {
  // Rows of two pixels, three words apart: the spare word must neither be read nor written.
  constexpr std::uint32_t Spare = 0xDEADBEEF;
  for (const int targetWidth : {2, 1}) {
    std::vector<std::uint32_t> source{Gray(10), Gray(10), Spare, Gray(30), Gray(30), Spare};
    std::vector<std::uint32_t> target(6, Spare);
    window::LinearScaler().Scale({source.data(), 2, 2, 3}, {target.data(), targetWidth, 2, 3});
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < targetWidth; ++x) EXPECT_EQ(target[y * 3 + x], Gray(y == 0 ? 10 : 30)) << targetWidth;
      for (int x = targetWidth; x < 3; ++x) EXPECT_EQ(target[y * 3 + x], Spare) << targetWidth;
    }
  }
}

}  // namespace
