#include "LuaEnv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "BudgetWatchdog.h"
#include "BudgetedLibrary.h"
#include "CallRow.h"
#include "LuaCall.h"
#include "LuaClass.h"
#include "StackGuard.h"
#include "platform/engine/EngineLog.h"

namespace luabridge {
namespace {

bool WriteToEngineLog(lua_State* state, std::string_view text) {
  try {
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

// os.exit([code [, close]]) with the interpreter's reading of code; the handler is upvalue 1.
int RedirectedExit(lua_State* state) {
  const int status = lua_isboolean(state, 1) ? (lua_toboolean(state, 1) ? EXIT_SUCCESS : EXIT_FAILURE)
                                             : static_cast<int>(luaL_optinteger(state, 1, EXIT_SUCCESS));
  const auto& exit = *static_cast<const LuaEnv::ExitHandler*>(lua_touserdata(state, lua_upvalueindex(1)));
  // Host code inside the catch of a bound function's body is what a C++ exception may not leave.
  return Guarded(state, [&] {
    exit(status);
    return 0;
  });
}

int HostSearcher(lua_State* state) {
  const char* requested = luaL_checkstring(state, 1);
  const auto& loader = *static_cast<const LuaEnv::ModuleLoader*>(lua_touserdata(state, lua_upvalueindex(1)));
  const int outcome = RunLoader(state, loader, requested);
  return outcome < 0 ? lua_error(state) : outcome;
}

// Puts the searcher (argument 1) at the position (argument 2) of package.searchers, moving the
// later ones up. Scripts may have replaced the package library, so this runs as a protected call.
// A script can reach it too, through the debug library in a __len of its own searchers.
int InsertSearcher(lua_State* state) {
  const lua_Integer wanted = luaL_checkinteger(state, 2);
  lua_getglobal(state, "package");
  lua_getfield(state, -1, "searchers");
  if (!lua_istable(state, -1)) return luaL_error(state, "package.searchers is not a table");
  const lua_Integer length = luaL_len(state, -1);
  // Within the list, however many searchers scripts took from it.
  const lua_Integer position = std::clamp<lua_Integer>(wanted, 1, length + 1);
  for (lua_Integer index = length; index >= position; --index) {
    lua_rawgeti(state, -1, index);
    lua_rawseti(state, -2, index + 1);
  }
  lua_pushvalue(state, 1);
  lua_rawseti(state, -2, position);
  return 0;
}

// Precompiled chunks can crash the interpreter, so scripts too load source text only. The loaders
// keep their signatures and results: every chunk is loaded as text, and a mode that leaves text
// out refuses it as the interpreter would, so with mode "b" nothing loads. They are C functions,
// so that errors and debug information point at the script's own line.

// The stack slot where the reader of a function chunk keeps the piece it last returned.
constexpr int ReaderPieceSlot = 5;

// Reads a chunk piece by piece from the function at index 1, as load does.
const char* ReadPiece(lua_State* state, void*, std::size_t* size) {
  luaL_checkstack(state, 2, "too many nested functions");
  lua_pushvalue(state, 1);
  lua_call(state, 0, 1);
  if (lua_isnil(state, -1)) {
    lua_pop(state, 1);
    *size = 0;
    return nullptr;
  }
  if (!lua_isstring(state, -1)) luaL_error(state, "reader function must return a string");
  lua_replace(state, ReaderPieceSlot);
  return lua_tolstring(state, ReaderPieceSlot, size);
}

// Returns the loaded chunk, with env as its first upvalue when given (a stack index, or 0), or
// fail and the message.
int FinishLoad(lua_State* state, int status, const char* mode, int env) {
  if (status == LUA_OK && !std::strchr(mode, 't')) {
    lua_pop(state, 1);
    lua_pushfstring(state, "attempt to load a text chunk (mode is '%s')", mode);
    status = LUA_ERRSYNTAX;
  }
  if (status != LUA_OK) {
    luaL_pushfail(state);
    lua_insert(state, -2);
    return 2;
  }
  if (env != 0) {
    lua_pushvalue(state, env);
    if (!lua_setupvalue(state, -2, 1)) lua_pop(state, 1);
  }
  return 1;
}

int TextLoad(lua_State* state) {
  std::size_t length = 0;
  const char* text = lua_tolstring(state, 1, &length);
  const char* mode = luaL_optstring(state, 3, "bt");
  const int env = lua_isnone(state, 4) ? 0 : 4;
  if (text) {
    const char* name = luaL_optstring(state, 2, text);
    return FinishLoad(state, luaL_loadbufferx(state, text, length, name, "t"), mode, env);
  }
  const char* name = luaL_optstring(state, 2, "=(load)");
  luaL_checktype(state, 1, LUA_TFUNCTION);
  lua_settop(state, ReaderPieceSlot);
  return FinishLoad(state, lua_load(state, &ReadPiece, nullptr, name, "t"), mode, env);
}

int TextLoadFile(lua_State* state) {
  const char* file = luaL_optstring(state, 1, nullptr);
  const char* mode = luaL_optstring(state, 2, "bt");
  const int env = lua_isnone(state, 3) ? 0 : 3;
  return FinishLoad(state, luaL_loadfilex(state, file, "t"), mode, env);
}

int ChunkResults(lua_State* state, int, lua_KContext) { return lua_gettop(state) - 1; }

int TextDoFile(lua_State* state) {
  const char* file = luaL_optstring(state, 1, nullptr);
  lua_settop(state, 1);
  if (luaL_loadfilex(state, file, "t") != LUA_OK) return lua_error(state);
  lua_callk(state, 0, LUA_MULTRET, 0, &ChunkResults);
  return ChunkResults(state, LUA_OK, 0);
}

void InstallTextOnlyLoaders(lua_State* state) {
  lua_pushcfunction(state, &TextLoad);
  lua_setglobal(state, "load");
  lua_pushcfunction(state, &TextLoadFile);
  lua_setglobal(state, "loadfile");
  lua_pushcfunction(state, &TextDoFile);
  lua_setglobal(state, "dofile");
}

// Modules come from the preloaded ones and the host's loaders only: the interpreter's searchers
// would run any Lua file or native library lying along package.path or package.cpath, the working
// folder among them, as the game's own code.
void KeepOnlyThePreloadSearcher(lua_State* state) {
  lua_getglobal(state, "package");
  lua_getfield(state, -1, "searchers");
  for (lua_Integer index = luaL_len(state, -1); index > 1; --index) {
    lua_pushnil(state);
    lua_rawseti(state, -2, index);
  }
  lua_pop(state, 2);
}

// What a packaged game's scripts must not have: of the debug library only the traceback and
// getinfo, which reach no upvalue, foreign metatable, registry or hook; no native libraries
// through package.loadlib (require has no searcher of them from the start); no commands run
// through the shell.
constexpr const char* GameRestrictions = R"(
debug = { traceback = debug.traceback, getinfo = debug.getinfo }
package.loaded.debug = debug
package.loadlib = nil
os.execute = nil
io.popen = nil)";

// The message handler of xpcall runs where the error was raised. Raised by the budget's hook, that
// is inside the hook, where the interpreter runs no hook: a handler that never ends would hang the
// host. So once the budget is spent, the script's handler is passed over and the error goes on.
int HandlerWithinBudget(lua_State* state) {
  if (HostOf(state).Budget.Spent()) return 1;
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, 1);
  return 1;
}

int ReturnAll(lua_State* state, int, lua_KContext) { return lua_gettop(state); }

// xpcall with its handler wrapped in HandlerWithinBudget; the interpreter's own is the upvalue.
int XpcallWithinBudget(lua_State* state) {
  luaL_checktype(state, 2, LUA_TFUNCTION);
  lua_pushvalue(state, 2);
  lua_pushcclosure(state, &HandlerWithinBudget, 1);
  lua_replace(state, 2);
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_callk(state, lua_gettop(state) - 1, LUA_MULTRET, 0, &ReturnAll);
  return lua_gettop(state);
}

void GuardXpcall(lua_State* state) {
  lua_getglobal(state, "xpcall");
  lua_pushcclosure(state, &XpcallWithinBudget, 1);
  lua_setglobal(state, "xpcall");
}

// A visitor that converts every result into results.
LuaEnv::ResultsVisitor CollectInto(lua_State* state, std::vector<LuaValue>& results) {
  return [state, &results](int first, int count) {
    for (int index = first; index < first + count; ++index) results.push_back(ToLuaValue(state, index));
  };
}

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
  PushTraceback(state, message);
  return 1;
}

void ThrowCallError(lua_State* state, CallHandler handler) {
  std::size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  std::string message = text ? std::string(text, length) : std::string("(error object is not a string)");
  lua_pop(state, 1);
  DropHandler(state, handler);
  throw LuaException(message);
}

ArgError CaughtError(lua_State* state) {
  try {
    throw;
  } catch (const ArgError& error) {
    return error;
  } catch (const std::exception& error) {
    lua_pushfstring(state, "%s%s", HostErrorPrefix, error.what());
  } catch (...) {
    lua_pushfstring(state, "%s%s", HostErrorPrefix, "unknown error");
  }
  return ArgError{0, nullptr};
}

int RaiseCaught(lua_State* state, const ArgError& error) {
  if (error.Index == 0) return lua_error(state);
  if (error.TypeMismatch) return luaL_typeerror(state, error.Index, error.Text);
  return luaL_argerror(state, error.Index, error.Text);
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
  InstallTextOnlyLoaders(_state);
  KeepOnlyThePreloadSearcher(_state);
  GuardXpcall(_state);
  TrackCoroutines(_state);
  InstallBudgetedLibrary(_state);
  _classes = std::make_unique<ClassRegistry>(_state);
  lua_settop(_state, 0);
  // Top-level calls find their traceback handler here and push none.
  lua_pushcfunction(_state, &MessageHandler);
}

LuaEnv::~LuaEnv() {
  if (_budgeted) BudgetWatchdog::Instance().Forget(*this);
  lua_close(_state);
}

void LuaEnv::RestrictForGame() {
  const StackGuard guard(_state);
  if (luaL_loadbufferx(_state, GameRestrictions, std::strlen(GameRestrictions), "=restrictions", "t") != LUA_OK)
    throw std::logic_error(lua_tostring(_state, -1));
  if (lua_pcall(_state, 0, 0, 0) != LUA_OK) throw std::logic_error(lua_tostring(_state, -1));
}

void LuaEnv::SetCallBudget(std::chrono::milliseconds budget) {
  _budgeted = budget.count() != 0;
  if (!_budgeted)
    BudgetWatchdog::Instance().Forget(*this);
  else
    BudgetWatchdog::Instance().Watch(*this, budget);
}

void LuaEnv::RedirectExit(ExitHandler exit) {
  const StackGuard guard(_state);
  _exit = std::make_unique<ExitHandler>(std::move(exit));
  lua_getglobal(_state, "os");
  lua_pushlightuserdata(_state, _exit.get());
  lua_pushcclosure(_state, &RedirectedExit, 1);
  lua_setfield(_state, -2, "exit");
  lua_pop(_state, 1);
}

void LuaEnv::ReplacePrint() {
  lua_pushcfunction(_state, &Print);
  lua_setglobal(_state, "print");
}

std::vector<LuaValue> LuaEnv::DoString(std::string_view chunk, const std::string& chunkName) {
  const auto keepAlive = shared_from_this();  // the chunk may drop the last other owner
  const StackGuard guard(_state);
  const CallHandler handler = PrepareCall(*this);
  const int base = lua_gettop(_state);
  if (luaL_loadbufferx(_state, chunk.data(), chunk.size(), chunkName.c_str(), "t") != LUA_OK)
    ThrowCallError(_state, handler);
  std::vector<LuaValue> results;
  RunLoaded(handler, base, CollectInto(_state, results));
  return results;
}

std::vector<LuaValue> LuaEnv::DoCachedString(const std::string& chunk, const std::string& chunkName) {
  std::vector<LuaValue> results;
  DoCachedString(chunk, chunkName, CollectInto(_state, results));
  return results;
}

void LuaEnv::DoCachedString(const std::string& chunk, const std::string& chunkName, const ResultsVisitor& visit) {
  const auto keepAlive = shared_from_this();
  const StackGuard guard(_state);
  const CallHandler handler = PrepareCall(*this);
  const int base = lua_gettop(_state);
  PushCachedChunk(handler, chunk, chunkName);
  RunLoaded(handler, base, visit);
}

void LuaEnv::PushCachedChunk(CallHandler handler, const std::string& chunk, const std::string& chunkName) {
  const std::pair<std::string_view, std::string_view> key{chunkName, chunk};
  if (const auto compiled = _compiledChunks.find(key); compiled != _compiledChunks.end()) {
    lua_rawgeti(_state, LUA_REGISTRYINDEX, compiled->second);
    return;
  }
  if (luaL_loadbufferx(_state, chunk.data(), chunk.size(), chunkName.c_str(), "t") != LUA_OK)
    ThrowCallError(_state, handler);
  lua_pushvalue(_state, -1);
  _compiledChunks.emplace(std::pair(chunkName, chunk), luaL_ref(_state, LUA_REGISTRYINDEX));
}

void LuaEnv::PushCompiled(const CompiledKey& key, const char* chunkName) {
  if (const auto compiled = _compiledFunctions.find(key); compiled != _compiledFunctions.end()) {
    lua_rawgeti(_state, LUA_REGISTRYINDEX, compiled->second);
    return;
  }
  const std::string text = key.Make(key.From, key.AlsoFrom);
  if (luaL_loadbufferx(_state, text.data(), text.size(), chunkName, "t") != LUA_OK ||
      lua_pcall(_state, 0, 1, 0) != LUA_OK) {
    const char* message = lua_tostring(_state, -1);
    const std::string error = "The host's own Lua function " + std::string(chunkName) +
                              " does not load: " + (message ? message : "(no message)");
    lua_pop(_state, 1);
    throw std::logic_error(error);
  }
  lua_pushvalue(_state, -1);
  _compiledFunctions.emplace(key, luaL_ref(_state, LUA_REGISTRYINDEX));
}

void LuaEnv::RunLoaded(CallHandler handler, int base, const ResultsVisitor& visit) {
  FinishCall(_state, handler, 0, LUA_MULTRET);
  try {
    visit(base + 1, lua_gettop(_state) - base);
  } catch (...) {
    lua_settop(_state, base);
    DropHandler(_state, handler);
    throw;
  }
  lua_settop(_state, base);
  DropHandler(_state, handler);
}

void LuaEnv::AddLoader(ModuleLoader loader) {
  _loaders.push_back(std::make_unique<ModuleLoader>(std::move(loader)));
  const StackGuard guard(_state);
  const CallHandler handler = PrepareCall(*this);
  lua_pushcfunction(_state, &InsertSearcher);
  lua_pushlightuserdata(_state, _loaders.back().get());
  lua_pushcclosure(_state, &HostSearcher, 1);
  // Host loaders follow the preload searcher and each other.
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
}

}  // namespace luabridge
