// One music channel, one sound channel per clip name that keeps its first call's loop and volume,
// and the rule that a disabled channel is set up but plays nothing.
#include "ServicesHost.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Resources.h"
#include "services/AudioSystem.h"
#include "support/SoundFiles.h"

namespace {

class AudioSystemTest : public ServicesTest {
 protected:
  // Writes the three clips, starts the engine with the system and initializes it, which adds the
  // music channel. Tests name a clip by its file name without folder or extension.
  host::AudioSystem& StartAudio() {
    for (const char* clip : {"coin", "jump", "theme"})
      Content.Write(std::string("Game/Resources/Audio/") + clip + ".wav",
                    SoundFileBytes(SoundFormat::Wav16, 1, 8000, Square(8000, 1, 0.5f)));
    auto& audio = StartWith<host::AudioSystem>();
    audio.Initialize();
    return audio;
  }
  // Counts the audio sources on the object that owns the system; the cast gives null for other
  // components, which add 0.
  static int Channels(const host::AudioSystem& audio) {
    int count = 0;
    for (const auto& component : audio.Owner().Components())
      count += dynamic_cast<engine::AudioSource*>(component.get()) != nullptr;
    return count;
  }
};

TEST_F(AudioSystemTest, EachSoundNameHasOneChannelThatKeepsItsFirstCallsLoopAndVolume) {
  auto& audio = StartAudio();
  EXPECT_EQ(Channels(audio), 1) << "the music channel";
  audio.PlaySound("coin", false, 0.5f, false);
  EXPECT_EQ(Channels(audio), 2);
  engine::AudioSource* coin = audio.SoundChannel("coin");
  ASSERT_TRUE(coin);
  EXPECT_TRUE(coin->IsPlaying());
  // Moves playback on by 0.6 s, so that a time of 0 further down proves a restart.
  StepFrames(6, 0.1f);

  // Asks for another loop, volume and mode than the first call; the channel keeps the first loop
  // and volume.
  audio.PlaySound("coin", true, 1.0f, true);
  EXPECT_EQ(Channels(audio), 2) << "the second call reuses the channel";
  EXPECT_EQ(audio.SoundChannel("coin"), coin);
  EXPECT_EQ(coin->Volume(), 0.5f);
  EXPECT_FALSE(coin->Loop);
  EXPECT_TRUE(coin->IsPlaying()) << "a one-shot request restarts the clip instead";
  EXPECT_EQ(coin->OneShotsPlaying(), 0);
  EXPECT_EQ(coin->Time(), 0);

  // On a new channel the one-shot request is honoured: it counts as a one-shot, and the channel
  // itself does not report playing.
  audio.PlaySound("jump", true, 0.25f, true);
  EXPECT_EQ(Channels(audio), 3);
  EXPECT_EQ(audio.SoundChannel("jump")->OneShotsPlaying(), 1);
  EXPECT_FALSE(audio.SoundChannel("jump")->IsPlaying());
}

TEST_F(AudioSystemTest, MusicPausesResumesAndOnADisabledChannelIsSetUpButSilent) {
  auto& audio = StartAudio();
  engine::AudioSource& music = *audio.MusicChannel();
  audio.PlayMusic("theme", true, 0.7f, false);
  StepFrames(3, 0.1f);
  audio.PauseMusic();
  StepFrames(3, 0.1f);
  // Only the three frames before the pause count; after the resume playback goes on from 0.3 and
  // not from the start.
  EXPECT_NEAR(music.Time(), 0.3, 1e-3);
  audio.RecoverMusic();
  StepFrames(1, 0.1f);
  EXPECT_NEAR(music.Time(), 0.4, 1e-3);

  music.SetEnabled(false);
  audio.PlayMusic(" jump ", false, 0.2f, false);
  // Stops the test before the next line dereferences an empty clip.
  ASSERT_TRUE(music.Clip);
  EXPECT_EQ(music.Clip->Name(), "jump") << "the factory trims the clip name";
  EXPECT_FALSE(music.Loop);
  EXPECT_EQ(music.Volume(), 0.2f);
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioSystemTest, AnUnknownClipLeavesTheChannelSilentAndMusicNeedsInitialize) {
  auto& audio = StartAudio();
  audio.PlaySound("missing", false, 1, false);
  // The channel is made even though no clip was found, and nothing is logged.
  ASSERT_TRUE(audio.SoundChannel("missing"));
  EXPECT_FALSE(audio.SoundChannel("missing")->Clip);
  EXPECT_FALSE(audio.SoundChannel("missing")->IsPlaying());
  EXPECT_TRUE(Log.Lines().empty());

  // Never initialized, so it has no music channel to play on.
  auto& uninitialised = engine::SceneObject::Create("Other").AddComponent<host::AudioSystem>();
  EXPECT_THROW(uninitialised.PlayMusic("theme", true, 1, false), std::logic_error);
}

}  // namespace
