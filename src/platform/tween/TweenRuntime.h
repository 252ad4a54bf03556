#pragma once
// The component that steps every tween from the engine's frame loop: normal tweens in the update
// phase, late ones after it, fixed ones in each physics step. It holds the tween manager, so
// the tweens and what their callbacks hold end with the engine. Tweening::Manager() makes one
// on a scene object of its own that survives scene changes, the first time a tween is made.
#include "TweenManager.h"
#include "platform/engine/Component.h"

namespace tween {

class TweenRuntime : public engine::Behaviour {
  ENGINE_TYPE_NAME(TweenRuntime)
 public:
  TweenManager Tweens;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
};

}  // namespace tween
