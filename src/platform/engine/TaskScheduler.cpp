/*
 * Starts, resumes and ends coroutine tasks on behalf of behaviours. Start runs a task's first step
 * at once; each step leaves a wait in the coroutine's promise, which the two resume passes test to
 * decide whether to run the next step. A task that ends or is stopped is only marked and loses its
 * coroutine frame, while its entry stays in the list until Compact runs at the end of a pass, so
 * indexes hold while task code starts or stops other tasks.
 */
#include "TaskScheduler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Component.h"
#include "Engine.h"
#include "EngineLog.h"
#include "SceneObject.h"

namespace engine {

namespace detail {
std::int64_t CurrentFrame() { return Engine::Get().Time.FrameCount; }
double CurrentTime() { return Engine::Get().Time.Time; }
}  // namespace detail

TaskHandle TaskScheduler::Start(Behaviour& owner, Task task) {
  if (!owner.Owner().ActiveInHierarchy())
    throw std::logic_error("A task cannot start on \"" + owner.Owner().Name() + "\": the object is inactive");
  if (!task.Get()) throw std::logic_error("A task cannot start without a body");
  auto running = std::make_unique<Running>(Running{&owner, std::move(task)});
  // The entry lives on the heap, so this reference survives the list growing when the first step
  // starts further tasks.
  Running& started = *running;
  // Taken before the step: a task that finishes in its first step has dropped Alive by then, and
  // the handle returned simply reports it as not running.
  TaskHandle handle(started.Alive);
  _tasks.push_back(std::move(running));
  Step(started);
  return handle;
}

void TaskScheduler::Step(Running& running) {
  running.Executing = true;
  ++Engine::Get().CallbackDepth;
  running.Body.Get().resume();
  --Engine::Get().CallbackDepth;
  running.Executing = false;
  // The promise can still be read here, since the coroutine suspends at its end instead of
  // destroying itself. Errors are logged and end the task; they do not reach the caller.
  if (const auto error = running.Body.Get().promise().Error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
      EngineLog::Exception(thrown.what());
    } catch (...) {
      EngineLog::Exception("unknown error in a task");
    }
    running.Stopped = true;
  }
  if (running.Stopped || running.Body.Get().done()) Finish(running);
}

// Marks the task as stopped before destroying its frame, because that runs the destructors of the
// coroutine's locals, which should already find it stopped.
void TaskScheduler::Finish(Running& running) {
  running.Stopped = true;
  running.Alive.reset();
  running.Body.Reset();
}

void TaskScheduler::StopRunning(Running& running) {
  // A task that stops itself finishes its current step; Step destroys it after that.
  if (running.Executing) {
    running.Stopped = true;
    running.Alive.reset();
  } else {
    Finish(running);
  }
}

void TaskScheduler::StopAll(const Behaviour& owner) {
  for (auto& running : _tasks)
    if (running->Owner == &owner && !running->Stopped) StopRunning(*running);
}

void TaskScheduler::Stop(const Behaviour& owner, const TaskHandle& task) {
  for (auto& running : _tasks)
    if (running->Owner == &owner && !running->Stopped && task.Names(running->Alive)) StopRunning(*running);
}

bool TaskScheduler::WaitIsOver(Running& running, std::int64_t frame, double time) {
  const TaskWait& wait = running.Body.Get().promise().Wait;
  switch (wait.What) {
    case TaskWait::Kind::NextFrame: return frame > wait.AfterFrame;
    // Even a wait of 0 seconds begun in frame 10 resumes in frame 11 at the earliest.
    case TaskWait::Kind::Seconds: return frame > wait.AfterFrame && time >= wait.Until;
    case TaskWait::Kind::Until: break;
    case TaskWait::Kind::None:
    case TaskWait::Kind::EndOfFrame: return false;
  }
  // The predicate lives in the task's frame and runs as part of the task, so the frame must not
  // be destroyed under it when it stops its own task.
  bool over = false;
  running.Executing = true;
  ++Engine::Get().CallbackDepth;
  try {
    // A std::exception thrown by the predicate is logged and ends the task, with the wait not
    // over.
    over = wait.Predicate();
  } catch (const std::exception& error) {
    EngineLog::Exception(error.what());
    running.Stopped = true;
  }
  --Engine::Get().CallbackDepth;
  running.Executing = false;
  if (running.Stopped) Finish(running);
  return over;
}

void TaskScheduler::ResumeFrameWaits(std::int64_t frame, double time) {
  // The count is fixed first, so tasks started during this pass, which have had their first step,
  // are not tested before the next one. Stopped is asked again after the wait because a predicate
  // can stop its own task and still return true.
  const std::size_t count = _tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& running = *_tasks[i];
    if (!running.Stopped && WaitIsOver(running, frame, time) && !running.Stopped) Step(running);
  }
  Compact();
}

void TaskScheduler::ResumeEndOfFrameWaits() {
  const std::size_t count = _tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& running = *_tasks[i];
    if (!running.Stopped && running.Body.Get().promise().Wait.What == TaskWait::Kind::EndOfFrame) Step(running);
  }
  Compact();
}

void TaskScheduler::Compact() {
  // An entry still executing is kept, since Step goes on using it after the resume returns.
  std::erase_if(_tasks, [](const auto& running) { return running->Stopped && !running->Executing; });
}

void TaskScheduler::Clear() { _tasks.clear(); }

std::size_t TaskScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(_tasks.begin(), _tasks.end(), [](const auto& r) { return !r->Stopped; }));
}

}  // namespace engine
