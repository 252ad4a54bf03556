#pragma once
// How the engine calls the host's lifecycle hooks: an error a hook raises is written to the
// exception channel and ends only that hook, as the engine does for every callback.
#include <exception>
#include <vector>

#include "Component.h"
#include "Engine.h"
#include "EngineLog.h"
#include "SceneObject.h"

namespace engine {

template <class Call>
void InvokeHook(Call&& call) {
  int& depth = Engine::Get().CallbackDepth;
  ++depth;
  try {
    call();
  } catch (const std::exception& error) {
    EngineLog::Exception(error.what());
  }
  --depth;
}

// Calls a hook on every active and enabled behaviour of the object, in component order. A hook
// may add or remove components: the ones present at the call are visited, each while it lives.
template <class Hook>
void InvokeOnBehaviours(SceneObject& object, Hook&& hook) {
  std::vector<Ref<Behaviour>> listeners;
  for (const auto& component : object.Components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
  for (const auto& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    if (behaviour && behaviour->IsActiveAndEnabled()) InvokeHook([&] { hook(*behaviour); });
  }
}

}  // namespace engine
