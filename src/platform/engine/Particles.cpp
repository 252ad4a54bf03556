/*
 * Keeps a playback state and a clock: Awake may start it, Update advances the clock only while
 * playing, and the end of a cycle either wraps the clock or stops it with the particle count kept.
 */
#include "Particles.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine.h"
#include "Fields.h"

namespace engine {

void ParticleSystem::Play() { _state = State::Playing; }

void ParticleSystem::Pause() {
  if (_state == State::Playing) _state = State::Paused;
}

void ParticleSystem::Stop(bool withClear) {
  _state = State::Stopped;
  _time = 0;
  if (withClear) Clear();
}

void ParticleSystem::Emit(int count) {
  if (count < 0) throw std::invalid_argument("Cannot emit " + std::to_string(count) + " particles");
  _particleCount += count;
}

void ParticleSystem::Awake() {
  if (PlayOnAwake) Play();
}

void ParticleSystem::Update() {
  if (_state != State::Playing) return;
  _time += Engine::Get().Time.DeltaTime;
  if (_time < Duration) return;
  // With Duration 5, a clock at 5.25 goes on at 0.25. A zero Duration stops even when looping,
  // since fmod by zero gives NaN.
  if (Loop && Duration > 0)
    _time = std::fmod(_time, Duration);
  else
    Stop(false);
}

void ParticleSystem::ReadFields(FieldReader& fields) {
  fields.Read("duration", Duration);
  fields.Read("loop", Loop);
  fields.Read("playOnAwake", PlayOnAwake);
}

}  // namespace engine
