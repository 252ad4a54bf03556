/*
 * Supplies the pixels that sprites are drawn with, decoding a file at its first request and
 * keeping the outcome, failure included. A null result leaves the caller to draw the chequer
 * instead. Tinting works on a fresh copy, so the cached surface, which other renderers may share,
 * stays as it was decoded.
 */
#include "SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "SpriteDecoder.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Fields.h"
#include "platform/engine/JsonFile.h"

namespace render {
namespace {

// In the units of the space drawn in: canvas units for UI elements.
constexpr double PlaceholderSquare = 16;

}  // namespace

cairo_surface_t* SpriteCache::Find(const engine::Sprite& sprite) {
  // The prefix sets sprites without a file apart from paths; two of them with the same name share
  // one entry and one warning.
  const std::string key = sprite.File().empty() ? "no file: " + sprite.Name() : sprite.File().string();
  const auto known = _decoded.find(key);
  if (known != _decoded.end()) return known->second.get();
  SurfacePtr surface;
  std::string reason = "it has no file";
  if (!sprite.File().empty()) {
    try {
      surface = DecodeSprite(engine::ReadBinaryFile(sprite.File(), MaxSpriteFileBytes));
    } catch (const UnreadableSprite& unreadable) {
      reason = "its file " + sprite.File().string() + " " + unreadable.what();
    } catch (const engine::AuthoringError& unreadable) {
      reason = std::filesystem::exists(sprite.File()) ? std::string(unreadable.what()) : "its file is gone";
    }
  }
  if (!surface)
    engine::EngineLog::Warning("Snapshot: the sprite \"" + sprite.Name() + "\" is drawn as a placeholder, since " +
                               reason);
  // A failure is stored as a null entry, so the next call returns at the lookup with neither a
  // second read nor a second warning. The map keeps ownership: the caller must not destroy the
  // surface.
  return _decoded.emplace(key, std::move(surface)).first->second.get();
}

SurfacePtr Tinted(cairo_surface_t* sprite, const engine::Color& tint) {
  const int width = cairo_image_surface_get_width(sprite), height = cairo_image_surface_get_height(sprite);
  SurfacePtr tinted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  {
    const ContextPtr context(cairo_create(tinted.get()));
    cairo_set_source_surface(context.get(), sprite, 0, 0);
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
  }
  // Pending drawing must have reached the pixels before they are read directly.
  cairo_surface_flush(tinted.get());
  // Premultiplied: each colour channel takes the tint's channel and alpha, the alpha the tint's alpha.
  const auto factor = [](float value) {
    // One maps to 256, not 255, so that the shift by 8 leaves a full channel whole: 255 * 256 >> 8
    // is 255, while a half, 128, gives 127. The clamp keeps each product within its 8 bits.
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 256));
  };
  const std::uint32_t alpha = factor(tint.A), red = factor(tint.R * tint.A), green = factor(tint.G * tint.A),
                      blue = factor(tint.B * tint.A);
  unsigned char* data = cairo_image_surface_get_data(tinted.get());
  const int stride = cairo_image_surface_get_stride(tinted.get());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      row[x] = ((pixel >> 24) * alpha >> 8) << 24 | (((pixel >> 16) & 0xFF) * red >> 8) << 16 |
               (((pixel >> 8) & 0xFF) * green >> 8) << 8 | ((pixel & 0xFF) * blue >> 8);
    }
  }
  cairo_surface_mark_dirty(tinted.get());
  return tinted;
}

void FillPlaceholder(cairo_t* context, double x, double y, double width, double height) {
  cairo_save(context);
  cairo_rectangle(context, x, y, width, height);
  cairo_clip(context);
  cairo_set_source_rgb(context, 0, 0, 0);
  cairo_paint(context);
  cairo_set_source_rgb(context, 1, 0, 1);
  // Rounded up to cover a remainder: a width of 40 gives 3 columns, the last from 32 to 48, which
  // the clip cuts at 40.
  const int columns = static_cast<int>(std::ceil(width / PlaceholderSquare));
  const int rows = static_cast<int>(std::ceil(height / PlaceholderSquare));
  for (int row = 0; row < rows; ++row)
    for (int column = row % 2; column < columns; column += 2)
      cairo_rectangle(context, x + column * PlaceholderSquare, y + row * PlaceholderSquare, PlaceholderSquare,
                      PlaceholderSquare);
  cairo_fill(context);
  cairo_restore(context);
}

}  // namespace render
