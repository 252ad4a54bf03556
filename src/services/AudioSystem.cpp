/*
 * Sets up audio sources on the owner object and starts clips on them. Music reuses the one source
 * Initialize adds, while sounds look up a source by clip name and add one when the lookup yields
 * nothing. Both go through AudioSourceCommon, which configures the source before playing it.
 */
#include "AudioSystem.h"

#include <stdexcept>

#include "core/Factorys.h"
#include "platform/engine/SceneObject.h"

namespace host {

void AudioSystem::Initialize() {
  GameSystem::Initialize();
  _musicAudioSource = &Owner().AddComponent<engine::AudioSource>();
}

// Turns a missing channel into an error for the music calls, where MusicChannel gives null.
engine::AudioSource& AudioSystem::Music() const {
  engine::AudioSource* music = _musicAudioSource.Get();
  if (!music) throw std::logic_error("AudioSystem has no music channel: Initialize makes it");
  return *music;
}

void AudioSystem::PlayMusic(std::string_view audioName, bool isLoop, float volume, bool isPlayOneShot) {
  AudioSourceCommon(Music(), audioName, isLoop, volume, isPlayOneShot);
}

void AudioSystem::PauseMusic() { Music().Pause(); }

void AudioSystem::RecoverMusic() { Music().UnPause(); }

void AudioSystem::PlaySound(std::string_view audioName, bool isLoop, float volume, bool isPlayOneShot) {
  if (!_soundEnable) return;
  if (engine::AudioSource* channel = SoundChannel(audioName)) {
    // The channel keeps what its first call gave it: this call's loop, volume and one-shot
    // request are not applied.
    channel->Play();
    return;
  }
  auto& channel = Owner().AddComponent<engine::AudioSource>();
  // The name may already be in the map with a reference that yields null; a plain insert would
  // keep that dead entry.
  _soundAudioSources.insert_or_assign(std::string(audioName), engine::Ref<engine::AudioSource>(&channel));
  AudioSourceCommon(channel, audioName, isLoop, volume, isPlayOneShot);
}

engine::AudioSource* AudioSystem::SoundChannel(std::string_view audioName) const {
  const auto found = _soundAudioSources.find(audioName);
  return found == _soundAudioSources.end() ? nullptr : found->second.Get();
}

void AudioSystem::AudioSourceCommon(engine::AudioSource& audioSource, std::string_view audioName, bool isLoop,
                                    float volume, bool isPlayOneShot) {
  audioSource.Loop = isLoop;
  audioSource.SetVolume(volume);
  audioSource.Clip = Factorys::GetAssetFactory()->LoadAudioClip(audioName);
  // A disabled source still takes the new loop flag, volume and clip, but is not started.
  if (!audioSource.Enabled()) return;
  if (isPlayOneShot)
    audioSource.PlayOneShot(audioSource.Clip);
  else
    audioSource.Play();
}

}  // namespace host
