// Pictures compared pixel by pixel, and a picture checked against its golden file, as the tests'
// golden images and the runner's --snapshot-golden and compare use them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/GoldenCheck.h"
#include "platform/render/PictureComparison.h"
#include "support/TestContent.h"

namespace {

using render::Picture;
using render::Rgba;

Picture Filled(Rgba colour, int width = 3, int height = 2) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Set(x, y, colour);
  return picture;
}

// The picture is taken by value, so the change lands on a copy and the caller's own picture keeps
// its pixels.
Picture WithPixel(Picture picture, int x, int y, Rgba colour) {
  picture.Set(x, y, colour);
  return picture;
}

constexpr Rgba Grey{100, 100, 100, 255};

// Only the last pixel of the 3 x 2 picture, (2, 1), is changed. The pixel (0, 0) stays equal in
// every case and shows how an unchanged pixel is drawn: at a quarter of its brightness, 100 / 4 =
// 25, and opaque.
TEST(PictureComparisonTest, CountsThePixelsBeyondTheToleranceAndShowsThemRed) {
  struct Case {
    const char* Name;
    Rgba Changed;
    int Tolerance;
    int Differing;
    int Largest;
  };
  // Differences are taken per channel and not summed: 102, 99, 100 against 100 is off by 2, 1 and
  // 0, so the largest is 2 and a tolerance of 2 still accepts it.
  const Case cases[] = {
      {"equal", Grey, 0, 0, 0},
      {"within the tolerance", {102, 99, 100, 255}, 2, 0, 2},
      {"just beyond it", {103, 100, 100, 255}, 2, 1, 3},
      {"in alpha alone", {100, 100, 100, 0}, 2, 1, 255},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Name);
    const auto comparison =
        render::ComparePictures(WithPixel(Filled(Grey), 2, 1, item.Changed), Filled(Grey), item.Tolerance);
    EXPECT_EQ(comparison.DifferingPixels, item.Differing);
    EXPECT_EQ(comparison.LargestDifference, item.Largest);
    const Rgba red{255, 0, 0, 255}, dimmed{25, 25, 25, 255};
    // A pixel within the tolerance must look exactly like an equal one, even though its largest
    // difference is still reported.
    EXPECT_EQ(comparison.Difference.At(2, 1), item.Differing ? red : comparison.Difference.At(0, 0));
    EXPECT_EQ(comparison.Difference.At(0, 0), dimmed);
  }
  // Both pictures have six pixels, so comparing the pixel counts alone would not tell them apart.
  EXPECT_THROW(render::ComparePictures(Filled(Grey, 3, 2), Filled(Grey, 2, 3), 0), std::invalid_argument);
}

class GoldenCheckTest : public testing::Test {
 protected:
  TestContent Folder;
  std::filesystem::path Golden() const { return Folder.Root() / "shot.png"; }
  std::filesystem::path Failure(const char* kind) const {
    return Folder.Root() / "failures" / (std::string("shot.") + kind + ".png");
  }
  // The folder is made up front because is_empty throws for a path that does not exist, even when
  // nothing was written.
  void SetUp() override { std::filesystem::create_directories(Folder.Root() / "failures"); }
  render::GoldenResult Check(const Picture& actual) const {
    return render::CheckGolden(actual, Golden(), Folder.Root() / "failures", render::DefaultTolerance);
  }
};

TEST_F(GoldenCheckTest, AMatchWritesNothing) {
  Filled(Grey).WritePng(Golden());
  // One channel is off by 1, so this passes only while DefaultTolerance is at least 1.
  const auto result = Check(WithPixel(Filled(Grey), 0, 0, {101, 100, 100, 255}));
  EXPECT_TRUE(result.Matches);
  EXPECT_TRUE(std::filesystem::is_empty(Folder.Root() / "failures"));
}

TEST_F(GoldenCheckTest, AMismatchWritesTheActualAndTheDifference) {
  Filled(Grey).WritePng(Golden());
  const Picture actual = WithPixel(Filled(Grey), 1, 1, {0, 0, 0, 255});
  const auto result = Check(actual);
  EXPECT_FALSE(result.Matches);
  EXPECT_NE(result.Message.find("1 pixels differ from"), std::string::npos) << result.Message;
  EXPECT_EQ(Picture::ReadPng(Failure("actual")).At(1, 1), actual.At(1, 1));
  EXPECT_EQ(Picture::ReadPng(Failure("diff")).At(1, 1), (Rgba{255, 0, 0, 255}));
}

TEST_F(GoldenCheckTest, AMissingGoldenOrOneOfAnotherSizeFailsWithTheActualWritten) {
  auto result = Check(Filled(Grey));
  EXPECT_FALSE(result.Matches);
  EXPECT_NE(result.Message.find("no golden image"), std::string::npos) << result.Message;
  EXPECT_TRUE(std::filesystem::exists(Failure("actual")));

  Filled(Grey, 2, 2).WritePng(Golden());
  result = Check(Filled(Grey));
  EXPECT_FALSE(result.Matches);
  EXPECT_NE(result.Message.find("the picture is 3 x 2, the golden image"), std::string::npos) << result.Message;
  // The actual picture was already there from the first check, so only the absence of a difference
  // picture tells something new: pixels of two sizes cannot be paired.
  EXPECT_FALSE(std::filesystem::exists(Failure("diff")));
}

}  // namespace
