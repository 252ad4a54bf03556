#include "SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace base {

void OpenLibrary(const char* name, const std::string& purpose) {
  // Never closed: its functions are used until the process ends. Global, so that FindFunction's
  // search of every library sees it.
  if (!dlopen(name, RTLD_NOW | RTLD_GLOBAL)) throw std::runtime_error(purpose + ": " + dlerror());
}

void* FindFunction(const char* name, const std::string& purpose) {
  void* function = dlsym(RTLD_DEFAULT, name);
  if (!function) throw std::runtime_error(purpose + ": no library loaded has " + name);
  return function;
}

void LoadLibrariesOnce(std::once_flag& loaded, std::initializer_list<const char*> libraries, const char* purpose,
                       void (*resolve)(const std::string& purpose)) {
  std::call_once(loaded, [&] {
    for (const char* library : libraries) OpenLibrary(library, purpose);
    resolve(purpose);
  });
}

}  // namespace base
