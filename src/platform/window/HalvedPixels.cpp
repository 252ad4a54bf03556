#include "HalvedPixels.h"

#include <cstring>

namespace window {
namespace {

// Pairs of pixels side by side, one pair a 64-bit word: two at once, in a vector register, or one.
using TwoPairs = std::uint64_t __attribute__((vector_size(16)));
using TwoPixels = std::uint32_t __attribute__((vector_size(8)));
using OnePair = std::uint64_t;

// The average of two words' channels, each rounded down: the shared bits, and half of the
// differing ones, kept from spilling into the next channel.
template <class Pairs>
Pairs Average(Pairs a, Pairs b) {
  return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7f7f7f7f7fu);
}

template <class Pairs>
Pairs Load(const std::uint32_t* pixels) {
  Pairs pairs;
  std::memcpy(&pairs, pixels, sizeof pairs);
  return pairs;
}

// The averages of the 2 x 2 blocks whose top-left pixels are top[0], top[2] ..., in the low
// halves of the pairs.
template <class Pairs>
Pairs Blocks(const std::uint32_t* top, const std::uint32_t* bottom) {
  const Pairs columns = Average(Load<Pairs>(top), Load<Pairs>(bottom));
  return Average(columns, columns >> 32);
}

void Halve(const std::uint32_t* source, int width, int height, int stride, std::uint32_t* target) {
  constexpr int PixelsAtOnce = sizeof(TwoPixels) / sizeof(std::uint32_t);
  const int halfWidth = width / 2, halfHeight = height / 2;
  for (int y = 0; y < halfHeight; ++y) {
    const std::uint32_t* top = source + static_cast<std::size_t>(2 * y) * stride;
    const std::uint32_t* bottom = top + stride;
    std::uint32_t* row = target + static_cast<std::size_t>(y) * halfWidth;
    int x = 0;
    for (; x + PixelsAtOnce <= halfWidth; x += PixelsAtOnce) {
      const TwoPixels blocks = __builtin_convertvector(Blocks<TwoPairs>(top + 2 * x, bottom + 2 * x), TwoPixels);
      std::memcpy(row + x, &blocks, sizeof blocks);
    }
    for (; x < halfWidth; ++x) row[x] = static_cast<std::uint32_t>(Blocks<OnePair>(top + 2 * x, bottom + 2 * x));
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
