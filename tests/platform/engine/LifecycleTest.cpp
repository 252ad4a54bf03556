#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Probes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/TypeRegistry.h"
#include "support/TestContent.h"

namespace {

using engine::Behaviour;
using engine::Ref;
using engine::SceneObject;
using enginetest::CallsOf;
using enginetest::Journal;
using enginetest::Probe;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

using Calls = std::vector<std::string>;

// With a null parent the object is made at the top level. If it is active in the tree, Awake and
// OnEnable have already run when this returns, so callbacks or failures meant for those hooks must
// be set on a Dormant probe instead.
Probe& Probed(std::string name, SceneObject* parent = nullptr) {
  return SceneObject::Create(std::move(name), parent).AddComponent<Probe>();
}

// A probe whose object starts inactive, so it can be set up before its creation hook runs.
Probe& Dormant(std::string name) {
  SceneObject& object = SceneObject::Create(std::move(name));
  // This has to come before AddComponent, which would otherwise run Awake and OnEnable on the
  // spot.
  object.SetActive(false);
  return object.AddComponent<Probe>();
}

class LifecycleTest : public EngineTest {
 protected:
  // Fixed steps are off unless a test is about them, so journals show only the calls it expects.
  void SetUp() override {
    // The journal is shared by the tests, so entries from an earlier one have to go before this
    // one makes its probes.
    Journal().clear();
    StartEngine().Time.FixedDeltaTime = 0;
  }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtOnceAndEveryStartPrecedesTheFirstFixedStep) {
  Engine().Time.FixedDeltaTime = 0.02f;
  Probed("A");
  Probed("B");
  EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

  Journal().clear();
  // Each frame is as long as one fixed step, so each holds one FixedUpdate. Both Starts come ahead
  // of the first FixedUpdate, not merely ahead of the first Update, and do not come again in the
  // second frame.
  StepFrames(2, 0.02f);
  EXPECT_EQ(Journal(), (Calls{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                              "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update"}));
}

// A behaviour that becomes live while the frame's walk is under way, by another's hook.
struct MidFrameCase {
  const char* Name;
  // The key in the actor's After map, which is the hook whose callback runs Act.
  const char* Hook;
  std::function<void()> Prepare;  // "Late" as it is before the frame
  std::function<void()> Act;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it a struct like this is shown as raw bytes.
void PrintTo(const MidFrameCase& param, std::ostream* out) { *out << param.Name; }

// The cases are constants and hold no reference to objects made later, so their Act callbacks find
// "Late" by name. Throwing makes a wrong name show up at once instead of handing back a null.
SceneObject& TopLevel(const std::string& name) {
  for (const auto& root : engine::Engine::Get().Roots())
    if (root->Name() == name) return *root;
  throw std::logic_error("no top-level object " + name);
}

class MidFrameTest : public LifecycleTest, public testing::WithParamInterface<MidFrameCase> {};

TEST_P(MidFrameTest, ABehaviourThatGoesLiveDuringAFrameStartsAndUpdatesFromTheNextFrame) {
  Engine().Time.FixedDeltaTime = 0.02f;
  Probe& actor = Probed("Actor");
  if (GetParam().Prepare) GetParam().Prepare();
  // Gets the actor's own Start out of the way, so that in the next frame its hook acts in the
  // middle of an ordinary walk.
  StepFrames(1, 0.02f);
  actor.After[GetParam().Hook] = [](Probe& self) {
    // Drops the callback first so that Act happens once; in the second frame it would otherwise
    // add or enable "Late" again.
    self.After.clear();
    GetParam().Act();
  };
  // Awake and OnEnable are left out because they run at once, inside the call that makes the
  // behaviour live. Clearing the journal afterwards makes each use report a single frame.
  const auto lateCalls = [] {
    std::vector<std::string> calls;
    for (const auto& entry : Journal())
      if (entry.starts_with("Late.") && entry != "Late.Awake" && entry != "Late.OnEnable") calls.push_back(entry);
    Journal().clear();
    return calls;
  };
  Journal().clear();

  // "Late" goes live during this frame. Even when that happens in FixedUpdate, with the Update
  // walk still to come, it must get neither Start nor Update until the next frame.
  StepFrames(1, 0.02f);
  EXPECT_THAT(lateCalls(), IsEmpty()) << "nothing runs before Start";
  StepFrames(1, 0.02f);
  EXPECT_THAT(lateCalls(), ElementsAre("Late.Start", "Late.FixedUpdate", "Late.Update"));
}

// The three ways to go live differ in what has run before. An added probe is new, an enabled one
// was awoken earlier and then switched off, and an activated one has not yet had its Awake.
const MidFrameCase MidFrameCases[] = {
    {"AddedInUpdate", "Update", nullptr, [] { Probed("Late"); }},
    {"AddedInFixedUpdate", "FixedUpdate", nullptr, [] { Probed("Late"); }},
    {"EnabledInUpdate", "Update", [] { Probed("Late").SetEnabled(false); },
     [] { TopLevel("Late").GetComponent<Probe>()->SetEnabled(true); }},
    {"EnabledInFixedUpdate", "FixedUpdate", [] { Probed("Late").SetEnabled(false); },
     [] { TopLevel("Late").GetComponent<Probe>()->SetEnabled(true); }},
    {"ActivatedInUpdate", "Update", [] { Dormant("Late"); }, [] { TopLevel("Late").SetActive(true); }},
};

// The generator turns each case's Name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Walk, MidFrameTest, testing::ValuesIn(MidFrameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LifecycleTest, AnInactiveObjectDefersItsCreationHooksUntilFirstActivated) {
  SceneObject& object = Dormant("Parent").Owner();
  // The child is itself active but sits under an inactive parent, which is enough to hold back its
  // Awake.
  Probed("Child", &object);
  StepFrames(2);
  EXPECT_THAT(Journal(), IsEmpty());

