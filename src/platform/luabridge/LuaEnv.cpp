#include "LuaEnv.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "LuaCall.h"
#include "LuaClass.h"
#include "StackGuard.h"
#include "platform/engine/EngineLog.h"

namespace luabridge {
namespace {

bool WriteToEngineLog(lua_State* state, std::string_view text) {
  try {
    const HostScope scope(state);  // listeners are host code
    engine::EngineLog::Info(text);
    return true;
  } catch (const std::exception& error) {
    lua_pushstring(state, error.what());
    return false;
  } catch (...) {
    // Unwinding through the interpreter's C frames would leave the state broken.
    lua_pushliteral(state, "unknown error");
    return false;
  }
}

// Lua's print, writing one information line to the engine log.
int Print(lua_State* state) {
  const int count = lua_gettop(state);
  luaL_Buffer line;
  luaL_buffinit(state, &line);
  for (int index = 1; index <= count; ++index) {
    if (index > 1) luaL_addchar(&line, '\t');
    luaL_tolstring(state, index, nullptr);
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
  std::size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  return WriteToEngineLog(state, std::string_view(text, length)) ? 0 : lua_error(state);
}

// Runs a loader; leaves on the stack the loaded chunk and its name (2), the searcher's note that
// it has no such module (1), or an error message (-1).
int RunLoader(lua_State* state, const LuaEnv::ModuleLoader& loader, const char* requested) {
  StackGuard guard(state, 1);
  std::string moduleName = requested;
  std::optional<std::string> source;
  try {
    const HostScope scope(state);
    source = loader(moduleName);
  } catch (const std::exception& error) {
    lua_pushstring(state, error.what());
    return -1;
  } catch (...) {
    lua_pushliteral(state, "unknown error");
    return -1;
  }
  if (!source) {
    lua_pushfstring(state, "no host module '%s'", requested);
    return 1;
  }
  const std::string chunkName = "@" + moduleName;
  if (luaL_loadbufferx(state, source->data(), source->size(), chunkName.c_str(), "t") != LUA_OK) {
    lua_pushfstring(state, "error loading module '%s' from '%s':\n\t%s", requested, moduleName.c_str(),
                    lua_tostring(state, -1));
    lua_remove(state, -2);
    return -1;
  }
  lua_pushlstring(state, moduleName.data(), moduleName.size());
  return guard.Leaves(2);
}

int HostSearcher(lua_State* state) {
  const char* requested = luaL_checkstring(state, 1);
  const auto& loader = *static_cast<const LuaEnv::ModuleLoader*>(lua_touserdata(state, lua_upvalueindex(1)));
  const int outcome = RunLoader(state, loader, requested);
  return outcome < 0 ? lua_error(state) : outcome;
}

// Puts the searcher (argument 1) at the position (argument 2) of package.searchers, moving the
// later ones up. Scripts may have replaced the package library, so this runs as a protected call.
int InsertSearcher(lua_State* state) {
  const lua_Integer position = lua_tointeger(state, 2);
  lua_getglobal(state, "package");
  lua_getfield(state, -1, "searchers");
  if (!lua_istable(state, -1)) return luaL_error(state, "package.searchers is not a table");
  for (lua_Integer index = luaL_len(state, -1); index >= position; --index) {
    lua_rawgeti(state, -1, index);
    lua_rawseti(state, -2, index + 1);
  }
  lua_pushvalue(state, 1);
  lua_rawseti(state, -2, position);
  return 0;
}

// Precompiled chunks can crash the interpreter, so scripts too load source text only: the
// loaders keep their signatures and results, with the mode fixed to text.
constexpr const char* TextOnlyLoaders = R"(
local load, loadfile = load, loadfile
_G.load = function(chunk, name, mode, ...) return load(chunk, name, "t", ...) end
_G.loadfile = function(filename, mode, ...) return loadfile(filename, "t", ...) end
_G.dofile = function(filename)
  local chunk = assert(loadfile(filename, "t"))
  return chunk()
end)";

int Panic(lua_State* state) {
  const char* message = lua_tostring(state, -1);
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n",
               message ? message : "error object is not a string");
  return 0;
}

// Lua's warn, as the stand-alone interpreter has it: off until "@on", each warning a line on
// standard error, built from its pieces.
void Warn(void* warnings, const char* message, int toContinue) {
  auto& [on, continuing] = *static_cast<LuaEnv::Warnings*>(warnings);
  if (!continuing && message[0] == '@') {
    if (std::strcmp(message, "@on") == 0) on = true;
    if (std::strcmp(message, "@off") == 0) on = false;
    return;
  }
  if (on) std::fprintf(stderr, "%s%s%s", continuing ? "" : "Lua warning: ", message, toContinue ? "" : "\n");
  continuing = toContinue != 0;
}

}  // namespace

