#pragma once
// Pixels scaled to another size by interpolating linearly between the four nearest pixels, with
// the edges clamped, as a GPU's linear filter samples a texture: the last step from the halved
// screen to the exact size of the window's picture, which the display then takes as it is.
#include <cstdint>
#include <vector>

#include "platform/render/ScreenPixels.h"

namespace window {

class LinearScaler {
 public:
  // Pixels of the target's size are copied as they are.
  void Scale(const render::ScreenPixels& source, const render::ScreenPixels& target);

 private:
  // Where a target column or row falls between one of the source's and the next: the weight of
  // the next, in 256ths.
  struct Tap {
    int First;
    std::uint32_t Weight;
  };
  static void Place(std::vector<Tap>& taps, int sourceSize, int targetSize);
  // Into the blended row, which is a pixel longer: the last column's next, weighted 0, is read
  // with it.
  void BlendRows(const std::uint32_t* first, const std::uint32_t* second, int width, std::uint32_t weight);
  // The blended row's columns into the target's row.
  void BlendColumns(std::uint32_t* target, int width) const;

  std::vector<Tap> _columns, _rows;
  std::vector<std::uint16_t> _columnWeights;  // each column's weight once for each of its channels
  std::vector<std::uint32_t> _blendedRow;
};

}  // namespace window
