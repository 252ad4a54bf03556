/*
 * Carries one tween along its timeline. Setters check and store; the manager's steps enter through
 * Advance, which runs the delay, starts the tween once and passes the time to MoveTo. MoveTo turns
 * a time of the whole timeline into a loop and a place in it, applies the value and runs the
 * callbacks. While a quick step runs, the position lives in that step, so the controls call Settle
 * before they move or stop the tween. Callbacks may kill the tween, so the moving methods return
 * false and their callers stop.
 */
#include "Tween.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "Sequence.h"
#include "TweenManager.h"
#include "TweenParams.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace tween {

TweenTarget TweenTarget::Of(const engine::Transform& transform) { return {&transform, transform.Owner().Life()}; }

Tween& Tween::SetId(std::string id) {
  _cold->Id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
  _target = std::move(target);
  Resync();
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Written as a negated comparison so that NaN, which fails every ordered comparison, is refused
  // too.
  if (!(seconds >= 0)) throw std::invalid_argument("A tween's delay cannot be negative");
  RefuseOnceStarted("its delay");
  RefuseInSequence("change its delay");
  _delay = seconds;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  const TweenSettings& settings = Manager().Settings;
  return SetEase(EaseSetting(ease, settings.DefaultOvershootOrAmplitude, settings.DefaultPeriod));
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  return SetEase(EaseSetting(ease, overshootOrAmplitude, Manager().Settings.DefaultPeriod));
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  return SetEase(EaseSetting(ease, amplitude, period));
}
Tween& Tween::SetEase(EaseSetting ease) {
  _ease = std::move(ease);
  Resync();
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (loops < -1) throw std::invalid_argument("A tween's loops are -1 (endless) or a count from 0");
  if (type < LoopType::Restart || type > LoopType::Incremental) throw std::invalid_argument("Not a loop type");
  if (type == LoopType::Incremental && !TakesIncrementalLoops())
    throw std::invalid_argument("This tween loops by restarting or going back and forth, not incrementally");
  RefuseOnceStarted("its loops");
  RefuseInSequence("change its loops");
  _loops = loops == 0 ? 1 : loops;
  _loopType = type;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  _autoKill = autoKill;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  if (speedBased && _type != TweenType::Tweener)
    throw std::invalid_argument("Only a value tween can be speed-based: it needs a distance");
  RefuseOnceStarted("whether it is speed-based");
  RefuseInSequence("become speed-based");
  _speedBased = speedBased;
  return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool timeScaleIndependent) {
  if (type < UpdateType::Normal || type > UpdateType::Manual) throw std::invalid_argument("Not an update type");
  RefuseInSequence("change how it is stepped");
  _updateType = type;
  _independent = timeScaleIndependent;
  Resync();
  return *this;
}

Tween& Tween::SetRelative(bool) {
  throw std::invalid_argument("Only a value tween can be relative: a sequence or a call has no end value");
}

Tween& Tween::SetAs(const TweenParams& params) {
  params.ApplyTo(*this);
  return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
  SetCallback(&Cold::OnStart, StartBit, std::move(callback));
  return *this;
}
Tween& Tween::OnPlay(TweenCallback callback) {
  SetCallback(&Cold::OnPlay, PlayBit, std::move(callback));
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
  SetCallback(&Cold::OnUpdate, UpdateBit, std::move(callback));
  return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
  SetCallback(&Cold::OnStepComplete, StepBit, std::move(callback));
  return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
  SetCallback(&Cold::OnComplete, CompleteBit, std::move(callback));
  return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
  SetCallback(&Cold::OnKill, KillBit, std::move(callback));
  return *this;
}

void Tween::Play() {
  RefuseInSequence("play on its own");
  // A complete tween stays put until it is rewound or sent to an earlier time. Only flags change
  // here; OnPlay waits for Advance to get past the delay.
  if (_killed || _playing || _complete) return;
  _playing = true;
  _playPending = true;
}

void Tween::Pause() {
  RefuseInSequence("pause on its own");
  // The manager moves a quick step without looking at _playing, so clearing the flag alone would
  // leave the value moving.
  Settle();
  _playing = false;
}

void Tween::TogglePause() {
  if (_playing)
    Pause();
  else
    Play();
}

void Tween::Rewind(bool includeDelay) {
  RefuseInSequence("rewind on its own");
  if (_killed) return;
  const auto busy = Manager().Busy();
  Settle();
  _playing = false;
  if (includeDelay) _elapsedDelay = 0;
  // _started and the captured start values are kept, so the next run begins from the same place
  // and does not run OnStart again.
  if (_started) MoveTo(0, false);
  _complete = false;
}

void Tween::Restart(bool includeDelay) {
  Rewind(includeDelay);
  _complete = false;
  Play();
}

