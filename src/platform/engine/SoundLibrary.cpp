/*
 * Opens libsndfile at run time and then looks up its functions, since the lookup searches only
 * libraries already loaded.
 */
#include "SoundLibrary.h"

#include <mutex>

#include "SharedLibrary.h"

namespace engine {
namespace {

constexpr const char* Purpose = "cannot start the audio decoder";

void Load() {
  OpenLibrary("libsndfile.so.1", Purpose);
  ResolveFunction(sf_open, "sf_open", Purpose);
  ResolveFunction(sf_open_virtual, "sf_open_virtual", Purpose);
  ResolveFunction(sf_close, "sf_close", Purpose);
  ResolveFunction(sf_command, "sf_command", Purpose);
  ResolveFunction(sf_strerror, "sf_strerror", Purpose);
  ResolveFunction(sf_readf_float, "sf_readf_float", Purpose);
  ResolveFunction(sf_writef_float, "sf_writef_float", Purpose);
}

}  // namespace

void LoadSoundLibrary() {
  static std::once_flag loaded;
  // If Load throws, the flag stays unset and the next call runs it again; concurrent callers wait
  // here.
  std::call_once(loaded, &Load);
}

}  // namespace engine
