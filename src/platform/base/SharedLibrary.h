#pragma once
// Shared libraries opened at run time, for the platform layers that load what only some runs need
// (libcurl, libsndfile, the drawing libraries) when they first need it. A library opened here
// stays open and its names are found whichever library defines them.
//
// A layer lists the functions it uses once, as an X-macro of names:
//   #define SOUND_LIBRARY_FUNCTIONS(F) F(sf_open) F(sf_close)
//   SOUND_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)
// which declares, in the layer's namespace, a pointer of each function's own name and type, so
// that code calls it as it would call the library itself (the type checks of its header
// included); the layer's loader fills them with SOUND_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION).
#include <initializer_list>
#include <mutex>
#include <string>

namespace base {

// Opens the library by the name its package installs at run time; raises std::runtime_error
// starting with purpose ("cannot start the HTTP client") when it cannot.
void OpenLibrary(const char* name, const std::string& purpose);

// The function of that name in the libraries opened so far; raises std::runtime_error starting
// with purpose when none has it.
void* FindFunction(const char* name, const std::string& purpose);

template <class Pointer>
void ResolveFunction(Pointer& pointer, const char* name, const std::string& purpose) {
  pointer = reinterpret_cast<Pointer>(FindFunction(name, purpose));
}

// Opens the libraries in order and has resolve fill the layer's pointers, the first time only. A
// failure raises std::runtime_error naming what is missing, and the next call tries again.
void LoadLibrariesOnce(std::once_flag& loaded, std::initializer_list<const char*> libraries, const char* purpose,
                       void (*resolve)(const std::string& purpose));

}  // namespace base

#define BASE_LAZY_FUNCTION(name) inline decltype(&::name) name = nullptr;
// For the resolve function of LoadLibrariesOnce, whose argument is named purpose.
#define BASE_RESOLVE_FUNCTION(name) ::base::ResolveFunction(name, #name, purpose);
