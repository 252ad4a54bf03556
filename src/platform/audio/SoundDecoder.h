#pragma once
// Decoding of sound files through libsndfile, from bytes in memory, so that files from any store
// decode alike. Nothing of libsndfile shows here.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio {

struct DecodedSound {
  int Channels = 0;
  int Frequency = 0;           // frames per second
  std::vector<float> Samples;  // interleaved, in -1 to 1
};

// What makes bytes no sound file: the reason, without the file's name, which the caller knows.
class UnreadableSound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a sound file's header tells, read without decoding a sample.
struct SoundHeader {
  int Channels = 0;
  int Frequency = 0;  // frames per second
  std::int64_t Frames = 0;
};

// A WAV, Ogg Vorbis or other sound file; raise UnreadableSound when the bytes are not one, and
// std::runtime_error when libsndfile cannot be loaded.
SoundHeader ReadSoundHeader(const std::string& bytes);
DecodedSound DecodeSound(const std::string& bytes);

}  // namespace audio
