#pragma once
// A stand-in for the engine's particle system: it keeps the playback state and clock that
// scripts start, pause and stop, and a count of live particles that emitting adds to. Left out:
// the particles themselves (no positions, lifetimes or drawing), shapes, modules and sub-emitters.
#include "Component.h"

namespace engine {

class ParticleSystem : public Behaviour {
  ENGINE_TYPE_NAME(ParticleSystem)
 public:
  float Duration = 5;  // seconds of one cycle
  bool Loop = true;
  bool PlayOnAwake = true;

  void Play();
  // Keeps the clock and the particles; Play goes on from there.
  void Pause();
  // Rewinds the clock; withClear also drops the particles.
  void Stop(bool withClear = true);
  void Clear() { _particleCount = 0; }
  void Emit(int count);

  bool IsPlaying() const { return _state == State::Playing; }
  bool IsPaused() const { return _state == State::Paused; }
  bool IsStopped() const { return _state == State::Stopped; }
  // Seconds into the current cycle.
  float Time() const { return _time; }
  int ParticleCount() const { return _particleCount; }

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  State _state = State::Stopped;
  float _time = 0;
  int _particleCount = 0;
};

}  // namespace engine
