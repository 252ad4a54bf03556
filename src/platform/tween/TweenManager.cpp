/*
 * Owns the tweens and steps them by update type. They stay in creation order, cut into runs of
 * neighbours that share a lane: Update sends value runs to the packed steps of their lane and the
 * other tweens through Tween::Advance, which also takes over when a quick step cannot move. Walks
 * hold a busy scope, so killed tweens keep their slots until the last scope ends and Reclaim
 * recycles them. Tweens, runs and lane steps must keep the same order, or a run would move the
 * wrong steps.
 */
#include "TweenManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/EngineLog.h"

namespace tween {
namespace {

constexpr std::size_t PrefetchDistance = 8;
constexpr int PrefetchLines = 4;  // what a general step reads

}  // namespace

// A field left unset matches everything, so an empty filter selects every tween; with both set,
// both must match.
bool TweenFilter::Matches(const Tween& tween) const {
  if (Id && tween.Id() != *Id) return false;
  if (Target && tween.Target().Key != Target) return false;
  return true;
}

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  // Kills nothing: a callback must not run while its owner is torn down.
  ++_busy;
}

// Scopes nest: a Kill from a callback during Update brings the count from 2 back to 1, so nothing
// is recycled until the walk is over.
TweenManager::BusyScope::~BusyScope() {
  if (--_manager._busy == 0 && _manager._hasKilled) _manager.Reclaim();
}

// Reclaim files storage under the tween's exact dynamic type, so type must name what make builds.
Tween& TweenManager::Reuse(const std::type_info& type, std::unique_ptr<Tween> (*make)()) {
  auto& free = _free[std::type_index(type)];
  std::unique_ptr<Tween> tween;
  if (free.empty()) {
    tween = make();
  } else {
    tween = std::move(free.back());
    free.pop_back();
  }
  tween->_manager = this;
  _tweens.push_back(std::move(tween));
  return *_tweens.back();
}

Tween& TweenManager::Adopt(Tween& tween) {
  const bool sequence = tween.Type() == TweenType::Sequence;
  // A sequence runs its tweens on plain time unless it is given an ease of its own.
  tween._ease = sequence
                    ? EaseSetting(Ease::Linear, 0, 0)
                    : EaseSetting(Settings.DefaultEase, Settings.DefaultOvershootOrAmplitude, Settings.DefaultPeriod);
  tween._autoKill = Settings.DefaultAutoKill;
  tween._loopType = Settings.DefaultLoopType;
  tween._updateType = Settings.DefaultUpdateType;
  tween._independent = Settings.DefaultTimeScaleIndependent;
  const AutoPlay autoPlay = Settings.DefaultAutoPlay;
  if (autoPlay == AutoPlay::All || (sequence && autoPlay == AutoPlay::AutoPlaySequences) ||
      (!sequence && autoPlay == AutoPlay::AutoPlayTweeners)) {
    tween._playing = true;
    tween._playPending = true;
  }
  return tween;
}

// Unlike Tween::Kill, this runs no OnKill. Outside a busy scope the storage is recycled before it
// returns, so the caller must drop its reference.
void TweenManager::Discard(Tween& tween) {
  tween._killed = true;
  tween._playing = false;
  NoteKilled();
  if (_busy == 0) Reclaim();
}

Tween& TweenManager::DelayedCall(float delay, TweenCallback callback) {
  if (!callback) throw std::invalid_argument("A delayed call needs its callback");
  auto& call = Create<CallbackTween>();
  Setup(call, [&] { call.SetDelay(delay).OnComplete(std::move(callback)); });
  return call;
}

void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
  const auto busy = Busy();
  // Both times carry the TimeScale of these settings, so a time-scale-independent tween still
  // follows it.
  const Frame frame{type, deltaTime * Settings.TimeScale, unscaledDeltaTime * Settings.TimeScale};
  // Tweens made during the walk wait for the next step.
  const std::size_t count = _tweens.size();
  const std::size_t runs = _runs.size();
  for (std::size_t r = 0; r < runs; ++r) {
    // Copied, because a tween made by a callback can grow _runs. It can also lengthen the last
    // run, hence the clamp: with 5 tweens at the start, an End raised to 6 is cut back to 5.
    const Run run = _runs[r];
    const std::size_t end = std::min<std::size_t>(run.End, count);
    if (run.Lane == GeneralLane)
      StepTweens(run.Begin, end, frame);
    else
      StepValueRun(run.Lane, run.FirstStep, end - run.Begin, frame);
  }
}

