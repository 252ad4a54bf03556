#include <gmock/gmock.h>

#include <functional>

#include "LuaHost.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/PointerEvents.h"

namespace {

using engine::SceneObject;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class LuaMonoCallbacksTest : public LuaHostTest {
 protected:
  // main and root have to be packaged before start play, which runs the first and binds the
  // second. The game modules are read when a scene binds them, so a test can still package another
  // one later, as with game.Stepper.
  void SetUp() override {
    PackageFixture("main");
    PackageFixture("root");
    PackageFixture("game.Lifecycle");
    PackageFixture("game.Faulty");
    PackageFixture("game.Keeper");
    StartHost();
    SendStartPlay();
  }
};

TEST_F(LuaMonoCallbacksTest, LifecycleCallbacksReachTheClassInTheEnginesOrder) {
  // Every frame stays below the engine's cap on physics time per frame.
  Engine().Time.FixedDeltaTime = 0.125f;
  LoadScene({LuaObject("Hero", {Mono("game/Lifecycle", {Arg("String", "hero")})})});
  auto& mono = MonoOn("Hero");
  EXPECT_THAT(LuaJournal(), ElementsAre("hero:Awake", "hero:OnEnable"));

  struct Step {
    std::function<void()> Change;
    float FrameTime;
    std::vector<std::string> Journal;
  };
  // The frame times are exact binary fractions, so rounding shifts no physics step. With a step of
  // 0.125, the first frame of 0.25 holds two; the next two of 0.0625 add up to one, which falls
  // while the component is disabled and leaves no line. Destruction waits until after the frame's
  // Update, and OnDestroy can still read the object's name. The rows share one component and one
  // clock, so their order matters.
  const Step steps[] = {
      {[] {}, 0.25f, {"hero:Start", "hero:FixedUpdate", "hero:FixedUpdate", "hero:Update"}},
      {[] {}, 0.0625f, {"hero:Update"}},  // no physics step in this frame
      {[&] { mono.SetEnabled(false); }, 0.0625f, {}},
      {[&] { mono.SetEnabled(true); }, 0.125f, {"hero:OnEnable", "hero:FixedUpdate", "hero:Update"}},
      {[&] { SceneObject::Destroy(mono.Owner()); }, 0.0625f, {"hero:Update", "hero:OnDestroy:Hero"}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Cleared before the change, since the change itself can call back, as enabling does with
    // OnEnable, and that line belongs to the step.
    ClearLuaJournal();
    steps[i].Change();
    StepFrames(1, steps[i].FrameTime);
    EXPECT_EQ(LuaJournal(), steps[i].Journal);
  }

  // The destroyed component's handles were the last holders of its instance.
  EXPECT_FALSE(Run("collectgarbage() return next(watched)").IsNil());
  // Dropped handles wait in a queue until a tick releases them, so a full collection before it
  // still finds the instance. For the entry to vanish afterwards, watched must hold it weakly.
  Env().Tick();
  EXPECT_TRUE(Run("collectgarbage() return next(watched)").IsNil());
}

TEST_F(LuaMonoCallbacksTest, ContactsAndPointerEventsReachTheClassWithTheirRecord) {
  LoadScene({LuaObject("Hero", {Mono("game/Lifecycle", {Arg("String", "hero")})}), LuaObject("Wall", {}),
             LuaObject("Button", {})});
  auto& hero = Object("Hero");
  engine::Collision2D collision;
  collision.Other = &Object("Wall");
  engine::PointerEventData pointer;
  pointer.PointerId = 3;
  pointer.PointerPress = &Object("Button");

  using engine::ContactPhase;
  using engine::PointerEventKind;
  // The phase is copied because the parameter ends with this call, while the returned function
  // runs later. hero and collision are taken by reference and live to the end of the test.
  const auto contact = [&](ContactPhase phase) {
    return [&, phase] { engine::Physics2D::ReportContact(hero, phase, collision); };
  };
  const auto press = [&](PointerEventKind kind) {
    return [&, kind] { engine::PointerEvents::Send(hero, kind, pointer); };
  };
  // The end of a line is read from the record passed along: the other object's name for a contact,
  // the id 3 and the pressed object's name for a pointer.
  const std::vector<std::pair<std::function<void()>, std::string>> cases{
      {contact(ContactPhase::Enter), "hero:OnCollisionEnter2D:Wall"},
      {contact(ContactPhase::Stay), "hero:OnCollisionStay2D:Wall"},
      {contact(ContactPhase::Exit), "hero:OnCollisionExit2D:Wall"},
      {press(PointerEventKind::Click), "hero:OnPointerClick:3@Button"},
      {press(PointerEventKind::Down), "hero:OnPointerDown:3@Button"},
      {press(PointerEventKind::Up), "hero:OnPointerUp:3@Button"},
      {press(PointerEventKind::Exit), "hero:OnPointerExit:3@Button"},
  };
  for (const auto& [send, line] : cases) {
    SCOPED_TRACE(line);
    ClearLuaJournal();
    send();
    EXPECT_THAT(LuaJournal(), ElementsAre(line));
  }
}

TEST_F(LuaMonoCallbacksTest, ALuaErrorInACallbackIsLoggedAndForwardingGoesOn) {
  LoadScene({LuaObject("Faulty", {Mono("game/Faulty")})});
  engine::PointerEventData pointer;

  // Two failing Updates, then two failing clicks: both counters must reach 2, while an error that
  // stopped the forwarding would leave them at 1. The script has to count before it fails for this
  // to work.
  StepFrames(2);
  engine::PointerEvents::Send(Object("Faulty"), engine::PointerEventKind::Click, pointer);
  engine::PointerEvents::Send(Object("Faulty"), engine::PointerEventKind::Click, pointer);

  const auto& instance = MonoOn("Faulty").TableIns();
  EXPECT_EQ(FieldOf<std::int64_t>(instance, "updates"), 2);
  EXPECT_EQ(FieldOf<std::int64_t>(instance, "clicks"), 2);
  const auto exceptions = Exceptions();
  EXPECT_THAT(exceptions, Each(AllOf(HasSubstr("LuaFiles/game/Faulty.lua:"), HasSubstr("stack traceback:"))));
  EXPECT_THAT(exceptions, ElementsAre(HasSubstr("update failed"), HasSubstr("update failed"), HasSubstr("click failed"),
                                      HasSubstr("click failed")));
}

// A frame stepped from inside a script's Update calls its Updates from inside Lua, and the rest
// of the outer frame calls them from top level again: each error comes back with its traceback.
TEST_F(LuaMonoCallbacksTest, AFrameSteppedFromInsideAnUpdateAndTheRestOfTheOuterFrameEachForwardSoundly) {
  PackageFixture("game.Stepper");
  lua_register(Env().State(), "stepFrame", [](lua_State*) {
    engine::Engine::Get().Step(1 / 60.0f);
    return 0;
  });
  LoadScene({LuaObject("Stepper", {Mono("game/Stepper")}), LuaObject("Faulty", {Mono("game/Faulty")})});

  StepFrames(2);

  EXPECT_EQ(FieldOf<std::int64_t>(MonoOn("Stepper").TableIns(), "updates"), 3);
  EXPECT_EQ(FieldOf<std::int64_t>(MonoOn("Faulty").TableIns(), "updates"), 3);
  const auto exceptions = Exceptions();
  EXPECT_THAT(exceptions,
              ElementsAre(HasSubstr("update failed"), HasSubstr("update failed"), HasSubstr("update failed")));
  EXPECT_THAT(exceptions, Each(AllOf(HasSubstr("LuaFiles/game/Faulty.lua:"), HasSubstr("stack traceback:"))));
  EXPECT_THAT(exceptions[0], HasSubstr("in function 'stepFrame'"));  // the frame stepped from inside
  EXPECT_THAT(exceptions[0], testing::EndsWith("in function 'game.Stepper.Update'"));
  EXPECT_THAT(exceptions[1], Not(HasSubstr("stepFrame")));
}

// Components one after another in the walk have their Updates run together: each as it would
// run alone, with a budget and an error of its own.
class LuaMonoUpdateRowTest : public LuaHostTest {
 protected:
  void SetUp() override {
    PackageFixture("main");
    PackageFixture("root");
    PackageFixture("game.Actor");
    Content.Write("Game/Resources/LuaSettings.asset.json",
                  R"({"type": "LuaSettings", "fields": {"BudgetMilliseconds": 100}})");
    StartHost();
    SendStartPlay();
    lua_register(Env().State(), "disable", [](lua_State* state) {
      MonoOn(luaL_checkstring(state, 1)).SetEnabled(false);
      return 0;
    });
    lua_register(Env().State(), "readClassesAgain", [](lua_State*) {
      host::LuaMono::ReadAllClassesAgain();
      return 0;
    });
    lua_register(Env().State(), "addActor", [](lua_State* state) {
      auto& object = engine::SceneObject::Create(luaL_checkstring(state, 1));
      object.SetActive(false);  // bound on activation, once the module path is set
      auto& mono = object.AddComponent<host::LuaMono>();
      mono.SetFilePath("game/Actor");
      mono.SetArgs(std::make_shared<std::vector<host::LuaArg>>(
          std::vector<host::LuaArg>{{host::ArgTypes::String, luaL_checkstring(state, 1)}}));
      object.SetActive(true);
      return 0;
    });
    LoadScene({Actor("A"), Actor("B"), Actor("C"), Actor("D")});
    Run("actions = {}");
    StepFrames(1);  // runs every Start
    ClearLuaJournal();
  }
  void TearDown() override {
    Content.Remove("Game/Resources/LuaSettings.asset.json");  // for the teardown's check
    LuaHostTest::TearDown();
  }
  static nlohmann::json Actor(const char* name) { return LuaObject(name, {Mono("game/Actor", {Arg("String", name)})}); }
};

TEST_F(LuaMonoUpdateRowTest, EachUpdateOfARowRunsAsItWouldAlone) {
  struct Case {
    const char* Name;
    const char* Actions;
    std::vector<std::string> Journal;
    const char* Exception;  // a part of the one exception logged, if any
  };
  const Case cases[] = {
      {"AllRun", "", {"A", "B", "C", "D"}, nullptr},
      {"AnErrorEndsOnlyItsOwnUpdate", "actions.B = function() error('b failed') end", {"A", "B", "C", "D"}, "b failed"},
      {"TheFirstAndTheLastMayFail", "actions.A = function() error('a failed') end", {"A", "B", "C", "D"}, "a failed"},
      // Each spins for more than half the budget, and less than all of it.
      {"EachHasABudgetOfItsOwn",
       "actions.A = function() local start = os.clock() while os.clock() - start < 0.08 do end end "
       "actions.B = actions.A",
       {"A", "B", "C", "D"},
       nullptr},
      {"ABudgetSpentEndsOnlyItsOwnUpdate",
       "actions.B = function() while true do end end",
       {"A", "B", "C", "D"},
       "script ran too long"},
      {"OneAddedWaitsForTheNextFrame", "actions.D = function() addActor('E') end", {"A", "B", "C", "D"}, nullptr},
      // The last one puts the class back as it was.
      {"AnUpdateReadAgainByAnEarlierIsTheOneTheLaterCall",
       "actions.A = function() local Actor = require('game.Actor') local kept = Actor.Update "
       "Actor.Update = function(self) journal[#journal + 1] = self.name .. ' again' "
       "if self.name == 'E' then Actor.Update = kept readClassesAgain() end end readClassesAgain() end",
       {"A", "B again", "C again", "D again", "E again"},
       nullptr},
      {"OneDisabledByAnEarlierIsLeftOut", "actions.A = function() disable('C') end", {"A", "B", "D", "E"}, nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    // A frame that changes nothing first: the row of the case's frame may then repeat its calls.
    Run("actions = {}");
    StepFrames(1);
    Log.Clear();
    Run(std::string("actions = {} ") + test.Actions);
    ClearLuaJournal();
    StepFrames(1);
    EXPECT_EQ(LuaJournal(), test.Journal);
    const auto exceptions = Exceptions();
    if (!test.Exception) {
      EXPECT_THAT(exceptions, testing::IsEmpty());
      continue;
    }
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_THAT(exceptions[0], HasSubstr(test.Exception));
    // The traceback ends where that of an Update called alone ends.
    EXPECT_THAT(exceptions[0], testing::EndsWith("in function 'game.Actor.Update'"));
  }
  // The one that was added, and the one that was disabled once enabled again, join the next frame.
  MonoOn("C").SetEnabled(true);
  Run("actions = {}");
  ClearLuaJournal();
  StepFrames(1);
  EXPECT_THAT(LuaJournal(), ElementsAre("A", "B", "C", "D", "E"));
}

TEST_F(LuaMonoCallbacksTest, ALuaInstanceThatOutlivesItsObjectGetsALuaErrorNotACrash) {
  // Both keepers have one signature: a target, which the doomed one lacks.
  LoadScene({LuaObject("Doomed", {Mono("game/Keeper", {Arg("SceneObject", "Nothing")})}),
             LuaObject("Watcher", {Mono("game/Keeper", {Arg("SceneObject", "Doomed")})})});
  const auto& watcher = MonoOn("Watcher").TableIns();
  StepFrames(1);
  EXPECT_EQ(FieldOf<std::string>(watcher, "targetName"), "Doomed");

  SceneObject::Destroy(Object("Doomed"));
  StepFrames(1);
  Log.Clear();
  // The script's table kept still holds the instance after its object is gone. The uses cover
  // reads through three host fields, a call that would change the object and a host function that
  // gets it as an argument.
  const char* uses[] = {"return kept.Doomed.gameObject.name", "return kept.Doomed.transform.gameObject",
                        "return kept.Doomed.this.enabled", "kept.Doomed.gameObject:SetActive(true)",
                        "return host.LuaSystem.GetLua(kept.Doomed.gameObject, require('game.Keeper'))"};
  for (const char* use : uses) EXPECT_THAT(ErrorOf(use), HasSubstr("destroyed")) << use;

  // One frame before the destruction, one with it and these two make the 4 reads expected below,
  // so a read is counted even when it fails.
  StepFrames(2);
  EXPECT_THAT(Exceptions(), ElementsAre(HasSubstr("destroyed"), HasSubstr("destroyed")));
  EXPECT_EQ(FieldOf<std::int64_t>(watcher, "reads"), 4) << "the watcher is still told every frame";
  Env().Tick();
  EXPECT_THAT(ErrorOf(uses[0]), HasSubstr("destroyed")) << "also once the tick has forgotten the object";
}

// A Lifecycle component on an object of that name, bound at once, its one argument of that type.
host::LuaMono& BindLifecycle(const char* name, host::ArgTypes type) {
  auto& object = SceneObject::Create(name);
  // Inactive first, because adding the component to an active object binds it at once, to the root
  // class and without arguments.
  object.SetActive(false);
  auto& mono = object.AddComponent<host::LuaMono>();
  mono.SetFilePath("game/Lifecycle");
  mono.SetArgs(std::make_shared<std::vector<host::LuaArg>>(std::vector<host::LuaArg>{{type, name}}));
  object.SetActive(true);
  return mono;
}

TEST_F(LuaMonoCallbacksTest, EachComponentCallsTheFunctionsItsClassHadWhenItWasBound) {
  BindLifecycle("first", host::ArgTypes::String);
  BindLifecycle("second", host::ArgTypes::String);
  // first and second are bound already and keep the Update they had then; third is bound after
  // this line and gets the replacement.
  Run("require('game.Lifecycle').Update = function(self) journal[#journal + 1] = self.name .. ':Replaced' end");
  BindLifecycle("third", host::ArgTypes::String);
  // The text is no integer either, but the signature is compared before the conversion, hence the
  // message expected below.
  BindLifecycle("fourth", host::ArgTypes::Int);  // fails: its signature differs
  ClearLuaJournal();

  StepFrames(1);
  EXPECT_THAT(LuaJournal(), ElementsAre("first:Start", "second:Start", "third:Start", "first:Update", "second:Update",
                                        "third:Replaced"));
  EXPECT_THAT(Exceptions(), ElementsAre("LuaTable Lifecycle 's ctor args disunion."))
      << "a failed binding forwards nothing, though its class's functions were read before";
}

}  // namespace
