/*
 * Opens the shared library and binds its functions to the engine's pointers, under a once flag
 * that lets concurrent callers wait for the first to finish.
 */
#include "CurlLibrary.h"

#include <mutex>

#include "SharedLibrary.h"

namespace engine {
namespace {

constexpr const char* Purpose = "cannot start the HTTP client";

void Load() {
  OpenLibrary("libcurl.so.4", Purpose);
  // A pointer added to the header needs its own line here, or it stays null and calling it
  // crashes.
  ResolveFunction(curl_global_init, "curl_global_init", Purpose);
  ResolveFunction(curl_easy_init, "curl_easy_init", Purpose);
  ResolveFunction(curl_easy_cleanup, "curl_easy_cleanup", Purpose);
  ResolveFunction(curl_easy_setopt, "curl_easy_setopt", Purpose);
  ResolveFunction(curl_easy_getinfo, "curl_easy_getinfo", Purpose);
  ResolveFunction(curl_easy_strerror, "curl_easy_strerror", Purpose);
  ResolveFunction(curl_multi_init, "curl_multi_init", Purpose);
  ResolveFunction(curl_multi_cleanup, "curl_multi_cleanup", Purpose);
  ResolveFunction(curl_multi_add_handle, "curl_multi_add_handle", Purpose);
  ResolveFunction(curl_multi_remove_handle, "curl_multi_remove_handle", Purpose);
  ResolveFunction(curl_multi_perform, "curl_multi_perform", Purpose);
  ResolveFunction(curl_multi_poll, "curl_multi_poll", Purpose);
  ResolveFunction(curl_multi_info_read, "curl_multi_info_read", Purpose);
  ResolveFunction(curl_multi_wakeup, "curl_multi_wakeup", Purpose);
}

}  // namespace

void LoadCurlLibrary() {
  static std::once_flag loaded;
  // If Load throws, the flag stays unset and the next call tries again from the start.
  std::call_once(loaded, &Load);
}

}  // namespace engine
