// Clips decoded from real sound files, audio sources on the game clock, and the mix a run
// records: its length and loudness for clips of known samples.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "support/SoundFiles.h"
#include "support/TestContent.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using testing::HasSubstr;

constexpr float Frame = 0.1f;  // a tenth of a second: 4410 frames of the mix, exactly

class AudioTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine(); }

  // A clip of one second at the mix's rate, whose samples reach the mix as they are.
  static std::shared_ptr<AudioClip> Clip(float amplitude, double seconds = 1.0) {
    constexpr int Rate = engine::AudioMixer::Rate;
    return std::make_shared<AudioClip>(1, Rate, Square(static_cast<std::size_t>(seconds * Rate), 1, amplitude));
  }
  AudioSource& Source(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false) {
    auto& source = engine::SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.Clip = std::move(clip);
    source.SetVolume(volume);
    source.Loop = loop;
    return source;
  }
  std::filesystem::path Recorded() const { return Content.Root() / "run.wav"; }
};

TEST_F(AudioTest, ClipsDecodeFromWavAndOggVorbisWithTheirLengthChannelsAndRate) {
  struct Case {
    const char* File;
    SoundFormat Format;
    int Channels;
    int Rate;
    std::size_t Frames;
  };
  const Case cases[] = {
      {"mono16.wav", SoundFormat::Wav16, 1, 22050, 11025},
      {"stereo.wav", SoundFormat::WavFloat, 2, 44100, 4410},
      {"theme.ogg", SoundFormat::OggVorbis, 2, 48000, 24000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    Content.Write(std::string("Game/Resources/Audio/") + c.File,
                  SoundFileBytes(c.Format, c.Channels, c.Rate, Square(c.Frames, c.Channels, 0.5f)));
    const std::string name(c.File);
    const auto clip = Engine().Resources.Load<AudioClip>("Audio/" + name.substr(0, name.find('.')));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), c.Channels);
    EXPECT_EQ(clip->Frequency(), c.Rate);
    EXPECT_EQ(clip->Frames(), static_cast<std::int64_t>(c.Frames));
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.Frames) / c.Rate);
  }
  const auto pcm = Engine().Resources.Load<AudioClip>("Audio/mono16");
  EXPECT_NEAR(pcm->Samples()[0], 0.5f, 1e-4f);
  EXPECT_NEAR(pcm->Samples()[1], -0.5f, 1e-4f);
}

TEST_F(AudioTest, AFileThatIsNoSoundIsAnErrorNamingIt) {
  for (const char* bytes : {"", "RIFF....WAVEjunk", "OggS not really"}) {
    SCOPED_TRACE(bytes);
    Content.Write("Game/Resources/Audio/broken.wav", bytes);
    engine::ResourceStore store(Content.Root() / "Game" / "Resources");
    try {
      store.Load<AudioClip>("Audio/broken");
      ADD_FAILURE() << "expected an authoring error";
    } catch (const engine::AuthoringError& error) {
      EXPECT_THAT(error.what(), HasSubstr("broken.wav"));
    }
  }
}

TEST_F(AudioTest, ASourcePlaysOnTheGameClockUntilItsClipEndsOrLoops) {
  auto& once = Source(Clip(0.5f));
  auto& looped = Source(Clip(0.5f), 1, true);
  once.Play();
  looped.Play();
  StepFrames(5, Frame);
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_NEAR(once.Time(), 0.5, 1e-3);
  StepFrames(6, Frame);
  EXPECT_FALSE(once.IsPlaying()) << "the clip lasts one second";
  EXPECT_EQ(once.Time(), 0);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_NEAR(looped.Time(), 0.1, 1e-3);

  looped.Pause();
  StepFrames(3, Frame);
  EXPECT_FALSE(looped.IsPlaying());
  EXPECT_NEAR(looped.Time(), 0.1, 1e-3) << "a paused clip holds its place";
  looped.UnPause();
  StepFrames(1, Frame);
  EXPECT_NEAR(looped.Time(), 0.2, 1e-3);
  looped.Play();
  EXPECT_EQ(looped.Time(), 0) << "Play starts again from the beginning";
  looped.Stop();
  EXPECT_FALSE(looped.IsPlaying());
}

