/*
 * Wraps the screen's raw words for cairo to copy into a Picture, and keeps one buffer that the
 * renderer draws each frame into.
 */
#include "ScreenPixels.h"

#include "CairoPixels.h"
#include "ScreenRenderer.h"
#include "platform/engine/Engine.h"

namespace render {

Picture ToPicture(const ScreenPixels& pixels) {
  LoadRenderLibraries();
  // Only read: the surface borrows the words and is gone before they are.
  const SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.Data),
                                                               CAIRO_FORMAT_ARGB32, pixels.Width, pixels.Height,
                                                               pixels.Stride * 4));
  return FromSurface(surface.get());
}

ScreenPixels& ScreenFrame::Draw(ScreenRenderer& renderer) {
  const engine::ScreenInfo& screen = engine::Engine::Get().Screen;
  // A change of size may move the buffer, so _pixels is rebuilt after it. Old contents may remain;
  // the renderer paints over them.
  _words.resize(static_cast<std::size_t>(screen.Width) * screen.Height);
  _pixels = {_words.data(), screen.Width, screen.Height, screen.Width};
  renderer.RenderInto(_pixels.Data, _pixels.Stride * 4);
  return _pixels;
}

}  // namespace render
