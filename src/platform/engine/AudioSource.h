#pragma once
// A component that plays audio clips: one clip of its own, started from the beginning, looped or
// not, paused and resumed, and any number of one-shots over it, each played once. Its time
// advances with the game clock, frame by frame, through the engine's mixer, which is what makes a
// run audible (gamehost --audio-out). A source plays only while it is active and enabled; being
// disabled or deactivated stops it.
#include <cstdint>
#include <memory>
#include <vector>

#include "Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
  ENGINE_TYPE_NAME(AudioSource)
 public:
  std::shared_ptr<AudioClip> Clip;
  bool Loop = false;

  float Volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to 0 to 1

  // Starts the clip from its beginning, restarting it if it plays. Nothing plays without a clip,
  // or while the source is not active and enabled.
  void Play();
  // Plays the clip once, at the source's volume times volumeScale, beside whatever plays.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Pause();    // everything the source plays holds its place
  void UnPause();  // and goes on from there
  void Stop();     // the clip and every one-shot; the clip's time goes back to 0

  bool IsPlaying() const { return _playing && !_paused; }  // the clip, not the one-shots
  int OneShotsPlaying() const { return static_cast<int>(_oneShots.size()); }
  double Time() const;  // seconds into the clip

  void ReadFields(FieldReader& fields) override;

  // Adds the next frames of sound into out (interleaved stereo, at rate frames per second), or
  // only moves on by them when out is none. The mixer calls it; it returns whether anything of
  // the source still plays or waits paused.
  bool Render(float* out, std::int64_t frames, int rate);

 protected:
  void OnDisable() override { Stop(); }

 private:
  struct Voice {
    std::shared_ptr<AudioClip> Clip;
    std::int64_t Position = 0;  // in frames of the clip at the mix's rate
    float VolumeScale = 1;
  };
  // Returns false once a voice that does not loop has played to its end.
  static bool RenderVoice(Voice& voice, float* out, std::int64_t frames, int rate, float volume, bool loops);
  bool CanPlay() const;
  void Sound();

  float _volume = 1;
  bool _playing = false;
  bool _paused = false;
  Voice _voice;
  std::vector<Voice> _oneShots;
};

}  // namespace engine
