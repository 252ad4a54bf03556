/*
 * Resolves the listed SDL functions from one shared library, with a flag that outlives the call
 * guarding repeats.
 */
#include "SdlLibrary.h"

#include <mutex>

#include "platform/base/SharedLibrary.h"

namespace window {
namespace {

void Resolve(const std::string& purpose) { SDL_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION) }

}  // namespace

void LoadSdlLibrary() {
  static std::once_flag loaded;
  base::LoadLibrariesOnce(loaded, {"libSDL2-2.0.so.0"}, "cannot open a window", &Resolve);
}

}  // namespace window
