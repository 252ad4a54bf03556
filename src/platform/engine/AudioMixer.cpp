#include "AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "AudioSource.h"
#include "EngineLog.h"
#include "SoundLibrary.h"

namespace engine {

struct AudioMixer::Recording {
  SNDFILE* File = nullptr;
  ~Recording() { sf_close(File); }
};

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::RecordTo(const std::filesystem::path& path) {
  LoadSoundLibrary();
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = Channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write the audio file \"" + path.string() + "\": " + sf_strerror(nullptr));
  sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  // Sources that add up past full scale are clipped, not wrapped around.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  _recording = std::make_unique<Recording>();
  _recording->File = file;
}

void AudioMixer::Add(AudioSource& source) {
  const Ref<AudioSource> added(&source);
  if (std::find(_sources.begin(), _sources.end(), added) == _sources.end()) _sources.push_back(added);
}

void AudioMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  _pendingFrames += seconds * Rate;
  const double whole = std::floor(_pendingFrames);
  _pendingFrames -= whole;
  const auto frames = static_cast<std::int64_t>(whole);
  if (frames == 0) return;
  float* out = nullptr;
  if (_recording) {
    _buffer.assign(static_cast<std::size_t>(frames * Channels), 0.0f);
    out = _buffer.data();
  }
  std::erase_if(_sources,
                [&](const Ref<AudioSource>& source) { return !source || !source->Render(out, frames, Rate); });
  if (!_recording) return;
  // A full disk ends the recording, not the game: the file keeps what was written.
  if (sf_writef_float(_recording->File, out, frames) != frames) {
    EngineLog::Error(std::string("The audio file stops here: ") + sf_strerror(_recording->File));
    _recording.reset();
    return;
  }
}

}  // namespace engine
