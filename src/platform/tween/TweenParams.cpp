/*
 * Collects tween settings through chained setters and later copies them onto any number of tweens.
 * The setters only store, without checking values; ApplyTo hands each stored one to the tween's
 * own setter and leaves the others as the tween has them.
 */
#include "TweenParams.h"

namespace tween {

TweenParams& TweenParams::SetId(std::string id) {
  _id = std::move(id);
  return *this;
}
TweenParams& TweenParams::SetTarget(TweenTarget target) {
  _target = std::move(target);
  return *this;
}
// Zero is a setting too: it is passed on, unlike a delay that was never set.
TweenParams& TweenParams::SetDelay(float seconds) {
  _delay = seconds;
  return *this;
}
TweenParams& TweenParams::SetEase(EaseSetting ease) {
  _ease = std::move(ease);
  return *this;
}
// Count and type are stored as one, so leaving out the type still applies Restart, not the
// manager's default loop type.
TweenParams& TweenParams::SetLoops(int loops, LoopType type) {
  _loops = Loops{loops, type};
  return *this;
}
TweenParams& TweenParams::SetAutoKill(bool autoKill) {
  _autoKill = autoKill;
  return *this;
}
TweenParams& TweenParams::SetSpeedBased(bool speedBased) {
  _speedBased = speedBased;
  return *this;
}
TweenParams& TweenParams::SetRelative(bool relative) {
  _relative = relative;
  return *this;
}
TweenParams& TweenParams::SetUpdate(UpdateType type, bool timeScaleIndependent) {
  _update = Update{type, timeScaleIndependent};
  return *this;
}
// Callbacks have no optional around them: an empty one counts as not set, so it cannot clear a
// callback the tween already has.
TweenParams& TweenParams::OnStart(TweenCallback callback) {
  _onStart = std::move(callback);
  return *this;
}
TweenParams& TweenParams::OnPlay(TweenCallback callback) {
  _onPlay = std::move(callback);
  return *this;
}
TweenParams& TweenParams::OnUpdate(TweenCallback callback) {
  _onUpdate = std::move(callback);
  return *this;
}
TweenParams& TweenParams::OnStepComplete(TweenCallback callback) {
  _onStepComplete = std::move(callback);
  return *this;
}
TweenParams& TweenParams::OnComplete(TweenCallback callback) {
  _onComplete = std::move(callback);
  return *this;
}
TweenParams& TweenParams::OnKill(TweenCallback callback) {
  _onKill = std::move(callback);
  return *this;
}

TweenParams& TweenParams::Clear() {
  *this = TweenParams();
  return *this;
}

// Changes nothing in this object, so the same set can be applied again.
void TweenParams::ApplyTo(Tween& tween) const {
  if (_id) tween.SetId(*_id);
  if (_target) tween.SetTarget(*_target);
  if (_delay) tween.SetDelay(*_delay);
  if (_ease) tween.SetEase(*_ease);
  if (_loops) tween.SetLoops(_loops->Count, _loops->Type);
  if (_autoKill) tween.SetAutoKill(*_autoKill);
  if (_speedBased) tween.SetSpeedBased(*_speedBased);
  if (_relative) tween.SetRelative(*_relative);
  if (_update) tween.SetUpdate(_update->Type, _update->Independent);
  if (_onStart) tween.OnStart(_onStart);
  if (_onPlay) tween.OnPlay(_onPlay);
  if (_onUpdate) tween.OnUpdate(_onUpdate);
  if (_onStepComplete) tween.OnStepComplete(_onStepComplete);
  if (_onComplete) tween.OnComplete(_onComplete);
  if (_onKill) tween.OnKill(_onKill);
}

}  // namespace tween
