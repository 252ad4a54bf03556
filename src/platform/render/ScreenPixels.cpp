#include "ScreenPixels.h"

#include "CairoPixels.h"

namespace render {

Picture ToPicture(const ScreenPixels& pixels) {
  LoadRenderLibraries();
  // Only read: the surface borrows the words and is gone before they are.
  const SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.Data),
                                                               CAIRO_FORMAT_ARGB32, pixels.Width, pixels.Height,
                                                               pixels.Stride * 4));
  return FromSurface(surface.get());
}

}  // namespace render