  object.SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"));

  Journal().clear();
  // Switched off and on before a frame has passed, so Start is still due. It must then run once
  // for each behaviour, while Awake, already done, must not run again.
  object.SetActive(false);
  object.SetActive(true);
  StepFrames(2);
  EXPECT_THAT(CallsOf("Awake"), IsEmpty()) << "Awake runs once in a behaviour's life";
  EXPECT_THAT(CallsOf("Start"), ElementsAre("Parent.Start", "Child.Start"));
  EXPECT_THAT(CallsOf("OnDisable"), UnorderedElementsAre("Parent.OnDisable", "Child.OnDisable"));
  EXPECT_THAT(CallsOf("OnEnable"), UnorderedElementsAre("Parent.OnEnable", "Child.OnEnable"));
}

TEST_F(LifecycleTest, ADisabledBehaviourIsAwokenButStartsOnlyOnceEnabled) {
  Probe& probe = Dormant("A");
  // Disabled while still dormant, so activation brings Awake alone. Start stays pending through
  // the two frames and comes with the first frame after SetEnabled(true).
  probe.SetEnabled(false);
  probe.Owner().SetActive(true);
  StepFrames(2);
  EXPECT_THAT(Journal(), ElementsAre("A.Awake"));
  EXPECT_FALSE(probe.IsActiveAndEnabled());

  probe.SetEnabled(true);
  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update"));
}

// Each case starts from a live behaviour on "Object", a child of "Parent".
struct ToggleCase {
  const char* Name;
  std::function<void(SceneObject& parent, SceneObject& object, Behaviour& behaviour)> Act;
  // The exact hooks run during Act itself, before another frame is stepped.
  Calls Expected;
  // Also decides the frame after Act: a live behaviour gets one Update and a switched-off one gets
  // nothing.
  bool LiveAfter;
};
void PrintTo(const ToggleCase& param, std::ostream* out) { *out << param.Name; }

class ToggleTest : public LifecycleTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, EnableAndDisableFollowActiveAndEnabled) {
  SceneObject& parent = SceneObject::Create("Parent");
  Probe& probe = Probed("Object", &parent);
  // Uses up Start, so the frame stepped after Act can hold nothing but Update.
  StepFrames(1);
  Journal().clear();

