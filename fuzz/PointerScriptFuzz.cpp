// An input script is a file the runner's user hands it: any bytes must give a script or a
// PointerScriptError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/PointerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto script = engine::PointerScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    script.TakeDue(1 << 20, 1e9);
  } catch (const engine::PointerScriptError&) {
  }
  return 0;
}
