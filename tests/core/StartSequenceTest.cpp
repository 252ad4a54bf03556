/*
 * Starts the game from JSON descriptions of its scene and settings and checks the start sequence:
 * which systems are registered and when, how the canvas is scaled, what is logged, and where a
 * fault stops it. A test edits the descriptions, calls StartGame, steps frames, then reads the
 * journal, the registered keys and the captured log. One engine may exist at a time, so tests that
 * start several games call TearDownEngine between them. The later tests add small systems of their
 * own to disturb the frame walk.
 */
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "GameContent.h"
#include "core/DataAssets.h"
#include "core/Events.h"
#include "core/Incident.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TaskScheduler.h"
#include "platform/engine/Ui.h"

namespace {

using engine::LogLevel;
using testing::ElementsAre;
using Keys = std::vector<std::string>;

// A snapshot taken while StartPlay is being delivered. ReporterActive and CanvasMatch start at
// values the test does not expect, so a field left unwritten fails. Other flags are expected to be
// false and also start false, so Deliveries has to prove that the handler ran.
struct StateAtStartPlay {
  int Deliveries = 0;
  bool RootPublished = false;
  bool RootSurvives = false;
  bool AdvertSet = false;
  bool HotUpdateSet = false;
  bool LuaSet = false;
  bool LuaBaseInitialized = false;
  bool ReporterActive = true;
  float CanvasMatch = -1;
  Keys Registered;
};

// At namespace scope because the handler is a plain function and can capture nothing.
StateAtStartPlay seen;

// Copies the state instead of asserting on it, since the start sequence moves on after the send
// and the same fields then read differently. The delivery is counted before the null check, so a
// missing root still shows up as one delivery.
void RecordState(const host::StartPlay&) {
  ++seen.Deliveries;
  host::Game* game = host::Game::I.Get();
  seen.RootPublished = game != nullptr;
  if (!game) return;
  seen.RootSurvives = game->Owner().SurvivesSceneChange();
  seen.AdvertSet = static_cast<bool>(game->advertSystem);
  seen.HotUpdateSet = static_cast<bool>(game->HotUpdateSystem);
  seen.LuaSet = static_cast<bool>(game->luaSystem);
  // Goes through the engine because game->luaSystem is still empty at this point. The component
  // exists already; what is recorded is whether its own game reference has been set.
  seen.LuaBaseInitialized = static_cast<bool>(engine::Engine::Get().FindObjectOfType<host::LuaSystem>()->game);
  // Counts on Find passing over inactive objects: a console that is switched off remains among the
  // engine's roots.
  seen.ReporterActive = engine::SceneObject::Find("Reporter") != nullptr;
  seen.CanvasMatch = host::Game::CanvasTrans().Owner().GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight;
  seen.Registered = game->Systems().Keys();
}

class StartSequenceTest : public GameContentTest {};

TEST_F(StartSequenceTest, StartPlayArrivesWithExactlyTheAdvertSystemRegistered) {
  // Must come before LoadGame and the first frame, or the event would be missed. This fixture does
  // not undo subscriptions, so the test deletes the handler itself after the step.
  host::Incident::RigisterEvent<host::StartPlay>(&RecordState);
  LoadGame();
  EXPECT_FALSE(host::Game::I) << "the root publishes itself on its first frame, not when created";
  StepFrames(1);
  host::Incident::DeleteEvent<host::StartPlay>(&RecordState);

  EXPECT_EQ(seen.Deliveries, 1);
  EXPECT_TRUE(seen.RootPublished);
  EXPECT_TRUE(seen.RootSurvives);
  EXPECT_TRUE(seen.AdvertSet);
  EXPECT_FALSE(seen.HotUpdateSet);
  EXPECT_FALSE(seen.LuaSet);
  EXPECT_FALSE(seen.LuaBaseInitialized);
  EXPECT_FALSE(seen.ReporterActive) << "OpenLog is false";
  EXPECT_EQ(seen.CanvasMatch, 1.0f);
  // During the event the HotUpdateSystem key is already registered while game.HotUpdateSystem is
  // still unset, so StartPlay is sent between those two steps. LuaSystem joins later in the same
  // frame, as the checks below show.
  EXPECT_EQ(seen.Registered, (Keys{"AdvertSystem", "HotUpdateSystem"}));

  host::Game& game = TheGame();
  EXPECT_EQ(Registered(), (Keys{"AdvertSystem", "HotUpdateSystem", "LuaSystem"}));
  EXPECT_TRUE(game.advertSystem && game.HotUpdateSystem && game.luaSystem);
  EXPECT_FALSE(game.IsPlayInserSuccess);
  EXPECT_EQ(host::Game::I.Get(), &game);
  // Compares the whole log, so an extra line or a changed order fails. Each Lua file gives two
  // lines, its path and then its source.
  EXPECT_THAT(Log.Lines(),
              ElementsAre("[info] isPad:False", "[info] SetMatchWidthOrHeight Start Action", "[info] android detect!",
                          "[info] deivce is ANDROID_PHONE", "[info] CurAdver is NULL !!!!", "[info] AdvertSystem init",
                          "[info] filePath:LuaFiles/main.lua", std::string("[info] ") + MainSource,
                          "[info] filePath:LuaFiles/root.lua", std::string("[info] ") + RootSource));
}

TEST_F(StartSequenceTest, StartRoutineEndsOneFrameLater) {
  LoadGame();
  // Beside it, the three ad units' start-ups wait for the ad SDK's services core all along.
  const std::size_t adStartUps = 3;
  StepFrames(1);
  // Four tasks run after the first frame, the start routine and the three ad start-ups; after the
  // second frame the three are left.
  EXPECT_EQ(Engine().Tasks.RunningCount(), 1u + adStartUps);
  StepFrames(1);
  EXPECT_EQ(Engine().Tasks.RunningCount(), adStartUps);
}

TEST_F(StartSequenceTest, FrameStepCallsSystemsInRegistrationOrder) {
  StartGame();
  // All three systems are initialized before the first of them is stepped, although both happen
  // within one frame.
  EXPECT_THAT(Journal(), ElementsAre("AdvertSystem.Initialize", "HotUpdateSystem.Initialize", "LuaSystem.Initialize",
                                     "AdvertSystem.EachFrame", "HotUpdateSystem.EachFrame", "LuaSystem.EachFrame"))
      << "the first frame step follows the start sequence on the same frame";
  Journal().clear();
  StepFrames(2);
  EXPECT_THAT(Journal(), ElementsAre("AdvertSystem.EachFrame", "HotUpdateSystem.EachFrame", "LuaSystem.EachFrame",
                                     "AdvertSystem.EachFrame", "HotUpdateSystem.EachFrame", "LuaSystem.EachFrame"));
}

TEST_F(StartSequenceTest, LogConsoleFollowsOpenLog) {
  for (const bool openLog : {true, false}) {
    SCOPED_TRACE(openLog);
    BuildSettings["fields"]["OpenLog"] = openLog;
    StartGame();
    // The console is expected to be the last root. The pointer belongs to the running engine, so
    // it is used before TearDownEngine.
    const auto* reporter = Engine().Roots().back().get();
    ASSERT_EQ(reporter->Name(), "Reporter");
    EXPECT_EQ(reporter->ActiveSelf(), openLog);
    // One engine at a time: end this one before the next case starts its own.
    TearDownEngine();
  }
}

TEST_F(StartSequenceTest, PadsAndPhonesBothGetTheLandscapeCanvas) {
  struct Case {
    engine::ScreenInfo Screen;
    float Match;
    Keys Lines;
  };
  // The first screen counts as a phone and gets match 1. The second logs the extra ">=7f" line,
  // counts as a pad and gets match 0. The reference resolution is the same for both.
  const std::vector<Case> cases{
      {{1080, 2400, 400}, 1, {"[info] isPad:False", "[info] SetMatchWidthOrHeight Start Action"}},
      {{1600, 2560, 300}, 0, {"[info] >=7f", "[info] isPad:True", "[info] SetMatchWidthOrHeight Start Action"}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Screen.Width);
    // The capture belongs to the fixture and outlives each engine, so lines from the previous case
    // have to go before the first lines are compared.
    Log.Clear();
    engine::EngineSettings settings;
    settings.Screen = item.Screen;
    StartGame(settings);
    const auto* scaler = host::Game::CanvasTrans().Owner().GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->UiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->ReferenceResolution, (engine::Vector2{2400, 1080}));
    EXPECT_EQ(scaler->MatchWidthOrHeight, item.Match);
    const auto lines = InfoLines();
    // Stops here if too few lines arrived, because the next check builds a range of that length
    // from the start of the list.
    ASSERT_GE(lines.size(), item.Lines.size());
    EXPECT_EQ(Keys(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(item.Lines.size())), item.Lines)
        << "the Lua game's lines follow";
    TearDownEngine();
  }
}

