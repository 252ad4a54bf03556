#pragma once
// The render layer: draws what the engine's cameras and UI canvases show into a picture of the
// screen, with cairo and pango, so a headless run can be looked at. First the world through each
// camera (WorldPainter.h), then the canvases over it. Canvases and their elements are drawn in
// the engine's drawing order (the order raycasts walk backwards): images with their colour and
// sprite, text labels, slider fills, and the spotlight masks, whose material's shader
// "UI/GuideCircle" or "UI/GuideRect" leaves a hole of the radius "_Slider", or of the
// half-extents "_SliderX" and "_SliderY", around "_Center", in the canvas's units. Without a
// camera the screen behind the canvases is black.
// Left out: world-space canvases, renderers other than sprite renderers, sprite borders and
// slicing, rich text, and shaders other than the two masks.
#include <cstdint>
#include <memory>

#include "Picture.h"

typedef struct _cairo_surface cairo_surface_t;

namespace render {

class ScreenRenderer {
 public:
  // The default font faces must be installed; a sprite or font that cannot be read is drawn as a
  // magenta and black placeholder after one warning in the engine log.
  ScreenRenderer();
  ~ScreenRenderer();
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  // The running engine's screen, at its size in pixels.
  Picture Render();
  // The same frame drawn straight into the caller's pixels, as a window presents it: the screen's
  // size, rows from the top stride bytes apart (a multiple of 4), each pixel a native-endian
  // 32-bit premultiplied ARGB word. A stride that cannot hold a row raises std::invalid_argument.
  void RenderInto(std::uint32_t* pixels, int stride);

 private:
  void Draw(cairo_surface_t* surface);

  struct Caches;
  std::unique_ptr<Caches> _caches;
};

}  // namespace render
