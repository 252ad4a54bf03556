// A sprite is a file of the content or of a downloaded bundle: any bytes must give pixels or an
// UnreadableSprite, never a crash nor more memory than a sprite may take. cairo and libpng are the
// system's, loaded at run time, so only the decoder's own code is instrumented.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/render/SpriteDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    render::DecodeSprite(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const render::UnreadableSprite&) {
  }
  return 0;
}
