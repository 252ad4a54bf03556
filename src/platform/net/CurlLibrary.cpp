/*
 * Passes one static flag and Resolve to the loader; Resolve expands the header's list, so
 * functions added there follow.
 */
#include "CurlLibrary.h"

#include <mutex>

#include "platform/base/SharedLibrary.h"

namespace net {
namespace {

void Resolve(const std::string& purpose) { CURL_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION) }

}  // namespace

void LoadCurlLibrary() {
  static std::once_flag loaded;
  base::LoadLibrariesOnce(loaded, {"libcurl.so.4"}, "cannot start the HTTP client", &Resolve);
}

}  // namespace net
