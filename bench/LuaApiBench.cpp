// The Lua API's value types at work: vector arithmetic and transform writes from Lua against a
// pure-Lua vector class doing the same, a bound call with two vector arguments against a
// hand-written C function reading them with the checked C API, and the memory a read of
// transform.position allocates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchDefaults.h"
#include "bindings/LuaBindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"

namespace {

constexpr int Iterations = 10000;

// What a Lua developer writes without host vectors: a table per vector, operators in Lua, and a
// transform whose position setter keeps a copy, as the host's does.
constexpr const char* PureLuaVectors = R"(
local Vector3 = {}
Vector3.__index = Vector3
function Vector3.new(x, y, z) return setmetatable({ x = x, y = y, z = z }, Vector3) end
function Vector3.__add(a, b) return Vector3.new(a.x + b.x, a.y + b.y, a.z + b.z) end
function Vector3.__mul(a, s) return Vector3.new(a.x * s, a.y * s, a.z * s) end
local placement = {}
local transform = setmetatable({}, {
  __index = function(_, key) local p = placement[key] return Vector3.new(p.x, p.y, p.z) end,
  __newindex = function(_, key, p) placement[key] = Vector3.new(p.x, p.y, p.z) end,
})
return Vector3, transform)";

// The same operations on either side: the vector class and a transform come as arguments.
constexpr const char* ArithmeticLoop = R"(
local Vector3, transform = ...
local a, b, s = Vector3.new(1, 2, 3), Vector3.new(0.5, 0.25, 0), 1.5
local sum = 0
for i = 1, 10000 do
  local c = a + b
  local d = a * s
  sum = sum + c.x + d.y
  transform.position = d
end
return sum)";

class Scene {
 public:
  Scene() {
    engine::EngineSettings settings;
    settings.ContentPath = std::filesystem::temp_directory_path() / "gamehost-bench";
    _engine = std::make_unique<engine::Engine>(settings);
    Env = host::CreateBoundEnvironment();
    Transform = &engine::SceneObject::Create("Moved").GetTransform();
  }
  std::shared_ptr<luabridge::LuaEnv> Env;
  engine::Transform* Transform = nullptr;

 private:
  std::unique_ptr<engine::Engine> _engine;
};

