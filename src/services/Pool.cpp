/*
 * Reuses inactive scene objects through a queue and tells each one by message when it leaves or
 * returns. Spawn discards entries that died while waiting before it falls back to a new copy.
 */
#include "Pool.h"

#include <algorithm>
#include <stdexcept>

#include "core/Factorys.h"
#include "log/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "util/SceneObjectExpand.h"

namespace host {

engine::SceneObject& Pool::Spawn(const std::string& name) {
  engine::SceneObject* obj = nullptr;
  while (!obj && !_objs.empty()) {
    obj = _objs.front().Get();
    _objs.pop_front();
    // Get can return an object already marked destroyed; clearing it sends the loop on to the next
    // entry.
    if (obj && obj->Destroyed()) obj = nullptr;
  }
  if (!obj) {
    const auto authored = Factorys::GetAssetFactory()->LoadPanel(name);
    if (!authored) throw std::runtime_error("No template \"" + name + "\" to pool in the resource store's UI folder");
    obj = &SceneObjectExpand::Name(engine::Instantiate(*authored), name);
  }
  obj->SetActive(true);
  obj->SendMessage("OnSpawn");
  return *obj;
}

void Pool::Recycle(engine::SceneObject& obj) {
  obj.SendMessage("OnRecycle");
  obj.SetActive(false);
  const engine::Ref<engine::SceneObject> waiting(&obj);
  // A second entry would let two Spawn calls hand out the same object.
  if (std::find(_objs.begin(), _objs.end(), waiting) != _objs.end()) {
    Log::LogError("Already existed.");
    return;
  }
  _objs.push_back(waiting);
}

}  // namespace host
