/*
 * Plays one main voice and a list of one-shots, each a clip with its own position. Starting either
 * one registers the source with the engine's mixer, which then calls Render until it returns
 * false. Render passes each voice to RenderVoice, which mixes samples or, without a buffer, only
 * moves the position.
 */
#include "AudioSource.h"

#include <algorithm>
#include <cmath>

#include "AudioMixer.h"
#include "Engine.h"
#include "Fields.h"
#include "Resources.h"
#include "SceneObject.h"

namespace engine {

// The comparison is false for NaN too, which therefore becomes 0.
void AudioSource::SetVolume(float volume) { _volume = volume >= 0 ? std::min(volume, 1.0f) : 0.0f; }

bool AudioSource::CanPlay() const { return IsActiveAndEnabled() && !Owner().Destroyed(); }

void AudioSource::Sound() { Engine::Get().Audio.Add(*this); }

void AudioSource::Play() {
  if (!Clip || !CanPlay()) return;
  // The voice shares ownership of the clip, so assigning Clip later does not change what is
  // already sounding.
  _voice = Voice{Clip};
  _playing = true;
  _paused = false;
  Sound();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !CanPlay()) return;
  _oneShots.push_back(Voice{std::move(oneShot), 0, volumeScale >= 0 ? volumeScale : 0.0f});
  Sound();
}

// With nothing playing there is nothing to hold, and the flag stays false.
void AudioSource::Pause() { _paused = _playing || !_oneShots.empty(); }

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
  _playing = false;
  _paused = false;
  _voice.Position = 0;
  _oneShots.clear();
}

double AudioSource::Time() const {
  // Positions count frames at the mixer's rate, not the clip's own: 22050 is half a second for any
  // clip.
  return _voice.Clip && _playing ? static_cast<double>(_voice.Position) / AudioMixer::Rate : 0.0;
}

void AudioSource::ReadFields(FieldReader& fields) {
  if (fields.Has("clip")) {
    std::string path;
    fields.Read("clip", path);
    Clip = Engine::Get().Resources.Load<AudioClip>(path);
    if (!Clip) fields.Fail("clip", "no audio clip \"" + path + "\" in the resource store");
  }
  fields.Read("loop", Loop);
  float volume = _volume;
  fields.Read("volume", volume);
  SetVolume(volume);
}

bool AudioSource::Render(float* out, std::int64_t frames, int rate) {
  // Returning true keeps a paused source in the mix, which is why UnPause need not register it
  // again.
  if (_paused) return true;
  if (_playing && !RenderVoice(_voice, out, frames, rate, _volume, Loop)) {
    _playing = false;
    _voice.Position = 0;
  }
  std::erase_if(_oneShots, [&](Voice& oneShot) { return !RenderVoice(oneShot, out, frames, rate, _volume, false); });
  return _playing || !_oneShots.empty();
}

bool AudioSource::RenderVoice(Voice& voice, float* out, std::int64_t frames, int rate, float volume, bool loops) {
  const AudioClip& clip = *voice.Clip;
  if (!out) {
    // The length comes from the clip's frame count, so a silent run never has to decode the file.
    const std::int64_t length = clip.FramesAt(rate);
    if (length == 0) return false;
    voice.Position += frames;
    if (voice.Position < length) return true;
    // A loop keeps its overshoot: at length 1000, position 900 plus 735 frames gives 1635, which
    // wraps to 635.
    voice.Position %= length;
    return loops;
  }
  const float gain = volume * voice.VolumeScale;
  const int channels = clip.Channels();
  // The samples first: decoding tells the length that the file really holds.
  const std::vector<float>& converted = clip.SamplesAt(rate);
  const float* samples = converted.data();
  const auto length = static_cast<std::int64_t>(converted.size()) / channels;
  if (length == 0) return false;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    if (voice.Position >= length) {
      if (!loops) return false;
      voice.Position = 0;
    }
    const float* at = samples + voice.Position * channels;
    // A mono clip sounds on both sides; of more channels, the first two are left and right.
    out[2 * frame] += gain * at[0];
    out[2 * frame + 1] += gain * at[channels > 1 ? 1 : 0];
    ++voice.Position;
  }
  if (voice.Position < length) return true;
  // Here the voice ended exactly with the buffer, so a loop resumes at 0 and any other voice
  // finishes now.
  voice.Position %= length;
  return loops;
}

}  // namespace engine
