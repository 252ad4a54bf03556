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

// Ten minutes of stereo at 48 kHz, 230 MB as floats: beyond the longest music track a casual game
// loops, which a device would stream rather than hold. A header that claims more is a damaged or
// hostile file, not a clip.
inline constexpr std::int64_t MaxClipSamples = std::int64_t{10} * 60 * 48000 * 2;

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

// A WAV, Ogg Vorbis or other sound file; raise UnreadableSound when the bytes are not one or
// claim more than MaxClipSamples, and std::runtime_error when libsndfile cannot be loaded. The
// header of a plain WAV or Ogg Vorbis file is read without libsndfile.
SoundHeader ReadSoundHeader(const std::string& bytes);
DecodedSound DecodeSound(const std::string& bytes);

}  // namespace audio
