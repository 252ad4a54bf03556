#include "TweenManager.h"

#include <algorithm>
#include <string>

#include "platform/engine/EngineLog.h"

namespace tween {
namespace {

constexpr std::size_t PrefetchDistance = 8;
constexpr int PrefetchLines = 4;  // what a value tween's step reads

}  // namespace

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

TweenManager::BusyScope::~BusyScope() {
  if (--_manager._busy == 0 && _manager._hasKilled) _manager.Reclaim();
}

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
  const float scaled = deltaTime * Settings.TimeScale;
  const float unscaled = unscaledDeltaTime * Settings.TimeScale;
  // Tweens made during the walk wait for the next step.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Tweens lie apart in memory: fetching the lines of those a few places ahead hides most of
    // the wait for them, the largest cost of a step over many (as the engine's walks do).
    if (i + PrefetchDistance < count) {
      const auto* ahead = reinterpret_cast<const char*>(_tweens[i + PrefetchDistance].get());
      for (int line = 0; line < PrefetchLines; ++line) __builtin_prefetch(ahead + line * 64);
    }
    Tween& tween = *_tweens[i];
    if (!tween._playing || tween._killed || tween._parent || tween._updateType != type) continue;
    try {
      const float step = tween._independent ? unscaled : scaled;
      if (!tween.QuickStep(step)) tween.Advance(step);
    } catch (const std::exception& error) {
      Failed(tween, error.what());
    }
  }
}

Tween& TweenManager::Root(Tween& tween) {
  Tween* root = &tween;
  while (root->_parent) root = root->_parent;
  return *root;
}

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
  // In place and in order, so that the walk order stays the creation order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i]->_killed) {
      std::unique_ptr<Tween> dead = std::move(_tweens[i]);
      dead->Recycle();
      _free[std::type_index(typeid(*dead))].push_back(std::move(dead));
    } else {
      if (kept != i) _tweens[kept] = std::move(_tweens[i]);
      ++kept;
    }
  }
  _tweens.resize(kept);
}

}  // namespace tween
