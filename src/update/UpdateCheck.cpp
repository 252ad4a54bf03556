#include "UpdateCheck.h"

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/net/Http.h"

namespace host {

void UpdateCheck::StepUntilEnded(const engine::TaskHandle& task, float frameTime) {
  auto& engine = engine::Engine::Get();
  while (task.Running()) {
    engine.Step(frameTime);
    if (task.Running() && engine.Http.Pending() > 0) engine.Http.WaitForCompletion(std::chrono::milliseconds(100));
  }
}

UpdateCheck::Result UpdateCheck::Run(HotUpdateSystem& system, float frameTime) {
  StepUntilEnded(system.StartTask(system.LoadRemoteVersion()), frameTime);
  StepUntilEnded(system.StartTask(system.LoadRemoteABFiles()), frameTime);
  const HotUpdateSystem::DownloadReport& download = system._lastDownload;
  return {system.RemoteVar, download.Listed,   download.Written,   download.Downloaded, download.Reused,
          download.Resumed, download.Failures, download.ListError, download.Switched};
}

}  // namespace host