TEST_F(StartSequenceTest, SetMatchWidthOrHeightTable) {
  StartGame();
  struct Case {
    bool IsLandscape, Pad;
    engine::Vector2 Resolution;
    float Match;
  };
  // Orientation alone picks the resolution. The match is 1 when exactly one of the two flags is
  // set: a landscape phone gives 1, a landscape pad 0, a portrait phone 0 and a portrait pad 1.
  const std::vector<Case> cases{{true, false, {2400, 1080}, 1},
                                {true, true, {2400, 1080}, 0},
                                {false, false, {1080, 2400}, 0},
                                {false, true, {1080, 2400}, 1}};
  const auto* scaler = host::Game::CanvasTrans().Owner().GetComponent<engine::CanvasScaler>();
  // One game serves all rows; neighbouring rows expect different match values, so a call that left
  // the scaler untouched would fail.
  for (const auto& item : cases) {
    SCOPED_TRACE(testing::Message() << item.IsLandscape << "," << item.Pad);
    Log.Clear();
    TheGame().SetMatchWidthOrHeight(item.IsLandscape, item.Pad);
    EXPECT_EQ(scaler->ReferenceResolution, item.Resolution);
    EXPECT_EQ(scaler->MatchWidthOrHeight, item.Match);
    EXPECT_TRUE(Log.Contains(LogLevel::Info, "SetMatchWidthOrHeight Start Action"));
  }
}

