/*
 * Compares a picture with a stored PNG and leaves pictures behind when they do not match.
 * MatchesGolden first settles a missing file and a different size, since the pixel loops read both
 * pictures at the same coordinates, and only then counts the differing pixels. The difference
 * picture is made only after that count has failed. It uses the same measure and tolerance as the
 * count, so its red pixels are exactly the ones counted.
 */
#include "support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The largest difference of any one channel, not their sum: (10, 20, 30, 255) against (12, 17, 30,
// 255) gives 3, which is over a tolerance of 2.
int ChannelDifference(render::Rgba a, render::Rgba b) {
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B), std::abs(a.A - b.A)});
}

// Both pictures must have the same size, because expected is read at the coordinates of actual.
render::Picture DifferenceOf(const render::Picture& actual, const render::Picture& expected, int tolerance) {
  render::Picture difference(actual.Width(), actual.Height());
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const render::Rgba pixel = actual.At(x, y);
      // The sum over 12 is the mean of the three channels divided by four. White gives 765 / 12 =
      // 63, so matching pixels stay dark and the red ones stand out.
      const auto grey = static_cast<std::uint8_t>((pixel.R + pixel.G + pixel.B) / 12);
      difference.Set(x, y,
                     ChannelDifference(pixel, expected.At(x, y)) > tolerance ? render::Rgba{255, 0, 0, 255}
                                                                             : render::Rgba{grey, grey, grey, 255});
    }
  return difference;
}

// Where a failure's pictures go: named after the golden file.
std::filesystem::path FailureFile(const std::filesystem::path& golden, const char* kind) {
  // The folder is relative to the working directory, and stem() drops the extension: "menu.png"
  // with the kind "diff" becomes "menu.diff.png".
  const std::filesystem::path folder = std::filesystem::absolute("golden-failures");
  std::filesystem::create_directories(folder);
  return folder / (golden.stem().string() + "." + kind + ".png");
}

}  // namespace

testing::AssertionResult MatchesGolden(const render::Picture& actual, const std::filesystem::path& golden,
                                       int tolerance) {
  const std::filesystem::path actualFile = FailureFile(golden, "actual");
  // A missing golden image is a failure and is not created here, so a new picture has to be looked
  // at before it is stored.
  if (!std::filesystem::exists(golden)) {
    actual.WritePng(actualFile);
    return testing::AssertionFailure() << "no golden image " << golden << "; the actual picture is " << actualFile;
  }
  const render::Picture expected = render::Picture::ReadPng(golden);
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    actual.WritePng(actualFile);
    return testing::AssertionFailure() << "the picture is " << actual.Width() << " x " << actual.Height()
                                       << ", the golden image " << golden << " " << expected.Width() << " x "
                                       << expected.Height() << "; the actual picture is " << actualFile;
  }
  // worst takes in the pixels within the tolerance too. Differences of 1, 3 and 9 at a tolerance
  // of 2 give differing = 2 and worst = 9.
  int differing = 0, worst = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const int difference = ChannelDifference(actual.At(x, y), expected.At(x, y));
      worst = std::max(worst, difference);
      if (difference > tolerance) ++differing;
    }
  if (differing == 0) return testing::AssertionSuccess();
  actual.WritePng(actualFile);
  const std::filesystem::path differenceFile = FailureFile(golden, "diff");
  DifferenceOf(actual, expected, tolerance).WritePng(differenceFile);
  return testing::AssertionFailure() << differing << " pixels differ from " << golden << " by more than " << tolerance
                                     << " (at most " << worst << "); see " << actualFile << " and " << differenceFile;
}
