#pragma once
// The engine's audio output: every frame it advances each sounding source by the frame's game
// time and, when a file is given, mixes them into one stereo WAV file at 44100 frames per second,
// so a headless run can be listened to.
//
// A clip of another rate is converted to the mix's with a band-limited resampler when it first
// sounds in a recorded mix. Left out: no sound device is opened (a window that plays the mix
// takes it through SendTo), there is no 3D placement, pitch, priority or effect.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "Object.h"

namespace audio {
class WavRecorder;
}

namespace engine {

class AudioSource;

class AudioMixer {
 public:
  static constexpr int Rate = 44100;
  static constexpr int Channels = 2;

  AudioMixer();
  ~AudioMixer();  // finishes the file

  // Mixes from now on into a new WAV file at path, replacing one there. The header is kept up to
  // date as frames are written, so a run that ends abruptly still leaves a playable file. Raises
  // std::runtime_error naming the file when it cannot be written.
  void RecordTo(const std::filesystem::path& path);

  // Hands every frame mixed from now on, interleaved, also to output, as it is mixed; none stops.
  using Output = std::function<void(std::span<const float> frames)>;
  void SendTo(Output output) { _output = std::move(output); }

  // A source that starts to sound joins the mix; it leaves it when it falls silent.
  void Add(AudioSource& source);
  // One frame of game time. The engine calls it at the end of each frame.
  void Advance(double seconds);

 private:
  std::unique_ptr<audio::WavRecorder> _recording;
  Output _output;
  std::vector<Ref<AudioSource>> _sources;
  std::vector<float> _buffer;
  double _pendingFrames = 0;  // the part of a frame that the next call's frames complete
};

}  // namespace engine
