#include <stdexcept>

#include "Fields.h"
#include "Resources.h"
#include "platform/audio/Resampler.h"
#include "platform/audio/SoundDecoder.h"

namespace engine {

AudioClip::AudioClip(int channels, int frequency, std::vector<float> samples)
    : _channels(channels), _frequency(frequency), _samples(std::move(samples)) {
  if (channels < 1 || frequency < 1 || _samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("An audio clip needs one channel or more, a frequency and whole frames");
}

std::int64_t AudioClip::FramesAt(int rate) const {
  return rate == _frequency ? Frames() : audio::FramesAtRate(Frames(), _frequency, rate);
}

const std::vector<float>& AudioClip::SamplesAt(int rate) const {
  if (rate == _frequency) return _samples;
  if (_convertedRate != rate) {
    _converted = audio::Resample(_samples, _channels, _frequency, rate);
    _convertedRate = rate;
  }
  return _converted;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& where, std::string bytes) {
  try {
    auto sound = audio::DecodeSound(bytes);
    return std::make_shared<AudioClip>(sound.Channels, sound.Frequency, std::move(sound.Samples));
  } catch (const audio::UnreadableSound& unreadable) {
    throw AuthoringError(where + ": " + unreadable.what());
  }
}

}  // namespace engine