TEST_F(AudioTest, OneShotsPlayOnceBesideTheClipAndOnlyAnActiveEnabledSourcePlays) {
  auto& source = Source(Clip(0.5f), 1, true);
  source.PlayOneShot(Clip(0.5f, 0.25));
  EXPECT_FALSE(source.IsPlaying()) << "a one-shot is not the source's clip";
  EXPECT_EQ(source.OneShotsPlaying(), 1);
  StepFrames(3, Frame);
  EXPECT_EQ(source.OneShotsPlaying(), 0) << "a one-shot never loops";

  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying()) << "disabling stops the source";
  source.Play();
  source.PlayOneShot(Clip(0.5f));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  source.SetEnabled(true);
  source.Owner().SetActive(false);
  source.Play();
  EXPECT_FALSE(source.IsPlaying()) << "an inactive object plays nothing";
}

TEST_F(AudioTest, TheRecordedMixHasTheRunsLengthAndEachSourcesLoudness) {
  Engine().Audio.RecordTo(Recorded());
  // Half a second of silence, then a one-second clip at half volume that does not loop, and a
  // quarter-second one-shot at full volume over its start.
  StepFrames(5, Frame);
  auto& source = Source(Clip(0.8f), 0.5f);
  source.Play();
  source.PlayOneShot(Clip(0.2f, 0.25), 2);  // the scale makes it as loud as the clip: 0.5 * 2 * 0.2
  StepFrames(15, Frame);
  TearDownEngine();  // finishes the file

  const SoundData mix = ReadSoundFile(Recorded());
  constexpr std::size_t Second = engine::AudioMixer::Rate;
  EXPECT_EQ(mix.Channels, 2);
  EXPECT_EQ(mix.Rate, engine::AudioMixer::Rate);
  EXPECT_EQ(mix.Frames(), 2 * Second) << "twenty frames of a tenth of a second";
  EXPECT_EQ(mix.Peak(0, Second / 2), 0);
  EXPECT_NEAR(mix.Peak(Second / 2, Second / 4), 0.6f, 1e-3f) << "the clip and the one-shot add up";
  EXPECT_NEAR(mix.Peak(Second * 3 / 4 + 10, Second * 3 / 4 - 20), 0.4f, 1e-3f) << "the clip alone, at half volume";
  EXPECT_EQ(mix.Peak(Second * 3 / 2 + 10, Second / 2), 0) << "the clip has ended";
}

TEST_F(AudioTest, TheMixLeavesOutPausedSourcesAndClipsAtFullScale) {
  Engine().Audio.RecordTo(Recorded());
  auto& loud = Source(Clip(0.9f), 1, true);
  auto& louder = Source(Clip(0.9f), 1, true);
  loud.Play();
  louder.Play();
  StepFrames(2, Frame);
  loud.Pause();
  louder.Pause();
  StepFrames(2, Frame);
  loud.UnPause();
  StepFrames(2, Frame);
  TearDownEngine();

  const SoundData mix = ReadSoundFile(Recorded());
  constexpr std::size_t Tenth = engine::AudioMixer::Rate / 10;
  EXPECT_EQ(mix.Frames(), 6 * Tenth);
  EXPECT_NEAR(mix.Peak(0, 2 * Tenth), 1.0f, 1e-3f) << "1.8 is clipped, not wrapped around";
  EXPECT_EQ(mix.Peak(2 * Tenth, 2 * Tenth), 0);
  EXPECT_NEAR(mix.Peak(4 * Tenth, 2 * Tenth), 0.9f, 1e-3f);
}

