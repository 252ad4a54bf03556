#pragma once
// What a component of a pooled object offers: the pool sends "OnSpawn" after it has activated the
// object and "OnRecycle" before it deactivates it, by name, to every behaviour of the object that
// answers. A C++ component that derives from IPool answers both.
#include <string_view>

#include "platform/engine/Component.h"

namespace host {

class IPool : public engine::Behaviour {
 public:
  virtual void OnSpawn() = 0;
  virtual void OnRecycle() = 0;

 protected:
  bool AnswersMessage(std::string_view name) const override { return name == "OnSpawn" || name == "OnRecycle"; }
  void ReceiveMessage(std::string_view name) override {
    if (name == "OnSpawn")
      OnSpawn();
    else
      OnRecycle();
  }
};

}  // namespace host
