// Clips decoded from real sound files, audio sources on the game clock, and the mix a run
// records: its length and loudness for clips of known samples.
#include <gmock/gmock.h>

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

  // A clip of one second at 8000 frames per second.
  static std::shared_ptr<AudioClip> Clip(float amplitude, double seconds = 1.0) {
    const auto frames = static_cast<std::size_t>(seconds * 8000);
    return std::make_shared<AudioClip>(1, 8000, Square(frames, 1, amplitude));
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
