#pragma once
// Runs the frame-stepped tasks of all behaviours. Tasks resume in the frame loop's task phase
// (next frame, timed and predicate waits) and after it (end of frame), in the order started.
#include <cstdint>
#include <memory>
#include <vector>

#include "Task.h"

namespace engine {

class Behaviour;

class TaskScheduler {
 public:
  TaskHandle Start(Behaviour& owner, Task task);
  void StopAll(const Behaviour& owner);
  // Stops the task if it is one of owner's and still runs.
  void Stop(const Behaviour& owner, const TaskHandle& task);
  void ResumeFrameWaits(std::int64_t frame, double time);
  void ResumeEndOfFrameWaits();
  void Clear();
  std::size_t RunningCount() const;

 private:
  struct Running {
    Behaviour* Owner;
    Task Body;
    std::shared_ptr<const bool> Alive = std::make_shared<const bool>(true);
    bool Stopped = false;
    bool Executing = false;
  };

  void Step(Running& running);
  bool WaitIsOver(Running& running, std::int64_t frame, double time);
  void Finish(Running& running);
  void StopRunning(Running& running);
  void Compact();

  std::vector<std::unique_ptr<Running>> _tasks;
};

}  // namespace engine
