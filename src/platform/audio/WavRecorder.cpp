#include "WavRecorder.h"

#include <stdexcept>

#include "SoundLibrary.h"

namespace audio {

WavRecorder::WavRecorder(const std::filesystem::path& path, int rate, int channels) {
  std::error_code absent;
  if (std::filesystem::exists(path, absent) && !std::filesystem::is_regular_file(path, absent))
    throw std::runtime_error("cannot write the audio file \"" + path.string() + "\": it is not a regular file");
  LoadSoundLibrary();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  // RF64 holds what a WAV file's 32-bit sizes cannot, past 4 GiB (6 h 45 min at 44100 Hz in
  // stereo); below that libsndfile writes a plain WAV file.
  info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  _file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!_file)
    throw std::runtime_error("cannot write the audio file \"" + path.string() + "\": " + sf_strerror(nullptr));
  sf_command(_file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  sf_command(_file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  sf_command(_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

WavRecorder::~WavRecorder() { sf_close(_file); }

bool WavRecorder::Write(const float* samples, std::int64_t frames) {
  return sf_writef_float(_file, samples, frames) == frames;
}

std::string WavRecorder::Error() const { return sf_strerror(_file); }

}  // namespace audio
