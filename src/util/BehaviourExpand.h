#pragma once
// Delayed calls as frame-stepped tasks of a behaviour.
#include <functional>

#include "platform/engine/Component.h"

namespace host {

class BehaviourExpand {
 public:
  // Calls action, if there is one, once `second` seconds of scaled game time have passed, and on
  // the next frame at the earliest. The wait is a task of component: it ends without the call when
  // the component's object is deactivated or destroyed first.
  static void Delay(engine::Behaviour& component, float second, std::function<void()> action);
};

}  // namespace host
