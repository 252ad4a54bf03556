#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// The name the library's package installs at run time, the development link aside.
constexpr const char* LibraryName = "libcurl.so.4";

template <class Pointer>
void Resolve(void* library, Pointer& pointer, const char* name) {
  void* symbol = dlsym(library, name);
  if (!symbol) throw std::runtime_error(std::string("cannot start the HTTP client: libcurl has no ") + name);
  pointer = reinterpret_cast<Pointer>(symbol);
}

void Load() {
  // Never closed: its functions are used until the process ends.
  void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error(std::string("cannot start the HTTP client: ") + dlerror());
  Resolve(library, curl_global_init, "curl_global_init");
  Resolve(library, curl_easy_init, "curl_easy_init");
  Resolve(library, curl_easy_cleanup, "curl_easy_cleanup");
  Resolve(library, curl_easy_setopt, "curl_easy_setopt");
  Resolve(library, curl_easy_getinfo, "curl_easy_getinfo");
  Resolve(library, curl_easy_strerror, "curl_easy_strerror");
  Resolve(library, curl_multi_init, "curl_multi_init");
  Resolve(library, curl_multi_cleanup, "curl_multi_cleanup");
  Resolve(library, curl_multi_add_handle, "curl_multi_add_handle");
  Resolve(library, curl_multi_remove_handle, "curl_multi_remove_handle");
  Resolve(library, curl_multi_perform, "curl_multi_perform");
  Resolve(library, curl_multi_poll, "curl_multi_poll");
  Resolve(library, curl_multi_info_read, "curl_multi_info_read");
  Resolve(library, curl_multi_wakeup, "curl_multi_wakeup");
}

}  // namespace

void LoadCurlLibrary() {
  static std::once_flag loaded;
  std::call_once(loaded, &Load);
}

}  // namespace engine
