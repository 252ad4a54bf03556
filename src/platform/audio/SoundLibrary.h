#pragma once
// libsndfile, loaded when the first clip is decoded or the first recording starts rather than
// when the program starts: with it come seven codec libraries (FLAC, Vorbis, Opus, MP3, ...), and
// a start that plays no sound needs none of them. Inside the audio layer the libsndfile functions it
// uses are pointers of the same names, filled by LoadSoundLibrary, so code calls them as it would
// call libsndfile itself (the type checks of sndfile.h included).
#include <sndfile.h>

#include "platform/base/SharedLibrary.h"

#define SOUND_LIBRARY_FUNCTIONS(F) \
  F(sf_open)                       \
  F(sf_open_virtual)               \
  F(sf_close)                      \
  F(sf_command)                    \
  F(sf_strerror)                   \
  F(sf_readf_float)                \
  F(sf_writef_float)

namespace audio {

// Loads libsndfile and fills the pointers below, once; raises std::runtime_error naming what is
// missing when it cannot.
void LoadSoundLibrary();

SOUND_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)

}  // namespace audio
