#pragma once
// libcurl, loaded when the first transfer is made rather than when the program starts: with it
// come some thirty libraries (TLS, Kerberos, LDAP, SSH, compression, ...) whose loading would
// otherwise be most of the time a start takes, and a start that makes no request needs none of
// them. Inside the HTTP client the libcurl functions it uses are pointers of the same names, filled
// by LoadCurlLibrary, so code calls them as it would call libcurl itself (the type checks of
// curl.h included).
#include <curl/curl.h>

#include "platform/base/SharedLibrary.h"

#define CURL_LIBRARY_FUNCTIONS(F) \
  F(curl_global_init)             \
  F(curl_easy_init)               \
  F(curl_easy_cleanup)            \
  F(curl_easy_setopt)             \
  F(curl_easy_getinfo)            \
  F(curl_easy_strerror)           \
  F(curl_multi_init)              \
  F(curl_multi_cleanup)           \
  F(curl_multi_add_handle)        \
  F(curl_multi_remove_handle)     \
  F(curl_multi_perform)           \
  F(curl_multi_poll)              \
  F(curl_multi_info_read)         \
  F(curl_multi_wakeup)

namespace net {

// Loads libcurl and fills the pointers below, once; raises std::runtime_error naming what is
// missing when it cannot.
void LoadCurlLibrary();

CURL_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)

}  // namespace net
