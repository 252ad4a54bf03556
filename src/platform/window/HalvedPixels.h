#pragma once
// The screen's pixels made smaller by halving it until one more halving would make it smaller than the
// area it is shown in: each step averages blocks of 2 x 2 pixels, so that a large screen shown in
// a small window keeps its thin lines and text instead of losing the pixels a scaler skips, and
// what is left to scale is a quarter or less of the pixels.
#include <cstdint>
#include <vector>

#include "platform/render/ScreenPixels.h"

namespace window {

class HalvedPixels {
 public:
  // The pixels themselves, untouched, when they fit the area already. Valid until the next call.
  const render::ScreenPixels& Reduce(const render::ScreenPixels& pixels, int areaWidth, int areaHeight);

 private:
  render::ScreenPixels _result{};
  std::vector<std::uint32_t> _halved, _spare;
};

}  // namespace window
