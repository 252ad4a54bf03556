// The bundle list comes from the update server. A signed list is parsed only after its signature
// verifies, but the parser must stand on its own: any bytes give a table or a BundleListError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bundles/BundleList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    bundles::BundleList::ReadInstalled(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const bundles::BundleListError&) {
  }
  return 0;
}
