#pragma once
// Behaviours for the engine tests: a probe that journals every lifecycle call as "Object.Hook", so
// a test can check the order of calls across objects, and can be told to fail in a hook or to act
// after it.
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace enginetest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Probe : public engine::Behaviour {
  ENGINE_TYPE_NAME(Probe)
 public:
  // Hooks named here throw once they have journaled: "Object failed in Hook".
  std::set<std::string, std::less<>> FailIn;
  // Runs after the named hook has journaled; an action may remove itself.
  std::map<std::string, std::function<void(Probe&)>, std::less<>> After;

  static std::string Failure(std::string_view object, std::string_view hook) {
    return std::string(object) + " failed in " + std::string(hook);
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(std::string_view hook) {
    const std::string object = Owner().Name();
    Journal().push_back(object + "." + std::string(hook));
    if (const auto found = After.find(hook); found != After.end()) {
      const auto action = found->second;
      action(*this);
    }
    if (FailIn.contains(hook)) throw std::runtime_error(Failure(object, hook));
  }
};

// The journal entries that name one hook, in order.
inline std::vector<std::string> CallsOf(std::string_view hook) {
  std::vector<std::string> calls;
  const std::string suffix = "." + std::string(hook);
  for (const auto& entry : Journal())
    if (entry.ends_with(suffix)) calls.push_back(entry);
  return calls;
}

}  // namespace enginetest
