// What one Lua-bound object costs in memory, all included: its scene object and transform, its
// LuaMono component, and what binding adds on both sides of the border (the instance table, the
// proxies of the component, the scene object and the transform, the references the component
// holds). Measured over many objects, as the heap's growth divided by their number, after a full
// collection, and set beside a plain Lua table made the same way.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "CountingClass.h"
#include "app/Composition.h"
#include "bindings/LuaBindings.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

constexpr int Objects = 100'000;
constexpr double Target = 600;

// Blocks in use, those the C allocator maps on their own (large arrays) included.
std::size_t HeapBytes() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::size_t LuaBytes(lua_State* state) {
  lua_gc(state, LUA_GCCOLLECT);
  return static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNT)) * 1024 + lua_gc(state, LUA_GCCOUNTB);
}

void Line(const char* what, double bytes) { std::printf("  %-58s %7.0f bytes\n", what, bytes); }

}  // namespace

int main() {
  engine::EngineSettings settings;
  settings.ContentPath = std::filesystem::temp_directory_path() / "gamehost-bench";
  engine::Engine engine(settings);
  host::ComposeHost();
  host::LuaSystem::LuaEnv() = host::CreateBoundEnvironment();
  auto& env = host::LuaSystem::Env();
  env.AddLoader([](std::string& name) -> std::optional<std::string> {
    if (name == "bench.Counter") return bench::CountingClass;
    return std::nullopt;
  });
  lua_State* L = env.State();
  // The class is loaded, and the engine's lists have their room, before anything is counted.
  env.DoString("require('bench.Counter')", "warm");

  auto& holder = engine::SceneObject::Create("Holder");
  holder.SetActive(false);
  const std::size_t start = HeapBytes();
  for (int i = 0; i < Objects; ++i) engine::SceneObject::Create("Counter", &holder);
  const std::size_t withObjects = HeapBytes();
  for (const auto& child : holder.Children()) child->AddComponent<host::LuaMono>().SetFilePath("bench.Counter");
  const std::size_t withComponents = HeapBytes();
  const std::size_t luaBefore = LuaBytes(L);
  holder.SetActive(true);
  env.Tick();  // releases the references that binding dropped
  const std::size_t luaAfter = LuaBytes(L);
  const std::size_t bound = HeapBytes();

  const double perObject = static_cast<double>(bound - start) / Objects;
  const double luaPerObject = static_cast<double>(luaAfter - luaBefore) / Objects;
  std::printf("memory per Lua-bound object, over %d objects:\n", Objects);
  Line("scene object and transform", static_cast<double>(withObjects - start) / Objects);
  Line("LuaMono component, unbound", static_cast<double>(withComponents - withObjects) / Objects);
  Line("binding, Lua heap (instance, proxies, their caches, references)", luaPerObject);
  Line("binding, host heap (the engine's walk and start lists, slack)",
       static_cast<double>(bound - withComponents) / Objects - luaPerObject);

  const std::size_t luaPlain = LuaBytes(L);
  env.DoString("plain = {} for i = 1, " + std::to_string(Objects) + " do plain[i] = { n = 0 } end", "plain");
  const double plainPerTable = static_cast<double>(LuaBytes(L) - luaPlain) / Objects;
  Line("a plain Lua table { n = 0 } in an array, for comparison", plainPerTable);

  std::printf("Lua-bound object / plain Lua table = %.1f\n", perObject / plainPerTable);
  std::printf("bytes per Lua-bound object = %.0f (target <= %.0f) %s\n", perObject, Target,
              perObject <= Target ? "met" : "MISSED");
  return 0;
}
