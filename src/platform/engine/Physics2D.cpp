/*
 * Maps a contact phase to one collision hook and calls it on the object's behaviours.
 */
#include "Physics2D.h"

#include "Component.h"
#include "Engine.h"
#include "Hooks.h"
#include "SceneObject.h"

namespace engine {

void Physics2D::ReportContact(SceneObject& object, ContactPhase phase, Collision2D& collision) {
  // Whatever is neither Enter nor Stay ends as exit, so a new phase needs its own branch.
  void (Behaviour::*hook)(Collision2D&) = phase == ContactPhase::Enter  ? &Behaviour::OnCollisionEnter2D
                                          : phase == ContactPhase::Stay ? &Behaviour::OnCollisionStay2D
                                                                        : &Behaviour::OnCollisionExit2D;
  InvokeOnBehaviours(object, [&](Behaviour& behaviour) { (behaviour.*hook)(collision); });
}

}  // namespace engine
