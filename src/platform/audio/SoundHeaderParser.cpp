/*
 * Works out channels, rate and frame count of a WAV or Ogg Vorbis file from its raw bytes.
 * ParseSoundHeader tries ParseWav, then ParseOggVorbis; each first checks its format's signature,
 * so one format is not taken for the other. A layout they do not accept yields nothing, and
 * ReadSoundHeader then asks the decoder library. The pieces passed around are views into the
 * caller's bytes, and bounds are checked before LittleEndian reads, because it checks none itself.
 */
#include "SoundHeaderParser.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace audio {
namespace {

// Starts at the highest byte and shifts down: bytes 44 AC (hex) with count 2 give 0xAC44, or
// 44100. The cast to unsigned char stops a byte above 0x7F from being sign-extended over the
// others. The result has room for a count of up to 4.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// --- WAV: a RIFF file of chunks, "fmt " before "data".

struct WavFormat {
  int Channels = 0;
  int Frequency = 0;
  std::uint32_t BlockAlign = 0;
};

bool SampleFormatRead(std::uint32_t tag, std::uint32_t bits) {
  constexpr std::uint32_t Pcm = 1, Float = 3;
  if (tag == Pcm) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (tag == Float) return bits == 32 || bits == 64;
  return false;
}

// The size checks cover the offsets read after them: 16 bytes for the plain fields, 40 for the
// extensible form.
std::optional<WavFormat> ParseWavFormat(std::string_view chunk) {
  constexpr std::uint32_t Extensible = 0xFFFE;
  if (chunk.size() < 16) return std::nullopt;
  std::uint32_t tag = LittleEndian(chunk, 0, 2);
  const std::uint32_t bits = LittleEndian(chunk, 14, 2);
  if (tag == Extensible) {
    if (chunk.size() < 40) return std::nullopt;
    tag = LittleEndian(chunk, 24, 2);  // the first bytes of the sub-format's GUID
  }
  const WavFormat format{static_cast<int>(LittleEndian(chunk, 2, 2)), static_cast<int>(LittleEndian(chunk, 4, 4)),
                         LittleEndian(chunk, 12, 2)};
  // A block is one frame, so 16-bit stereo needs 2 * 16 / 8 = 4 bytes. This match also guarantees
  // a BlockAlign of at least 1, by which ParseWav divides. A rate too large for int turns negative
  // in the cast and is refused here.
  if (!SampleFormatRead(tag, bits) || format.Channels < 1 || format.Frequency < 1 ||
      format.BlockAlign != static_cast<std::uint32_t>(format.Channels) * bits / 8)
    return std::nullopt;
  return format;
}

std::optional<SoundHeader> ParseWav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  std::optional<WavFormat> format;
  // The offsets are 64 bits wide so that adding a 32-bit chunk size cannot wrap and send the walk
  // backwards.
  for (std::uint64_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
    const std::uint64_t body = at + 8;
    if (id == "data") {
      // A size of nothing or of everything is a writer that never came back to fill it in.
      if (!format || size == 0 || size == 0xFFFFFFFF) return std::nullopt;
      // A file cut short counts for what it holds: a claimed 1,000 bytes with 602 present, at 4
      // bytes a frame, gives 150 frames, and the incomplete last one is dropped.
      const std::uint64_t held = std::min<std::uint64_t>(size, bytes.size() - body);
      return SoundHeader{format->Channels, format->Frequency, static_cast<std::int64_t>(held / format->BlockAlign)};
    }
    if (id == "fmt ") {
      if (body + size > bytes.size()) return std::nullopt;
      format = ParseWavFormat(bytes.substr(body, size));
      if (!format) return std::nullopt;
    }
    at = body + size + (size & 1);  // chunks start at even offsets
  }
  return std::nullopt;
}

// --- Ogg Vorbis: pages of packets; the first page holds the identification header alone.

struct OggPage {
  // Whole runs from the page's signature to the end of its body, the span the checksum covers;
  // Body is the packet data alone.
  std::uint8_t Type = 0;
  std::int64_t Granule = 0;
  std::uint32_t Serial = 0;
  std::string_view Whole;
  std::string_view Body;
};

