#pragma once
// Plays clips by name on audio sources of the system's own object: one music channel, made by
// Initialize, that can be paused and resumed, and one sound channel per clip name, made on the
// first PlaySound of the name and reused with the loop flag and volume it was made with.
#include <map>
#include <string>
#include <string_view>

#include "core/GameSystem.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Object.h"

namespace host {

class AudioSystem : public GameSystem {
  ENGINE_TYPE_NAME(AudioSystem)
 public:
  void Initialize() override;

  // Each call loads the clip again through the asset factory. Raises an error before Initialize.
  void PlayMusic(std::string_view audioName, bool isLoop, float volume, bool isPlayOneShot);
  void PauseMusic();
  void RecoverMusic();
  void PlaySound(std::string_view audioName, bool isLoop, float volume, bool isPlayOneShot);

  // The channels, for whoever needs to see what plays: none before Initialize.
  engine::AudioSource* MusicChannel() const { return _musicAudioSource.Get(); }
  engine::AudioSource* SoundChannel(std::string_view audioName) const;

 private:
  static void AudioSourceCommon(engine::AudioSource& audioSource, std::string_view audioName, bool isLoop, float volume,
                                bool isPlayOneShot);
  engine::AudioSource& Music() const;

  // Music has no switch: nothing would read it, so PlayMusic always plays.
  engine::Ref<engine::AudioSource> _musicAudioSource;
  std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>> _soundAudioSources;
  bool _soundEnable = true;  // nothing turns it off; the game consults its save record instead
};

}  // namespace host
