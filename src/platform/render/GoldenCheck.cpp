/*
 * Decides whether a picture matches its golden file and leaves evidence when it does not. The
 * checks run from cheap to costly: the file's existence, then equal sizes, then the pixels. Each
 * failing check writes the actual picture before it returns its message, while a match writes
 * nothing; the golden file itself is only read.
 */
#include "GoldenCheck.h"

#include <system_error>

#include "PictureComparison.h"

namespace render {
namespace {

// For a golden file menu.png and the kind "actual" this gives menu.actual.png. Only the stem is
// kept, so golden files that share a failure folder need different stems.
std::filesystem::path FailureFile(const std::filesystem::path& golden, const std::filesystem::path& folder,
                                  const char* kind) {
  return folder / (golden.stem().string() + "." + kind + ".png");
}

std::string Quoted(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

}  // namespace

GoldenResult CheckGolden(const Picture& actual, const std::filesystem::path& golden,
                         const std::filesystem::path& failureFolder, int tolerance) {
  const std::filesystem::path actualFile = FailureFile(golden, failureFolder, "actual");
  std::error_code unknown;
  // With an error code exists does not throw: a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(golden, unknown)) {
    actual.WritePng(actualFile);
    return {false, "no golden image " + Quoted(golden) + "; the actual picture is " + Quoted(actualFile)};
  }
  const Picture expected = Picture::ReadPng(golden);
  // Must come before ComparePictures, which raises an exception for unequal sizes instead of
  // reporting a mismatch.
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    actual.WritePng(actualFile);
    return {false, "the picture is " + std::to_string(actual.Width()) + " x " + std::to_string(actual.Height()) +
                       ", the golden image " + Quoted(golden) + " " + std::to_string(expected.Width()) + " x " +
                       std::to_string(expected.Height()) + "; the actual picture is " + Quoted(actualFile)};
  }
  const PictureComparison comparison = ComparePictures(actual, expected, tolerance);
  if (comparison.DifferingPixels == 0) return {true, ""};
  actual.WritePng(actualFile);
  const std::filesystem::path differenceFile = FailureFile(golden, failureFolder, "diff");
  comparison.Difference.WritePng(differenceFile);
  return {false, std::to_string(comparison.DifferingPixels) + " pixels differ from " + Quoted(golden) +
                     " by more than " + std::to_string(tolerance) + " (at most " +
                     std::to_string(comparison.LargestDifference) + "); see " + Quoted(actualFile) + " and " +
                     Quoted(differenceFile)};
}

}  // namespace render
