#pragma once
// A sprite's PNG bytes decoded into cairo pixels, with what the header claims checked before
// anything is decoded: libpng believes a header's size and asks for all of it at once.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "CairoPixels.h"

namespace render {

// A 4096 x 4096 atlas, the largest texture that every phone GPU of recent years takes: 64 MiB
// once decoded. A header that claims more is a damaged or hostile file, not a sprite.
inline constexpr std::int64_t MaxSpritePixels = std::int64_t{4096} * 4096;
// A PNG is smaller than its decoded pixels unless it is padded, so its file may not be larger.
inline constexpr std::uintmax_t MaxSpriteFileBytes = MaxSpritePixels * 4;

// What makes bytes no sprite: the reason, without the file's name, which the caller knows.
class UnreadableSprite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

SurfacePtr DecodeSprite(std::string_view png);

}  // namespace render