  GetParam().Act(parent, probe.Owner(), probe);
  EXPECT_EQ(Journal(), GetParam().Expected);
  EXPECT_EQ(probe.IsActiveAndEnabled(), GetParam().LiveAfter);
  Journal().clear();
  StepFrames(1);
  EXPECT_EQ(Journal(), GetParam().LiveAfter ? Calls{"Object.Update"} : Calls{});
}

// Hooks follow the combined state, which is active in the tree and enabled, and run only when that
// changes. In DisableThenDeactivate the first call takes it from true to false and gives
// OnDisable; the second leaves it false and gives nothing.
const ToggleCase ToggleCases[] = {
    {"DeactivateObject", [](auto&, auto& object, auto&) { object.SetActive(false); }, {"Object.OnDisable"}, false},
    {"DisableBehaviour",
     [](auto&, auto&, auto& behaviour) { behaviour.SetEnabled(false); },
     {"Object.OnDisable"},
     false},
    {"DeactivateParent", [](auto& parent, auto&, auto&) { parent.SetActive(false); }, {"Object.OnDisable"}, false},
    {"ReactivateObject",
     [](auto&, auto& object, auto&) {
       object.SetActive(false);
       object.SetActive(true);
     },
     {"Object.OnDisable", "Object.OnEnable"},
     true},
    {"ReenableBehaviour",
     [](auto&, auto&, auto& behaviour) {
       behaviour.SetEnabled(false);
       behaviour.SetEnabled(true);
     },
     {"Object.OnDisable", "Object.OnEnable"},
     true},
    {"DisableThenDeactivate",
     [](auto&, auto& object, auto& behaviour) {
       behaviour.SetEnabled(false);
       object.SetActive(false);
     },
     {"Object.OnDisable"},
     false},
    {"DisabledWhileInactive",
     [](auto&, auto& object, auto& behaviour) {
       object.SetActive(false);
       // The object is already inactive, so this changes no combined state and runs no hook, but
       // it is remembered: the reactivation below brings no OnEnable.
       behaviour.SetEnabled(false);
       object.SetActive(true);
     },
     {"Object.OnDisable"},
     false},
    {"ReenabledWhileInactive",
     [](auto&, auto& object, auto& behaviour) {
       object.SetActive(false);
       // Off and on again while inactive passes without hooks. The single OnEnable comes from the
       // reactivation.
       behaviour.SetEnabled(false);
       behaviour.SetEnabled(true);
       object.SetActive(true);
     },
     {"Object.OnDisable", "Object.OnEnable"},
     true},
    {"InactiveObjectUnderReactivatedParent",
     [](auto& parent, auto& object, auto&) {
       // The object's own switch stays off while the parent's goes off and on, so the parent's
       // return does not bring it back.
       object.SetActive(false);
       parent.SetActive(false);
       parent.SetActive(true);
     },
     {"Object.OnDisable"},
     false},
    {"RepeatedCallsChangeNothing",
     [](auto& parent, auto& object, auto& behaviour) {
       parent.SetActive(true);
       object.SetActive(true);
       behaviour.SetEnabled(true);
     },
     {},
     true},
};

