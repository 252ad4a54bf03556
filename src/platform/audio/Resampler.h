#pragma once
// Sound converted from one rate to another with libsamplerate's band-limited sinc converter, so
// that a clip played at a rate other than its own leaves no image of its tones above its band.
// libsamplerate is loaded at the first conversion; nothing of it shows here.
#include <cstdint>
#include <vector>

namespace audio {

// The number of frames that frames at fromRate last at toRate, rounded to the nearest.
std::int64_t FramesAtRate(std::int64_t frames, int fromRate, int toRate);

// Interleaved samples of channels each, at fromRate, as FramesAtRate of them at toRate. Raises
// std::runtime_error when libsamplerate cannot be loaded or cannot convert.
std::vector<float> Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate);

}  // namespace audio