// Runs the compiled loop lying below its arguments at the stack's top, once per iteration;
// counterName reports the time of one of the loop's work rounds.
void RunLoop(benchmark::State& state, lua_State* L, int arguments, int rounds, const char* counterName) {
  for (auto _ : state) {
    for (int i = 0; i <= arguments; ++i) lua_pushvalue(L, -1 - arguments);
    lua_call(L, arguments, 1);
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1 + arguments);
  state.counters[counterName] =
      benchmark::Counter(rounds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HostVectors(benchmark::State& state) {
  Scene scene;
  lua_State* L = scene.Env->State();
  luaL_loadstring(L, ArithmeticLoop);
  lua_getglobal(L, "host");
  lua_getfield(L, -1, "Vector3");
  lua_remove(L, -2);
  luabridge::LuaStack<engine::Transform*>::Push(L, scene.Transform);
  RunLoop(state, L, 2, Iterations, "per_iteration");
}

void BM_PureLuaVectors(benchmark::State& state) {
  Scene scene;
  lua_State* L = scene.Env->State();
  luaL_loadstring(L, ArithmeticLoop);
  luaL_dostring(L, PureLuaVectors);
  RunLoop(state, L, 2, Iterations, "per_iteration");
}

constexpr int CallsPerLoop = 1000;
constexpr const char* CallingLoop = R"(
local distance, a, b = ...
local sum = 0
for i = 1, 1000 do sum = sum + distance(a, b) end
return sum)";

void BM_BoundTwoVectorCall(benchmark::State& state) {
  Scene scene;
  lua_State* L = scene.Env->State();
  luaL_loadstring(L, CallingLoop);
  lua_getglobal(L, "host");
  lua_getfield(L, -1, "Vector3");
  lua_getfield(L, -1, "Distance");
  lua_replace(L, -3);
  lua_pop(L, 1);
  luabridge::LuaStack<engine::Vector3>::Push(L, {1, 2, 3});
  luabridge::LuaStack<engine::Vector3>::Push(L, {4, 6, 3});
  RunLoop(state, L, 3, CallsPerLoop, "per_call");
}

// The hand-written limit: checked userdata arguments, the same arithmetic, one number pushed.
int RawDistance(lua_State* L) {
  const auto* a = static_cast<const engine::Vector3*>(luaL_checkudata(L, 1, "RawVector3"));
  const auto* b = static_cast<const engine::Vector3*>(luaL_checkudata(L, 2, "RawVector3"));
  lua_pushnumber(L, engine::Vector3::Distance(*a, *b));
  return 1;
}

void PushRawVector(lua_State* L, engine::Vector3 value) {
  *static_cast<engine::Vector3*>(lua_newuserdatauv(L, sizeof(engine::Vector3), 0)) = value;
  luaL_setmetatable(L, "RawVector3");
}

void BM_RawTwoVectorCall(benchmark::State& state) {
  Scene scene;
  lua_State* L = scene.Env->State();
  luaL_newmetatable(L, "RawVector3");
  lua_pop(L, 1);
  luaL_loadstring(L, CallingLoop);
  lua_pushcfunction(L, &RawDistance);
  PushRawVector(L, {1, 2, 3});
  PushRawVector(L, {4, 6, 3});
  RunLoop(state, L, 3, CallsPerLoop, "per_call");
}

// Counts what the interpreter allocates, forwarding to its own allocator.
struct AllocationCount {
  lua_Alloc Forward = nullptr;
  void* ForwardData = nullptr;
  std::size_t Objects = 0;
  std::size_t Bytes = 0;

  static void* Allocate(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& count = *static_cast<AllocationCount*>(data);
    if (newSize > 0 && (block == nullptr || newSize > oldSize)) {
      count.Bytes += block ? newSize - oldSize : newSize;
      if (!block) ++count.Objects;
    }
    return count.Forward(count.ForwardData, block, oldSize, newSize);
  }
};

// What a loop of reads allocates; the interpreter's collector is held still meanwhile.
AllocationCount CountPositionReads(lua_State* L, engine::Transform& transform, int reads) {
  luaL_loadstring(L, "local t, n = ... for i = 1, n do local p = t.position end");
  luabridge::LuaStack<engine::Transform*>::Push(L, &transform);
  lua_pushinteger(L, reads);
  lua_gc(L, LUA_GCCOLLECT);
  lua_gc(L, LUA_GCSTOP);
  AllocationCount count;
  count.Forward = lua_getallocf(L, &count.ForwardData);
  lua_setallocf(L, &AllocationCount::Allocate, &count);
  lua_call(L, 2, 0);
  lua_setallocf(L, count.Forward, count.ForwardData);
  lua_gc(L, LUA_GCRESTART);
  return count;
}

// Per read: the difference between twice the reads and the reads, which leaves out what the call
// itself allocates.
void ReportPositionReads() {
  Scene scene;
  lua_State* L = scene.Env->State();
  const AllocationCount once = CountPositionReads(L, *scene.Transform, Iterations);
  const AllocationCount twice = CountPositionReads(L, *scene.Transform, 2 * Iterations);
  const double objects = static_cast<double>(twice.Objects - once.Objects) / Iterations;
  const double bytes = static_cast<double>(twice.Bytes - once.Bytes) / Iterations;
  std::printf("transform.position read: %.2f Lua objects and %.1f bytes allocated per read (target <= 1 object) %s\n",
              objects, bytes, objects <= 1.0 ? "met" : "MISSED");
}

BENCHMARK(BM_HostVectors);
BENCHMARK(BM_PureLuaVectors);
BENCHMARK(BM_BoundTwoVectorCall);
BENCHMARK(BM_RawTwoVectorCall);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, [](const bench::MedianReporter& reporter) {
    bench::PrintRatio(reporter, "BM_HostVectors", "BM_PureLuaVectors", 1.2);
    bench::PrintRatio(reporter, "BM_BoundTwoVectorCall", "BM_RawTwoVectorCall", 1.1);
    ReportPositionReads();
  });
}
