#include "SoundDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "SoundLibrary.h"

namespace audio {
namespace {

struct MemoryFile {
  const std::string& Bytes;
  sf_count_t Position = 0;
};

sf_count_t Size(void* file) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->Bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* file) {
  auto& memory = *static_cast<MemoryFile*>(file);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory.Position : Size(file);
  memory.Position = std::clamp<sf_count_t>(base + offset, 0, Size(file));
  return memory.Position;
}

sf_count_t Read(void* destination, sf_count_t count, void* file) {
  auto& memory = *static_cast<MemoryFile*>(file);
  const sf_count_t available = std::min(count, Size(file) - memory.Position);
  std::memcpy(destination, memory.Bytes.data() + memory.Position, static_cast<std::size_t>(available));
  memory.Position += available;
  return available;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* file) { return static_cast<MemoryFile*>(file)->Position; }

}  // namespace

DecodedSound DecodeSound(const std::string& bytes) {
  LoadSoundLibrary();
  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io{&Size, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!file) throw UnreadableSound(std::string("not a sound file this engine decodes (") + sf_strerror(nullptr) + ")");
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    sf_close(file);
    throw UnreadableSound("the sound file's header gives no usable length, channels or rate");
  }
  if (info.frames > MaxClipSamples / info.channels) {
    sf_close(file);
    throw UnreadableSound("the sound file claims " + std::to_string(info.frames) + " frames of " +
                          std::to_string(info.channels) + " channels, more than the " + std::to_string(MaxClipSamples) +
                          " samples a clip may have");
  }
  // Read piece by piece: a header may claim frames that the file does not hold.
  constexpr sf_count_t PieceFrames = 64 * 1024;
  std::vector<float> samples;
  for (sf_count_t left = info.frames; left > 0;) {
    const std::size_t had = samples.size();
    const sf_count_t want = std::min(left, PieceFrames);
    samples.resize(had + static_cast<std::size_t>(want * info.channels));
    const sf_count_t read = std::max<sf_count_t>(sf_readf_float(file, samples.data() + had, want), 0);
    samples.resize(had + static_cast<std::size_t>(read * info.channels));
    if (read < want) break;
    left -= read;
  }
  sf_close(file);
  return {info.channels, info.samplerate, std::move(samples)};
}

}  // namespace audio