void Tween::Complete() {
  RefuseInSequence("complete on its own");
  if (IsEndless()) throw std::logic_error("An endless tween has no end to complete");
  if (_killed || _complete) return;
  const auto busy = Manager().Busy();
  Settle();
  _elapsedDelay = _delay;
  if (!_started && !Start(true)) return;
  // Duration is read after Start, which turns a speed into seconds. With 3 loops and 1 already
  // done, the jump runs OnStepComplete twice, then OnComplete.
  MoveTo(Duration(true), true);
}

void Tween::Kill(bool complete) {
  RefuseInSequence("be killed on its own");
  if (_killed) return;
  const auto busy = Manager().Busy();
  Settle();
  if (complete && !IsEndless()) {
    Complete();
    // Complete has already killed an auto-killed tween; going on would note the kill a second
    // time.
    if (_killed) return;
  }
  // Raised before the children and the callback are dealt with, so a Kill from inside OnKill
  // returns at once.
  _killed = true;
  _playing = false;
  if (_type == TweenType::Sequence) static_cast<Sequence*>(this)->KillChildren();
  Manager().NoteKilled();
  RunKillCallback();
}

void Tween::Goto(float position, bool andPlay) {
  RefuseInSequence("go to a time on its own");
  if (_killed) return;
  const auto busy = Manager().Busy();
  Settle();
  _elapsedDelay = _delay;
  if (!_started && !Start(true)) return;
  // With 3 loops of 2 seconds, position 7 lies past the end at 6 and completes the tween, so
  // andPlay then has no effect.
  if (!MoveTo(std::max(position, 0.0f), true)) return;
  _playing = andPlay && !_complete;
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return _duration;
  return IsEndless() ? -1 : _duration * static_cast<float>(_loops);
}

float Tween::Elapsed(bool includeLoops) const {
  return includeLoops ? _duration * static_cast<float>(_completedLoops) + Position() : Position();
}

float Tween::SpeedDistance() const { return 0; }

void Tween::Reset() {
  if (_step) _step->Owner = nullptr;  // its manager drops the step
  _step = nullptr;
  _parent = nullptr;
  _cold->Id.clear();
  _target = {};
  _ease = {};
  _updateType = UpdateType::Normal;
  _independent = _speedBased = _relative = false;
  _autoKill = true;
  _delay = _elapsedDelay = _position = _duration = 0;
  _loops = 1;
  _loopType = LoopType::Restart;
  _completedLoops = 0;
  _playing = _playPending = _started = _complete = _killed = false;
  _cold->OnStart = _cold->OnPlay = _cold->OnUpdate = _cold->OnStepComplete = _cold->OnComplete = _cold->OnKill =
      nullptr;
  _callbacksSet = 0;
}

void Tween::Settle() {
  if (!_step || !_step->Quick()) return;
  // Only the position has to come back: a quick step stays within one loop, so _completedLoops is
  // still right.
  _position = _step->Position;
  _step->Mode = 0;
}

void Tween::Resync() {
  if (!_step || !_step->Quick()) return;
  Settle();
  Quicken();
}

// _playPending also holds off a tween restarted into its delay: it has started already, but only
// Advance runs the delay and the OnPlay after it. OnUpdate needs MoveTo at every step, so it rules
// out a quick step.
void Tween::Quicken() {
  if (!_step || _step->Quick() || !_playing || _killed || _parent || !_started || _playPending ||
      (_callbacksSet & UpdateBit) || !WritesWithoutReading())
    return;
  RunningStep& step = *_step;
  step.Target = _target.IsSet() ? &_target : nullptr;
  step.CustomEase = _ease.IsNamed() ? nullptr : &_ease;
  step.Name(_ease.Named());
  step.OvershootOrAmplitude = _ease.OvershootOrAmplitude();
  step.Period = _ease.Period();
  step.Position = _position;
  step.Duration = _duration;
  // These copies hold for the current loop alone; at its end the manager steps the tween through
  // Advance and calls Quicken again. In a yoyo, loop 1 runs backwards; with incremental loops,
  // loop 2 adds the whole change twice.
  step.Increments = static_cast<float>(Increments(_completedLoops));
  step.Backwards = Backwards(_completedLoops);
  step.Independent = _independent;
  // Plain steps are moved without a look at direction, target, custom ease or unscaled time, so a
  // tween using one of these needs the general quick mode.
  const bool plain = !step.Backwards && !_independent && !step.Target && _ease.IsNamed() && _position >= 0;
  step.Mode = plain ? RunningStep::PlainMode(_updateType, _ease.Named()) : RunningStep::QuickMode(_updateType);
}

void Tween::Recycle() {
  Reset();
  StartNewLife();
}

bool Tween::TargetAlive() {
  if (!_target.Destroyed()) return true;
  Manager().TargetDestroyed(*this);
  return false;
}

void Tween::SetDuration(float seconds) {
  if (!(seconds >= 0)) throw std::invalid_argument("A tween's duration cannot be negative");
  _duration = seconds;
}

void Tween::RefuseOnceStarted(const char* setting) const {
  if (_started) throw std::logic_error(std::string("A tween that has started cannot change ") + setting);
}

