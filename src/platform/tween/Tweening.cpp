/*
 * Keeps one current TweenRuntime and sends the static entry points to its manager, making the
 * runtime on a persistent scene object when there is none.
 */
#include "Tweening.h"

#include "TweenRuntime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"

namespace tween {
namespace {

engine::Ref<TweenRuntime>& Current() {
  static engine::Ref<TweenRuntime> current;
  return current;
}

}  // namespace

TweenManager& Tweening::Manager() {
  if (TweenRuntime* runtime = Current().Get()) return runtime->Tweens;
  engine::SceneObject& holder = engine::SceneObject::Create("[Tweening]");
  holder.DontDestroyOnLoad();
  auto& runtime = holder.AddComponent<TweenRuntime>();
  Adopt(runtime);
  return runtime.Tweens;
}

void Tweening::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
  Manager().Update(UpdateType::Manual, deltaTime, unscaledDeltaTime);
}

void Tweening::Adopt(TweenRuntime& runtime) {
  // The first runtime stays current; a later one is not adopted while it lives.
  if (!Current()) Current() = &runtime;
}

void Tweening::Forget(TweenRuntime& runtime) {
  // Another runtime's end must not unhook the current one.
  if (Current().Get() == &runtime) Current() = nullptr;
}

void RegisterTweenTypes() { engine::TypeRegistry<engine::Component>::Register<TweenRuntime>(); }

}  // namespace tween
