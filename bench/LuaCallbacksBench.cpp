// The cost of the Lua border: engine callbacks forwarded to Lua classes, and Lua calling a bound
// host method, each against hand-written C API code doing the same calls.
//
// The hand-written frame calls Update on instances made one after another in an interpreter of
// their own, so they lie together in memory, each with the fields a component gives it, kept in a
// Lua array, with Update kept on the stack
// and every call made inside one protected call: the limit for what a frame over that many
// objects can cost. It has no hook and no budget; the host runs with the game's default budget. The idle figure comes
// from a scene where one component in ten has Update: the other nine are left out of the walk, and what they still cost
// shows as the difference to a scene of the counting tenth alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchDefaults.h"
#include "CountingClass.h"
#include "app/Composition.h"
#include "bindings/LuaBindings.h"
#include "lua/LuaMono.h"
#include "lua/LuaSettings.h"
#include "lua/LuaSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"

namespace {

constexpr const char* IdleClass = R"(
local Idle = {}
Idle.__index = Idle
function Idle.new() return setmetatable({ n = 0 }, Idle) end
return Idle)";

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int IdlePerCounting = 9;

// An engine whose only behaviours are LuaMono components; every (idle + 1)-th one counts.
class LuaScene {
 public:
  // Activated, every Start run, unless told to leave its objects for Activate.
  LuaScene(int count, int idlePerCounting, bool activated = true) {
    engine::EngineSettings settings;
    settings.ContentPath = std::filesystem::temp_directory_path() / "gamehost-bench";
    _engine = std::make_unique<engine::Engine>(settings);
    _engine->Time.FixedDeltaTime = 0;  // no physics steps: the frame is the Update walk
    host::ComposeHost();
    // A fresh interpreter each time, so that no run inherits the garbage of the one before.
    host::LuaSystem::LuaEnv() = host::CreateBoundEnvironment();
    host::LuaSystem::Env().SetCallBudget(std::chrono::milliseconds(host::LuaSettings::DefaultBudgetMilliseconds));
    host::LuaSystem::Env().AddLoader([](std::string& name) -> std::optional<std::string> {
      if (name == "bench.Counter") return bench::CountingClass;
      if (name == "bench.Idle") return IdleClass;
      return std::nullopt;
    });
    // Bound on activation, so the module path is set before the creation hook runs.
    _holder = &engine::SceneObject::Create("Holder");
    _holder->SetActive(false);
    for (int i = 0; i < count; ++i) {
      auto& mono = engine::SceneObject::Create("Counter", _holder).AddComponent<host::LuaMono>();
      mono.SetFilePath(i % (idlePerCounting + 1) == 0 ? "bench.Counter" : "bench.Idle");
    }
    if (activated) Activate();
  }

  void Activate() {
    BindAll();
    _engine->Step(FrameTime);  // runs every Start
  }
  void BindAll() { _holder->SetActive(true); }
  ~LuaScene() {
    _engine.reset();
    host::LuaSystem::LuaEnv() = nullptr;
  }

  void Frame() { _engine->Step(FrameTime); }

 private:
  std::unique_ptr<engine::Engine> _engine;
  engine::SceneObject* _holder = nullptr;
};

// One scene at a time: the engine allows no more, and the repetitions come in random order, so
// a scene of another shape replaces the one held.
std::unique_ptr<LuaScene>& HeldScene() {
  static std::unique_ptr<LuaScene> scene;
  return scene;
}

LuaScene& SceneOf(int count, int idlePerCounting) {
  std::unique_ptr<LuaScene>& scene = HeldScene();
  static std::pair<int, int> shape;
  if (!scene || shape != std::pair{count, idlePerCounting}) {
    scene.reset();
    scene = std::make_unique<LuaScene>(count, idlePerCounting);
    shape = {count, idlePerCounting};
  }
  return *scene;
}

