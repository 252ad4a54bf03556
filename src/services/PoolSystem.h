#pragma once
// Reuses scene objects by name instead of destroying and making them again: one Pool per template
// name, made on the first Spawn of the name. An object goes back to the pool named like it now.
#include <map>
#include <string>

#include "Pool.h"
#include "core/GameSystem.h"
#include "platform/engine/SceneObject.h"

namespace host {

class PoolSystem : public GameSystem {
  ENGINE_TYPE_NAME(PoolSystem)
 public:
  engine::SceneObject& Spawn(const std::string& goName);
  // An object whose name names no pool is left as it is, and the missing key is logged.
  void Recycle(engine::SceneObject& obj);

  const Pool* Find(const std::string& name) const;

 private:
  std::map<std::string, Pool, std::less<>> _pools;
};

}  // namespace host
