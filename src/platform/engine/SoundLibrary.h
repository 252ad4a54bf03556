#pragma once
// libsndfile, loaded when the first clip is decoded or the first recording starts rather than
// when the program starts: with it come seven codec libraries (FLAC, Vorbis, Opus, MP3, ...), and
// a start that plays no sound needs none of them. Inside the engine the libsndfile functions it
// uses are pointers of the same names, filled by LoadSoundLibrary, so code calls them as it would
// call libsndfile itself (the type checks of sndfile.h included).
#include <sndfile.h>

namespace engine {

// Loads libsndfile and fills the pointers below, once; raises std::runtime_error naming what is
// missing when it cannot.
void LoadSoundLibrary();

inline decltype(&::sf_open) sf_open = nullptr;
inline decltype(&::sf_open_virtual) sf_open_virtual = nullptr;
inline decltype(&::sf_close) sf_close = nullptr;
inline decltype(&::sf_command) sf_command = nullptr;
inline decltype(&::sf_strerror) sf_strerror = nullptr;
inline decltype(&::sf_readf_float) sf_readf_float = nullptr;
inline decltype(&::sf_writef_float) sf_writef_float = nullptr;

}  // namespace engine
