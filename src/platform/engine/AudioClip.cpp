/*
 * Holds a clip's sound either as decoded samples or as the file's still encoded bytes. Decode
 * reads the header alone, so a malformed file fails at load, while the samples wait until Samples
 * is first called. SamplesAt builds on that and converts to another rate.
 */
#include <stdexcept>

#include "Fields.h"
#include "Resources.h"
#include "platform/audio/Resampler.h"
#include "platform/audio/SoundDecoder.h"

namespace engine {

AudioClip::AudioClip(int channels, int frequency, std::vector<float> samples)
    : _channels(channels), _frequency(frequency), _frames(0), _samples(std::move(samples)) {
  if (channels < 1 || frequency < 1 || _samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("An audio clip needs one channel or more, a frequency and whole frames");
  // Divided only here, after the check has ruled out zero channels.
  _frames = static_cast<std::int64_t>(_samples.size()) / channels;
}

AudioClip::AudioClip(int channels, int frequency, std::int64_t frames, std::string encoded)
    : _channels(channels), _frequency(frequency), _frames(frames), _encoded(std::move(encoded)) {}

std::int64_t AudioClip::FramesAt(int rate) const {
  return rate == _frequency ? Frames() : audio::FramesAtRate(Frames(), _frequency, rate);
}

const std::vector<float>& AudioClip::SamplesAt(int rate) const {
  if (rate == _frequency) return Samples();
  // One conversion is kept: asking for another rate overwrites the vector that earlier callers
  // hold by reference.
  if (_convertedRate != rate) {
    _converted = audio::Resample(Samples(), _channels, _frequency, rate);
    _convertedRate = rate;
  }
  return _converted;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& where, std::string bytes) {
  try {
    const auto header = audio::ReadSoundHeader(bytes);
    return std::shared_ptr<AudioClip>(
        new AudioClip(header.Channels, header.Frequency, header.Frames, std::move(bytes)));
  } catch (const audio::UnreadableSound& unreadable) {
    throw AuthoringError(where + ": " + unreadable.what());
  }
}

const std::vector<float>& AudioClip::Samples() const {
  if (!_encoded.empty()) {
    // The header was read at load, so the bytes are a sound file: decoding it fails no more.
    _samples = audio::DecodeSound(_encoded).Samples;
    // The decoded count replaces the header's, which may differ.
    _frames = static_cast<std::int64_t>(_samples.size()) / _channels;
    // Swapping frees the bytes, and the emptied string marks the clip as decoded.
    std::string().swap(_encoded);
  }
  return _samples;
}

}  // namespace engine