// The magnitude spectrum of count frames of one channel from first, under a Blackman-Harris
// window, whose side lobes lie 92 dB down and fall from there; count is a power of 2.
std::vector<double> Spectrum(const SoundData& sound, std::size_t first, std::size_t count, int channel) {
  std::vector<std::complex<double>> bins(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double phase = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count - 1);
    const double window =
        0.35875 - 0.48829 * std::cos(phase) + 0.14128 * std::cos(2 * phase) - 0.01168 * std::cos(3 * phase);
    bins[i] = window * sound.Samples[(first + i) * sound.Channels + channel];
  }
  for (std::size_t i = 1, j = 0; i < count; ++i) {  // bit-reversed order
    std::size_t bit = count >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(bins[i], bins[j]);
  }
  for (std::size_t span = 2; span <= count; span <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(span));
    for (std::size_t start = 0; start < count; start += span) {
      std::complex<double> twiddle = 1;
      for (std::size_t k = 0; k < span / 2; ++k, twiddle *= turn) {
        const std::complex<double> even = bins[start + k], odd = twiddle * bins[start + k + span / 2];
        bins[start + k] = even + odd;
        bins[start + k + span / 2] = even - odd;
      }
    }
  }
  std::vector<double> magnitudes(count / 2);
  for (std::size_t i = 0; i < count / 2; ++i) magnitudes[i] = std::abs(bins[i]);
  return magnitudes;
}

// A 1 kHz tone at 22,050 frames per second, played into the 44,100 mix: the nearest frame would
// leave its image at 21.05 kHz; the band-limited converter leaves nothing above the clip's band.
TEST_F(AudioTest, AClipOfAnotherRateIsResampledWithoutImagesAndKeepsItsLengthAndCentre) {
  constexpr int ClipRate = 22050, Tone = 1000;
  std::vector<float> tone(ClipRate);  // one second
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * Tone * static_cast<double>(i) / ClipRate));
  const auto converterLoaded = [] { return dlopen("libsamplerate.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  Engine().Audio.RecordTo(Recorded());
  auto& source = Source(std::make_shared<AudioClip>(1, ClipRate, tone));
  source.Play();
  EXPECT_FALSE(converterLoaded()) << "a run that mixes no such clip needs no converter";
  StepFrames(9, Frame);
  EXPECT_TRUE(converterLoaded());
  EXPECT_TRUE(source.IsPlaying());
  StepFrames(2, Frame);
  EXPECT_FALSE(source.IsPlaying()) << "the clip still lasts one second";
  TearDownEngine();

  const SoundData mix = ReadSoundFile(Recorded());
  constexpr std::size_t Second = engine::AudioMixer::Rate;
  EXPECT_EQ(mix.Frames(), Second * 11 / 10) << "eleven frames of a tenth of a second";
  EXPECT_NEAR(mix.Peak(Second / 10, Second * 8 / 10), 0.5f, 2e-3f) << "the tone keeps its loudness";
  EXPECT_EQ(mix.Peak(Second + 100, Second / 10 - 100), 0) << "and ends after its second";
  for (std::size_t frame = 0; frame < mix.Frames(); ++frame)
    ASSERT_EQ(mix.Samples[2 * frame], mix.Samples[2 * frame + 1]) << "a mono clip sounds in the centre, " << frame;

  constexpr std::size_t Count = 16384;
  const std::vector<double> spectrum = Spectrum(mix, Second / 8, Count, 0);
  const auto bin = [&](double hertz) { return static_cast<std::size_t>(hertz * Count / Second); };
  const double tonePeak = *std::max_element(spectrum.begin() + bin(Tone - 50), spectrum.begin() + bin(Tone + 50));
  const double imagePeak = *std::max_element(spectrum.begin() + bin(ClipRate / 2.0), spectrum.end());
  EXPECT_LT(20 * std::log10(imagePeak / tonePeak), -90) << "dB, above the clip's band relative to the tone";
}

TEST_F(AudioTest, AnAuthoredSourceLoadsItsClipFromTheStore) {
  Content.Write("Game/Resources/Audio/theme.wav", SoundFileBytes(SoundFormat::Wav16, 1, 8000, Square(800, 1, 0.5f)));
  const nlohmann::json fields = {{"clip", "Audio/theme"}, {"loop", true}, {"volume", 1.5}};
  AudioSource source;
  engine::FieldReader reader("test", fields);
  source.ReadFields(reader);
  ASSERT_TRUE(source.Clip);
  EXPECT_EQ(source.Clip->Name(), "theme");
  EXPECT_TRUE(source.Loop);
  EXPECT_EQ(source.Volume(), 1) << "a volume is clamped to 0 to 1";

  const nlohmann::json missing = {{"clip", "Audio/none"}};
  engine::FieldReader missingReader("test", missing);
  EXPECT_THROW(source.ReadFields(missingReader), engine::AuthoringError);
}

}  // namespace