INSTANTIATE_TEST_SUITE_P(Transitions, ToggleTest, testing::ValuesIn(ToggleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct FixedStepCase {
  const char* Name;
  float FrameTime;
  float FixedDeltaTime;
  float TimeScale;
  // The FixedUpdate count expected in each frame; its length is also the number of frames stepped.
  std::vector<int> StepsPerFrame;
};
void PrintTo(const FixedStepCase& param, std::ostream* out) { *out << param.Name; }

class FixedStepTest : public LifecycleTest, public testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, FixedUpdatesPerFrameFollowTheFixedStepInGameTime) {
  const FixedStepCase& param = GetParam();
  Engine().Time.FixedDeltaTime = param.FixedDeltaTime;
  Engine().Time.TimeScale = param.TimeScale;
  Probed("A");
  std::vector<int> steps;
  for (std::size_t frame = 0; frame < param.StepsPerFrame.size(); ++frame) {
    // Cleared for each frame so that the counts below belong to that frame alone. Update must run
    // once per frame whatever the number of fixed steps, even when time is paused.
    Journal().clear();
    StepFrames(1, param.FrameTime);
    steps.push_back(static_cast<int>(CallsOf("FixedUpdate").size()));
    EXPECT_EQ(CallsOf("Update").size(), 1u) << "frame " << frame + 1;
  }
  EXPECT_EQ(steps, param.StepsPerFrame);
  // DeltaTime is in scaled game time: a 0.04 frame at half speed reports 0.02.
  EXPECT_FLOAT_EQ(Engine().Time.DeltaTime, param.FrameTime * param.TimeScale);
  EXPECT_EQ(Engine().Time.FrameCount, static_cast<std::int64_t>(param.StepsPerFrame.size()));
}

// Time short of a full step carries over. With 0.05 frames and 0.02 steps, the first frame runs 2
// and leaves 0.01; the second has 0.06, runs 3 and leaves nothing, so the pattern repeats. With
// 0.01 frames, two are needed for one step. A step of 0 turns fixed updates off.
const FixedStepCase FixedStepCases[] = {
    {"LongerFramesCarryTheRemainder", 0.05f, 0.02f, 1, {2, 3, 2, 3, 2, 3}},
    {"ShorterFramesSkipSteps", 0.01f, 0.02f, 1, {0, 1, 0, 1}},
    {"EqualFrames", 0.02f, 0.02f, 1, {1, 1, 1}},
    {"HalfSpeedHalvesTheSteps", 0.04f, 0.02f, 0.5f, {1, 1, 1}},
    {"PausedTimeRunsNoSteps", 0.04f, 0.02f, 0, {0, 0, 0}},
    {"NoFixedStep", 0.02f, 0, 1, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Clock, FixedStepTest, testing::ValuesIn(FixedStepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameItWasCalledIn) {
  Probe& victim = Probed("Victim");
  Probed("VictimChild", &victim.Owner());
  Probe& killer = Probed("Killer");
  Probed("Late");
  StepFrames(1);

  const Ref<SceneObject> doomed(&victim.Owner());
  const Ref<SceneObject> doomedChild(victim.Owner().FindChild("VictimChild"));
  bool markedButPresent = false;
  killer.After["Update"] = [&](Probe& self) {
    self.After.erase("Update");
    // The child is marked first, then its parent, then the parent again. The overlapping requests
    // must still give each behaviour one OnDisable and one OnDestroy.
    SceneObject::Destroy(*doomedChild);
    SceneObject::Destroy(*doomed);
    SceneObject::Destroy(*doomed);
    markedButPresent = doomed && doomed->Destroyed() && doomedChild->Destroyed();
  };

  Journal().clear();
  StepFrames(1);
  EXPECT_TRUE(markedButPresent) << "the object stays until the frame ends";
  // Stops the test here if the count is wrong, because the iterators below reach four entries into
  // the journal. Four updates come first, victims included, then four end-of-frame calls.
  ASSERT_EQ(Journal().size(), 8u);
  const Calls updates(Journal().begin(), Journal().begin() + 4);
  const Calls endOfFrame(Journal().begin() + 4, Journal().end());
  EXPECT_THAT(updates, ElementsAre("Victim.Update", "VictimChild.Update", "Killer.Update", "Late.Update"));
  EXPECT_THAT(endOfFrame, UnorderedElementsAre("Victim.OnDisable", "VictimChild.OnDisable", "Victim.OnDestroy",
                                               "VictimChild.OnDestroy"));
  // The order between the two objects is left open, but within each one OnDisable must come before
  // OnDestroy.
  for (const std::string name : {"Victim", "VictimChild"})
    EXPECT_LT(std::find(endOfFrame.begin(), endOfFrame.end(), name + ".OnDisable"),
              std::find(endOfFrame.begin(), endOfFrame.end(), name + ".OnDestroy"))
        << name;
  EXPECT_FALSE(doomed);
  EXPECT_FALSE(doomedChild);
  ASSERT_EQ(Engine().Roots().size(), 2u);

  Journal().clear();
  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("Killer.Update", "Late.Update"));
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyForBehavioursThatWereAwoken) {
  Probe& never = Dormant("Never");
  Probe& once = Probed("Once");
  // Its OnDisable runs here and is cleared from the journal, so its destruction should add
  // OnDestroy alone. The other probe never had Awake and so gets no OnDestroy.
  once.Owner().SetActive(false);
  Journal().clear();

  SceneObject::Destroy(never.Owner());
  SceneObject::Destroy(once.Owner());
  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("Once.OnDestroy"));
  EXPECT_THAT(Engine().Roots(), IsEmpty());
}

class FailingHookTest : public LifecycleTest, public testing::WithParamInterface<const char*> {};

TEST_P(FailingHookTest, AFailingHookIsLoggedAndEndsOnlyItself) {
  const std::string hook = GetParam();
  Engine().Time.FixedDeltaTime = 0.02f;
  // The failing behaviour comes first, so a failure that escaped would keep the other from running.
  Probe& failing = Dormant("Failing");
  // Set while the object is dormant, so that Awake and OnEnable can be made to fail as well.
  failing.FailIn.insert(hook);
  Probe& steady = Dormant("Steady");
  failing.Owner().SetActive(true);
  steady.Owner().SetActive(true);
  StepFrames(1, 0.02f);
  // Destroyed before the second frame is stepped but removed at its end, so both probes still get
  // that frame's FixedUpdate and Update before OnDisable and OnDestroy.
  SceneObject::Destroy(failing.Owner());
  SceneObject::Destroy(steady.Owner());
  StepFrames(1, 0.02f);

  Calls failingCalls, steadyCalls;
  for (const auto& entry : Journal()) {
    // Cuts off the name and its dot, 8 characters here and 7 for "Steady.", so the two lists can
    // be compared directly.
    if (entry.starts_with("Failing.")) failingCalls.push_back(entry.substr(8));
    if (entry.starts_with("Steady.")) steadyCalls.push_back(entry.substr(7));
  }
  EXPECT_EQ(steadyCalls, (Calls{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "FixedUpdate", "Update",
                                "OnDisable", "OnDestroy"}));
  EXPECT_EQ(failingCalls, steadyCalls) << "a failure ends the hook, not the behaviour";
  const std::string line = "[exception] " + Probe::Failure("Failing", hook);
  const Calls lines = Log.Lines();
  // One log line for each time the hook ran: two for Update and FixedUpdate over the two frames,
  // one for the others.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), line), std::count(steadyCalls.begin(), steadyCalls.end(), hook));
}

INSTANTIATE_TEST_SUITE_P(Hooks, FailingHookTest,
                         testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "OnDisable",
                                         "OnDestroy"));

