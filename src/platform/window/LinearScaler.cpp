#include "LinearScaler.h"

#include <cstring>

namespace window {
namespace {

constexpr std::uint32_t WholeWeight = 256;

// Sixteen channels widened, so that a channel times a weight fits.
using Channels = std::uint8_t __attribute__((vector_size(16)));
using WideChannels = std::uint16_t __attribute__((vector_size(32)));

// Each channel of the two rows, the second weighted by weight 256ths.
void BlendRows(const std::uint32_t* first, const std::uint32_t* second, int width, std::uint32_t weight,
               std::uint32_t* blended) {
  constexpr int PixelsAtOnce = sizeof(Channels) / sizeof(std::uint32_t);
  const auto firstWeight = static_cast<std::uint16_t>(WholeWeight - weight);
  const auto secondWeight = static_cast<std::uint16_t>(weight);
  int x = 0;
  for (; x + PixelsAtOnce <= width; x += PixelsAtOnce) {
    Channels a, b;
    std::memcpy(&a, first + x, sizeof a);
    std::memcpy(&b, second + x, sizeof b);
    const WideChannels sum = __builtin_convertvector(a, WideChannels) * firstWeight +
                             __builtin_convertvector(b, WideChannels) * secondWeight + WholeWeight / 2;
    const Channels mix = __builtin_convertvector(sum >> 8, Channels);
    std::memcpy(blended + x, &mix, sizeof mix);
  }
  for (; x < width; ++x) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(first + x);
    const auto* b = reinterpret_cast<const std::uint8_t*>(second + x);
    auto* mix = reinterpret_cast<std::uint8_t*>(blended + x);
    for (int channel = 0; channel < 4; ++channel)
      mix[channel] = static_cast<std::uint8_t>((a[channel] * firstWeight + b[channel] * secondWeight + 128) >> 8);
  }
}

// The channels of a and b in one go, two at a time: every other channel spread into 16 bits,
// where its product with a weight fits.
inline std::uint32_t BlendPixels(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t Alternate = 0x00ff00ffu, Rounding = 0x00800080u;
  const std::uint32_t firstWeight = WholeWeight - weight;
  const std::uint32_t low = ((a & Alternate) * firstWeight + (b & Alternate) * weight + Rounding) >> 8 & Alternate;
  const std::uint32_t high =
      (((a >> 8) & Alternate) * firstWeight + ((b >> 8) & Alternate) * weight + Rounding) & ~Alternate;
  return low | high;
}

}  // namespace

void LinearScaler::Place(std::vector<Tap>& taps, int sourceSize, int targetSize) {
  taps.resize(targetSize);
  for (int i = 0; i < targetSize; ++i) {
    // The target pixel's centre in the source, in 256ths of a pixel, from the first pixel's centre.
    const long long at = (2LL * i + 1) * sourceSize * WholeWeight / (2LL * targetSize) - WholeWeight / 2;
    Tap& tap = taps[i];
    if (at <= 0) {
      tap = {0, 0, 0};
    } else if (at >= (sourceSize - 1LL) * WholeWeight) {
      tap = {sourceSize - 1, sourceSize - 1, 0};
    } else {
      tap.First = static_cast<int>(at / WholeWeight);
      tap.Second = tap.First + 1;
      tap.Weight = static_cast<std::uint32_t>(at % WholeWeight);
    }
  }
}

void LinearScaler::Scale(const render::ScreenPixels& source, const render::ScreenPixels& target) {
  const auto rowOf = [](const render::ScreenPixels& pixels, int y) {
    return pixels.Data + static_cast<std::size_t>(y) * pixels.Stride;
  };
  if (source.Width == target.Width && source.Height == target.Height) {
    for (int y = 0; y < target.Height; ++y) std::memcpy(rowOf(target, y), rowOf(source, y), target.Width * 4);
    return;
  }
  Place(_columns, source.Width, target.Width);
  Place(_rows, source.Height, target.Height);
  _blendedRow.resize(source.Width);
  for (int y = 0; y < target.Height; ++y) {
    const Tap& row = _rows[y];
    const std::uint32_t* blended = rowOf(source, row.First);
    if (row.Weight != 0) {
      BlendRows(blended, rowOf(source, row.Second), source.Width, row.Weight, _blendedRow.data());
      blended = _blendedRow.data();
    }
    std::uint32_t* out = rowOf(target, y);
    for (int x = 0; x < target.Width; ++x) {
      const Tap& column = _columns[x];
      out[x] = BlendPixels(blended[column.First], blended[column.Second], column.Weight);
    }
  }
}

}  // namespace window
