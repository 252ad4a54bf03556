#include "PointerEvents.h"

#include "Engine.h"

namespace engine {

void PointerEvents::Send(SceneObject& target, PointerEventKind kind, PointerEventData& eventData) {
  std::vector<Ref<Behaviour>> listeners;
  for (const auto& component : target.Components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
  for (const auto& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
    InvokeHook([&] {
      switch (kind) {
        case PointerEventKind::Click:
          behaviour->OnPointerClick(eventData);
          break;
        case PointerEventKind::Down:
          behaviour->OnPointerDown(eventData);
          break;
        case PointerEventKind::Up:
          behaviour->OnPointerUp(eventData);
          break;
        case PointerEventKind::Exit:
          behaviour->OnPointerExit(eventData);
          break;
      }
    });
  }
}

}  // namespace engine
