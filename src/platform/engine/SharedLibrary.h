#pragma once
// Shared libraries opened at run time, for the platform layers that load what only some runs need
// (libcurl, the drawing libraries) when they first need it. A library opened here stays open and
// its names are found by FindFunction, whichever library defines them.
#include <string>

namespace engine {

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

}  // namespace engine
