/*
 * Loads the drawing libraries on demand and resolves the functions listed in the header; the
 * single static flag is shared by all callers, so repeated calls are cheap to write anywhere.
 */
#include "RenderLibraries.h"

#include <mutex>

#include "platform/base/SharedLibrary.h"

namespace render {
namespace {

void Resolve(const std::string& purpose) { RENDER_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION) }

}  // namespace

void LoadRenderLibraries() {
  static std::once_flag loaded;
  base::LoadLibrariesOnce(loaded,
                          {"libcairo.so.2", "libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0", "libpango-1.0.so.0",
                           "libgobject-2.0.so.0", "libfontconfig.so.1"},
                          "cannot draw", &Resolve);
}

}  // namespace render
