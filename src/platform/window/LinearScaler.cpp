/*
 * Resizes pixels by blending, for each target row, two source rows into one buffered row and then
 * neighbouring columns of that row into the target. Scale first places the target's columns and
 * rows in the source, so the weights exist before the blending reads them. BlendRows must run
 * before BlendColumns, as both share the buffered row, which the next target row overwrites. Whole
 * groups of four pixels go through vectors, the remainder through scalar arithmetic with the same
 * rounding.
 */
#include "LinearScaler.h"

#include <algorithm>
#include <cstring>

namespace window {
namespace {

constexpr std::uint32_t WholeWeight = 256;

// Four pixels, their sixteen channels, and the channels widened so that a channel times a weight
// fits: vectors the compiler keeps in registers.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));
using Channels = std::uint8_t __attribute__((vector_size(16)));
using WideChannels = std::uint16_t __attribute__((vector_size(32)));
constexpr int PixelsAtOnce = sizeof(FourPixels) / sizeof(std::uint32_t);

// Channel by channel: b weighted by secondWeights 256ths, a by the rest.
inline FourPixels Blend(FourPixels a, FourPixels b, const WideChannels& secondWeights) {
  const WideChannels firstWeights = WholeWeight - secondWeights;
  // The two weights add up to 256, so a sum peaks at 255 * 256 + 128 = 65408 and fits 16 bits.
  // Adding half rounds to nearest: 10 and 20 with a second weight of 64 give 1920 + 1280 + 128 =
  // 3328, which the shift makes 13.
  const WideChannels sum = __builtin_convertvector(reinterpret_cast<Channels>(a), WideChannels) * firstWeights +
                           __builtin_convertvector(reinterpret_cast<Channels>(b), WideChannels) * secondWeights +
                           WholeWeight / 2;
  return reinterpret_cast<FourPixels>(__builtin_convertvector(sum >> 8, Channels));
}

// The same for two pixels alone: every other channel spread into 16 bits, where its product with
// a weight fits.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t Alternate = 0x00ff00ffu, Rounding = 0x00800080u;
  const std::uint32_t firstWeight = WholeWeight - weight;
  const std::uint32_t low = ((a & Alternate) * firstWeight + (b & Alternate) * weight + Rounding) >> 8 & Alternate;
  // These channels were shifted down by 8 before weighting, so their results already lie in the
  // upper byte of each half and need only the mask.
  const std::uint32_t high =
      (((a >> 8) & Alternate) * firstWeight + ((b >> 8) & Alternate) * weight + Rounding) & ~Alternate;
  return low | high;
}

FourPixels Load(const std::uint32_t* pixels) {
  FourPixels four;
  // Copied because a pixel pointer need not have the vector's 16-byte alignment.
  std::memcpy(&four, pixels, sizeof four);
  return four;
}

void Store(FourPixels four, std::uint32_t* pixels) { std::memcpy(pixels, &four, sizeof four); }

// The pixel at first and the one after it, for two places: {first0, next0, first1, next1}.
FourPixels PairsAt(const std::uint32_t* row, int first0, int first1) {
  std::uint64_t pairs[2];
  std::memcpy(&pairs[0], row + first0, sizeof pairs[0]);
  std::memcpy(&pairs[1], row + first1, sizeof pairs[1]);
  FourPixels four;
  std::memcpy(&four, pairs, sizeof four);
  return four;
}

}  // namespace

// Centres are matched, not corners: 4 pixels onto 3 give at = 42, 384 and 725, so the taps are {0,
// 42}, {1, 128} and {2, 213}. Positions beyond the outer centres clamp with weight 0, so a nonzero
// weight has a real next pixel.
void LinearScaler::Place(std::vector<Tap>& taps, int sourceSize, int targetSize) {
  taps.resize(targetSize);
  for (int i = 0; i < targetSize; ++i) {
    // The target pixel's centre in the source, in 256ths of a pixel, from the first pixel's centre.
    const long long at = (2LL * i + 1) * sourceSize * WholeWeight / (2LL * targetSize) - WholeWeight / 2;
    if (at <= 0)
      taps[i] = {0, 0};
    else if (at >= (sourceSize - 1LL) * WholeWeight)
      taps[i] = {sourceSize - 1, 0};
    else
      taps[i] = {static_cast<int>(at / WholeWeight), static_cast<std::uint32_t>(at % WholeWeight)};
  }
}

void LinearScaler::BlendRows(const std::uint32_t* first, const std::uint32_t* second, int width, std::uint32_t weight) {
  _blendedRow.resize(width + 1);
  std::uint32_t* blended = _blendedRow.data();
  const WideChannels weights = WideChannels{} + static_cast<std::uint16_t>(weight);
  int x = 0;
  for (; x + PixelsAtOnce <= width; x += PixelsAtOnce)
    Store(Blend(Load(first + x), Load(second + x), weights), blended + x);
  for (; x < width; ++x) blended[x] = Blend(first[x], second[x], weight);
}

void LinearScaler::BlendColumns(std::uint32_t* target, int width) const {
  const std::uint32_t* row = _blendedRow.data();
  int x = 0;
  for (; x + PixelsAtOnce <= width; x += PixelsAtOnce) {
    const Tap* taps = &_columns[x];
    const FourPixels pairs01 = PairsAt(row, taps[0].First, taps[1].First);
    const FourPixels pairs23 = PairsAt(row, taps[2].First, taps[3].First);
    WideChannels weights;
    std::memcpy(&weights, &_columnWeights[x * 4], sizeof weights);
    // Even slots hold each column's first pixel, odd slots the one after it.
    Store(Blend(__builtin_shufflevector(pairs01, pairs23, 0, 2, 4, 6),
                __builtin_shufflevector(pairs01, pairs23, 1, 3, 5, 7), weights),
          target + x);
  }
  for (; x < width; ++x) target[x] = Blend(row[_columns[x].First], row[_columns[x].First + 1], _columns[x].Weight);
}

void LinearScaler::Scale(const render::ScreenPixels& source, const render::ScreenPixels& target) {
  const auto rowOf = [](const render::ScreenPixels& pixels, int y) {
    return pixels.Data + static_cast<std::size_t>(y) * pixels.Stride;
  };
  if (source.Width == target.Width && source.Height == target.Height) {
    // Row by row, since either stride may differ from the width.
    for (int y = 0; y < target.Height; ++y) std::memcpy(rowOf(target, y), rowOf(source, y), target.Width * 4);
    return;
  }
  Place(_columns, source.Width, target.Width);
  _columnWeights.resize(_columns.size() * 4);
  for (std::size_t x = 0; x < _columns.size(); ++x)
    std::fill_n(&_columnWeights[x * 4], 4, static_cast<std::uint16_t>(_columns[x].Weight));
  Place(_rows, source.Height, target.Height);
  for (int y = 0; y < target.Height; ++y) {
    const Tap& row = _rows[y];
    // After the last source row there is no next one; the row itself stands in, with weight 0.
    BlendRows(rowOf(source, row.First), rowOf(source, std::min(row.First + 1, source.Height - 1)), source.Width,
              row.Weight);
    BlendColumns(rowOf(target, y), target.Width);
  }
}

}  // namespace window
