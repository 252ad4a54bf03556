#pragma once
// The screen as the renderer drew it, before a Picture is made of it: for a window that shows
// every frame and has no use for a copy, and for drawing over what was drawn. The pixels are
// cairo's own, 0xAARRGGBB words with the colour premultiplied by alpha (a screen is opaque
// throughout, so they hold its colours as they are), rows from the top Stride words apart. They
// last as long as the call that hands them out.
#include <cstdint>
#include <vector>

#include "Picture.h"

namespace render {

struct ScreenPixels {
  std::uint32_t* Data;
  int Width;
  int Height;
  int Stride;
};

Picture ToPicture(const ScreenPixels& pixels);

class ScreenRenderer;

// The running engine's screen drawn into pixels that are kept from one frame to the next.
class ScreenFrame {
 public:
  // Valid until the next call.
  ScreenPixels& Draw(ScreenRenderer& renderer);

 private:
  std::vector<std::uint32_t> _words;
  ScreenPixels _pixels{};
};

}  // namespace render
