#pragma once
// The host classes that Lua reaches through the namespace table "host".
#include <memory>

#include "platform/luabridge/LuaEnv.h"

namespace host {

// A new environment with every host class bound.
std::shared_ptr<luabridge::LuaEnv> CreateBoundEnvironment();
// The same for the game to run in: without the records of the members, which only the
// definitions for the editor read.
std::shared_ptr<luabridge::LuaEnv> CreateGameEnvironment();

// The areas of the bindings, in the order CreateBoundEnvironment binds them: a base class comes
// before the classes that derive from it.
void BindValueTypes(luabridge::LuaEnv& env);
void BindEngineRoot(luabridge::LuaEnv& env);  // the root object, base of scene objects and components
void BindEngine(luabridge::LuaEnv& env);      // the rest of the engine, on the scene types
void BindHostHelpers(luabridge::LuaEnv& env);
// The game services: audio, pools, the save record, the language.
void BindServices(luabridge::LuaEnv& env);

}  // namespace host
