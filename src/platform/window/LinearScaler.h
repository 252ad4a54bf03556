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
  // Where a target column or row falls between two of the source's: the weight of the second,
  // in 256ths.
  struct Tap {
    int First, Second;
    std::uint32_t Weight;
  };
  static void Place(std::vector<Tap>& taps, int sourceSize, int targetSize);

  std::vector<Tap> _columns, _rows;
  std::vector<std::uint32_t> _blendedRow;
};

}  // namespace window
