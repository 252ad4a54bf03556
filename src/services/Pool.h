#pragma once
// One queue of inactive objects of one name, first in, first out: the object recycled longest ago
// is spawned first, and a new copy of the template is made only when none waits.
#include <deque>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace host {

class Pool {
 public:
  // Takes or makes the object, activates it and sends it "OnSpawn". A template that the factory
  // cannot load raises an error.
  engine::SceneObject& Spawn(const std::string& name);
  // Sends "OnRecycle", deactivates the object and queues it once; a second recycle of a waiting
  // object logs "Already existed.".
  void Recycle(engine::SceneObject& obj);

  std::size_t Waiting() const { return _objs.size(); }

 private:
  // Objects that something else destroyed while they waited are left out when they come up.
  std::deque<engine::Ref<engine::SceneObject>> _objs;
};

}  // namespace host