void Tween::RefuseInSequence(const char* what) const {
  if (_parent) throw std::logic_error(std::string("A tween inside a sequence cannot ") + what);
}

void Tween::Advance(float deltaTime) {
  if (_elapsedDelay < _delay) {
    _elapsedDelay += deltaTime;
    if (_elapsedDelay < _delay) return;
    // Time beyond the delay goes into the first move: with a delay of 1, 0.9 elapsed and a step of
    // 0.3, the tween begins 0.2 in.
    deltaTime = _elapsedDelay - _delay;
    _elapsedDelay = _delay;
  }
  if (!_started && !Start(true)) return;
  if (_playPending) {
    _playPending = false;
    if (!FireIfSet(PlayBit, &Cold::OnPlay)) return;
  }
  MoveTo(Elapsed(true) + deltaTime, true);
}

bool Tween::MoveNested(float local, bool callbacks) {
  float position = local - _delay;
  // The time lies within the delay, as 0.3 does with a delay of 0.5. A tween already started is
  // held at its start; one not started is left untouched.
  if (position < 0) {
    if (!_started) return true;
    position = 0;
  }
  if (!_started && !Start(callbacks)) return false;
  return MoveTo(position, callbacks);
}

bool Tween::Start(bool callbacks) {
  if (!TargetAlive()) return false;
  _started = true;
  Capture();
  // Until now _duration held the speed: a distance of 10 at 5 per second becomes 2 seconds. A
  // speed of 0 gives a zero length.
  if (_speedBased) _duration = _duration > 0 ? SpeedDistance() / _duration : 0;
  return !callbacks || FireIfSet(StartBit, &Cold::OnStart);
}

// With 3 loops of 2 seconds, time 5 gives 2 loops done and position 1. Time 6 or more gives 3
// loops done, position 2 and loop index 2, so the value rests at the end of the last loop.
bool Tween::MoveTo(float full, bool callbacks) {
  int loopsDone;
  float position;
  bool completes;
  // Keeps the division below from meeting a zero length: finite loops all end at once, while an
  // endless tween stays at 0 and does not complete.
  if (_duration <= 0) {
    completes = !IsEndless();
    loopsDone = completes ? _loops : 0;
    position = 0;
  } else if (!IsEndless() && full >= _duration * static_cast<float>(_loops)) {
    completes = true;
    loopsDone = _loops;
    position = _duration;
  } else {
    completes = false;
    loopsDone = static_cast<int>(std::floor(full / _duration));
    position = full - _duration * static_cast<float>(loopsDone);
  }
  const int loopsBefore = _completedLoops;
  _completedLoops = loopsDone;
  _position = position;
  const int loopIndex = completes ? _loops - 1 : loopsDone;
  if (!ApplyAt(loopIndex, position, callbacks)) return false;
  if (callbacks) {
    if (!FireIfSet(UpdateBit, &Cold::OnUpdate)) return false;
    // A long step from 1 loop done to 3 runs the callback twice; moving backwards runs it not at
    // all.
    for (int loop = loopsBefore; loop < loopsDone; ++loop)
      if (!FireIfSet(StepBit, &Cold::OnStepComplete)) return false;
  }
  if (!completes) {
    _complete = false;
    return true;
  }
  if (_complete) return true;
  _complete = true;
  // A nested tween is neither stopped nor auto-killed at its end, as its sequence may move it
  // again.
  if (!_parent) _playing = false;
  if (callbacks && !FireIfSet(CompleteBit, &Cold::OnComplete)) return false;
  if (_autoKill && !_parent) Kill();
  return !_killed;
}

// A callback that clears itself while running is put back by Fire, but its bit stays down, so
// FireIfSet passes over it. Resync matters for OnUpdate, which a running quick step would not
// call.
void Tween::SetCallback(TweenCallback Cold::*slot, CallbackBit bit, TweenCallback callback) {
  if (callback)
    _callbacksSet |= bit;
  else
    _callbacksSet &= ~bit;
  _cold.get()->*slot = std::move(callback);
  Resync();
}

// Fire would not do here, as it runs nothing on a killed tween.
void Tween::RunKillCallback() {
  // Out of its slot, as Fire does; the tween is marked killed already, so a Kill inside it is
  // a no-op.
  if (!(_callbacksSet & KillBit)) return;
  const TweenCallback running = std::move(_cold->OnKill);
  _cold->OnKill = nullptr;
  _callbacksSet &= ~KillBit;
  running();
}

bool Tween::Fire(TweenCallback& slot) {
  if (!slot || _killed) return !_killed;
  // Out of its slot while it runs, so that the callback may set another in its place (or kill
  // the tween) without destroying itself mid-call; and it cannot run again from inside itself.
  TweenCallback running = std::move(slot);
  slot = nullptr;
  running();
  if (!slot) slot = std::move(running);
  return !_killed;
}

}  // namespace tween
