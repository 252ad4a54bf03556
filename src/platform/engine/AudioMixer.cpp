/*
 * Turns game time into whole audio frames and has each source add its sound into one shared
 * buffer, which then goes to the output callback and the recording. With neither set, sources get
 * no buffer and only move their positions. Sources that are destroyed or finished drop out during
 * the same pass.
 */
#include "AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "AudioSource.h"
#include "EngineLog.h"
#include "platform/audio/WavRecorder.h"

namespace engine {

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::RecordTo(const std::filesystem::path& path) {
  _recording = std::make_unique<audio::WavRecorder>(path, Rate, Channels);
}

void AudioMixer::Add(AudioSource& source) {
  const Ref<AudioSource> added(&source);
  if (std::find(_sources.begin(), _sources.end(), added) == _sources.end()) _sources.push_back(added);
}

void AudioMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  _pendingFrames += seconds * Rate;
  const double whole = std::floor(_pendingFrames);
  // The fraction carries over: at 1/64 s a call yields 689.0625 frames, so every sixteenth call
  // renders 690 instead of 689.
  _pendingFrames -= whole;
  const auto frames = static_cast<std::int64_t>(whole);
  if (frames == 0) return;
  float* out = nullptr;
  if (_recording || _output) {
    _buffer.assign(static_cast<std::size_t>(frames * Channels), 0.0f);
    out = _buffer.data();
  }
  std::erase_if(_sources,
                [&](const Ref<AudioSource>& source) { return !source || !source->Render(out, frames, Rate); });
  if (_output) _output(_buffer);
  if (!_recording) return;
  // A full disk ends the recording, not the game: the file keeps what was written.
  if (!_recording->Write(out, frames)) {
    EngineLog::Error("The audio file stops here: " + _recording->Error());
    _recording.reset();
    return;
  }
}

}  // namespace engine
