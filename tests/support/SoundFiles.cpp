/*
 * Writes and reads sound files through libsndfile for tests. Samples, such as those from Square,
 * go through a temporary file to become the bytes of a clip, and a file read back becomes
 * interleaved floats that Peak can measure. Positions and lengths are given in frames of one
 * sample per channel, so they are multiplied by the channel count wherever samples are indexed.
 */
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TestContent.h"

// The range is cut at the end of the sound: for 100 stereo frames, Peak(90, 20) looks at samples
// 180 to 199. A range that starts past the end gives 0.
float SoundData::Peak(std::size_t first, std::size_t count) const {
  float peak = 0;
  const std::size_t end = std::min(Frames(), first + count) * static_cast<std::size_t>(Channels);
  for (std::size_t i = first * static_cast<std::size_t>(Channels); i < end; ++i)
    peak = std::max(peak, std::fabs(Samples[i]));
  return peak;
}

std::string SoundFileBytes(SoundFormat format, int channels, int rate, const std::vector<float>& samples) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format == SoundFormat::Wav16      ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                : format == SoundFormat::WavFloat ? SF_FORMAT_WAV | SF_FORMAT_FLOAT
                                                  : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // The folder goes when this function returns, so the bytes are read into memory before that.
  const TestContent scratch;
  const std::filesystem::path file = scratch.Root() / "sound";
  SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!sound) throw std::runtime_error(std::string("cannot write a sound file: ") + sf_strerror(nullptr));
  // The call counts frames, and the division drops an incomplete last one: 5 samples in stereo
  // write 2 frames.
  sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
  // Closing completes the file, so it has to come before the bytes are read.
  sf_close(sound);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Dividing the index by the channel count gives the frame, so all channels of a frame share a
// sign: Square(2, 2, 0.5) is 0.5, 0.5, -0.5, -0.5.
std::vector<float> Square(std::size_t frames, int channels, float amplitude) {
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i / static_cast<std::size_t>(channels)) % 2 == 0 ? amplitude : -amplitude;
  return samples;
}

SoundData ReadSoundFile(const std::filesystem::path& file) {
  // For reading, libsndfile wants this zeroed and fills it in from the file's header.
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (!sound) throw std::runtime_error("cannot read the sound file " + file.string());
  SoundData data{info.channels, info.samplerate,
                 std::vector<float>(static_cast<std::size_t>(info.frames * info.channels))};
  sf_readf_float(sound, data.Samples.data(), info.frames);
  sf_close(sound);
  return data;
}
