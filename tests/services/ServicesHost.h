#pragma once
// A game service on an object of its own, over a test's own content folder and engine, with the
// services' own types registered. No root starts: the systems need none.
#include <gmock/gmock.h>

#include "platform/engine/SceneObject.h"
#include "services/ServicesTypes.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"

class ServicesTest : public EngineTest {
 protected:
  // Starts the engine with the system of class System on the object "Services".
  template <class System>
  System& StartWith(engine::EngineSettings settings = {}) {
    StartEngine(settings);
    RegisterOnce<&host::RegisterServicesTypes>();
    return engine::SceneObject::Create("Services").AddComponent<System>();
  }
};
