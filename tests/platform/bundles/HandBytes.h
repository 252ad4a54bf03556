#pragma once
// The fields of the kit's binary formats, for writing their bytes by hand as the docs give them.
#include <cstdint>
#include <string>
#include <string_view>

namespace handbytes {

inline std::string Little(std::uint64_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}
inline std::string U32(std::uint32_t value) { return Little(value, 4); }
inline std::string U64(std::uint64_t value) { return Little(value, 8); }
inline std::string Str(std::string_view text) {
  return U32(static_cast<std::uint32_t>(text.size())) + std::string(text);
}

}  // namespace handbytes
