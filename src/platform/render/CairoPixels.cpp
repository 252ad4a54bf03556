/*
 * Carries pixels between cairo image surfaces, whose 32-bit words hold colour premultiplied by
 * alpha, and a Picture, whose four bytes hold plain colour. Both directions go row by row, since a
 * surface's rows may lie further apart than its width, and both have a shortcut for fully opaque
 * rows, where the two forms hold the same colour values. The surface's memory is reached directly,
 * so cairo is flushed before that and told afterwards when words were written.
 */
#include "CairoPixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace render {
namespace {

// Adding half the divisor rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. The channel must not exceed alpha, or the result passes 255 and wraps in the cast. At alpha
// 0 no colour can be recovered, so it becomes 0.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
}

// For channels up to 255 the result stays at or below alpha, as premultiplied colour must: 128 at
// alpha 128 gives (16384 + 127) / 255 = 64.
std::uint32_t Premultiply(std::uint32_t channel, std::uint32_t alpha) { return (channel * alpha + 127) / 255; }

}  // namespace

Picture FromSurface(cairo_surface_t* source) {
  const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
  // Painting into a surface of our own turns every other format cairo reads (grey, RGB, palette)
  // into ARGB32.
  SurfacePtr converted;
  // Borrowed in either case: from the caller, or from converted, which is declared outside the
  // block below so that it outlives the reading.
  cairo_surface_t* surface = source;
  if (cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32) {
    converted.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const ContextPtr context(cairo_create(converted.get()));
    cairo_set_source_surface(context.get(), source, 0, 0);
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
    surface = converted.get();
  }
  cairo_surface_flush(surface);
  Picture picture(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so it is applied before the cast to words; y is widened first to
    // keep the product from overflowing an int.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    Rgba* out = picture.Row(y);
    // A screen is opaque throughout: its rows are copied without a division, in a loop the
    // compiler can widen.
    if (std::all_of(row, row + width, [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; })) {
      for (int x = 0; x < width; ++x)
        out[x] = {static_cast<std::uint8_t>(row[x] >> 16), static_cast<std::uint8_t>(row[x] >> 8),
                  static_cast<std::uint8_t>(row[x]), 0xFF};
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x], alpha = pixel >> 24;
      out[x] = {Unpremultiply((pixel >> 16) & 0xFF, alpha), Unpremultiply((pixel >> 8) & 0xFF, alpha),
                Unpremultiply(pixel & 0xFF, alpha), static_cast<std::uint8_t>(alpha)};
    }
  }
  return picture;
}

SurfacePtr ToSurface(const Picture& picture) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.Width(), picture.Height()));
  // cairo reports a failed creation through the status of the surface it returns, not through a
  // null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("No surface of the picture's size could be made");
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const Rgba* in = picture.Row(y);
    const int width = picture.Width();
    if (std::all_of(in, in + width, [](Rgba colour) { return colour.A == 0xFF; })) {
      for (int x = 0; x < width; ++x)
        row[x] = 0xFF000000u | std::uint32_t{in[x].R} << 16 | std::uint32_t{in[x].G} << 8 | in[x].B;
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const Rgba colour = in[x];
      row[x] = std::uint32_t{colour.A} << 24 | Premultiply(colour.R, colour.A) << 16 |
               Premultiply(colour.G, colour.A) << 8 | Premultiply(colour.B, colour.A);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace render
