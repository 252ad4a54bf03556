#pragma once
// Two pictures of the same size compared pixel by pixel, with a tolerance per colour channel: how
// many pixels differ beyond it, by how much at most, and a picture that shows where.
#include "Picture.h"

namespace render {

// Font edges are the only pixels that move between builds of the same libraries; 2 of 255 covers
// their rounding and nothing a person would see.
constexpr int DefaultTolerance = 2;

struct PictureComparison {
  int DifferingPixels = 0;  // pixels with a channel that differs by more than the tolerance
  int LargestDifference = 0;
  // The actual picture's pixels dimmed to grey where they match, red where they differ.
  Picture Difference{0, 0};
};

// The pictures must have the same size: std::invalid_argument otherwise.
PictureComparison ComparePictures(const Picture& actual, const Picture& expected, int tolerance);

}  // namespace render
