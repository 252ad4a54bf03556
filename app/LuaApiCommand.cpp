/*
 * Sets up a bound Lua environment just to read its class records, writes them with the script
 * tables as a definitions file, and reports how many classes that covers.
 */
#include <cstdio>

#include "Commands.h"
#include "LuaTestApi.h"
#include "bindings/LuaBindings.h"
#include "bindings/LuaScriptTables.h"
#include "platform/luabridge/Definitions.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/storage/AtomicFile.h"

// Written from the bindings' own records: the definitions name exactly what Lua reaches.
std::size_t WriteLuaApi(const std::filesystem::path& out) {
  const auto env = host::CreateBoundEnvironment();
  auto scriptTables = host::ScriptTables(env->Classes());
  // LuaTestDefinitions describes host.Test by hand, so it is appended to the bindings' own tables.
  scriptTables.push_back(LuaTestDefinitions(env->Classes()));
  storage::WriteFileAtomically(out, luabridge::WriteDefinitions(env->Classes(), scriptTables));
  // Counts the class records alone, without the script tables.
  return env->Classes().InOrder().size();
}

int LuaApi(const LuaApiOptions& options) {
  const std::size_t classes = WriteLuaApi(options.Out);
  std::printf("wrote the definitions of %zu Lua classes to %s\n", classes, options.Out.string().c_str());
  return 0;
}
