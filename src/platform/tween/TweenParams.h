#pragma once
// A set of settings to give many tweens at once (Tween::SetAs): only what was set in it is
// applied, in the order of the tween's own settings.
#include <optional>
#include <string>

#include "Ease.h"
#include "Tween.h"

namespace tween {

class TweenParams {
 public:
  TweenParams& SetId(std::string id);
  TweenParams& SetTarget(TweenTarget target);
  TweenParams& SetDelay(float seconds);
  TweenParams& SetEase(EaseSetting ease);
  TweenParams& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenParams& SetAutoKill(bool autoKill);
  TweenParams& SetSpeedBased(bool speedBased);
  TweenParams& SetRelative(bool relative);
  TweenParams& SetUpdate(UpdateType type, bool timeScaleIndependent = false);
  TweenParams& OnStart(TweenCallback callback);
  TweenParams& OnPlay(TweenCallback callback);
  TweenParams& OnUpdate(TweenCallback callback);
  TweenParams& OnStepComplete(TweenCallback callback);
  TweenParams& OnComplete(TweenCallback callback);
  TweenParams& OnKill(TweenCallback callback);
  // Forgets every setting.
  TweenParams& Clear();

  void ApplyTo(Tween& tween) const;

 private:
  struct Loops {
    int Count;
    LoopType Type;
  };
  struct Update {
    UpdateType Type;
    bool Independent;
  };
  std::optional<std::string> _id;
  std::optional<TweenTarget> _target;
  std::optional<float> _delay;
  std::optional<EaseSetting> _ease;
  std::optional<Loops> _loops;
  std::optional<bool> _autoKill, _speedBased, _relative;
  std::optional<Update> _update;
  TweenCallback _onStart, _onPlay, _onUpdate, _onStepComplete, _onComplete, _onKill;
};

}  // namespace tween
