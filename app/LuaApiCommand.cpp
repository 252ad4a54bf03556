#include <cstdio>

#include "Commands.h"
#include "bindings/LuaBindings.h"
#include "bindings/LuaScriptTables.h"
#include "platform/luabridge/Definitions.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/storage/AtomicFile.h"

// Written from the bindings' own records: the definitions name exactly what Lua reaches.
int LuaApi(const LuaApiOptions& options) {
  const auto env = host::CreateBoundEnvironment();
  storage::WriteFileAtomically(options.Out,
                               luabridge::WriteDefinitions(env->Classes(), host::ScriptTables(env->Classes())));
  std::printf("wrote the definitions of %zu Lua classes to %s\n", env->Classes().InOrder().size(),
              options.Out.string().c_str());
  return 0;
}
