#include "PointerEvents.h"

#include "Component.h"
#include "Engine.h"
#include "Hooks.h"
#include "SceneObject.h"

namespace engine {

void PointerEvents::Send(SceneObject& target, PointerEventKind kind, PointerEventData& eventData) {
  void (Behaviour::*hook)(PointerEventData&) = kind == PointerEventKind::Click  ? &Behaviour::OnPointerClick
                                               : kind == PointerEventKind::Down ? &Behaviour::OnPointerDown
                                               : kind == PointerEventKind::Up   ? &Behaviour::OnPointerUp
                                                                                : &Behaviour::OnPointerExit;
  InvokeOnBehaviours(target, [&](Behaviour& behaviour) { (behaviour.*hook)(eventData); });
}

}  // namespace engine
