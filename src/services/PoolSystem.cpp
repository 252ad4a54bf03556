/*
 * Routes objects to pools by name: Spawn adds a missing pool, while Recycle and Find only look one
 * up.
 */
#include "PoolSystem.h"

#include <stdexcept>

#include "log/Log.h"

namespace host {

// The pool is added before the template loads, so a failed first spawn leaves an empty pool.
engine::SceneObject& PoolSystem::Spawn(const std::string& goName) { return _pools[goName].Spawn(goName); }

void PoolSystem::Recycle(engine::SceneObject& obj) {
  const auto found = _pools.find(obj.Name());
  if (found == _pools.end()) {
    Log::LogException(std::out_of_range("The given key '" + obj.Name() + "' was not present in the pools."));
    return;
  }
  found->second.Recycle(obj);
}

const Pool* PoolSystem::Find(const std::string& name) const {
  const auto found = _pools.find(name);
  return found == _pools.end() ? nullptr : &found->second;
}

}  // namespace host
