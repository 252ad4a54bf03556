#pragma once
// The render layer's own meeting point with cairo: owning handles, and the conversion between a
// Picture's plain pixels and cairo's premultiplied 32-bit image surfaces. Not for users of the
// layer, whose headers name no cairo type.
#include <memory>

#include "Picture.h"
#include "RenderLibraries.h"

namespace render {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;

// An ARGB32 image surface of any format cairo can paint, copied.
Picture FromSurface(cairo_surface_t* surface);
SurfacePtr ToSurface(const Picture& picture);

}  // namespace render