// Each set-up fault raises at its step; the steps after it do not run, and systems registered
// before it stay registered and keep receiving the frame step.
TEST_F(StartSequenceTest, SetUpFaultsStopStartUpAtTheirStep) {
  // Break edits the fixture's descriptions before the game is built. ConsoleSwitched says whether
  // start-up got past the log console step, and Registered lists the systems added before the
  // fault.
  struct Case {
    std::string Name;
    std::function<void(GameContentTest&)> Break;
    bool ConsoleSwitched;
    Keys Registered;
  };
  const auto removeChild = [](nlohmann::json& parent, const std::string& name) {
    auto& children = parent["children"];
    children.erase(std::remove_if(children.begin(), children.end(), [&](const auto& c) { return c["name"] == name; }),
                   children.end());
  };
  // The faults that leave the console unswitched come first, the later ones after them. The
  // numeric erases depend on the order of components in the fixture: index 1 on the canvas is its
  // scaler, and on the root 2 is the update system and 3 the Lua system.
  const std::vector<Case> cases{
      {"no screen settings", [](auto& t) { t.ScreenSettings = nullptr; }, false, {}},
      {"empty screen settings",
       [](auto& t) { t.ScreenSettings["fields"]["list"] = nlohmann::json::array(); },
       false,
       {}},
      {"no log console", [](auto& t) { t.Reporter = nullptr; }, false, {}},
      {"inactive log console", [](auto& t) { t.Reporter["active"] = false; }, false, {}},
      {"no build settings", [](auto& t) { t.BuildSettings = nullptr; }, false, {}},
      {"no canvas", [&](auto& t) { removeChild(t.Root, "Canvas"); }, true, {}},
      {"no canvas scaler", [](auto& t) { t.Root["children"][0]["components"].erase(1); }, true, {}},
      {"no Lua system", [](auto& t) { t.Root["components"].erase(3); }, true, {"AdvertSystem", "HotUpdateSystem"}},
      {"update system on an inactive child",
       [](auto& t) {
         // Moves the update system instead of removing it. It still exists in the tree, but under
         // an inactive object start-up does not find it, so just AdvertSystem is registered.
         t.Root["components"].erase(2);
         nlohmann::json holder = Object("Holder", {"SpyHotUpdateSystem"});
         holder["active"] = false;
         t.Root["children"].push_back(holder);
       },
       true,
       {"AdvertSystem"}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    // Cases damage the shared descriptions in place, so the fixture is set up again to give each
    // one a whole set.
    SetUp();
    Log.Clear();
    item.Break(*this);
    StartGame();
    EXPECT_EQ(Exceptions().size(), 1u);
    EXPECT_EQ(Registered(), item.Registered);
    EXPECT_EQ(Log.Contains(LogLevel::Info, "isPad:False"), item.ConsoleSwitched)
        << "the device step follows the console step";
    const auto& console = Engine().Roots().back();
    // With the console removed, the last root is some other object, so the name is checked first.
    // The inactive console is left out because it was already off before start-up and its state
    // proves nothing.
    if (console->Name() == "Reporter" && item.Name != "inactive log console") {
      EXPECT_EQ(console->ActiveSelf(), !item.ConsoleSwitched) << "OpenLog is false: switched means switched off";
    }
    Journal().clear();
    StepFrames(1);
    // Builds the expected journal from the registered keys: with no Lua system it is
    // AdvertSystem.EachFrame, then HotUpdateSystem.EachFrame, and for a fault before any
    // registration it is empty.
    Keys stepped;
    for (const auto& key : item.Registered) stepped.push_back(key + ".EachFrame");
    EXPECT_EQ(Journal(), stepped);
    TearDownEngine();
  }
}

TEST_F(StartSequenceTest, FirstOfTwoSystemsOfAClassDepthFirstIsTheOneRegistered) {
  nlohmann::json child = Object("Second", {"SpyAdvertSystem"});
  Root["children"].push_back(child);
  StartGame();
  const auto* registered = TheGame().Systems().Get("AdvertSystem");
  // The root's own component is met before the child's. The single Initialize entry below shows
  // that the child's system was left alone.
  EXPECT_EQ(&registered->Owner(), &TheGame().Owner());
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "AdvertSystem.Initialize"), 1);
}

