#pragma once
// The headers of the two formats a game's clips come in, WAV and Ogg Vorbis, read from the bytes
// without the decoder library: loading a clip then maps no codec library and sets up no decoder,
// which for Ogg Vorbis means building every codebook of the stream.
#include <optional>
#include <string_view>

#include "SoundDecoder.h"

namespace audio {

// The header of a PCM or float WAV file, or of an Ogg Vorbis stream; nothing for any other bytes,
// including a file of these formats laid out in a way not read here (RF64, a chained or
// multiplexed Ogg stream), which the decoder library then reads. The frames are what the file
// holds: for a WAV, of the data chunk as far as the file goes; for Ogg Vorbis, the granule
// position of the stream's last page.
std::optional<SoundHeader> ParseSoundHeader(std::string_view bytes);

}  // namespace audio
