// The version file comes from the update server: any bytes must give a version or a
// VersionFileError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/VersionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    host::VersionFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const host::VersionFileError&) {
  }
  return 0;
}