TEST_F(LifecycleTest, EndingTheEngineDestroysEverythingIncludingSurvivorsOfSceneChanges) {
  Probed("Plain");
  Probe& kept = Probed("Kept");
  Probed("KeptChild", &kept.Owner());
  kept.Owner().DontDestroyOnLoad();
  // Awoken first and then switched off, so it is still owed an OnDestroy, unlike "Never", which
  // was not awoken.
  Probed("Sleeping").Owner().SetActive(false);
  Dormant("Never");
  StepFrames(1);
  Journal().clear();

  TearDownEngine();
  EXPECT_THAT(CallsOf("OnDestroy"),
              UnorderedElementsAre("Plain.OnDestroy", "Kept.OnDestroy", "KeptChild.OnDestroy", "Sleeping.OnDestroy"));
  EXPECT_FALSE(engine::Engine::Exists());
}

TEST_F(LifecycleTest, OnlyOneEngineRunsAtATime) {
  // The refused second engine must leave the first in place, which the next line checks. Once that
  // one is torn down, Get throws until another is started.
  EXPECT_THROW(engine::Engine{engine::EngineSettings{}}, std::logic_error);
  EXPECT_EQ(&engine::Engine::Get(), &Engine());
  TearDownEngine();
  EXPECT_THROW(engine::Engine::Get(), std::logic_error);
  StartEngine();
  EXPECT_TRUE(engine::Engine::Exists());
}

