#pragma once
// The system between start-up and the Lua game: its start routine sends StartPlay.
#include "core/GameSystem.h"
#include "platform/engine/Task.h"

namespace host {

class HotUpdateSystem : public GameSystem {
  ENGINE_TYPE_NAME(HotUpdateSystem)
 public:
  // Starts the start routine, whose first step sends StartPlay before this returns.
  void Initialize() override;
  void Release() override {}

 private:
  engine::Task StartUpdate();
};

}  // namespace host