TEST_F(StartSequenceTest, SystemObjectsGetTheirLocalTransformReset) {
  // Takes the advert system off the root, so the one on the holder is found. The holder's
  // position, rotation and scale all differ from the defaults, so each has to be reset for the
  // checks to pass.
  Root["components"].erase(1);
  nlohmann::json holder = Object("AdvertHolder", {"SpyAdvertSystem"});
  holder["transform"] = {{"position", {1, 2, 3}}, {"rotation", {0, 0.7071f, 0, 0.7071f}}, {"scale", {2, 2, 2}}};
  Root["children"].push_back(holder);
  StartGame();
  const engine::Transform& placed = TheGame().Systems().Get("AdvertSystem")->GetTransform();
  EXPECT_EQ(placed.LocalPosition, engine::Vector3::Zero());
  EXPECT_EQ(placed.LocalRotation, engine::Quaternion::Identity());
  EXPECT_EQ(placed.LocalScale, engine::Vector3::One());
}

TEST_F(StartSequenceTest, SecondInitinalFailsAtAdvertSystemAndChangesNothing) {
  StartGame();
  host::Game& game = TheGame();
  auto* advert = game.advertSystem.Get();
  // Catches by hand because the message is checked as well as the type. The duplicate key is
  // refused at the first system, before the stored reference is replaced or Initialize runs again.
  try {
    game.Initinal();
    FAIL() << "a second Initinal must fail";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: AdvertSystem");
  }
  EXPECT_EQ(Registered(), (Keys{"AdvertSystem", "HotUpdateSystem", "LuaSystem"}));
  EXPECT_EQ(game.advertSystem.Get(), advert);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "AdvertSystem.Initialize"), 1);
}

// A system that fails in its frame step while Fail is set, one that registers another system while
// stepped, and one that only journals.
class FailingSystem : public host::GameSystem {
  ENGINE_TYPE_NAME(FailingSystem)
 public:
  void EachFrame() override {
    Journal().push_back("FailingSystem.EachFrame");
    if (Fail) throw std::runtime_error("frame step failed");
  }
  bool Fail = true;
};