// Hooks may rearrange the tree while a walk over it is under way: nobody is skipped, and nobody
// is left half switched.
TEST_F(LifecycleTest, HooksThatMoveObjectsMidWalkSkipNoSibling) {
  SceneObject& parent = SceneObject::Create("P");
  parent.SetActive(false);
  Probe& a = Probed("A", &parent);
  Probed("B", &parent);
  Probed("C", &parent);
  // A leaves the parent's child list while the walk is on it, which moves B and C up a place. A
  // walk that went by index alone would pass over B.
  a.After["Awake"] = [](Probe& self) { self.Owner().SetParent(nullptr); };
  parent.SetActive(true);
  EXPECT_THAT(CallsOf("Awake"), ElementsAre("A.Awake", "B.Awake", "C.Awake"));

  Probe& d = Probed("D", &parent);
  // D leaves for the top level during its own OnDisable. It is then no longer under the inactive
  // parent, so it has to end up live, while B and C stay off.
  d.After["OnDisable"] = [](Probe& self) { self.Owner().SetParent(nullptr); };
  Journal().clear();
  parent.SetActive(false);
  EXPECT_THAT(CallsOf("OnDisable"), ElementsAre("B.OnDisable", "C.OnDisable", "D.OnDisable"));
  EXPECT_FALSE(parent.FindChild("B")->ActiveInHierarchy());
  EXPECT_TRUE(d.IsActiveAndEnabled()) << "moved to the top level, it is active again";
}

TEST_F(LifecycleTest, BehavioursThatACreationHookMakesComeAfterItInEveryWalk) {
  Probe& a = Dormant("A");
  // B is made, and has its own Awake, while A's is still running. B must nevertheless rank after A
  // in the walks.
  a.After["Awake"] = [](Probe&) { Probed("B"); };
  a.Owner().SetActive(true);
  Journal().clear();
  Engine().Time.FixedDeltaTime = 0.02f;
  // A frame of 0.025 holds one fixed step of 0.02, so each behaviour appears once in both lists.
  StepFrames(1, 0.025f);
  EXPECT_THAT(CallsOf("FixedUpdate"), ElementsAre("A.FixedUpdate", "B.FixedUpdate"));
  EXPECT_THAT(CallsOf("Update"), ElementsAre("A.Update", "B.Update"));
}

TEST_F(LifecycleTest, ADisableHookThatReactivatesItsObjectLeavesEveryBehaviourLive) {
  Probe& first = Probed("X");
  // Both probes sit on one object and share the name "X" in the journal, so a switch that went on
  // to the second one would show as another X.OnDisable.
  Probe& second = first.Owner().AddComponent<Probe>();
  first.After["OnDisable"] = [](Probe& self) {
    self.After.erase("OnDisable");
    self.Owner().SetActive(true);
  };
  Journal().clear();
  first.Owner().SetActive(false);
  // The first probe's hook turns the object on again before the second has been switched off. The
  // walk must stop there: the first gets its OnEnable, and the second, live all along, gets no
  // hook at all.
  EXPECT_THAT(Journal(), ElementsAre("X.OnDisable", "X.OnEnable"));
  EXPECT_TRUE(first.IsActiveAndEnabled());
  EXPECT_TRUE(second.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, AChildMovedOutOfADestroyedObjectSurvivesIt) {
  SceneObject& parent = SceneObject::Create("P");
  Probe& child = Probed("C", &parent);
  SceneObject::Destroy(parent);
  // Destroy only marks the tree until the frame ends, so a child moved out before then is spared.
  // Destroying it by itself afterwards must still work, which the last lines check.
  child.Owner().SetParent(nullptr);
  StepFrames(1);
  ASSERT_EQ(Engine().Roots().size(), 1u);
  EXPECT_EQ(SceneObject::Find("C"), &child.Owner());
  SceneObject::Destroy(child.Owner());
  StepFrames(1);
  EXPECT_TRUE(Engine().Roots().empty());
}

TEST_F(LifecycleTest, ASiblingMovedByACreationHookStillWakes) {
  SceneObject& parent = SceneObject::Create("P");
  parent.SetActive(false);
  Probe& a = Probed("A", &parent);
  Probe& b = Probed("B", &parent);
  // A's hook moves B out before the walk reaches it. B must be awoken once: not missed because it
  // left the list, and not awoken twice.
  a.After["Awake"] = [&b](Probe&) { b.Owner().SetParent(nullptr); };
  parent.SetActive(true);
  EXPECT_THAT(CallsOf("Awake"), ElementsAre("A.Awake", "B.Awake"));
  EXPECT_TRUE(b.IsActiveAndEnabled());
}

// Whatever a destroy hook does with the tree, each behaviour that goes gets its OnDestroy once,
// and none is left in the walks.
TEST_F(LifecycleTest, DestroyHooksThatMoveObjectsCannotDodgeOrDoubleTheirDestruction) {
  SceneObject& parent = SceneObject::Create("P");
  Probe& child = Probed("C", &parent);
  Probe& mover = Probed("X");
  child.After["OnDestroy"] = [&parent, &mover](Probe& self) {
    mover.Owner().SetParent(&parent);  // moved under the object that is going away
    self.Owner().SetParent(nullptr);   // refused: its destruction has begun
  };
  SceneObject& late = SceneObject::Create("Late", &parent);
  SceneObject::Destroy(parent);
  EXPECT_TRUE(late.Destroyed()) << "made under an object that is going away, it goes too";
  Journal().clear();
  // A second frame would show an OnDestroy that came twice or a behaviour left behind. X was never
  // passed to Destroy, but goes because it was moved under P.
  StepFrames(2);
  EXPECT_THAT(CallsOf("OnDestroy"), ElementsAre("C.OnDestroy", "X.OnDestroy"));
  EXPECT_TRUE(Engine().Roots().empty());
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Exception, "\"C\" is being destroyed and cannot move"));
}