void PerObject(benchmark::State& state, double objects) {
  state.counters["per_object"] =
      benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LuaMonoUpdate(benchmark::State& state) {
  LuaScene& scene = SceneOf(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) scene.Frame();
  PerObject(state, static_cast<double>(state.range(0)));
}

// Instances of the counting class made one after another in a fresh interpreter, in a Lua array,
// and the frame that calls their Update in a row under one protected call and one traceback
// handler.
class CompactInstances {
 public:
  explicit CompactInstances(int count) : _state(luaL_newstate()), _count(count) {
    luaL_openlibs(_state);
    lua_pushcfunction(_state, &luabridge::MessageHandler);
    lua_pushcfunction(_state, &Row);
    luaL_loadstring(_state, bench::CountingClass);
    lua_call(_state, 0, 1);
    lua_getfield(_state, -1, "Update");
    lua_getfield(_state, -2, "new");
    lua_createtable(_state, count, 0);
    for (int i = 1; i <= count; ++i) {
      lua_pushvalue(_state, -2);
      lua_call(_state, 0, 1);
      // What a component gives its instance, as the game's scripts use them: itself, its object
      // and its transform, each a host object of its own. (The host's small blocks come from
      // pools, so its tables lie closer together than these, which the C allocator places.)
      for (const char* field : {"this", "gameObject", "transform"}) {
        lua_newuserdatauv(_state, sizeof(void*), 0);
        lua_setfield(_state, -2, field);
      }
      lua_rawseti(_state, -2, i);
    }
    lua_remove(_state, -2);  // new
    lua_remove(_state, -3);  // the class
    // Stack: the handler, the row, Update, the instances.
  }
  ~CompactInstances() { lua_close(_state); }
  CompactInstances(const CompactInstances&) = delete;
  CompactInstances& operator=(const CompactInstances&) = delete;

  void Frame() {
    lua_State* L = _state;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_pushvalue(L, 4);
    lua_pushinteger(L, _count);
    if (lua_pcall(L, 3, 0, 1) != LUA_OK) lua_pop(L, 1);
  }

 private:
  // Arguments: Update, the instances and their count.
  static int Row(lua_State* L) {
    const lua_Integer count = lua_tointeger(L, 3);
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_pushvalue(L, 1);
      lua_rawgeti(L, 2, i);
      lua_call(L, 1, 0);
    }
    return 0;
  }

  lua_State* _state;
  int _count;
};

void BM_HandWrittenRow(benchmark::State& state) {
  CompactInstances instances(static_cast<int>(state.range(0)));
  for (auto _ : state) instances.Frame();
  PerObject(state, static_cast<double>(state.range(0)));
}

// Activating objects whose components bind the counting class, against the bind a
// game would write by hand: the require chunk compiled once and run, new, one registry reference
// and one proxy of the component set in the instance. The host's activation does more beside: the
// engine's work (awaking, enabling and listing each component), each call into Lua protected under
// a traceback handler where the hand-written one calls unprotected, the class's callbacks read
// and compared with those of the component before, and three proxies (the component, its object
// and its transform) written into the instance instead of one, which grows the instance's table
// twice where the hand-written one grows it once.
void BM_ActivateBound(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  HeldScene().reset();
  for (auto _ : state) {
    LuaScene scene(count, 0, false);
    const auto start = std::chrono::steady_clock::now();
    scene.BindAll();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_HandWrittenBind(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::vector<int> components(static_cast<std::size_t>(count));  // what the proxies point at
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    luaL_loadstring(L, bench::CountingClass);
    lua_setfield(L, -2, "bench.Counter");
    lua_pop(L, 1);
    luaL_newmetatable(L, "Component");
    lua_pop(L, 1);
    luaL_loadstring(L, "return require('bench.Counter')");
    const auto start = std::chrono::steady_clock::now();
    for (int& component : components) {
      lua_pushvalue(L, 1);
      lua_call(L, 0, 1);
      lua_getfield(L, -1, "new");
      lua_call(L, 0, 1);
      *static_cast<int**>(lua_newuserdatauv(L, sizeof(int*), 0)) = &component;
      luaL_setmetatable(L, "Component");
      lua_setfield(L, -2, "this");
      component = luaL_ref(L, LUA_REGISTRYINDEX);
      lua_pop(L, 1);  // the class
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    lua_close(L);
  }
}

void BM_LuaMonoMixed(benchmark::State& state) {
  LuaScene& scene = SceneOf(static_cast<int>(state.range(0)), IdlePerCounting);
  for (auto _ : state) scene.Frame();
  PerObject(state, static_cast<double>(state.range(0)));
}

class Counter : public engine::Object {
 public:
  int Next() { return ++_count; }

 private:
  int _count = 0;
};

constexpr int CallsPerLoop = 1000;
constexpr const char* CallingLoop = R"(
local counter = ...
for i = 1, 1000 do counter:Next() end)";

void RunCallingLoop(benchmark::State& state, lua_State* L) {
  // Stack: the compiled loop, then the counter it is given.
  for (auto _ : state) {
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -2);
    lua_call(L, 1, 0);
  }
  lua_pop(L, 2);
  PerObject(state, CallsPerLoop);
}