int MessageHandler(lua_State* state) {
  const char* message = lua_tostring(state, 1);
  if (!message) {
    if (luaL_callmeta(state, 1, "__tostring") && lua_type(state, -1) == LUA_TSTRING)
      message = lua_tostring(state, -1);
    else
      message = lua_pushfstring(state, "(error object is a %s value)", luaL_typename(state, 1));
  }
  luaL_traceback(state, state, message, 1);
  return 1;
}

void ThrowCallError(lua_State* state, int handler) {
  std::size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  std::string message = text ? std::string(text, length) : std::string("(error object is not a string)");
  lua_pop(state, 1);
  DropHandler(state, handler);
  throw LuaException(message);
}

std::shared_ptr<LuaEnv> LuaEnv::Create() { return std::shared_ptr<LuaEnv>(new LuaEnv()); }

LuaEnv::LuaEnv() {
  _state = lua_newstate(&LuaAllocator::Allocate, &_memory);
  if (!_state) throw std::runtime_error("Cannot create a Lua state");
  // What luaL_newstate adds: a panic function that says why, and warnings, off at first.
  lua_atpanic(_state, &Panic);
  lua_setwarnf(_state, &Warn, &_warnings);
  *static_cast<LuaHandleHost**>(lua_getextraspace(_state)) = this;
  luaL_openlibs(_state);
  lua_newtable(_state);
  lua_setglobal(_state, "host");
  ReplacePrint();
  if (luaL_dostring(_state, TextOnlyLoaders) != LUA_OK) throw std::logic_error(lua_tostring(_state, -1));
  _classes = std::make_unique<ClassRegistry>(_state);
  lua_settop(_state, 0);
  // Top-level calls find their traceback handler here and push none.
  lua_pushcfunction(_state, &MessageHandler);
}

LuaEnv::~LuaEnv() { lua_close(_state); }

void LuaEnv::ReplacePrint() {
  lua_pushcfunction(_state, &Print);
  lua_setglobal(_state, "print");
}

std::vector<LuaValue> LuaEnv::DoString(std::string_view chunk, const std::string& chunkName) {
  const auto keepAlive = shared_from_this();  // the chunk may drop the last other owner
  const StackGuard guard(_state);
  const int handler = PrepareCall(*this);
  const int base = lua_gettop(_state);
  if (luaL_loadbufferx(_state, chunk.data(), chunk.size(), chunkName.c_str(), "t") != LUA_OK)
    ThrowCallError(_state, handler);
  return RunLoaded(handler, base);
}

std::vector<LuaValue> LuaEnv::DoCachedString(const std::string& chunk, const std::string& chunkName) {
  const auto keepAlive = shared_from_this();
  const StackGuard guard(_state);
  const int handler = PrepareCall(*this);
  const int base = lua_gettop(_state);
  const std::string key = chunkName + '\0' + chunk;
  if (const auto compiled = _compiledChunks.find(key); compiled != _compiledChunks.end()) {
    lua_rawgeti(_state, LUA_REGISTRYINDEX, compiled->second);
  } else {
    if (luaL_loadbufferx(_state, chunk.data(), chunk.size(), chunkName.c_str(), "t") != LUA_OK)
      ThrowCallError(_state, handler);
    lua_pushvalue(_state, -1);
    _compiledChunks.emplace(key, luaL_ref(_state, LUA_REGISTRYINDEX));
  }
  return RunLoaded(handler, base);
}

std::vector<LuaValue> LuaEnv::RunLoaded(int handler, int base) {
  FinishCall(_state, handler, 0, LUA_MULTRET);
  std::vector<LuaValue> results;
  for (int index = base + 1; index <= lua_gettop(_state); ++index) results.push_back(ToLuaValue(_state, index));
  lua_settop(_state, base);
  DropHandler(_state, handler);
  return results;
}

void LuaEnv::AddLoader(ModuleLoader loader) {
  _loaders.push_back(std::make_unique<ModuleLoader>(std::move(loader)));
  const StackGuard guard(_state);
  const int handler = PrepareCall(*this);
  lua_pushcfunction(_state, &InsertSearcher);
  lua_pushlightuserdata(_state, _loaders.back().get());
  lua_pushcclosure(_state, &HostSearcher, 1);
  // Host loaders follow the preload searcher and each other, ahead of the interpreter's own.
  lua_pushinteger(_state, static_cast<lua_Integer>(1 + _loaders.size()));
  try {
    FinishCall(_state, handler, 2, 0);
  } catch (...) {
    _loaders.pop_back();  // a loader that was not installed must not take a position
    throw;
  }
  DropHandler(_state, handler);
}

void LuaEnv::Tick() {
  for (const int reference : _queuedReleases) luaL_unref(_state, LUA_REGISTRYINDEX, reference);
  _queuedReleases.clear();
  _classes->ForgetDestroyed(_state);
}

}  // namespace luabridge
