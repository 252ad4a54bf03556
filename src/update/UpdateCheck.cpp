#include "UpdateCheck.h"

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/net/Http.h"

namespace host {

namespace {

// Makes no way for the log and shows nothing.
class Unwatched : public UpdateCheck::Watcher {
 public:
  void BeforeFrame() override {}
  void AfterFrame(const UpdateCheck::Progress&) override {}
};

void StepUntilEnded(const engine::TaskHandle& task, float frameTime, const HotUpdateSystem& system,
                    UpdateCheck::Watcher& watcher) {
  auto& engine = engine::Engine::Get();
  while (task.Running()) {
    watcher.BeforeFrame();
    engine.Step(frameTime);
    watcher.AfterFrame(system.Progress());
    if (task.Running() && engine.Http.Pending() > 0) engine.Http.WaitForCompletion(std::chrono::milliseconds(100));
  }
  watcher.BeforeFrame();
}

}  // namespace

UpdateCheck::Result UpdateCheck::Run(HotUpdateSystem& system, float frameTime, Watcher* watcher) {
  Unwatched unwatched;
  StepUntilEnded(system.StartTask(system.LoadRemoteVersion()), frameTime, system, unwatched);
  StepUntilEnded(system.StartTask(system.LoadRemoteABFiles()), frameTime, system, watcher ? *watcher : unwatched);
  const HotUpdateSystem::DownloadReport& download = system._lastDownload;
  return {system.RemoteVar, download.Listed,   download.Written,   download.Downloaded, download.Reused,
          download.Resumed, download.Failures, download.ListError, download.Switched};
}

}  // namespace host
