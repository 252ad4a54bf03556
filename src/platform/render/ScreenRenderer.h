#pragma once
// The render layer: draws what the engine's UI canvases show into a picture of the screen, with
// cairo and pango, so a headless run can be looked at. Canvases and their elements are drawn in
// the engine's drawing order (the order raycasts walk backwards): images with their colour and
// sprite, text labels, slider fills, and the spotlight masks, whose material's shader
// "UI/GuideCircle" or "UI/GuideRect" leaves a hole of the radius "_Slider", or of the
// half-extents "_SliderX" and "_SliderY", around "_Center", in the canvas's units. Behind every
// canvas the screen is black.
// Left out: world-space canvases and cameras' own drawing (a canvas's camera only places it),
// sprite borders and slicing, rich text, shaders other than the two masks, and anything not on a
// canvas.
#include <functional>
#include <memory>

#include "Picture.h"
#include "ScreenPixels.h"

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
  // The same, handed to use as drawn, without the copy a Picture is.
  void Render(const std::function<void(ScreenPixels&)>& use);

 private:
  struct Caches;
  std::unique_ptr<Caches> _caches;
};

}  // namespace render