void BM_HostCallFromLua(benchmark::State& state) {
  const auto env = luabridge::LuaEnv::Create();
  luabridge::ClassBinder<Counter>(*env, "Counter").Method<&Counter::Next>("Next");
  Counter counter;
  lua_State* L = env->State();
  luaL_loadstring(L, CallingLoop);
  luabridge::LuaStack<Counter*>::Push(L, &counter);
  RunCallingLoop(state, L);
}

// The same method as the best checked C function by hand: its object's metatable compared with
// the one it holds as an upvalue.
int RawNext(lua_State* L) {
  if (!lua_getmetatable(L, 1) || !lua_rawequal(L, -1, lua_upvalueindex(1))) return luaL_typeerror(L, 1, "RawCounter");
  lua_pop(L, 1);
  auto* counter = *static_cast<Counter**>(lua_touserdata(L, 1));
  lua_pushinteger(L, counter->Next());
  return 1;
}

void BM_RawCFunctionFromLua(benchmark::State& state) {
  const auto env = luabridge::LuaEnv::Create();
  lua_State* L = env->State();
  luaL_newmetatable(L, "RawCounter");
  lua_newtable(L);
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, &RawNext, 1);
  lua_setfield(L, -2, "Next");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  Counter counter;
  luaL_loadstring(L, CallingLoop);
  *static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0)) = &counter;
  luaL_setmetatable(L, "RawCounter");
  RunCallingLoop(state, L);
}

const std::vector<int> Counts{1'000, 10'000, 100'000, 1'000'000};

void PerCount(benchmark::internal::Benchmark* benchmark) {
  for (const int count : Counts) benchmark->Arg(count);
}

BENCHMARK(BM_LuaMonoUpdate)->Apply(PerCount);
BENCHMARK(BM_HandWrittenRow)->Apply(PerCount);
BENCHMARK(BM_ActivateBound)->Arg(100'000)->UseManualTime()->Iterations(3);
BENCHMARK(BM_HandWrittenBind)->Arg(100'000)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LuaMonoMixed)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_HostCallFromLua);
BENCHMARK(BM_RawCFunctionFromLua);

// What a component without Update costs a frame, from the mixed scene and the scene of its
// counting tenth alone.
void PrintIdleCost(const bench::MedianReporter& reporter, int count, double targetNanoseconds) {
  const std::string mixed = "BM_LuaMonoMixed/" + std::to_string(count);
  const std::string counting = "BM_LuaMonoUpdate/" + std::to_string(count / (IdlePerCounting + 1));
  const double* a = reporter.Median(mixed);
  const double* b = reporter.Median(counting);
  if (!a || !b) return;
  const double idle = (*a - *b) / (count - count / (IdlePerCounting + 1));
  std::printf("(%s - %s) / idle components = %.2f ns (target <= %.0f ns) %s\n", mixed.c_str(), counting.c_str(), idle,
              targetNanoseconds, idle <= targetNanoseconds ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, [](const bench::MedianReporter& reporter) {
    for (const int count : Counts)
      bench::PrintRatio(reporter, "BM_LuaMonoUpdate/" + std::to_string(count),
                        "BM_HandWrittenRow/" + std::to_string(count), 1.05);
    bench::PrintRatio(reporter, "BM_ActivateBound/100000", "BM_HandWrittenBind/100000", 1.3);
    PrintIdleCost(reporter, 10'000, 3);
    PrintIdleCost(reporter, 100'000, 3);
    bench::PrintRatio(reporter, "BM_HostCallFromLua", "BM_RawCFunctionFromLua", 1.0);
  });
}
