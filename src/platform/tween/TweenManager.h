#pragma once
// Owns every tween: makes them from reused storage with the global settings, steps the tweens of
// each update type, and finds tweens by id or target for the utilities. A killed tween's storage
// goes back to the free storage of its class once no call of the manager is running, and the next
// tween of that class takes it.
//
// A frame walks the tweens in creation order. The value tweens among them are walked through
// their steps (RunningSteps.h), which lie together by value type: a running one moves within its
// loop there without its tween being read; everything else (a start, a delay, the end of a loop,
// a callback at every step, a sequence) takes the general step through the tween.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "RunningSteps.h"
#include "Sequence.h"
#include "Tween.h"
#include "Tweener.h"
#include "platform/engine/RandomSource.h"

namespace tween {

// The defaults every new tween takes, and how the library behaves.
struct TweenSettings {
  Ease DefaultEase = Ease::OutQuad;  // of value tweens; a sequence starts linear
  float DefaultOvershootOrAmplitude = DefaultOvershoot;
  float DefaultPeriod = 0;
  AutoPlay DefaultAutoPlay = AutoPlay::All;
  bool DefaultAutoKill = true;
  LoopType DefaultLoopType = LoopType::Restart;  // the loop type of SetLoops without one
  UpdateType DefaultUpdateType = UpdateType::Normal;
  bool DefaultTimeScaleIndependent = false;
  LogBehaviour Log = LogBehaviour::Default;
  // On: a tween whose target was destroyed, or whose setter or callback fails, is killed with a
  // warning, and the others go on. Off: the same tween is killed, and the failure is an error.
  bool SafeMode = true;
  float TimeScale = 1;  // scales the steps of every tween
};

// Which tweens a utility acts on: every top-level tween, or those with the id or target.
struct TweenFilter {
  std::optional<std::string> Id;
  const void* Target = nullptr;
  bool Matches(const Tween& tween) const;
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  TweenSettings Settings;
  engine::RandomSource Random;  // for scrambled text and shakes

  // A new tween of the class, with the defaults, playing when the auto-play setting says so.
  template <class T>
  T& Create() {
    T& tween = static_cast<T&>(Adopt(Reuse(typeid(T), [] { return std::unique_ptr<Tween>(new T()); })));
    Enlist(tween);
    return tween;
  }
  template <class V>
  ValueTweener<V>& To(typename ValueTweener<V>::Getter getter, typename ValueTweener<V>::Setter setter, V end,
                      float duration) {
    auto& tween = Create<ValueTweener<V>>();
    Setup(tween, [&] { tween.Setup(std::move(getter), std::move(setter), end, duration); });
    return tween;
  }
  // Calls back with the value from start to end: nothing is read.
  template <class V>
  ValueTweener<V>& Virtual(V start, V end, float duration, typename ValueTweener<V>::Setter onValue) {
    auto& tween = To<V>(nullptr, std::move(onValue), end, duration);
    tween.From(start);
    return tween;
  }
  Sequence& NewSequence() { return Create<Sequence>(); }
  Tween& DelayedCall(float delay, TweenCallback callback);
  // Kills the tween made by setup when its settings are refused, so none is left half made.
  template <class Steps>
  void Setup(Tween& tween, Steps&& setup) {
    try {
      setup();
    } catch (...) {
      Discard(tween);
      throw;
    }
  }

  // Steps the playing top-level tweens of one update type by game time and by real time.
  void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

  // The utilities; each returns how many top-level tweens it acted on.
  int Kill(const TweenFilter& filter, bool complete = false);
  int Complete(const TweenFilter& filter);  // endless tweens have no end and are left alone
  int Play(const TweenFilter& filter);
  int Pause(const TweenFilter& filter);
  int TogglePause(const TweenFilter& filter);
  int Restart(const TweenFilter& filter);
  int Rewind(const TweenFilter& filter);
  int PlayingCount() const;
  int ActiveCount() const;                           // top-level tweens alive, playing or not
  bool IsTweening(const TweenFilter& filter) const;  // any of them playing