// A creation hook that asks for its own scene again does not trap the caller in a loop: the next
// change waits for the end of the frame.
class SceneAsker : public Behaviour {
  ENGINE_TYPE_NAME(SceneAsker)
 protected:
  void Awake() override {
    Journal().push_back("asked");
    engine::Engine::Get().Scenes.LoadScene("Loop");
  }
};

TEST_F(LifecycleTest, ASceneThatAsksForItselfEntersOncePerFrame) {
  // The scene file refers to its component by type name, so the type has to be registered before
  // the scene is loaded.
  engine::TypeRegistry<engine::Component>::Register<SceneAsker>();
  Content.WriteJson(
      "Game/Scenes/Loop.scene.json",
      {{"objects", nlohmann::json::array(
                       {{{"name", "Asker"}, {"components", nlohmann::json::array({{{"type", "SceneAsker"}}})}}})}});
  // Outside a frame the scene is entered at once, giving the first "asked". The request made
  // inside that Awake waits, and each of the two frames then enters the scene once more, for three
  // in all. One root remains because each entry replaces the scene before it.
  Engine().Scenes.LoadScene("Loop");
  EXPECT_THAT(Journal(), ElementsAre("asked"));
  StepFrames(2);
  EXPECT_THAT(Journal(), ElementsAre("asked", "asked", "asked"));
  EXPECT_EQ(Engine().Roots().size(), 1u);
}

// Records the walk each Update is handed; the first one to update steps a frame of its own from
// inside its Update, as host code called from a script could.
class WalkWatcher : public Behaviour {
  ENGINE_TYPE_NAME(WalkWatcher)
 public:
  static inline std::vector<std::pair<std::string, const engine::WalkCursor*>> Seen;
  bool StepsInside = false;

 protected:
  void UpdateInWalk(engine::WalkCursor& walk) override {
    Seen.emplace_back(Owner().Name() + ".Update", &walk);
    if (std::exchange(StepsInside, false)) {
      engine::Engine::Get().Step(1 / 60.0f);
      Seen.emplace_back(Owner().Name() + ".back", &walk);
    }
  }
  void LateUpdate() override { Seen.emplace_back(Owner().Name() + ".LateUpdate", nullptr); }
};

