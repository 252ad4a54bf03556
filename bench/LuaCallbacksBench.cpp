// The cost of the Lua border: engine callbacks forwarded to Lua classes, and Lua calling a bound
// host method, each against hand-written C API code doing the same calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "app/Composition.h"
#include "lua/LuaBindings.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"

namespace {

constexpr const char* CountingClass = R"(
local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({ n = 0 }, Counter) end
function Counter:Update() self.n = self.n + 1 end
return Counter)";

constexpr const char* IdleClass = R"(
local Idle = {}
Idle.__index = Idle
function Idle.new() return setmetatable({}, Idle) end
return Idle)";

constexpr float FrameTime = 1.0f / 60.0f;

// An engine whose only behaviours are LuaMono components bound to one class.
class LuaScene {
 public:
  LuaScene(const char* module, int count) {
    engine::EngineSettings settings;
    settings.ContentPath = std::filesystem::temp_directory_path() / "gamehost-bench";
    _engine = std::make_unique<engine::Engine>(settings);
    _engine->Time.FixedDeltaTime = 0;  // no physics steps: the frame is the Update walk
    host::ComposeHost();
    // A fresh interpreter each time, so that no run inherits the garbage of the one before.
    host::LuaSystem::LuaEnv() = host::CreateBoundEnvironment();
    host::LuaSystem::Env().AddLoader([](std::string& name) -> std::optional<std::string> {
      if (name == "bench.Counter") return CountingClass;
      if (name == "bench.Idle") return IdleClass;
      return std::nullopt;
    });
    // Bound on activation, so the module path is set before the creation hook runs.
    auto& holder = engine::SceneObject::Create("Holder");
    holder.SetActive(false);
    for (int i = 0; i < count; ++i) {
      auto& mono = engine::SceneObject::Create("Counter", &holder).AddComponent<host::LuaMono>();
      mono.FilePath = module;
      _monos.push_back(&mono);
    }
    holder.SetActive(true);
    _engine->Step(FrameTime);  // runs every Start
  }

  engine::Engine& Engine() { return *_engine; }
  const std::vector<host::LuaMono*>& Monos() const { return _monos; }

 private:
  std::unique_ptr<engine::Engine> _engine;
  std::vector<host::LuaMono*> _monos;
};

void PerComponent(benchmark::State& state) {
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The counting scene is built once and shared, so that both sides call the same instances.
std::unique_ptr<LuaScene> countingScene;

LuaScene& CountingScene(int count) {
  if (!countingScene) countingScene = std::make_unique<LuaScene>("bench.Counter", count);
  return *countingScene;
}

void BM_LuaMonoUpdate(benchmark::State& state) {
  LuaScene& scene = CountingScene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Engine().Step(FrameTime);
  PerComponent(state);
}

// The same calls over the same instances with the C API alone: a registry fetch of the function
// and of the instance, and a protected call under one traceback handler pushed per frame.
void BM_RawCApiUpdate(benchmark::State& state) {
  LuaScene& scene = CountingScene(static_cast<int>(state.range(0)));
  lua_State* L = host::LuaSystem::Env().State();
  std::vector<int> instances;
  for (auto* mono : scene.Monos()) instances.push_back(mono->TableIns().Reference());
  scene.Monos().front()->LuaClass().Push(L);
  lua_getfield(L, -1, "Update");
  const int update = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  for (auto _ : state) {
    lua_pushcfunction(L, &luabridge::MessageHandler);
    const int handler = lua_gettop(L);
    for (const int instance : instances) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, update);
      lua_rawgeti(L, LUA_REGISTRYINDEX, instance);
      if (lua_pcall(L, 1, 0, handler) != LUA_OK) lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, update);
  PerComponent(state);
}

void BM_LuaMonoEmptySlot(benchmark::State& state) {
  countingScene.reset();  // one engine at a time
  LuaScene scene("bench.Idle", static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Engine().Step(FrameTime);
  PerComponent(state);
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
  state.counters["per_call"] =
      benchmark::Counter(CallsPerLoop, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// The same method as a hand-written C function that checks its object the usual way.
int RawNext(lua_State* L) {
  auto* counter = *static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
  lua_pushinteger(L, counter->Next());
  return 1;
}

void BM_RawCFunctionFromLua(benchmark::State& state) {
  const auto env = luabridge::LuaEnv::Create();
  lua_State* L = env->State();
  luaL_newmetatable(L, "RawCounter");
  lua_newtable(L);
  lua_pushcfunction(L, &RawNext);
  lua_setfield(L, -2, "Next");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  Counter counter;
  luaL_loadstring(L, CallingLoop);
  *static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0)) = &counter;
  luaL_setmetatable(L, "RawCounter");
  RunCallingLoop(state, L);
}

// Medians of repeated runs: the ratios compare like with like on a busy machine.
constexpr int Repetitions = 9;
BENCHMARK(BM_LuaMonoUpdate)->Arg(10000)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawCApiUpdate)->Arg(10000)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LuaMonoEmptySlot)->Arg(10000)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_HostCallFromLua)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawCFunctionFromLua)->Repetitions(Repetitions)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "BM_LuaMonoUpdate/10000", "BM_RawCApiUpdate/10000", 1.10);
  PrintRatio(reporter, "BM_HostCallFromLua", "BM_RawCFunctionFromLua", 1.0);
  const auto idle = reporter.Times.find("BM_LuaMonoEmptySlot/10000");
  if (idle != reporter.Times.end())
    std::printf("BM_LuaMonoEmptySlot: %.2f ns per component (target <= 3 ns) %s\n", idle->second / 10000.0,
                idle->second / 10000.0 <= 3.0 ? "met" : "MISSED");
  benchmark::Shutdown();
}
