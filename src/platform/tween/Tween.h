#pragma once
// One tween: a timeline of one or more loops after a delay, eased, stepped by its manager, with
// the settings, controls and callbacks the game chains onto it. Value tweens (Tweener.h) and
// sequences (Sequence.h) derive from it. A tween's storage is reused once it is killed: it
// starts a new life then, so every Ref and Lua value of the old tween sees it gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Ease.h"
#include "RunningSteps.h"
#include "TweenEnums.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
}

namespace tween {

class Sequence;
class TweenManager;
class TweenParams;

using TweenCallback = std::function<void()>;

// What a tween animates, known by address and life: killing or completing by target finds it,
// and a tween whose target is destroyed is stopped before it writes to it.
struct TweenTarget {
  const void* Key = nullptr;
  engine::LifeToken Life;

  static TweenTarget Of(const engine::Object& object) { return {&object, object.Life()}; }
  // A transform lives as long as its scene object.
  static TweenTarget Of(const engine::Transform& transform);
  bool IsSet() const { return Key != nullptr; }
  bool Destroyed() const { return Key && !Life.Alive(); }
};

class Tween : public engine::Object {
 public:
  TweenType Type() const { return _type; }

  // Settings; each returns the tween, for chaining. Raise std::invalid_argument for bad values and
  // std::logic_error for a setting the tween can no longer take.
  Tween& SetId(std::string id);
  Tween& SetTarget(TweenTarget target);
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(EaseSetting ease);
  // -1 loops for ever; 0 plays once, as 1 does.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetAutoKill(bool autoKill);
  // The duration is then a speed: units per second for values, characters per second for text.
  Tween& SetSpeedBased(bool speedBased);
  Tween& SetUpdate(UpdateType type, bool timeScaleIndependent = false);
  // The end value is an amount added to the start value.
  virtual Tween& SetRelative(bool relative);
  Tween& SetAs(const TweenParams& params);

  Tween& OnStart(TweenCallback callback);         // once, when it first starts, after its delay
  Tween& OnPlay(TweenCallback callback);          // each time it starts playing, after its delay
  Tween& OnUpdate(TweenCallback callback);        // each time it moves
  Tween& OnStepComplete(TweenCallback callback);  // at the end of every loop
  Tween& OnComplete(TweenCallback callback);      // at the end of the last loop
  Tween& OnKill(TweenCallback callback);          // when it is killed

  // Controls. A tween inside a sequence is controlled through its sequence.
  void Play();
  void Pause();
  void TogglePause();
  void Restart(bool includeDelay = true);
  void Rewind(bool includeDelay = true);
  // Goes to the end of the last loop; an endless tween has none and raises std::logic_error.
  void Complete();
  void Kill(bool complete = false);
  // Goes to a time of the whole timeline (loops included, delay not).
  void Goto(float position, bool andPlay = false);

  const std::string& Id() const { return _cold->Id; }
  const TweenTarget& Target() const { return _target; }
  bool IsActive() const { return !_killed; }
  bool IsPlaying() const { return _playing && !_killed; }
  bool IsComplete() const { return _complete; }
  bool IsNested() const { return _parent != nullptr; }
  bool IsEndless() const { return _loops < 0; }
  float Delay() const { return _delay; }
  int Loops() const { return _loops; }
  int CompletedLoops() const { return _completedLoops; }
  // One loop, or every loop (-1 for an endless tween); a speed-based tween knows it once started.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  // The whole timeline that a sequence gives it: delay and every loop.
  float FullDuration() const { return _delay + Duration(true); }

 protected:
  explicit Tween(TweenType type) : _type(type) {}

