#pragma once
// Base of every system: a behaviour component found in the scene and registered by the root.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace host {

class Game;

class GameSystem : public engine::Behaviour {
 public:
  GameSystem() = default;
  explicit GameSystem(Game& root);

  engine::Ref<Game> game;

  // Sets game to the root found in the scene. Overrides run this first.
  virtual void Initialize();
  virtual void Release() {}
  virtual void EachFrame() {}
};

}  // namespace host
