#pragma once
// Sound files for tests, written and read back with libsndfile, so no binary fixture is kept:
// clips of known samples for the store, and the mixer's output measured.
#include <filesystem>
#include <string>
#include <vector>

struct SoundData {
  int Channels = 0;
  int Rate = 0;
  std::vector<float> Samples;  // interleaved
  std::size_t Frames() const { return Channels ? Samples.size() / static_cast<std::size_t>(Channels) : 0; }
  // The largest absolute sample among frames [first, first + count).
  float Peak(std::size_t first, std::size_t count) const;
};

enum class SoundFormat { Wav16, WavFloat, OggVorbis, Flac16 };

// The bytes of a sound file of the format holding the samples.
std::string SoundFileBytes(SoundFormat format, int channels, int rate, const std::vector<float>& samples);
// A square wave of the amplitude, alternating every frame between +amplitude and -amplitude.
std::vector<float> Square(std::size_t frames, int channels, float amplitude);
SoundData ReadSoundFile(const std::filesystem::path& file);
