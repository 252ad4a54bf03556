/*
 * Reads two PNG files, compares them pixel by pixel within a tolerance and reports the result as a
 * printed line and an exit status. Pictures of different sizes are reported and end the command
 * before any pixel is compared.
 */
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Commands.h"
#include "platform/render/PictureComparison.h"

namespace {

constexpr int UnreadableStatus = 2;

}  // namespace

int Compare(const CompareOptions& options) {
  std::optional<render::Picture> actual, expected;
  try {
    actual = render::Picture::ReadPng(options.Actual);
    expected = render::Picture::ReadPng(options.Expected);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "gamehost: %s\n", error.what());
    return UnreadableStatus;
  }
  if (actual->Width() != expected->Width() || actual->Height() != expected->Height()) {
    std::printf("the pictures differ in size: %d x %d and %d x %d\n", actual->Width(), actual->Height(),
                expected->Width(), expected->Height());
    return 1;
  }
  const render::PictureComparison comparison = render::ComparePictures(*actual, *expected, options.Tolerance);
  // Written even when no pixel exceeds the tolerance, but not when the sizes differ, since that
  // case has already returned.
  if (!options.Difference.empty()) comparison.Difference.WritePng(options.Difference);
  if (comparison.DifferingPixels == 0) {
    std::printf("0 pixels differ by more than %d\n", options.Tolerance);
    return 0;
  }
  std::printf("%d pixels differ by more than %d (at most %d)\n", comparison.DifferingPixels, options.Tolerance,
              comparison.LargestDifference);
  return 1;
}
