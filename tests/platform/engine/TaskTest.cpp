/*
 * Checks how coroutine tasks start, suspend, resume and end under the engine's frame loop. The
 * coroutines write notes stamped with the current frame number into the shared journal, where
 * probes also record their own calls, and the tests compare that journal with an exact list. A
 * typical test attaches a probe to a scene object, starts a task on it, steps frames by hand and
 * reads the journal and the task's handle. Frame numbers count from the engine start in SetUp, so
 * steps taken before a task starts shift the numbers expected later.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Probes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TaskScheduler.h"
#include "support/TestContent.h"

namespace {

using engine::SceneObject;
using engine::Task;
using engine::TaskHandle;
using enginetest::Journal;
using enginetest::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

std::int64_t Frame() { return engine::Engine::Get().Time.FrameCount; }

// The "@" and frame number do two jobs: they date the entry, and they mark it as a task's own,
// which is what TaskNotes filters on.
void Note(const std::string& what) { Journal().push_back(what + "@" + std::to_string(Frame())); }

// Sets its flag when the coroutine frame that holds it goes away.
struct Guard {
  // Must outlive the coroutine frame, because the destructor writes through it. Tests that pass a
  // local variable therefore end the task, or the whole engine, before that variable goes out of
  // scope.
  bool* Gone;
  ~Guard() { *Gone = true; }
};

// Coroutines take their state by pointer: the frame outlives the call that made it.
Task NoteSteps(std::string name, int steps) {
  for (int step = 1; step <= steps; ++step) {
    Note(name + " " + std::to_string(step));
    co_await engine::NextFrame{};
  }
  Note(name + " done");
}

Task NoteEachEndOfFrame(std::string name, int times) {
  Note(name + " begins");
  for (int time = 0; time < times; ++time) {
    co_await engine::EndOfFrame{};
    Note(name + " at end of frame");
  }
}

// Counts once at the start and once per resumption, so after n frames the count is n + 1. It has
// no exit of its own: the guard fires only when something else destroys the frame.
Task CountForever(int* steps, bool* gone) {
  Guard guard{gone};
  for (;;) {
    ++*steps;
    co_await engine::NextFrame{};
  }
}

Task WaitThenNote(float seconds) {
  co_await engine::WaitSeconds{seconds};
  Note("waited");
}

Task WaitForFlag(const bool* flag) {
  Note("waiting");
  // The lambda is a named local, so it lives in the coroutine frame for as long as the wait lasts.
  auto raised = [flag] { return *flag; };
  co_await engine::WaitUntil{raised};
  Note("flag seen");
}

class TaskTest : public EngineTest {
 protected:
  void SetUp() override {
    // The journal is shared by all tests, so entries left by an earlier one would break the exact
    // comparisons.
    Journal().clear();
    StartEngine().Time.FixedDeltaTime = 0;
  }

  // Returns a reference to a component that belongs to the new scene object; tests that destroy
  // the object must not use it afterwards.
  static Probe& Host(std::string name = "Host", SceneObject* parent = nullptr) {
    return SceneObject::Create(std::move(name), parent).AddComponent<Probe>();
  }
  // The journal without the probes' own lifecycle calls.
  static std::vector<std::string> TaskNotes() {
    std::vector<std::string> notes;
    for (const auto& entry : Journal())
      if (entry.find('@') != std::string::npos) notes.push_back(entry);
    return notes;
  }
};

TEST_F(TaskTest, TheFirstStepRunsInsideStartTaskAndNextFrameResumesInTheFollowingStep) {
  Probe& host = Host();
  // Two frames pass first so that the start frame is 2 and cannot be confused with a counter that
  // begins at 0.
  StepFrames(2);
  const TaskHandle handle = host.StartTask(NoteSteps("task", 2));
  EXPECT_THAT(TaskNotes(), ElementsAre("task 1@2"));
  EXPECT_TRUE(handle.Running());

  StepFrames(1);
  EXPECT_THAT(TaskNotes(), ElementsAre("task 1@2", "task 2@3"));
  StepFrames(1);
  EXPECT_THAT(TaskNotes(), ElementsAre("task 1@2", "task 2@3", "task done@4"));
  EXPECT_FALSE(handle.Running());
  EXPECT_EQ(Engine().Tasks.RunningCount(), 0u);
}

TEST_F(TaskTest, ATaskStartedInUpdateWaitsForTheNextFrameNotThisFramesTaskPhase) {
  Probe& host = Host();
  host.After["Update"] = [](Probe& self) {
    // The hook removes itself, so the second and third Update start no further task.
    self.After.erase("Update");
    self.StartTask(NoteSteps("task", 1));
  };
  StepFrames(3);
  // The start in frame 1 runs the first step at once. If the task phase of that same frame resumed
  // it, the last note would read "task done@1".
  EXPECT_THAT(TaskNotes(), ElementsAre("task 1@1", "task done@2"));
}

TEST_F(TaskTest, EndOfFrameResumesAfterEveryUpdateOfTheSameFrameAndThenOncePerFrame) {
  Probe& first = Host("First");
  Host("Second");
  StepFrames(1);
  // Drops what the probes recorded while starting up, since this test compares the whole journal
  // and not just the task notes.
  Journal().clear();
  first.After["Update"] = [](Probe& self) {
    self.After.erase("Update");
    self.StartTask(NoteEachEndOfFrame("task", 2));
  };
  StepFrames(2);
  // The second probe's Update sits between the task's start and its resumption, which shows that
  // the end of frame comes after all updates and not right after the one that started the task.
  EXPECT_THAT(Journal(), ElementsAre("First.Update", "task begins@2", "Second.Update", "task at end of frame@2",
                                     "First.Update", "Second.Update", "task at end of frame@3"));
}

struct TimedWait {
  const char* Name;
  float TimeScale;
  float Seconds;
  // Seconds / (0.25 * TimeScale), but at least 1 for a wait of zero. At half speed a frame adds
  // 0.125 s, so 1 s takes 8 frames.
  int FramesToResume;  // of 0.25 s each; 0 for never
};
void PrintTo(const TimedWait& param, std::ostream* out) { *out << param.Name; }

class TimedWaitTest : public TaskTest, public testing::WithParamInterface<TimedWait> {};

TEST_P(TimedWaitTest, WaitSecondsCountsScaledGameTimeFromWhenItWasAwaited) {
  Engine().Time.TimeScale = GetParam().TimeScale;
  Probe& host = Host();
  // Moves the clock off zero, so a wait measured from the engine's start instead of from the await
  // would end too early. Steps of 0.25 s and the scales used are exact in binary, so the frame
  // counts can be compared exactly.
  StepFrames(3, 0.25f);
  const TaskHandle handle = host.StartTask(WaitThenNote(GetParam().Seconds));
  const double startedAt = Engine().Time.Time;

  int frames = 0;
  // The cap ends the loop for the paused case, whose game time never advances.
  while (handle.Running() && frames < 50) {
    StepFrames(1, 0.25f);
    ++frames;
  }
  if (GetParam().FramesToResume == 0) {
    EXPECT_TRUE(handle.Running());
    EXPECT_THAT(TaskNotes(), IsEmpty());
  } else {
    EXPECT_EQ(frames, GetParam().FramesToResume);
    EXPECT_THAT(TaskNotes(), ElementsAre("waited@" + std::to_string(3 + frames)));
    EXPECT_GE(Engine().Time.Time - startedAt, GetParam().Seconds);
  }
}

const TimedWait TimedWaits[] = {
    {"RealTime", 1, 1, 4},
    {"HalfSpeedTakesTwiceTheFrames", 0.5f, 1, 8},
    {"DoubleSpeedTakesHalfTheFrames", 2, 1, 2},
    {"NoTimeStillYieldsOneFrame", 1, 0, 1},
    {"PausedNeverResumes", 0, 0.25f, 0},
};
INSTANTIATE_TEST_SUITE_P(Clock, TimedWaitTest, testing::ValuesIn(TimedWaits),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TaskTest, AZeroWaitAwaitedInsideAFrameResumesInTheNextFrame) {
  Probe& host = Host();
  host.After["Update"] = [](Probe& self) {
    self.After.erase("Update");
    self.StartTask(WaitThenNote(0));
  };
  StepFrames(2);
  // The wait begins during the Update of frame 1 and is already over by then, yet it must not
  // resume in that frame's own task phase.
  EXPECT_THAT(TaskNotes(), ElementsAre("waited@2"));
}

TEST_F(TaskTest, WaitUntilResumesInTheFirstFrameItsConditionHolds) {
  Probe& host = Host();
  bool flag = false;
  const TaskHandle handle = host.StartTask(WaitForFlag(&flag));
  StepFrames(3);
  EXPECT_THAT(TaskNotes(), ElementsAre("waiting@0"));
  // Raising the flag between frames changes nothing by itself; the condition is next evaluated in
  // frame 4.
  flag = true;
  EXPECT_THAT(TaskNotes(), ElementsAre("waiting@0")) << "the condition is checked by the frame loop";
  StepFrames(1);
  EXPECT_THAT(TaskNotes(), ElementsAre("waiting@0", "flag seen@4"));
  EXPECT_FALSE(handle.Running());
}

TEST_F(TaskTest, WaitUntilWithAConditionThatAlreadyHoldsDoesNotSuspend) {
  Probe& host = Host();
  const bool flag = true;
  const TaskHandle handle = host.StartTask(WaitForFlag(&flag));
  // The condition is tested before suspending, so both notes carry frame 0 and no frame has to be
  // stepped.
  EXPECT_THAT(TaskNotes(), ElementsAre("waiting@0", "flag seen@0"));
  EXPECT_FALSE(handle.Running());
}

struct StopCase {
  const char* Name;
  std::function<void(SceneObject& parent, Probe& host)> Stop;
  // May be empty, as it is where the object has been destroyed and the references must not be used
  // again.
  std::function<void(SceneObject& parent, Probe& host)> Undo;  // what could wrongly resume it
  // False for an action that must leave the task running.
  bool Stops;
};
void PrintTo(const StopCase& param, std::ostream* out) { *out << param.Name; }

class StopTest : public TaskTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, ATaskEndsWithItsObjectsActivationAndItsLocalsAreDestroyed) {
  SceneObject& parent = SceneObject::Create("Parent");
  Probe& host = Host("Host", &parent);
  int steps = 0;
  bool gone = false;
  const TaskHandle handle = host.StartTask(CountForever(&steps, &gone));
  StepFrames(1);
  // One step inside StartTask and one in the frame just run.
  ASSERT_EQ(steps, 2);

  GetParam().Stop(parent, host);
  StepFrames(1);
  EXPECT_EQ(handle.Running(), !GetParam().Stops);
  EXPECT_EQ(gone, GetParam().Stops);
  // Taken after the frame that follows the stop, so for a task that keeps running this is 3 and
  // the final count is 6.
  const int stepsAfterStop = steps;
  if (GetParam().Undo) GetParam().Undo(parent, host);
  StepFrames(3);
  if (GetParam().Stops)
    EXPECT_EQ(steps, stepsAfterStop) << "a stopped task never resumes";
  else
    EXPECT_EQ(steps, stepsAfterStop + 3);
  // The guard in a surviving task writes to a local of this test. The fixture's own teardown runs
  // after the body returns, when that local no longer exists.
  TearDownEngine();  // while the task's flag still exists
  EXPECT_TRUE(gone) << "the end of the engine ends every task";
}

const StopCase StopCases[] = {
    {"DeactivateObject", [](auto&, auto& host) { host.Owner().SetActive(false); },
     [](auto&, auto& host) { host.Owner().SetActive(true); }, true},
    {"DeactivateParent", [](auto& parent, auto&) { parent.SetActive(false); },
     [](auto& parent, auto&) { parent.SetActive(true); }, true},
    {"DestroyObject", [](auto&, auto& host) { SceneObject::Destroy(host.Owner()); }, nullptr, true},
    {"DestroyParent", [](auto& parent, auto&) { SceneObject::Destroy(parent); }, nullptr, true},
    {"StopAllTasks", [](auto&, auto& host) { host.StopAllTasks(); }, nullptr, true},
    {"DisableBehaviourKeepsIt", [](auto&, auto& host) { host.SetEnabled(false); }, nullptr, false},
};
INSTANTIATE_TEST_SUITE_P(Owners, StopTest, testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

Task DeactivateOwnObject(SceneObject* object, int stepsFirst, bool* gone) {
  Guard guard{gone};
  for (int step = 0; step < stepsFirst; ++step) co_await engine::NextFrame{};
  Note("deactivating");
  // Stops the very task that is executing. Its frame has to survive until the next suspension, or
  // the following note would run on destroyed state.
  object->SetActive(false);
  Note("step finished");
  co_await engine::NextFrame{};
  Note("resumed after deactivating");
}

TEST_F(TaskTest, ATaskThatDeactivatesItsOwnObjectFinishesItsStepAndEnds) {
  for (const int stepsFirst : {0, 1}) {
    SCOPED_TRACE(stepsFirst == 0 ? "in the first step" : "in a later step");
    // Both rounds share one engine, so the frame number carries on while the journal starts
    // afresh.
    Journal().clear();
    Probe& host = Host();
    bool gone = false;
    const TaskHandle handle = host.StartTask(DeactivateOwnObject(&host.Owner(), stepsFirst, &gone));
    StepFrames(stepsFirst);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(gone);
    // Activating the object again must not revive the task, so the last note in the coroutine
    // never appears.
    host.Owner().SetActive(true);
    StepFrames(2);
    // Takes back the two frames just stepped to get the frame of the deactivation: 0 in the first
    // round and 3 in the second.
    const auto frame = std::to_string(Frame() - 2);
    EXPECT_THAT(TaskNotes(), ElementsAre("deactivating@" + frame, "step finished@" + frame));
    EXPECT_EQ(Engine().Tasks.RunningCount(), 0u);
  }
}

Task FailAfterSteps(int steps, bool* gone) {
  Guard guard{gone};
  // The co_await makes this a coroutine even when steps is 0, so the exception passes through the
  // coroutine's promise and not straight out of the call that creates it.
  for (int step = 0; step < steps; ++step) co_await engine::NextFrame{};
  throw std::runtime_error("task failed");
}

Task WaitOnFailingCondition(bool* gone) {
  Guard guard{gone};
  // Returns false in frames 0 and 1 and throws in frame 2, so the failure arises while the frame
  // loop evaluates the condition, outside the coroutine's own body.
  auto failing = [] { return Frame() > 1 ? throw std::runtime_error("task failed") : false; };
  co_await engine::WaitUntil{failing};
}

// The condition reads state of the task's own frame after it has stopped its own task.
Task WaitOnSelfStoppingCondition(SceneObject* object, bool* gone) {
  Guard guard{gone};
  const std::string name = object->Name();
  auto deactivates = [object, &name] {
    if (Frame() < 2) return false;
    object->SetActive(false);
    // Reads a local of the suspended coroutine after the task was stopped; freeing the frame
    // inside SetActive would leave this reference dangling. The name is not empty, so the result
    // is false and the wait does not complete.
    return name.empty();
  };
  co_await engine::WaitUntil{deactivates};
  Note("resumed after stopping itself");
}

TEST_F(TaskTest, AConditionThatStopsItsOwnTaskEndsItAfterTheConditionReturns) {
  Probe& host = Host();
  bool gone = false;
  const TaskHandle handle = host.StartTask(WaitOnSelfStoppingCondition(&host.Owner(), &gone));
  // The condition is false at the start and in frame 1, and deactivates the object in frame 2.
  StepFrames(2);
  EXPECT_FALSE(handle.Running());
  EXPECT_TRUE(gone);
  EXPECT_THAT(TaskNotes(), IsEmpty());
}

struct Failure {
  const char* Name;
  std::function<Task(bool* gone)> Make;
};
void PrintTo(const Failure& param, std::ostream* out) { *out << param.Name; }

class FailingTaskTest : public TaskTest, public testing::WithParamInterface<Failure> {};

TEST_P(FailingTaskTest, AFailingTaskIsLoggedAndEndsWithoutStoppingOthers) {
  Probe& host = Host();
  int steps = 0;
  bool steadyGone = false, failingGone = false;
  // Started first on the same host, this task shows that a neighbour's failure does not disturb
  // it.
  const TaskHandle steady = host.StartTask(CountForever(&steps, &steadyGone));
  TaskHandle failed;
  EXPECT_NO_THROW(failed = host.StartTask(GetParam().Make(&failingGone)));
  StepFrames(4);

  // Exactly one line: the failure is reported once and not again in later frames.
  EXPECT_THAT(Log.Lines(), ElementsAre("[exception] task failed"));
  EXPECT_FALSE(failed.Running());
  EXPECT_TRUE(failingGone);
  EXPECT_TRUE(steady.Running());
  // One step at the start plus four frames, so no frame was lost to the exception.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(enginetest::CallsOf("Update").size(), 4u);
  TearDownEngine();  // while the steady task's flag still exists
  EXPECT_TRUE(steadyGone);
}

// The failures fall in frames 0, 2 and 2, all within the four frames the test steps.
const Failure Failures[] = {
    {"InTheFirstStep", [](bool* gone) { return FailAfterSteps(0, gone); }},
    {"InALaterStep", [](bool* gone) { return FailAfterSteps(2, gone); }},
    {"InACondition", [](bool* gone) { return WaitOnFailingCondition(gone); }},
};
INSTANTIATE_TEST_SUITE_P(Failures, FailingTaskTest, testing::ValuesIn(Failures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TaskTest, StartTaskOnAnInactiveObjectThrowsAndRunsNothing) {
  Probe& inactive = Host("Inactive");
  inactive.Owner().SetActive(false);
  SceneObject& hidden = SceneObject::Create("Hidden");
  Probe& underInactive = Host("Child", &hidden);
  // The child is not deactivated itself; it is inactive only through its parent, and that must be
  // refused as well.
  hidden.SetActive(false);
  for (Probe* host : {&inactive, &underInactive}) {
    SCOPED_TRACE(host->Owner().Name());
    EXPECT_THROW(host->StartTask(NoteSteps("task", 1)), std::logic_error);
  }
  StepFrames(2);
  // NoteSteps writes a note in its first step, so an empty list proves that not even that step
  // ran.
  EXPECT_THAT(TaskNotes(), IsEmpty());
  EXPECT_EQ(Engine().Tasks.RunningCount(), 0u);
}

}  // namespace