  // Called once, when the tween starts: takes its start values. False when its target is gone.
  virtual void Capture() {}
  // How far it goes, for a speed-based tween.
  virtual float SpeedDistance() const;
  // Whether each loop can add the whole change again.
  virtual bool TakesIncrementalLoops() const { return true; }
  // Moves to a place within one loop; false once the tween is killed.
  virtual bool ApplyAt(int loopIndex, float position, bool callbacks) = 0;
  // Back to the state of a new tween, for reuse.
  virtual void Reset();
  // Whether its value can be written without reading the target first, as a quick step does.
  virtual bool WritesWithoutReading() const { return true; }
  // The eased fraction of a loop, run backwards on the odd loops of a yoyo.
  float EasedAt(int loopIndex, float position) const {
    return _ease.Evaluate(Backwards(loopIndex) ? _duration - position : position, _duration);
  }
  bool Backwards(int loopIndex) const { return _loopType == LoopType::Yoyo && loopIndex % 2 == 1; }
  // The loops whose whole change a value adds on top, for incremental loops.
  int Increments(int loopIndex) const { return _loopType == LoopType::Incremental ? loopIndex : 0; }
  bool TargetAlive();
  void SetDuration(float seconds);
  bool HasStarted() const { return _started; }
  void RefuseOnceStarted(const char* setting) const;
  void RefuseInSequence(const char* what) const;
  TweenManager& Manager() const { return *_manager; }

  // Takes the position back from a quick step, which then stops: before anything moves the
  // tween or changes what its step copies.
  void Settle();
  // After a setting changed: a quick step takes its copies again, or stops when it can no longer run.
  void Resync();

  LoopType _loopType = LoopType::Restart;
  float _duration = 0;
  // The hot state the manager keeps for a value tween (RunningSteps.h); none for the others.
  RunningStep* _step = nullptr;

 private:
  friend class TweenManager;
  friend class Sequence;

  // Steps by game time; runs the delay first.
  void Advance(float deltaTime);
  // Hands its steps within a loop to its quick step, when it is a value tween running on its
  // own with no callback to run at every step.
  void Quicken();
  // Within its loop: the quick step's while it runs.
  float Position() const { return _step && _step->Quick() ? _step->Position : _position; }
  // Inside a sequence: goes to a time of its slot, which begins with its delay.
  bool MoveNested(float local, bool callbacks);
  bool Start(bool callbacks);
  bool MoveTo(float full, bool callbacks);
  // Runs a callback; false when it killed the tween.
  bool Fire(TweenCallback& slot);
  void RunKillCallback();
  void Recycle();

  TweenManager* _manager = nullptr;
  Sequence* _parent = nullptr;
  float _delay = 0;
  float _elapsedDelay = 0;
  float _position = 0;
  int _loops = 1;
  int _completedLoops = 0;
  TweenType _type;
  UpdateType _updateType = UpdateType::Normal;
  bool _playing = false;
  bool _killed = false;
  bool _independent = false;
  bool _started = false;
  bool _playPending = false;  // OnPlay is owed once the delay is over
  bool _complete = false;
  bool _autoKill = true;
  bool _speedBased = false;
  bool _relative = false;
  std::uint8_t _lane = 0;          // where the manager walks it (TweenManager.h)
  std::uint8_t _callbacksSet = 0;  // one bit per callback below, read instead of them
  TweenTarget _target;
  EaseSetting _ease;
  struct Cold {
    std::string Id;
    TweenCallback OnStart, OnPlay, OnUpdate, OnStepComplete, OnComplete, OnKill;
  };
  // Made with the tween's storage and kept with it, so a reused tween allocates nothing.
  std::unique_ptr<Cold> _cold = std::make_unique<Cold>();
  enum CallbackBit : std::uint8_t {
    StartBit = 1,
    PlayBit = 2,
    UpdateBit = 4,
    StepBit = 8,
    CompleteBit = 16,
    KillBit = 32
  };
  void SetCallback(TweenCallback Cold::*slot, CallbackBit bit, TweenCallback callback);
  // Runs a set callback; false when it killed the tween.
  bool FireIfSet(CallbackBit bit, TweenCallback Cold::*slot) {
    return !(_callbacksSet & bit) || Fire(_cold.get()->*slot);
  }

 protected:
  bool Relative() const { return _relative; }
  void SetRelativeFlag(bool relative) { _relative = relative; }
};

}  // namespace tween
