#pragma once
// A WAV file written frame by frame, 16-bit PCM. The header is kept up to date as frames are
// written, so a run that ends abruptly still leaves a playable file; samples that add up past full
// scale are clipped, not wrapped around. Past the 4 GiB that a WAV file's sizes can count, the
// file becomes RF64, the WAV file of 64-bit sizes.
#include <cstdint>
#include <filesystem>
#include <string>

struct sf_private_tag;  // libsndfile's file, which its header names SNDFILE

namespace audio {

class WavRecorder {
 public:
  // Replaces a regular file at path. Raises std::runtime_error naming the file when it cannot be
  // written, or when what stands at path is no regular file (a device, a pipe, a folder).
  WavRecorder(const std::filesystem::path& path, int rate, int channels);
  ~WavRecorder();  // finishes the file
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  // Appends frames of interleaved samples; false when they could not all be written, the reason
  // then in Error().
  bool Write(const float* samples, std::int64_t frames);
  std::string Error() const;

 private:
  sf_private_tag* _file;
};

}  // namespace audio
