#pragma once
// The screen's pixels made smaller by halving it until one more halving would make it smaller than the
// area it is shown in: each step averages blocks of 2 x 2 pixels, so that a large screen shown in
// a small window keeps its thin lines and text instead of losing the pixels a scaler skips, and
// the window uploads a quarter or less of the pixels. What is left over is scaled on the way to
// the window.
#include <cstdint>
#include <vector>

#include "platform/render/ScreenPixels.h"

namespace window {

class HalvedPixels {
 public:
  // The pixels themselves, untouched, when they fit the area already.
  void Reduce(const render::ScreenPixels& pixels, int areaWidth, int areaHeight);

  const std::uint32_t* Pixels() const { return _source; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  int Stride() const { return _stride; }  // words from one row to the next

 private:
  const std::uint32_t* _source = nullptr;
  int _width = 0;
  int _height = 0;
  int _stride = 0;
  std::vector<std::uint32_t> _halved, _spare;
};

}  // namespace window
