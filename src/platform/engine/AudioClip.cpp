// Decoding of clips through libsndfile, reading from the bytes in memory so that clips from the
// store and from content bundles decode alike. Nothing of libsndfile shows in the engine headers.
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "Fields.h"
#include "Resources.h"
#include "SoundLibrary.h"

namespace engine {
namespace {

// The sound file as libsndfile sees it through the callbacks below. It refers to the caller's
// string, which must outlive the open handle.
struct MemoryFile {
  const std::string& Bytes;
  sf_count_t Position = 0;
};

sf_count_t Size(void* file) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->Bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* file) {
  auto& memory = *static_cast<MemoryFile*>(file);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory.Position : Size(file);
  // Clamped to the file, so Read never computes a negative remainder: seeking to 120 in 100 bytes
  // lands on 100.
  memory.Position = std::clamp<sf_count_t>(base + offset, 0, Size(file));
  return memory.Position;
}

sf_count_t Read(void* destination, sf_count_t count, void* file) {
  auto& memory = *static_cast<MemoryFile*>(file);
  // Near the end only the rest is handed out: with 100 bytes and the position at 90, a request for
  // 64 gives 10, and the next gives 0.
  const sf_count_t available = std::min(count, Size(file) - memory.Position);
  std::memcpy(destination, memory.Bytes.data() + memory.Position, static_cast<std::size_t>(available));
  memory.Position += available;
  return available;
}

// Fills the write slot of the callback table; Decode opens for reading only.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* file) { return static_cast<MemoryFile*>(file)->Position; }

}  // namespace

AudioClip::AudioClip(int channels, int frequency, std::vector<float> samples)
    : _channels(channels), _frequency(frequency), _samples(std::move(samples)) {
  // The channel count is tested first, so the remainder never divides by zero. Five samples in two
  // channels are refused, since the last frame would lack its right side.
  if (channels < 1 || frequency < 1 || _samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("An audio clip needs one channel or more, a frequency and whole frames");
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& where, std::string bytes) {
  LoadSoundLibrary();
  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io{&Size, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!file) throw AuthoringError(where + ": not a sound file this engine decodes (" + sf_strerror(nullptr) + ")");
  // A frame count beyond what memory can hold is a damaged header, not a clip.
  constexpr sf_count_t MaximumSamples = std::numeric_limits<int>::max();
  // Dividing the limit instead of multiplying the frames keeps the test itself from overflowing.
  // For stereo it allows 2147483647 / 2 = 1073741823 frames. The channel test comes first, so the
  // divisor is at least 1.
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0 || info.frames > MaximumSamples / info.channels) {
    sf_close(file);
    throw AuthoringError(where + ": the sound file's header gives no usable length, channels or rate");
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  // Keeps only what was really decoded: if a stereo header promises 1000 frames and 600 arrive,
  // 2000 samples shrink to 1200. A negative count becomes an empty clip.
  samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
  return std::make_shared<AudioClip>(info.channels, info.samplerate, std::move(samples));
}

}  // namespace engine
