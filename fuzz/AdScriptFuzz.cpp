// An ad script is a file the runner is handed: any bytes must give a script or an AuthoringError
// naming the place, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ads/AdScript.h"
#include "platform/engine/Fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ads::AdScript::Parse("fuzz", std::string_view(reinterpret_cast<const char*>(data), size),
                         {"Interstitial_Android", "Rewarded_Android"});
  } catch (const engine::AuthoringError&) {
  }
  return 0;
}
