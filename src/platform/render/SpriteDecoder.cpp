#include "SpriteDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace render {
namespace {

// The signature, then the IHDR chunk, which must come first: its length and type, then the width
// and height as big-endian 32-bit numbers.
constexpr std::string_view Signature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t WidthAt = 16;
constexpr std::size_t HeaderBytes = 24;

std::int64_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::int64_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct MemoryReader {
  std::string_view Rest;
};

cairo_status_t ReadPiece(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<MemoryReader*>(closure);
  if (reader.Rest.size() < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.Rest.data(), length);
  reader.Rest.remove_prefix(length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

SurfacePtr DecodeSprite(std::string_view png) {
  LoadRenderLibraries();
  if (png.size() < HeaderBytes || !png.starts_with(Signature) || png.substr(12, 4) != "IHDR")
    throw UnreadableSprite("is no PNG that can be read");
  const std::int64_t width = BigEndian32(png, WidthAt), height = BigEndian32(png, WidthAt + 4);
  if (width > MaxSpritePixels || height > MaxSpritePixels || width * height > MaxSpritePixels)
    throw UnreadableSprite("claims " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, more than the " + std::to_string(MaxSpritePixels) + " a sprite may have");
  MemoryReader reader{png};
  SurfacePtr surface(cairo_image_surface_create_from_png_stream(&ReadPiece, &reader));
  // cairo tells a file that is no PNG by a lack of memory, so the reason is ours.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw UnreadableSprite("is no PNG that can be read");
  return surface;
}

}  // namespace render
