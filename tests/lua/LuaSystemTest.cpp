/*
 * Checks the host's Lua system: which limits its environment gets, how StartPlay runs main and
 * binds the root class, when the periodic tick releases dropped handles, and how host calls reach
 * functions in Lua globals. Most tests start a bare host and add main and root only if they send
 * StartPlay. The environment is created on first use, so content settings have to be written
 * before that. The last test loads a whole game instead and looks at its state from a StartPlay
 * handler, while the start sequence is still under way.
 */
#include <gmock/gmock.h>

#include <functional>

#include "LuaHost.h"
#include "core/Game.h"
#include "core/GameContent.h"

namespace {

using engine::LogLevel;
using host::LuaSystem;
using luabridge::LuaException;
using testing::ElementsAre;
using testing::HasSubstr;

class LuaSystemTest : public LuaHostTest {
 protected:
  // Called by the tests themselves and not from a SetUp, because several need no Lua game and one
  // packages a broken main of its own.
  void PackageGame() {
    PackageFixture("main");
    PackageFixture("root");
  }
  static std::int64_t Integer(const std::string& chunk) { return RunAs<std::int64_t>(chunk); }
  // Each handled StartPlay that gets as far as the root adds one such component to the system's
  // object, so this counts the completed starts.
  static std::size_t LuaMonoCount(const engine::SceneObject& object) {
    return std::count_if(object.Components().begin(), object.Components().end(),
                         [](const auto& component) { return dynamic_cast<host::LuaMono*>(component.get()); });
  }
};

// The environment is made once per process, on first use, from the engine running then.
struct EnvironmentCase {
  // Also becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* Name;
  bool Development;
  std::string Settings;  // the LuaSettings fields; empty: the content has none
  const char* Chunk;
  std::string Outcome;  // a part of the chunk's error
};
// GoogleTest finds this through the parameter's namespace and prints the case name in place of the
// bytes of the struct.
void PrintTo(const EnvironmentCase& param, std::ostream* out) { *out << param.Name; }

class LuaEnvironmentTest : public LuaHostTest, public testing::WithParamInterface<EnvironmentCase> {};

// The outcome is an error text in all cases. It comes either from the chunk or, with settings that
// cannot be used, from the creation of the environment inside ErrorOf; the chunk is empty in those
// cases.
TEST_P(LuaEnvironmentTest, TheEnvironmentFollowsTheBuildAndTheContentsLuaSettings) {
  const EnvironmentCase& expected = GetParam();
  if (!expected.Settings.empty())
    Content.Write("Game/Resources/LuaSettings.asset.json",
                  R"({"type": "LuaSettings", "fields": )" + expected.Settings + "}");
  engine::EngineSettings settings;
  settings.IsEditor = expected.Development;
  StartHost(settings);
  std::string outcome;
  try {
    outcome = ErrorOf(expected.Chunk);
  } catch (const std::exception& error) {  // settings that cannot be used make no environment
    outcome = error.what();
  }
  // An EXPECT and not an ASSERT, so that a failing case still reaches the removal of its settings
  // file.
  EXPECT_THAT(outcome, HasSubstr(expected.Outcome));
  if (!expected.Settings.empty()) Content.Remove("Game/Resources/LuaSettings.asset.json");  // for the teardown's check
}

// Reports its finding as an error, because errors are what the test reads. The text is true if all
// three functions are absent and false if even one is there.
const char* const Restricted = "error(tostring(debug.getregistry == nil and os.execute == nil and io.popen == nil))";
// Has no end of its own, so a case that uses it finishes only if the time budget stops it.
const char* const Endless = "while true do end";
// The size 300 << 20 is 300 * 1048576 = 314572800 bytes, the length expected when the memory limit
// is off. The NoBudget chunk spins for 6 seconds of processor time and must still get to its own
// error. A limit of 0 switches the check off, while a negative one is refused with the name of the
// setting.
const EnvironmentCase EnvironmentCases[] = {
    {"PackagedGame", false, "", Restricted, "true"},
    {"Development", true, "", Restricted, "false"},
    {"DefaultBudget", false, "", Endless, "script ran too long"},
    {"BudgetOfTheContent", false, R"({"BudgetMilliseconds": 20})", Endless, "script ran too long"},
    {"NoBudget", false, R"({"BudgetMilliseconds": 0})",
     "local start = os.clock() while os.clock() - start < 6 do end error('done')", "done"},
    {"NegativeBudget", false, R"({"BudgetMilliseconds": -1})", "", "BudgetMilliseconds"},
    {"DefaultMemoryLimit", false, "", "local s = string.rep('x', 300 << 20)", "not enough memory"},
    {"MemoryLimitOfTheContent", false, R"({"MemoryLimitMegabytes": 8})", "local t = {} for i = 1, 1e7 do t[i] = {} end",
     "not enough memory"},
    // Without a budget too: a slow build can take longer than the default budget to fill 300 MiB.
    {"NoMemoryLimit", false, R"({"MemoryLimitMegabytes": 0, "BudgetMilliseconds": 0})",
     "error(#string.rep('x', 300 << 20))", "314572800"},
    {"NegativeMemoryLimit", false, R"({"MemoryLimitMegabytes": -1})", "", "MemoryLimitMegabytes"},
};
INSTANTIATE_TEST_SUITE_P(Lua, LuaEnvironmentTest, testing::ValuesIn(EnvironmentCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The one StartPlay has to leave main run once, the root class bound with an empty argument list,
// and the component on the system's own object.
TEST_F(LuaSystemTest, StartPlayRunsMainThenBindsTheRootClassOnTheSystemsObject) {
  PackageGame();
  auto& system = StartHost();
  SendStartPlay();

  EXPECT_EQ(Integer("return mainRuns"), 1);
  const auto& root = MonoOn("Lua");
  EXPECT_EQ(&root.Owner(), &system.Owner());
  EXPECT_EQ(root.FilePath(), "root");
  ASSERT_TRUE(root.Args());
  EXPECT_TRUE(root.Args()->empty());
  EXPECT_EQ(host::LuaSystem::VerifyArgsDic().at("root"), root.Args()) << "the first of its class";
  EXPECT_TRUE(SameTable(root.LuaClass(), "return package.loaded.root"));
  EXPECT_TRUE(SameTable(root.TableIns(), "return rootInstances[1]"));
  EXPECT_EQ(Integer("return rootInstances[1].argumentCount"), 0);
  // The loader logs the path and then the source text of each module. The match is exact, so it
  // also fixes the order, main before root, and rules out further log lines.
  EXPECT_THAT(Log.Lines(), ElementsAre("[info] filePath:LuaFiles/main.lua", "[info] " + Fixture("main.lua"),
                                       "[info] filePath:LuaFiles/root.lua", "[info] " + Fixture("root.lua")));
}

// StartPlay is not guarded against repetition: each one adds a searcher and a root component. The
// module cache keeps main from running again and makes both roots share a class table, but their
// instances are separate.
TEST_F(LuaSystemTest, ASecondStartPlayAddsTheLoaderAgainAndBindsASecondRoot) {
  PackageGame();
  auto& system = StartHost();
  // Taken before the first StartPlay, so the standard searchers are already counted and the
  // differences are the loader's own.
  const auto searchers = Integer("return #package.searchers");

  SendStartPlay();
  EXPECT_EQ(Integer("return #package.searchers"), searchers + 1);
  SendStartPlay();
  EXPECT_EQ(Integer("return #package.searchers"), searchers + 2);

  EXPECT_EQ(Integer("return mainRuns"), 1) << "require keeps main";
  ASSERT_EQ(LuaMonoCount(system.Owner()), 2u);
  const auto& first = MonoOn("Lua", 0);
  const auto& second = MonoOn("Lua", 1);
  EXPECT_TRUE(first.LuaClass() == second.LuaClass());
  EXPECT_TRUE(SameTable(first.TableIns(), "return rootInstances[1]"));
  EXPECT_TRUE(SameTable(second.TableIns(), "return rootInstances[2]"));
  EXPECT_FALSE(first.TableIns() == second.TableIns());
}

// The error comes out of sending StartPlay itself and is not just logged. Root is packaged here,
// so its absence cannot be what stopped the binding.
TEST_F(LuaSystemTest, AnErrorInMainEndsTheStartBeforeTheRootIsBound) {
  PackageModule("main", "error('main is broken')");
  PackageFixture("root");
  auto& system = StartHost();

  EXPECT_THAT([] { SendStartPlay(); }, testing::ThrowsMessage<LuaException>(HasSubstr("main is broken")));
  EXPECT_EQ(LuaMonoCount(system.Owner()), 0u);
  // Loading a module logs its path, so without this line root was not even looked up.
  EXPECT_FALSE(Log.Contains(LogLevel::Info, "filePath:LuaFiles/root.lua"));
}

// Switching the object and the component off and on must not subscribe again.
TEST_F(LuaSystemTest, OnlyTheCreationHookSubscribes) {
  PackageGame();
  auto& system = StartHost();
  system.Owner().SetActive(false);
  system.Owner().SetActive(true);
  system.SetEnabled(false);
  system.SetEnabled(true);

  SendStartPlay();
  EXPECT_EQ(Integer("return mainRuns"), 1);
  // These two counts are what would reveal a second subscription: mainRuns would stay at 1
  // regardless, since require runs main once.
  EXPECT_EQ(LuaMonoCount(system.Owner()), 1u);
  EXPECT_EQ(Integer("return #rootInstances"), 1);
}

TEST_F(LuaSystemTest, ADestroyedSystemIsNoLongerToldOfStartPlay) {
  PackageGame();
  auto& system = StartHost();
  engine::SceneObject::Destroy(system.Owner());
  // Destroy takes effect during a frame, so one has to pass before the event is sent.
  StepFrames(1);

  SendStartPlay();
  EXPECT_TRUE(Run("return mainRuns").IsNil());
}

TEST_F(LuaSystemTest, TheTickComesAtMostOncePerSecondOfGameClock) {
  auto& system = StartHost();
  struct Frame {
    float FrameTime;
    float TimeScale;
    double Clock;  // the game clock after the frame
    bool Ticks;
  };
  const Frame frames[] = {
      {0.5f, 1, 0.5, false},       // half a second since start
      {0.5f, 1, 1.0, false},       // a second since the last tick is not more than one
      {0.01f, 1, 1.01, true},      // the first tick
      {0.99f, 1, 2.0, false},      // a second after start, not after the tick
      {0.005f, 1, 2.005, false},   // 0.995 s since the tick
      {0.01f, 1, 2.015, true},     // the first frame after 2.01 s
      {1.5f, 0.5f, 2.765, false},  // game time runs at half speed
      {0.6f, 0.5f, 3.065, true},   // more than a second of game time since 2.015 s
  };
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.Clock);
    Env().DoString("return {}", "dropped");  // a handle dropped since the last tick
    // Releases pile up over the frames without a tick, so the expected number is read anew in each
    // round.
    const auto queued = Env().QueuedReleases();
    // With an empty queue, a frame that ticked could not be told from one that did not.
    ASSERT_GT(queued, 0u);
    Engine().Time.TimeScale = frame.TimeScale;
    StepFrames(1, frame.FrameTime);
    // The clock is a sum of float frame times, hence the tolerance.
    ASSERT_NEAR(Engine().Time.Time, frame.Clock, 1e-5);
    // Called by hand once the clock has moved. The queue then drops to 0 if the tick came and is
    // unchanged if it did not.
    system.EachFrame();
    EXPECT_EQ(Env().QueuedReleases(), frame.Ticks ? 0u : queued);
    if (frame.Ticks) {
      EXPECT_FLOAT_EQ(LuaSystem::lastGCTime(), static_cast<float>(frame.Clock));
    }
  }
}

// The Lua side records the number of extra arguments. createTip is called as a method would be,
// with tipPanel itself in front of the text, whereas playVideoSuccess gets nothing at all.
TEST_F(LuaSystemTest, EntryCallsCallTheirGlobalTablesFunctions) {
  auto& system = StartHost();
  Run(R"(
    calls = {}
    ad = { playVideoSuccess = function(...) calls[#calls + 1] = 'playVideoSuccess/' .. select('#', ...) end }
    tipPanel = {}
    function tipPanel.createTip(panel, content, ...)
      local isTipPanel = tostring(rawequal(panel, tipPanel))
      calls[#calls + 1] = 'createTip/' .. isTipPanel .. '/' .. content .. '/' .. select('#', ...)
    end)");

  system.LuaVideoAward();
  system.LuaTip("Level up!");
  EXPECT_EQ(RunAs<std::string>("return table.concat(calls, ' ')"), "playVideoSuccess/0 createTip/true/Level up!/0");
}

TEST_F(LuaSystemTest, LuaBackLobbyCallsBackLobbyOnlyWhileLuaHoldsTheIndexAtOne) {
  auto& system = StartHost();
  // Gives the script the host object, so that Lua writes the index through the binding as a
  // running game would.
  SetGlobal("system", luabridge::MakeHostObject(system));
  Run(R"(
    lobbyCalls = 0
    barPanel = { back_lobby = function(panel) assert(rawequal(panel, barPanel)) lobbyCalls = lobbyCalls + 1 end })");

  struct Step {
    int Index;
    int Calls;
    int CallsAfter;
  };
  // CallsAfter is a running total. The indexes 0 and 2 call nothing, the three calls at 1 bring it
  // to 3, and going back to 0 leaves it there.
  const Step steps[] = {{0, 1, 0}, {2, 1, 0}, {1, 3, 3}, {0, 2, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Index);
    Run("system.whereCallIndex = " + std::to_string(step.Index));
    for (int call = 0; call < step.Calls; ++call) system.LuaBackLobby();
    EXPECT_EQ(Integer("return lobbyCalls"), step.CallsAfter);
    EXPECT_EQ(system.whereCallIndex, step.Index) << "the host never writes the index";
  }
  Run("barPanel = nil");
  EXPECT_NO_THROW(system.LuaBackLobby()) << "with the index off, barPanel is not looked at";
}

// For every entry call the global is in turn missing, not a table, a table without the function,
// and a table with a text in its place.
TEST_F(LuaSystemTest, AnEntryCallWithoutItsFunctionFailsAndCallsNothing) {
  auto& system = StartHost();
  // LuaBackLobby does nothing at any other index, so without this its cases would return quietly
  // instead of failing.
  system.whereCallIndex = 1;
  struct Entry {
    std::string Global;
    std::string Function;
    std::function<void()> Call;
  };
  const std::vector<Entry> entries{
      {"ad", "playVideoSuccess", [&] { system.LuaVideoAward(); }},
      {"tipPanel", "createTip", [&] { system.LuaTip("tip"); }},
      {"barPanel", "back_lobby", [&] { system.LuaBackLobby(); }},
  };
  // G stands for the global, F for its function.
  const std::vector<std::string> setups{"G = nil", "G = 42", "G = { other = count }", "G = { F = 'text' }"};
  // Replaces the first G and, if there is one, the first F. For the entry ad, "G = { F = 'text' }"
  // becomes "ad = { playVideoSuccess = 'text' }". Every pattern must contain a G, and no global's
  // name may contain an F, since the second search runs over the text already filled in.
  const auto fill = [](std::string text, const Entry& entry) {
    text.replace(text.find('G'), 1, entry.Global);
    if (const auto f = text.find('F'); f != std::string::npos) text.replace(f, 1, entry.Function);
    return text;
  };
  for (const auto& entry : entries) {
    for (const auto& setup : setups) {
      SCOPED_TRACE(fill(setup, entry));
      // The counter starts anew for each setup. It catches an entry call that falls back on some
      // other function of the table.
      Run("called = 0 count = function() called = called + 1 end");
      Run(fill(setup, entry));
      EXPECT_ANY_THROW(entry.Call());
      EXPECT_EQ(Integer("return called"), 0);
    }
    // Here the function exists and fails by itself, and its own message has to reach the host's
    // caller.
    Run(fill("G = { F = function() error('the entry failed') end }", entry));
    EXPECT_THAT(entry.Call, testing::ThrowsMessage<LuaException>(HasSubstr("the entry failed"))) << entry.Global;
  }
}

// StartPlay has to come first, because it installs the loader through which the hotfix module is
// found.
TEST_F(LuaSystemTest, HotReloadRequiresTheHotfixModule) {
  PackageGame();
  PackageModule("functions.Hotfix", "hotfixes = (hotfixes or 0) + 1");
  StartHost();
  SendStartPlay();

  LuaSystem::HotReload();
  EXPECT_EQ(Integer("return hotfixes"), 1);
  EXPECT_TRUE(Log.Contains(LogLevel::Info, "filePath:LuaFiles/functions/Hotfix.lua"));
}

// The exception leaves HotReload with the position in the Lua file, so the caller decides what to
// do about it.
TEST_F(LuaSystemTest, AFailingHotfixReachesTheCaller) {
  PackageGame();
  PackageModule("functions.Hotfix", "error('the hotfix failed')");
  StartHost();
  SendStartPlay();

  EXPECT_THAT([] { LuaSystem::HotReload(); },
              testing::ThrowsMessage<LuaException>(HasSubstr("LuaFiles/functions/Hotfix.lua:1: the hotfix failed")));
}

TEST_F(LuaSystemTest, LuaRootIsTheDataFolderFollowedByGameLuaFiles) {
  StartHost();
  EXPECT_EQ(LuaSystem::LuaRoot(), Content.Root().string() + "/Game/LuaFiles");
  EXPECT_EQ(RunAs<std::string>("return host.LuaSystem.LuaRoot()"), LuaSystem::LuaRoot());
}

// Release takes away the access to the environment, not the Lua state under it: handles made
// earlier still work, while whatever asks for the environment fails.
TEST_F(LuaSystemTest, ReleaseDropsTheEnvironmentWithoutClosingIt) {
  PackageGame();
  PackageFixture("game.Lifecycle");
  auto& system = StartHost();
  SendStartPlay();
  LoadScene({LuaObject("Hero", {Mono("game/Lifecycle", {Arg("String", "hero")})})});
  // Fetched before the release, since no chunk can be run through the system afterwards. The
  // function handle is the remaining way to look at the journal.
  const auto journalLength = RunAs<luabridge::LuaFunction>("return function() return #journal end");
  const auto before = journalLength.Invoke<int>();

  system.Release();
  EXPECT_EQ(LuaSystem::LuaEnv(), nullptr);
  EXPECT_THROW(LuaSystem::Env(), std::logic_error);

  StepFrames(1);
  // The hero's first frame adds two entries, Start and Update; a frame of this length has no
  // physics step.
  EXPECT_EQ(journalLength.Invoke<int>(), before + 2) << "bound components go on with their own handles";
  engine::SceneObject::Create("Late").AddComponent<host::LuaMono>();
  EXPECT_EQ(Exceptions().size(), 1u) << "nothing can be bound any more";
}

// The Lua game starts inside the root's start sequence, from the content-update system's
// Initialize: main has run and the root class is bound before LuaSystem is registered.
struct SeenAtStartPlay {
  // Each flag starts as the opposite of what the test expects, so the test fails if the handler is
  // not called at all.
  bool RootBound = false;
  bool MainRan = false;
  bool LuaSystemRegistered = true;
};
// At namespace scope because the handler is a plain function and cannot capture anything.
SeenAtStartPlay seen;

// Runs in the middle of the start and only records what it finds; the test checks the flags after
// the frame.
void LookAtTheLuaGame(const host::StartPlay&) {
  auto* system = engine::Engine::Get().FindObjectOfType<LuaSystem>();
  const auto* root = system->Owner().GetComponent<host::LuaMono>();
  seen.RootBound = root && root->TableIns();
  seen.MainRan = !LuaSystem::Env().DoString("return package.loaded.main", "chunk").front().IsNil();
  // The game refers to the system both by a member and by an entry in its systems, and neither may
  // be set yet.
  seen.LuaSystemRegistered = host::Game::I->luaSystem || host::Game::I->Systems().Contains("LuaSystem");
}

class LuaGameStartTest : public GameContentTest {};

TEST_F(LuaGameStartTest, TheLuaGameStartsBeforeLuaSystemIsRegisteredAndTicksThroughTheRoot) {
  // Changed before LoadGame, so that the loaded game has a Lua system among its components.
  Root["components"][3]["type"] = "LuaSystem";
  LoadGame();
  // Subscribed after the Lua system's creation hook, so told after it.
  host::Incident::RigisterEvent<host::StartPlay>(&LookAtTheLuaGame);
  StepFrames(1, 0.5f);
  host::Incident::DeleteEvent<host::StartPlay>(&LookAtTheLuaGame);

  EXPECT_TRUE(seen.MainRan);
  EXPECT_TRUE(seen.RootBound);
  EXPECT_FALSE(seen.LuaSystemRegistered);
  EXPECT_TRUE(TheGame().luaSystem);

  // Leaves a release in the queue. The clock then goes from 0.5 to 1.0, which is not enough, and
  // on to 1.01, which is. The test does not call EachFrame itself, so the emptied queue shows that
  // the game does.
  LuaSystem::Env().DoString("return {}", "dropped");
  StepFrames(1, 0.5f);  // one second of game clock: not more than one
  EXPECT_GT(LuaSystem::Env().QueuedReleases(), 0u);
  StepFrames(1, 0.01f);
  EXPECT_EQ(LuaSystem::Env().QueuedReleases(), 0u);
}

}  // namespace
