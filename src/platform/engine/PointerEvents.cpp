#include "PointerEvents.h"

#include "Engine.h"

namespace engine {

void PointerEvents::Send(SceneObject& target, PointerEventKind kind, PointerEventData& eventData) {
  std::vector<Ref<Behaviour>> listeners;
  for (const auto& component : target.Components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && dynamic_cast<PointerHandler*>(behaviour))
      listeners.emplace_back(behaviour);
  for (const auto& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
    auto& handler = dynamic_cast<PointerHandler&>(*behaviour);
    InvokeHook([&] {
      switch (kind) {
        case PointerEventKind::Click:
          handler.OnPointerClick(eventData);
          break;
        case PointerEventKind::Down:
          handler.OnPointerDown(eventData);
          break;
        case PointerEventKind::Up:
          handler.OnPointerUp(eventData);
          break;
        case PointerEventKind::Exit:
          handler.OnPointerExit(eventData);
          break;
      }
    });
  }
}

}  // namespace engine