  // Held while the manager's calls run: killed tweens are reclaimed when the last one ends.
  class BusyScope {
   public:
    explicit BusyScope(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TweenManager& _manager;
  };
  [[nodiscard]] BusyScope Busy() { return BusyScope(*this); }

 private:
  friend class Tween;

  using ValueLanes = std::tuple<StepLane<float>, StepLane<engine::Vector2>, StepLane<engine::Vector3>,
                                StepLane<engine::Vector4>, StepLane<engine::Color>>;
  // A tween's lane: 0 for the general step, or 1 + the index of its value type's lane.
  static constexpr std::uint8_t GeneralLane = 0;
  static constexpr std::size_t LaneCount = 1 + std::tuple_size_v<ValueLanes>;
  template <class V, std::size_t I = 0>
  static constexpr std::uint8_t LaneOf() {
    if constexpr (std::is_same_v<std::tuple_element_t<I, ValueLanes>, StepLane<V>>)
      return I + 1;
    else
      return LaneOf<V, I + 1>();
  }
  // Tweens made one after another that walk in the same lane: [Begin, End) of _tweens, whose
  // steps begin at FirstStep of the lane.
  struct Run {
    std::uint8_t Lane;
    std::uint32_t Begin;
    std::uint32_t End;
    std::uint32_t FirstStep;
  };
  struct Frame {
    UpdateType Type;
    float Scaled;
    float Unscaled;
    float Of(bool independent) const { return independent ? Unscaled : Scaled; }
  };

  template <class V>
  void Enlist(ValueTweener<V>& tween) {
    StepLane<V>& lane = std::get<StepLane<V>>(_lanes);
    tween._step = &lane.Add(tween);
    Walk(_tweens.size() - 1, LaneOf<V>(), lane.Size() - 1);
  }
  void Enlist(Tween&) { Walk(_tweens.size() - 1, GeneralLane, 0); }
  // Adds the tween at index of _tweens to the end of the walk.
  void Walk(std::size_t index, std::uint8_t lane, std::size_t step);
  template <std::size_t I = 0>
  void StepValueRun(std::uint8_t lane, std::size_t firstStep, std::size_t count, const Frame& frame);
  template <class V>
  void StepValues(StepLane<V>& lane, std::size_t firstStep, std::size_t count, const Frame& frame);
  // Quick steps within their loops, which take the general step instead where these stop: the
  // plain steps from i on that have the ease E, in a loop of that ease's own, in a frame that
  // goes forwards, up to the first that is not moved; and one step of any other quick mode, false
  // when it is not moved.
  template <Ease E, class V>
  std::size_t MovePlainRun(StepLane<V>& lane, std::size_t i, std::size_t end, const Frame& frame);
  template <class V>
  bool MoveWithinLoop(ValueStep<V>& step, const Frame& frame);
  // Writes the value at the eased fraction eased() gives; a failure kills the tween. Inline in
  // the loops above, where a call would be much of what a step costs.
  template <class V, class Eased>
  [[gnu::always_inline]] void Write(ValueStep<V>& step, Eased eased);
  void StepTweens(std::size_t begin, std::size_t end, const Frame& frame);
  void Step(Tween& tween, const Frame& frame);

  Tween& Reuse(const std::type_info& type, std::unique_ptr<Tween> (*make)());
  // Quietly: a tween whose setup was refused never ran, so no callback of it is owed.
  void Discard(Tween& tween);
  Tween& Adopt(Tween& tween);
  void NoteKilled() { _hasKilled = true; }
  void TargetDestroyed(Tween& tween);
  void Failed(Tween& tween, const char* error);
  Tween& Root(Tween& tween);
  int ForEach(const TweenFilter& filter, const std::function<void(Tween&)>& action);
  void Reclaim();

  ValueLanes _lanes;
  std::vector<std::unique_ptr<Tween>> _tweens;  // every live tween, in creation order
  std::vector<Run> _runs;                       // the walk of a frame over _tweens
  std::unordered_map<std::type_index, std::vector<std::unique_ptr<Tween>>> _free;
  int _busy = 0;
  bool _hasKilled = false;
};

}  // namespace tween
