#include "HalvedPixels.h"

#include <cstring>

namespace window {
namespace {

// Four pixels, which the compiler keeps in a vector register.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

// The average of two pixels' channels, each rounded down: the shared bits, and half of the
// differing ones, kept from spilling into the next channel. Pixel by pixel for vectors of them.
template <class Pixels>
Pixels Average(Pixels a, Pixels b) {
  return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7fu);
}

FourPixels Load(const std::uint32_t* pixels) {
  FourPixels four;
  std::memcpy(&four, pixels, sizeof four);
  return four;
}

void Halve(const std::uint32_t* source, int width, int height, int stride, std::uint32_t* target) {
  constexpr int PixelsAtOnce = sizeof(FourPixels) / sizeof(std::uint32_t);
  const int halfWidth = width / 2, halfHeight = height / 2;
  for (int y = 0; y < halfHeight; ++y) {
    const std::uint32_t* top = source + static_cast<std::size_t>(2 * y) * stride;
    const std::uint32_t* bottom = top + stride;
    std::uint32_t* row = target + static_cast<std::size_t>(y) * halfWidth;
    int x = 0;
    for (; x + PixelsAtOnce <= halfWidth; x += PixelsAtOnce) {
      const FourPixels left = Average(Load(top + 2 * x), Load(bottom + 2 * x));
      const FourPixels right = Average(Load(top + 2 * x + 4), Load(bottom + 2 * x + 4));
      const FourPixels blocks =
          Average(__builtin_shufflevector(left, right, 0, 2, 4, 6), __builtin_shufflevector(left, right, 1, 3, 5, 7));
      std::memcpy(row + x, &blocks, sizeof blocks);
    }
    for (; x < halfWidth; ++x)
      row[x] = Average(Average(top[2 * x], bottom[2 * x]), Average(top[2 * x + 1], bottom[2 * x + 1]));
  }
}

}  // namespace

const render::ScreenPixels& HalvedPixels::Reduce(const render::ScreenPixels& pixels, int areaWidth, int areaHeight) {
  _result = pixels;
  while (_result.Width / 2 >= areaWidth && _result.Height / 2 >= areaHeight && _result.Width >= 2 &&
         _result.Height >= 2) {
    const int width = _result.Width / 2, height = _result.Height / 2;
    _spare.resize(static_cast<std::size_t>(width) * height);
    Halve(_result.Data, _result.Width, _result.Height, _result.Stride, _spare.data());
    _halved.swap(_spare);
    _result = {_halved.data(), width, height, width};
  }
  return _result;
}

}  // namespace window
