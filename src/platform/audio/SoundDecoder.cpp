/*
 * Gives the header or the samples of a sound file held in memory. ReadSoundHeader tries
 * ParseSoundHeader first and opens the file with libsndfile only when that yields nothing, while
 * DecodeSound goes straight to OpenSound. OpenSound lets the library read the caller's string
 * through callbacks, without copying it, so the string must outlive the object. Headers from both
 * routes pass Usable before they are returned.
 */
#include "SoundDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "SoundHeaderParser.h"
#include "SoundLibrary.h"

namespace audio {
namespace {

// Raises UnreadableSound when the header describes no clip this engine holds.
const SoundHeader& Usable(const SoundHeader& header) {
  if (header.Channels < 1 || header.Frequency < 1 || header.Frames < 0)
    throw UnreadableSound("the sound file's header gives no usable length, channels or rate");
  // Dividing the limit avoids overflow in Frames * Channels, and the check above rules out a zero
  // divisor. For stereo the limit is 57,600,000 / 2 = 28,800,000 frames.
  if (header.Frames > MaxClipSamples / header.Channels)
    throw UnreadableSound("the sound file claims " + std::to_string(header.Frames) + " frames of " +
                          std::to_string(header.Channels) + " channels, more than the " +
                          std::to_string(MaxClipSamples) + " samples a clip may have");
  return header;
}

// Position stays between 0 and the size: Seek clamps it and Read advances it by no more than what
// is left.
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
  // At the end this is 0, which tells the library that the file is over.
  const sf_count_t available = std::min(count, Size(file) - memory.Position);
  std::memcpy(destination, memory.Bytes.data() + memory.Position, static_cast<std::size_t>(available));
  memory.Position += available;
  return available;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* file) { return static_cast<MemoryFile*>(file)->Position; }

// An open sound file in memory, closed when it goes.
class OpenSound {
 public:
  explicit OpenSound(const std::string& bytes) : _memory{bytes} {
    // Has to come before the first sf_ call, as the library is loaded on demand.
    LoadSoundLibrary();
    SF_VIRTUAL_IO io{&Size, &Seek, &Read, &Write, &Tell};
    // The library keeps the pointer to _memory for its later callbacks, so the object must not
    // move while the file is open; hence the deleted copies.
    _file = sf_open_virtual(&io, SFM_READ, &_info, &_memory);
    // There is no handle to ask after a failed open; a null one gives the error of that open.
    if (!_file)
      throw UnreadableSound(std::string("not a sound file this engine decodes (") + sf_strerror(nullptr) + ")");
    // A constructor that throws gets no destructor call, so the file must be closed here.
    try {
      Usable(Header());
    } catch (...) {
      sf_close(_file);
      throw;
    }
  }
  ~OpenSound() { sf_close(_file); }
  OpenSound(const OpenSound&) = delete;
  OpenSound& operator=(const OpenSound&) = delete;

  SoundHeader Header() const { return {_info.channels, _info.samplerate, _info.frames}; }

  // Read piece by piece: a header may claim frames that the file does not hold.
  std::vector<float> Samples() {
    constexpr sf_count_t PieceFrames = 64 * 1024;
    std::vector<float> samples;
    // Memory grows with what is really read: 150,000 frames come as 65,536, 65,536 and 18,928. If
    // a header claims millions but the file holds 1,000, one piece is allocated, cut back to 1,000
    // frames, and the short read ends the loop.
    for (sf_count_t left = _info.frames; left > 0;) {
      const std::size_t had = samples.size();
      const sf_count_t want = std::min(left, PieceFrames);
      samples.resize(had + static_cast<std::size_t>(want * _info.channels));
      // A negative count is taken as nothing read, which keeps the resize below valid.
      const sf_count_t read = std::max<sf_count_t>(sf_readf_float(_file, samples.data() + had, want), 0);
      samples.resize(had + static_cast<std::size_t>(read * _info.channels));
      if (read < want) break;
      left -= read;
    }
    return samples;
  }

 private:
  MemoryFile _memory;
  SF_INFO _info{};
  SNDFILE* _file = nullptr;
};

}  // namespace

SoundHeader ReadSoundHeader(const std::string& bytes) {
  if (const auto parsed = ParseSoundHeader(bytes)) return Usable(*parsed);
  return OpenSound(bytes).Header();
}

DecodedSound DecodeSound(const std::string& bytes) {
  OpenSound sound(bytes);
  const SoundHeader header = sound.Header();
  // Samples may hold fewer frames than the header claims, so the clip's real length is
  // Samples.size() / Channels.
  return {header.Channels, header.Frequency, sound.Samples()};
}

}  // namespace audio