// Entry i is what byte i leaves after eight steps of the checksum, highest bit first, so that
// OggCrc can advance a byte at a time. Entry 1, for example, shifts its single bit out at the
// eighth step and becomes 0x04C11DB7.
constexpr std::array<std::uint32_t, 256> OggCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    table[i] = crc;
  }
  return table;
}();

// The page's checksum, computed with its own checksum field as zeros.
std::uint32_t OggCrc(std::string_view page) {
  constexpr std::size_t Field = 22;
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto byte = i >= Field && i < Field + 4 ? 0u : static_cast<unsigned char>(page[i]);
    crc = crc << 8 ^ OggCrcTable[(crc >> 24 ^ byte) & 0xFF];
  }
  return crc;
}

// The header, the segment table and the body are each checked against the end of the bytes before
// they are read, since each one's length is known only from the one before.
std::optional<OggPage> OggPageAt(std::string_view bytes, std::size_t at) {
  constexpr std::size_t HeaderSize = 27;
  if (at + HeaderSize > bytes.size() || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0) return std::nullopt;
  const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
  if (at + HeaderSize + segments > bytes.size()) return std::nullopt;
  std::size_t length = 0;
  // The table lists the segment sizes, and their sum is the body's length: 255, 255 and 10 make
  // 520 bytes.
  for (std::size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[at + HeaderSize + i]);
  const std::size_t body = at + HeaderSize + segments;
  if (body + length > bytes.size()) return std::nullopt;
  const auto granule =
      static_cast<std::uint64_t>(LittleEndian(bytes, at + 10, 4)) << 32 | LittleEndian(bytes, at + 6, 4);
  OggPage page{static_cast<std::uint8_t>(bytes[at + 5]), static_cast<std::int64_t>(granule),
               LittleEndian(bytes, at + 14, 4), bytes.substr(at, body + length - at), bytes.substr(body, length)};
  // The four signature letters can also turn up by chance inside packet data, where LastOggPage
  // would stumble on them; the checksum tells a real page from such a match.
  if (OggCrc(page.Whole) != LittleEndian(bytes, at + 22, 4)) return std::nullopt;
  return page;
}

// The stream's last page that ends a packet, found from the file's end.
std::optional<OggPage> LastOggPage(std::string_view bytes) {
  // Stopping at offset 0 leaves out the identification page and keeps at - 1 from wrapping round.
  // A match that is no valid page, or a page on which no packet ends, moves the search further
  // towards the start.
  for (std::size_t at = bytes.rfind("OggS"); at != std::string_view::npos && at > 0; at = bytes.rfind("OggS", at - 1)) {
    const auto page = OggPageAt(bytes, at);
    constexpr std::int64_t NoPacketEnds = -1;
    if (page && page->Granule != NoPacketEnds) return page;
  }
  return std::nullopt;
}

std::optional<SoundHeader> ParseOggVorbis(std::string_view bytes) {
  constexpr std::uint8_t FirstOfStream = 0x02;
  constexpr std::size_t IdentificationSize = 30;
  const auto first = OggPageAt(bytes, 0);
  // The first page must carry the start-of-stream flag and no other. The body's minimum size
  // covers the fixed offsets read below.
  if (!first || first->Type != FirstOfStream || first->Body.size() < IdentificationSize ||
      first->Body.substr(0, 7) != std::string_view("\x01vorbis", 7) || LittleEndian(first->Body, 7, 4) != 0)
    return std::nullopt;
  const int channels = static_cast<unsigned char>(first->Body[11]);
  const auto frequency = static_cast<int>(LittleEndian(first->Body, 12, 4));
  if (channels < 1 || frequency < 1) return std::nullopt;
  const auto last = LastOggPage(bytes);
  // With no later page that ends a packet, the header still stands, with a length of zero frames.
  if (!last) return SoundHeader{channels, frequency, 0};
  // A different serial means that the file ends in another stream, whose position says nothing
  // about the length of the first.
  if (last->Serial != first->Serial || last->Granule < 0) return std::nullopt;
  // In Vorbis the granule position counts the frames completed by the end of the page, so the last
  // one is the stream's length.
  return SoundHeader{channels, frequency, last->Granule};
}

}  // namespace

std::optional<SoundHeader> ParseSoundHeader(std::string_view bytes) {
  if (auto wav = ParseWav(bytes)) return wav;
  return ParseOggVorbis(bytes);
}

}  // namespace audio
