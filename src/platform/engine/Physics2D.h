#pragma once
// Contacts between 2D bodies, as the behaviours of a body hear of them. There is no simulation:
// whoever models the movement (a game's own code, a test) reports each contact's phases.
#include "Object.h"

namespace engine {

class SceneObject;

// A record of one contact; an Object so that a script that keeps it can tell when it is gone.
class Collision2D : public Object {
 public:
  Ref<SceneObject> Other;  // the object on the other side of the contact
};

enum class ContactPhase { Enter, Stay, Exit };

class Physics2D {
 public:
  // Tells every active and enabled behaviour of the object, in component order.
  static void ReportContact(SceneObject& object, ContactPhase phase, Collision2D& collision);
};

}  // namespace engine
