/*
 * Makes sound files from known samples and reads sound files back for measuring. Samples are
 * interleaved floats throughout, while lengths and positions are given in frames of one sample per
 * channel, so each function converts between the two by the channel count.
 */
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

float SoundData::Peak(std::size_t first, std::size_t count) const {
  float peak = 0;
  // The range is clipped to the sound: with 10 stereo frames, first 8 and count 5 cover samples 16
  // to 19. A range wholly past the end gives 0.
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
                : format == SoundFormat::Flac16   ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                                                  : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // A file of its own that no other test sees and that goes when it is closed.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> scratch(std::tmpfile(), &std::fclose);
  if (!scratch) throw std::runtime_error("cannot make a scratch file");
  // SF_FALSE leaves the descriptor open when the sound is closed, so the file can still be read
  // below and is closed once, by scratch.
  SNDFILE* sound = sf_open_fd(fileno(scratch.get()), SFM_WRITE, &info, SF_FALSE);
  if (!sound) throw std::runtime_error(std::string("cannot write a sound file: ") + sf_strerror(nullptr));
  sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
  // Closing completes the header and the encoded data, so it must come before the bytes are read
  // back.
  sf_close(sound);
  std::rewind(scratch.get());
  std::string bytes;
  char block[4096];
  for (std::size_t read; (read = std::fread(block, 1, sizeof block, scratch.get())) > 0;) bytes.append(block, read);
  return bytes;
}

std::vector<float> Square(std::size_t frames, int channels, float amplitude) {
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  // Dividing by the channel count gives the frame, so all channels of a frame share a sign: in
  // stereo, samples 0 and 1 are positive, 2 and 3 negative.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i / static_cast<std::size_t>(channels)) % 2 == 0 ? amplitude : -amplitude;
  return samples;
}

SoundData ReadSoundFile(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (!sound) throw std::runtime_error("cannot read the sound file " + file.string());
  // The read below counts in frames but fills frames times channels floats, so the buffer is sized
  // for that first.
  SoundData data{info.channels, info.samplerate,
                 std::vector<float>(static_cast<std::size_t>(info.frames * info.channels))};
  sf_readf_float(sound, data.Samples.data(), info.frames);
  sf_close(sound);
  return data;
}
