// Bundles are read from the writable folder, where downloads put them after their digest was
// checked; the reader must still stand on its own: any bytes give entries or a BundleFormatError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bundles/BundleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    bundles::BundleFile::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const bundles::BundleFormatError&) {
  }
  return 0;
}
