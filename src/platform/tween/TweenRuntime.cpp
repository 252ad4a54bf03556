#include "TweenRuntime.h"

#include "Tweening.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomSource.h"

namespace tween {

void TweenRuntime::Awake() {
  // Seeded from the engine's random source, so a seeded run shakes and scrambles the same way.
  Tweens.Random.Seed(static_cast<std::uint32_t>(engine::Engine::Get().Random.Range(0, 1 << 30)));
  Tweening::Adopt(*this);
}

void TweenRuntime::OnDestroy() { Tweening::Forget(*this); }

void TweenRuntime::Update() {
  const auto& time = engine::Engine::Get().Time;
  Tweens.Update(UpdateType::Normal, time.DeltaTime, time.UnscaledDeltaTime);
}

void TweenRuntime::LateUpdate() {
  const auto& time = engine::Engine::Get().Time;
  Tweens.Update(UpdateType::Late, time.DeltaTime, time.UnscaledDeltaTime);
}

void TweenRuntime::FixedUpdate() {
  const auto& time = engine::Engine::Get().Time;
  // A physics step stands for its share of real time at the current time scale.
  const float unscaled = time.TimeScale > 0 ? time.FixedDeltaTime / time.TimeScale : 0;
  Tweens.Update(UpdateType::Fixed, time.FixedDeltaTime, unscaled);
}

}  // namespace tween
