#pragma once
// Sprites decoded from their PNG files once per renderer, and the placeholder that stands in for
// one that cannot be decoded, so that a missing picture is plain to see rather than silent.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "CairoPixels.h"
#include "RenderLibraries.h"
#include "platform/engine/Color.h"
#include "platform/engine/Resources.h"

namespace render {

class SpriteCache {
 public:
  // The sprite's pixels, or none when its file is gone or no PNG; that is told once, with a warning.
  cairo_surface_t* Find(const engine::Sprite& sprite);
  // The one colour of decoded pixels that are all alike, so that a plain sprite stretched over a
  // large area is filled rather than sampled; none for any other sprite.
  std::optional<engine::Color> SolidColour(cairo_surface_t* decoded);

 private:
  // By file, or by name for a sprite without one; a null entry: it could not be decoded.
  std::map<std::string, SurfacePtr> _decoded;
  std::map<cairo_surface_t*, std::optional<engine::Color>> _solid;
};

// The sprite's pixels multiplied by the colour, as a UI image draws them.
SurfacePtr Tinted(cairo_surface_t* sprite, const engine::Color& tint);

// A magenta and black chequer over the rectangle of the current user space.
void FillPlaceholder(cairo_t* context, double x, double y, double width, double height);

}  // namespace render
