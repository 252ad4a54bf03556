#include "HotUpdateSystem.h"

#include "core/Events.h"
#include "core/Incident.h"

namespace host {

void HotUpdateSystem::Initialize() {
  GameSystem::Initialize();
  StartTask(StartUpdate());
}

engine::Task HotUpdateSystem::StartUpdate() {
  Incident::SendEvent(StartPlay{});
  co_await engine::NextFrame{};
}

}  // namespace host
