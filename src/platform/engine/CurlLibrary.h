#pragma once
// libcurl, loaded when the first transfer is made rather than when the program starts: with it
// come some thirty libraries (TLS, Kerberos, LDAP, SSH, compression, ...) whose loading would
// otherwise be most of the time a start takes, and a start that makes no request needs none of
// them. Inside the engine the libcurl functions it uses are pointers of the same names, filled
// by LoadCurlLibrary, so code calls them as it would call libcurl itself (the type checks of
// curl.h included).
#include <curl/curl.h>

namespace engine {

// Loads libcurl and fills the pointers below, once; raises std::runtime_error naming what is
// missing when it cannot.
void LoadCurlLibrary();

inline decltype(&::curl_global_init) curl_global_init = nullptr;
inline decltype(&::curl_easy_init) curl_easy_init = nullptr;
inline decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
inline decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
inline decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
inline decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
inline decltype(&::curl_multi_init) curl_multi_init = nullptr;
inline decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
inline decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
inline decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
inline decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
inline decltype(&::curl_multi_poll) curl_multi_poll = nullptr;
inline decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
inline decltype(&::curl_multi_wakeup) curl_multi_wakeup = nullptr;

}  // namespace engine
