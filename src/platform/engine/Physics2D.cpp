#include "Physics2D.h"

#include "Engine.h"

namespace engine {

void Physics2D::ReportContact(SceneObject& object, ContactPhase phase, Collision2D& collision) {
  // A hook may add or remove components of the object: walk the ones present now, by reference.
  std::vector<Ref<Behaviour>> listeners;
  for (const auto& component : object.Components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
  for (const auto& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
    InvokeHook([&] {
      switch (phase) {
        case ContactPhase::Enter:
          behaviour->OnCollisionEnter2D(collision);
          break;
        case ContactPhase::Stay:
          behaviour->OnCollisionStay2D(collision);
          break;
        case ContactPhase::Exit:
          behaviour->OnCollisionExit2D(collision);
          break;
      }
    });
  }
}

}  // namespace engine