template <std::size_t I>
void TweenManager::StepValueRun(std::uint8_t lane, std::size_t firstStep, std::size_t count, const Frame& frame) {
  // Turns a lane number known only at run time into a tuple place: value lanes count from 1, so
  // lane 2 is place 1.
  if constexpr (I < std::tuple_size_v<ValueLanes>) {
    if (lane == I + 1)
      StepValues(std::get<I>(_lanes), firstStep, count, frame);
    else
      StepValueRun<I + 1>(lane, firstStep, count, frame);
  }
}

template <class V>
void TweenManager::StepValues(StepLane<V>& lane, std::size_t firstStep, std::size_t count, const Frame& frame) {
  // A frame that goes back in time moves the plain steps as the other quick ones.
  const bool forwards = frame.Scaled >= 0;
  for (std::size_t i = firstStep, end = firstStep + count; i < end;) {
    ValueStep<V>& step = lane[i];
    if (forwards && step.PlainIn(frame.Type)) {
      // Moves as many neighbouring plain steps of this ease as it can in one loop. If not even the
      // first moves, it falls through to the ordinary step below.
      const std::size_t moved =
          VisitEase(step.Named(), [&](auto ease) { return MovePlainRun<ease()>(lane, i, end, frame); });
      if (moved > i) {
        i = moved;
        continue;
      }
    } else if (step.Quick() && (!step.QuickIn(frame.Type) || MoveWithinLoop(step, frame))) {
      ++i;
      continue;
    }
    Tween& tween = *step.Owner;
    // Settle comes first, since Advance writes the tween's own position and Quicken does nothing
    // while the step is still quick. Quicken then copies the state of the loop the tween has
    // reached.
    tween.Settle();
    Step(tween, frame);
    tween.Quicken();
    ++i;
  }
}

template <Ease E, class V>
std::size_t TweenManager::MovePlainRun(StepLane<V>& lane, std::size_t i, std::size_t end, const Frame& frame) {
  const std::uint8_t plain = RunningStep::PlainMode(frame.Type, E);
  const std::span<ValueStep<V>> steps = lane.Stretch(i, end);
  ValueStep<V>* step = steps.data();
  for (ValueStep<V>* const stop = step + steps.size(); step != stop; ++step) {
    // Stops at the first step that refuses to move; the returned index brings the caller back to
    // that one.
    if (!step->MoveForwardOn(frame.Scaled, plain)) break;
    Write(*step, [&] { return step->template EasedAsAt<E>(step->Position); });
  }
  return i + static_cast<std::size_t>(step - steps.data());
}

template <class V>
bool TweenManager::MoveWithinLoop(ValueStep<V>& step, const Frame& frame) {
  // False sends the tween down the ordinary path. The target is checked before the move, so
  // nothing is written once it is gone.
  if ((step.Target && step.Target->Destroyed()) || !step.MoveOn(frame.Of(step.Independent))) return false;
  Write(step, [&] { return step.EasedAt(step.Position); });
  return true;
}

template <class V, class Eased>
void TweenManager::Write(ValueStep<V>& step, Eased eased) {
  // Caught for each step, so a failing setter kills its own tween and the walk goes on.
  try {
    step.Setter(step.ValueAt(eased(), step.Increments));
  } catch (const std::exception& error) {
    Failed(*step.Owner, error.what());
  }
}

void TweenManager::StepTweens(std::size_t begin, std::size_t end, const Frame& frame) {
  for (std::size_t i = begin; i < end; ++i) {
    // Tweens lie apart in memory: fetching the lines of those a few places ahead hides most of
    // the wait for them, the largest cost of a step over many (as the engine's walks do).
    if (i + PrefetchDistance < end) {
      const auto* ahead = reinterpret_cast<const char*>(_tweens[i + PrefetchDistance].get());
      for (int line = 0; line < PrefetchLines; ++line) __builtin_prefetch(ahead + line * 64);
    }
    // Indexed anew each time: a callback may add a tween and make the vector reallocate, though
    // the tweens themselves stay where they are.
    Step(*_tweens[i], frame);
  }
}

void TweenManager::Step(Tween& tween, const Frame& frame) {
  if (!tween._playing || tween._killed || tween._parent || tween._updateType != frame.Type) return;
  try {
    tween.Advance(frame.Of(tween._independent));
  } catch (const std::exception& error) {
    Failed(tween, error.what());
  }
}

// Calls must come in index order. Lanes general, A, A, general make three runs, 0 to 1, 1 to 3 and
// 3 to 4, with End one past the last; step is kept only when a run opens.
void TweenManager::Walk(std::size_t index, std::uint8_t lane, std::size_t step) {
  _tweens[index]->_lane = lane;
  if (!_runs.empty() && _runs.back().Lane == lane)
    ++_runs.back().End;
  else
    _runs.push_back({lane, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index + 1),
                     static_cast<std::uint32_t>(step)});
}

