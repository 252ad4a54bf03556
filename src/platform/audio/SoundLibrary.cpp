/*
 * Fills the libsndfile pointers on the first call that succeeds; they are null before, so
 * LoadSoundLibrary must precede every use.
 */
#include "SoundLibrary.h"

#include <mutex>

#include "platform/base/SharedLibrary.h"

namespace audio {
namespace {

void Resolve(const std::string& purpose) { SOUND_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION) }

}  // namespace

void LoadSoundLibrary() {
  static std::once_flag loaded;
  base::LoadLibrariesOnce(loaded, {"libsndfile.so.1"}, "cannot start the audio decoder", &Resolve);
}

}  // namespace audio