class LateSystem : public host::GameSystem {
  ENGINE_TYPE_NAME(LateSystem)
 public:
  void EachFrame() override { Journal().push_back("LateSystem.EachFrame"); }
};

class GreedySystem : public host::GameSystem {
  ENGINE_TYPE_NAME(GreedySystem)
 public:
  void EachFrame() override {
    Journal().push_back("GreedySystem.EachFrame");
    if (!Registered) {
      // Set before AddSystem, so a later step would not try to add the same key twice.
      Registered = true;
      game->AddSystem<LateSystem>();
    }
  }
  bool Registered = false;
};

TEST_F(StartSequenceTest, AnErrorInAFrameStepEndsOnlyThatFramesWalk) {
  StartGame();
  // Both components are added to the running game's owner and then registered, the failing one
  // first, so that LateSystem comes after the error in the walk. The reference is kept to turn the
  // failure off later.
  auto& failing = TheGame().Owner().AddComponent<FailingSystem>();
  TheGame().Owner().AddComponent<LateSystem>();
  TheGame().AddSystem<FailingSystem>();
  TheGame().AddSystem<LateSystem>();
  Journal().clear();
  Log.Clear();
  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("AdvertSystem.EachFrame", "HotUpdateSystem.EachFrame", "LuaSystem.EachFrame",
                                     "FailingSystem.EachFrame"));
  EXPECT_EQ(Exceptions(), (Keys{"frame step failed"}));
  failing.Fail = false;
  Journal().clear();
  StepFrames(1);
  // Five entries are the three start-up systems plus FailingSystem and LateSystem, which the
  // failed frame did not reach.
  EXPECT_EQ(Journal().size(), 5u) << "the next frame starts again with the first system";
}

TEST_F(StartSequenceTest, RegisteringDuringTheWalkMakesTheWalkFail) {
  // The scene description names both classes as strings, so they are registered before StartGame
  // builds it.
  engine::TypeRegistry<engine::Component>::Register<GreedySystem>();
  engine::TypeRegistry<engine::Component>::Register<LateSystem>();
  Root["components"].push_back(nlohmann::json::object({{"type", "GreedySystem"}}));
  Root["components"].push_back(nlohmann::json::object({{"type", "LateSystem"}}));
  StartGame();
  // Only GreedySystem is registered here. LateSystem waits as a plain component until GreedySystem
  // adds it from inside the walk.
  TheGame().AddSystem<GreedySystem>();
  Journal().clear();
  Log.Clear();
  StepFrames(1);
  EXPECT_EQ(Exceptions(), (Keys{"Collection was modified; enumeration operation may not execute."}));
  // The addition itself succeeds: LateSystem stays registered even though the walk that was under
  // way ends with an error.
  EXPECT_EQ(Registered(), (Keys{"AdvertSystem", "HotUpdateSystem", "LuaSystem", "GreedySystem", "LateSystem"}));
  EXPECT_EQ(Journal().back(), "GreedySystem.EachFrame") << "the walk stops before the system it just added";
}

TEST_F(StartSequenceTest, StaticPropertiesReadAfreshAndFailWhenTheirSourceIsMissing) {
  StartGame();
  // Counts the load requests made for one path, so the test can compare the number before and
  // after the reads.
  const auto requestsFor = [&](const std::string& path) {
    const auto& requests = Engine().Resources.Requests();
    return std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.Path == path; });
  };
  const auto before = requestsFor("VersionToolData");
  EXPECT_EQ(host::Game::CurrentAndroidChannel(), host::AndroidChannel::Google);
  EXPECT_TRUE(host::Game::IsOpenTestAD());
  // Two property reads cause two requests, which shows that neither value comes from a cache.
  EXPECT_EQ(requestsFor("VersionToolData"), before + 2);

  // CanvasTrans worked while the canvas was active. That it throws now shows it looks the canvas
  // up on each call.
  host::Game::CanvasTrans().Owner().SetActive(false);
  EXPECT_THROW(host::Game::CanvasTrans(), std::runtime_error);
}

}  // namespace