Tween& TweenManager::Root(Tween& tween) {
  Tween* root = &tween;
  while (root->_parent) root = root->_parent;
  return *root;
}

// Kills the root, as a tween inside a sequence refuses to be killed alone. With SafeMode on, only
// Verbose logs this, whereas Failed warns unless ErrorsOnly is set.
void TweenManager::TargetDestroyed(Tween& tween) {
  Tween& root = Root(tween);
  const std::string text =
      "A tween's target was destroyed: the tween" + (root.Id().empty() ? "" : " \"" + root.Id() + "\"") + " was killed";
  if (!Settings.SafeMode)
    engine::EngineLog::Error(text);
  else if (Settings.Log == LogBehaviour::Verbose)
    engine::EngineLog::Warning(text);
  root.Kill();
}

void TweenManager::Failed(Tween& tween, const char* error) {
  Tween& root = Root(tween);
  const std::string text = "A tween failed and was killed: " + std::string(error);
  if (!Settings.SafeMode)
    engine::EngineLog::Error(text);
  else if (Settings.Log != LogBehaviour::ErrorsOnly)
    engine::EngineLog::Warning(text);
  // Its OnKill may fail the same way; the tween is gone either way.
  try {
    root.Kill();
  } catch (const std::exception&) {
  }
}

// The action may kill tweens or add new ones: the busy scope keeps the slots in place, and the
// size taken first leaves the new ones out.
int TweenManager::ForEach(const TweenFilter& filter, const std::function<void(Tween&)>& action) {
  const auto busy = Busy();
  int count = 0;
  const std::size_t size = _tweens.size();
  for (std::size_t i = 0; i < size; ++i) {
    Tween& tween = *_tweens[i];
    if (tween._killed || tween._parent || !filter.Matches(tween)) continue;
    action(tween);
    ++count;
  }
  return count;
}

int TweenManager::Kill(const TweenFilter& filter, bool complete) {
  return ForEach(filter, [complete](Tween& tween) { tween.Kill(complete); });
}
int TweenManager::Complete(const TweenFilter& filter) {
  return ForEach(filter, [](Tween& tween) {
    // Complete throws on an endless tween, which would cut the walk short.
    if (!tween.IsEndless()) tween.Complete();
  });
}
int TweenManager::Play(const TweenFilter& filter) {
  return ForEach(filter, [](Tween& tween) { tween.Play(); });
}
int TweenManager::Pause(const TweenFilter& filter) {
  return ForEach(filter, [](Tween& tween) { tween.Pause(); });
}
int TweenManager::TogglePause(const TweenFilter& filter) {
  return ForEach(filter, [](Tween& tween) { tween.TogglePause(); });
}
int TweenManager::Restart(const TweenFilter& filter) {
  return ForEach(filter, [](Tween& tween) { tween.Restart(); });
}
int TweenManager::Rewind(const TweenFilter& filter) {
  return ForEach(filter, [](Tween& tween) { tween.Rewind(); });
}

// A tween waiting out its delay counts as playing, and a sequence counts once, whatever it holds.
int TweenManager::PlayingCount() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                        [](const auto& tween) { return tween->IsPlaying() && !tween->IsNested(); }));
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                        [](const auto& tween) { return tween->IsActive() && !tween->IsNested(); }));
}

bool TweenManager::IsTweening(const TweenFilter& filter) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& tween) {
    return tween->IsPlaying() && !tween->IsNested() && filter.Matches(*tween);
  });
}

void TweenManager::Reclaim() {
  _hasKilled = false;
  // In place and in order, so that the walk order stays the creation order; the steps of the
  // lanes keep the same order, so the walk is made again alongside.
  _runs.clear();
  // The next free place in each lane. Of three value tweens at places 0, 1 and 2 with the middle
  // one killed, the last moves to 1, where Compact leaves its step.
  std::array<std::size_t, LaneCount> steps{};
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i]->_killed) {
      std::unique_ptr<Tween> dead = std::move(_tweens[i]);
      // Clears the Owner of the tween's step, which marks that step for Compact to drop.
      dead->Recycle();
      _free[std::type_index(typeid(*dead))].push_back(std::move(dead));
    } else {
      if (kept != i) _tweens[kept] = std::move(_tweens[i]);
      const std::uint8_t lane = _tweens[kept]->_lane;
      Walk(kept, lane, steps[lane]++);
      ++kept;
    }
  }
  _tweens.resize(kept);
  // Compacting moves the surviving steps, so each owner has to be pointed at its step's new
  // address.
  std::apply([](auto&... lanes) { (lanes.Compact([](RunningStep& step) { step.Owner->_step = &step; }), ...); },
             _lanes);
}

}  // namespace tween
