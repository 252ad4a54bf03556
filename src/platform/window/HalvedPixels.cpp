#include "HalvedPixels.h"

#include <cstring>

namespace window {
namespace {

// The average of two pixels' channels, each rounded down, for two pixels side by side at once:
// the shared bits, and half of the differing ones, kept from spilling into the next channel.
inline std::uint64_t Average(std::uint64_t a, std::uint64_t b) {
  return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7f7f7f7f7fu);
}

inline std::uint64_t TwoPixels(const std::uint32_t* pixels) {
  std::uint64_t pair;
  std::memcpy(&pair, pixels, sizeof pair);
  return pair;
}

void Halve(const std::uint32_t* source, int width, int height, int stride, std::uint32_t* target) {
  const int halfWidth = width / 2, halfHeight = height / 2;
  for (int y = 0; y < halfHeight; ++y) {
    const std::uint32_t* top = source + static_cast<std::size_t>(2 * y) * stride;
    const std::uint32_t* bottom = top + stride;
    std::uint32_t* row = target + static_cast<std::size_t>(y) * halfWidth;
    for (int x = 0; x < halfWidth; ++x) {
      const std::uint64_t column = Average(TwoPixels(top + 2 * x), TwoPixels(bottom + 2 * x));
      row[x] = static_cast<std::uint32_t>(Average(column, column >> 32));
    }
  }
}

}  // namespace

void HalvedPixels::Reduce(const render::ScreenPixels& pixels, int areaWidth, int areaHeight) {
  _source = pixels.Data;
  _width = pixels.Width;
  _height = pixels.Height;
  _stride = pixels.Stride;
  while (_width / 2 >= areaWidth && _height / 2 >= areaHeight && _width >= 2 && _height >= 2) {
    _spare.resize(static_cast<std::size_t>(_width / 2) * (_height / 2));
    Halve(_source, _width, _height, _stride, _spare.data());
    _halved.swap(_spare);
    _source = _halved.data();
    _width /= 2;
    _height /= 2;
    _stride = _width;
  }
}

}  // namespace window
