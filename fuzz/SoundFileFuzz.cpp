// A clip is a file of the content or of a downloaded bundle: any bytes must give a sound or an
// UnreadableSound, never a crash nor more memory than a clip may take. libsndfile itself is the
// system's, loaded at run time, so it is fuzzed through the decoder without instrumentation of
// its own: a fault inside it shows as a crash, not as a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/SoundDecoder.h"

// The system's codecs leak on some files (libvorbis some 6 KB for every Ogg Vorbis file opened,
// the sample's own music included); their stacks end inside them, uninstrumented as they are.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libsndfile.so\nleak:libvorbis.so\nleak:libvorbisenc.so\nleak:libogg.so\nleak:libFLAC.so\n"
         "leak:libopus.so\nleak:libmpg123.so\nleak:libmp3lame.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A clip's header is read at load, by hand for WAV and Ogg Vorbis; its samples when it first sounds.
  try {
    audio::ReadSoundHeader(bytes);
  } catch (const audio::UnreadableSound&) {
  }
  try {
    audio::DecodeSound(bytes);
  } catch (const audio::UnreadableSound&) {
  }
  return 0;
}
