/*
 * Walks two pictures of equal size once, gathering the count, the largest difference and the
 * difference picture together.
 */
#include "PictureComparison.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace render {
namespace {

int ChannelDifference(Rgba a, Rgba b) {
  // The bytes are promoted to int before subtracting, so a negative difference is kept for abs.
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B), std::abs(a.A - b.A)});
}

}  // namespace

PictureComparison ComparePictures(const Picture& actual, const Picture& expected, int tolerance) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    throw std::invalid_argument("Only pictures of the same size compare pixel by pixel");
  PictureComparison comparison{0, 0, Picture(actual.Width(), actual.Height())};
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const Rgba pixel = actual.At(x, y);
      const int difference = ChannelDifference(pixel, expected.At(x, y));
      // Taken before the tolerance is applied, so it can be above 0 when no pixel counts as
      // differing.
      comparison.LargestDifference = std::max(comparison.LargestDifference, difference);
      // The average of the three channels, then a quarter of it: white gives 765 / 12 = 63, dark
      // enough for the red to stand out.
      const auto grey = static_cast<std::uint8_t>((pixel.R + pixel.G + pixel.B) / 12);
      const bool differs = difference > tolerance;
      if (differs) ++comparison.DifferingPixels;
      comparison.Difference.Set(x, y, differs ? Rgba{255, 0, 0, 255} : Rgba{grey, grey, grey, 255});
    }
  return comparison;
}

}  // namespace render