TEST_F(LifecycleTest, AWalkInsideAHookHandsTheOuterWalkBackWhenItEnds) {
  auto& first = SceneObject::Create("A").AddComponent<WalkWatcher>();
  SceneObject::Create("B").AddComponent<WalkWatcher>();
  StepFrames(1);  // runs every Start
  WalkWatcher::Seen.clear();
  first.StepsInside = true;
  StepFrames(1);

  const auto& seen = WalkWatcher::Seen;
  std::vector<std::string> hooks;
  for (const auto& [hook, walk] : seen) hooks.push_back(hook);
  ASSERT_THAT(hooks, ElementsAre("A.Update", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.back",
                                 "B.Update", "A.LateUpdate", "B.LateUpdate"));
  const engine::WalkCursor* outer = seen[0].second;
  EXPECT_NE(outer, nullptr);
  EXPECT_NE(seen[1].second, outer);  // the inner frame's own
  EXPECT_EQ(seen[2].second, seen[1].second);
  EXPECT_EQ(seen[5].second, outer);  // handed back
  EXPECT_EQ(seen[6].second, outer);
}

// Runs the Update of the takers that the walk would call right after it together with its own.
class Taker : public Behaviour {
  ENGINE_TYPE_NAME(Taker)
 public:
  static inline bool AddsOne = false;  // taking B makes a probe, which waits for the next frame

 protected:
  void UpdateInWalk(engine::WalkCursor& walk) override {
    Journal().push_back(Owner().Name() + ".Update");
    while (Behaviour* next = walk.Next()) {
      if (!dynamic_cast<Taker*>(next)) break;
      walk.Take();
      Journal().push_back(next->Owner().Name() + ".taken");
      if (next->Owner().Name() == "B" && std::exchange(AddsOne, false)) Probed("Late");
    }
  }
};

TEST_F(LifecycleTest, AHookThatTakesTheNextBehavioursOfTheWalkRunsThemAndTheWalkGoesOnAfterThem) {
  for (const char* name : {"A", "B", "Off", "C"}) SceneObject::Create(name).AddComponent<Taker>();
  Probed("P");
  for (const char* name : {"D", "E"}) SceneObject::Create(name).AddComponent<Taker>();
  StepFrames(1);  // runs every Start
  engine::SceneObject::Find("Off")->GetComponent<Taker>()->SetEnabled(false);
  Journal().clear();
  Taker::AddsOne = true;

  StepFrames(1);
  // A takes B, passes over the disabled "Off", takes C and stops at P, which is a probe. The walk
  // then calls P itself and goes on to D, which takes E.
  EXPECT_THAT(Journal(), ElementsAre("A.Update", "B.taken", "Late.Awake", "Late.OnEnable", "C.taken", "P.Update",
                                     "D.Update", "E.taken"));
}

// The walks list a behaviour for the per-frame hooks its class overrides: one that overrides
// LateUpdate alone gets it, and is left out of the Update walk as a behaviour without hooks is.
class LateOnly : public Behaviour {
  ENGINE_TYPE_NAME(LateOnly)
 protected:
  void LateUpdate() override { Journal().push_back(Owner().Name() + ".LateUpdate"); }
};

class WithoutHooks : public Behaviour {
  ENGINE_TYPE_NAME(WithoutHooks)
};

// Notes which behaviour its walk would call next.
class NextWatcher : public Behaviour {
  ENGINE_TYPE_NAME(NextWatcher)
 protected:
  void UpdateInWalk(engine::WalkCursor& walk) override {
    const Behaviour* next = walk.Next();
    Journal().push_back(Owner().Name() + ".next:" + (next ? next->Owner().Name() : "none"));
  }
};

TEST_F(LifecycleTest, AClassIsWalkedForThePerFrameHooksItOverridesAndNoOthers) {
  SceneObject::Create("A").AddComponent<NextWatcher>();
  SceneObject::Create("Late").AddComponent<LateOnly>();
  SceneObject::Create("Bare").AddComponent<WithoutHooks>();
  SceneObject::Create("B").AddComponent<NextWatcher>();
  StepFrames(1);  // runs every Start
  Journal().clear();

  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("A.next:B", "B.next:none", "Late.LateUpdate"));
}

}  // namespace
