#include "Resampler.h"

#include <samplerate.h>

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/base/SharedLibrary.h"

#define RESAMPLER_LIBRARY_FUNCTIONS(F) \
  F(src_simple)                        \
  F(src_strerror)

namespace audio {
namespace {

RESAMPLER_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)

void Resolve(const std::string& purpose) { RESAMPLER_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION) }

// A run that plays no clip at another rate never needs it.
void LoadResamplerLibrary() {
  static std::once_flag loaded;
  base::LoadLibrariesOnce(loaded, {"libsamplerate.so.0"}, "cannot resample sound", &Resolve);
}

}  // namespace

std::int64_t FramesAtRate(std::int64_t frames, int fromRate, int toRate) {
  return std::llround(static_cast<double>(frames) * toRate / fromRate);
}

std::vector<float> Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate) {
  LoadResamplerLibrary();
  const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
  const std::int64_t wanted = FramesAtRate(frames, fromRate, toRate);
  // Room for the frame or two the converter may give beyond the rounded length.
  std::vector<float> converted(static_cast<std::size_t>((wanted + 2) * channels), 0.0f);
  SRC_DATA data{};
  data.data_in = samples.data();
  data.data_out = converted.data();
  data.input_frames = static_cast<long>(frames);
  data.output_frames = static_cast<long>(wanted + 2);
  data.src_ratio = static_cast<double>(toRate) / fromRate;
  data.end_of_input = 1;
  // The medium converter keeps 90% of the band and leaves images some 120 dB down: far below
  // hearing, at a third of the best converter's time.
  if (const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels))
    throw std::runtime_error(std::string("cannot resample sound: ") + src_strerror(error));
  converted.resize(static_cast<std::size_t>(wanted * channels));
  return converted;
}

}  // namespace audio
