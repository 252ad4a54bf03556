// Sound files decoded from memory and recorded frame by frame, for samples of known values.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundHeaderParser.h"
#include "platform/audio/WavRecorder.h"
#include "support/SoundFiles.h"

namespace {

using testing::HasSubstr;

TEST(SoundDecoderTest, DecodesWavAndOggVorbisWithTheirChannelsRateAndSamples) {
  struct Case {
    SoundFormat Format;
    int Channels;
    int Rate;
    std::size_t Frames;
  };
  const Case cases[] = {{SoundFormat::Wav16, 1, 22050, 11025},
                        {SoundFormat::WavFloat, 2, 44100, 4410},
                        {SoundFormat::OggVorbis, 2, 48000, 24000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate);
    const auto sound =
        audio::DecodeSound(SoundFileBytes(c.Format, c.Channels, c.Rate, Square(c.Frames, c.Channels, 0.5f)));
    EXPECT_EQ(sound.Channels, c.Channels);
    EXPECT_EQ(sound.Frequency, c.Rate);
    EXPECT_EQ(sound.Samples.size(), c.Frames * static_cast<std::size_t>(c.Channels));
  }
  const auto pcm = audio::DecodeSound(SoundFileBytes(SoundFormat::Wav16, 1, 8000, Square(2, 1, 0.5f)));
  EXPECT_NEAR(pcm.Samples[0], 0.5f, 1e-4f);
  EXPECT_NEAR(pcm.Samples[1], -0.5f, 1e-4f);
}

// WAV and Ogg Vorbis headers are read without the decoder: what they tell must be what decoding
// finds, for a file cut short too, and for lengths around Vorbis blocks and Ogg pages.
TEST(SoundDecoderTest, TheHeaderTellsTheChannelsRateAndFramesThatDecodingFinds) {
  struct Case {
    SoundFormat Format;
    int Channels;
    int Rate;
    std::size_t Frames;
    std::size_t CutBytes;
  };
  const Case cases[] = {{SoundFormat::Wav16, 1, 22050, 1, 0},         {SoundFormat::Wav16, 2, 8000, 3000, 0},
                        {SoundFormat::Wav16, 2, 8000, 3000, 1001},    {SoundFormat::WavFloat, 2, 44100, 4410, 0},
                        {SoundFormat::OggVorbis, 1, 44100, 1, 0},     {SoundFormat::OggVorbis, 2, 48000, 24000, 0},
                        {SoundFormat::OggVorbis, 2, 44100, 99999, 0}, {SoundFormat::Flac16, 2, 44100, 1000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Format) << ", " << c.Frames << " frames, cut " << c.CutBytes);
    std::string bytes = SoundFileBytes(c.Format, c.Channels, c.Rate, Square(c.Frames, c.Channels, 0.5f));
    bytes.resize(bytes.size() - c.CutBytes);
    EXPECT_EQ(audio::ParseSoundHeader(bytes).has_value(), c.Format != SoundFormat::Flac16)
        << "WAV and Ogg Vorbis need no decoder library for their header";
    const auto header = audio::ReadSoundHeader(bytes);
    const auto sound = audio::DecodeSound(bytes);
    EXPECT_EQ(header.Channels, c.Channels);
    EXPECT_EQ(header.Frequency, c.Rate);
    EXPECT_EQ(header.Frames, static_cast<std::int64_t>(sound.Samples.size()) / c.Channels);
    if (c.CutBytes == 0) {
      EXPECT_EQ(header.Frames, static_cast<std::int64_t>(c.Frames));
    }
  }
}

TEST(SoundDecoderTest, BytesThatAreNoSoundAreUnreadable) {
  for (const char* bytes : {"", "RIFF....WAVEjunk", "OggS not really"}) {
    SCOPED_TRACE(bytes);
    EXPECT_THROW(audio::DecodeSound(bytes), audio::UnreadableSound);
    EXPECT_THROW(audio::ReadSoundHeader(bytes), audio::UnreadableSound);
  }
}

// The FLAC file's stream information made to claim the number of frames: the low 36 bits of the
// 64 that follow the block sizes and frame sizes.
std::string ClaimingFrames(std::string flac, std::uint64_t frames) {
  constexpr std::size_t At = 18;
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < 8; ++i) packed = packed << 8 | static_cast<unsigned char>(flac[At + i]);
  packed = (packed & ~((std::uint64_t{1} << 36) - 1)) | frames;
  for (std::size_t i = 0; i < 8; ++i) flac[At + i] = static_cast<char>(packed >> (56 - 8 * i));
  return flac;
}

TEST(SoundDecoderTest, AHeaderClaimingMoreThanAClipMayHoldIsUnreadableAndOneClaimingMoreThanItHoldsGivesWhatItHolds) {
  const std::string flac = SoundFileBytes(SoundFormat::Flac16, 2, 44100, Square(1000, 2, 0.5f));
  try {
    audio::DecodeSound(ClaimingFrames(flac, std::uint64_t{1} << 31));
    FAIL();
  } catch (const audio::UnreadableSound& error) {
    EXPECT_THAT(error.what(), HasSubstr("claims 2147483648 frames of 2 channels, more than the 57600000 samples"));
  }
  // Within the limit, a false claim costs what the file holds, not what it claims.
  const auto sound = audio::DecodeSound(ClaimingFrames(flac, 20'000'000));
  EXPECT_LE(sound.Samples.size(), 2000u);
}

class WavRecorderTest : public testing::Test {
 protected:
  std::filesystem::path Folder =
      std::filesystem::path(testing::TempDir()) / "wav" / testing::UnitTest::GetInstance()->current_test_info()->name();
  void SetUp() override {
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
};

TEST_F(WavRecorderTest, TheFileHoldsEveryFrameWrittenClippedAtFullScaleEvenBeforeItIsFinished) {
  const auto file = Folder / "run.wav";
  audio::WavRecorder recorder(file, 44100, 2);
  const std::vector<float> loud = Square(100, 2, 2.0f);
  ASSERT_TRUE(recorder.Write(loud.data(), 100));
  ASSERT_TRUE(recorder.Write(loud.data(), 50));
  const SoundData written = ReadSoundFile(file);
  EXPECT_EQ(written.Channels, 2);
  EXPECT_EQ(written.Rate, 44100);
  EXPECT_EQ(written.Frames(), 150u);
  EXPECT_NEAR(written.Peak(0, 150), 1.0f, 1e-3f);
}

// Past 4 GiB the file becomes RF64, whose 64-bit sizes go where a short file keeps a JUNK chunk:
// what a run of hours needs is not written in a test, but the room for it is.
TEST_F(WavRecorderTest, AShortRecordingIsAWavFileWithRoomForTheSizesOfALongOne) {
  const auto file = Folder / "run.wav";
  {
    audio::WavRecorder recorder(file, 44100, 2);
    const std::vector<float> quiet = Square(10, 2, 0.1f);
    ASSERT_TRUE(recorder.Write(quiet.data(), 10));
  }
  std::ifstream in(file, std::ios::binary);
  std::string header(16, '\0');
  in.read(header.data(), 16);
  EXPECT_EQ(header.substr(0, 4), "RIFF");
  EXPECT_EQ(header.substr(8, 8), "WAVEJUNK");
  EXPECT_EQ(ReadSoundFile(file).Frames(), 10u);
}

TEST_F(WavRecorderTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  const auto file = Folder / "missing" / "run.wav";
  try {
    audio::WavRecorder recorder(file, 44100, 2);
    ADD_FAILURE() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(file.string()));
  }
}

}  // namespace
