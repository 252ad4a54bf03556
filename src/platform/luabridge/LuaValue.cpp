/*
 * Moves values between C++ and the Lua stack, and runs calls and field accesses on behalf of
 * handles that name registry slots. A call prepares a handler, pushes the callee and its
 * arguments, goes through FinishCall, takes what came back and drops the handler. Field reads and
 * writes follow the same path with small C functions as callees, so an error raised by a
 * metamethod arises inside the protected call. ToLuaValue and PushLuaValue convert at either end.
 */
#include "LuaValue.h"

#include "LuaEnv.h"

namespace luabridge {
namespace {

// Scripts reach these through debug.getinfo inside a metamethod, and may call them with anything.
int GetField(lua_State* state) {
  luaL_checkany(state, 2);
  // Cuts off extra arguments so that the key is on top, where lua_gettable takes it and puts the
  // value in its place.
  lua_settop(state, 2);
  lua_gettable(state, 1);
  return 1;
}

// Arguments: the table, the key and the value.
int SetTableField(lua_State* state) {
  luaL_checkany(state, 3);
  lua_settop(state, 3);
  lua_settable(state, 1);
  return 0;
}

// An ordinary field write, metamethods included, in one protected call.
void SetField(LuaHandleHost& host, RegistryValue table, std::string_view key, const LuaValue& value) {
  lua_State* state = host.State();
  const StackGuard guard(state);
  const int base = lua_gettop(state);
  const CallHandler handler = PrepareCall(host);
  // A host object's push needs a few free slots of its own while it runs.
  constexpr int pushRoom = 4;
  // Three slots are for the C function, the table and the key; the value's push has the other
  // four. lua_checkstack reports failure by its result, where luaL_checkstack would raise a Lua
  // error across this C++ frame.
  if (!lua_checkstack(state, 3 + pushRoom)) {
    DropHandler(state, handler);
    throw LuaException("No room on the Lua stack to write a field");
  }
  lua_pushcfunction(state, &SetTableField);
  table.Push(state);
  lua_pushlstring(state, key.data(), key.size());
  try {
    PushLuaValue(state, value);
  } catch (...) {
    // The base was read before PrepareCall, so this also removes a handler it pushed.
    lua_settop(state, base);
    throw;
  }
  FinishCall(state, handler, 3, 0);
  DropHandler(state, handler);
}

// Pushes the function and its arguments; on a failure the stack is left as it was, without a
// handler that PrepareCall pushed.
void PushCallOf(lua_State* state, CallHandler handler, RegistryValue function, const std::vector<LuaValue>& args) {
  const int base = lua_gettop(state);
  // The stack guarantees a host call only a few free slots, and an authored argument list has
  // no fixed length; a host object's push needs a few more slots of its own while it runs.
  constexpr int pushRoom = 4;
  // The size is compared first so that the cast to int cannot overflow. Ten arguments ask for 14
  // slots: the function, the ten, and three to spare.
  if (args.size() > static_cast<std::size_t>(LUAI_MAXSTACK) ||
      !lua_checkstack(state, static_cast<int>(args.size()) + pushRoom)) {
    DropHandler(state, handler);
    throw LuaException("Too many arguments for a Lua call: " + std::to_string(args.size()));
  }
  try {
    function.Push(state);
    for (const auto& arg : args) PushLuaValue(state, arg);
  } catch (...) {
    // Takes off the function and the arguments pushed so far, which brings a pushed handler back
    // to the top before it is dropped.
    lua_settop(state, base);
    DropHandler(state, handler);
    throw;
  }
}

}  // namespace

LuaRef::LuaRef(lua_State* state, int index) : _env(LuaEnv::Of(state).shared_from_this()) {
  // luaL_ref pops what it stores, so it gets a copy and the caller's value stays. A nil gives
  // LUA_REFNIL, not LUA_NOREF: such a handle tests true and pushes nil.
  lua_pushvalue(state, index);
  _ref = luaL_ref(state, LUA_REGISTRYINDEX);
}

// Takes a second registry slot for the same value, so each copy releases its own. A copy of an
// empty handle stays empty.
LuaRef::LuaRef(const LuaRef& other) : _env(other._env) {
  if (!other) return;
  lua_State* state = _env->State();
  other.Push(state);
  _ref = luaL_ref(state, LUA_REGISTRYINDEX);
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
  // The temporary holds its new reference before the move assignment queues the old one.
  if (this != &other) *this = LuaRef(other);
  return *this;
}

LuaRef::LuaRef(LuaRef&& other) noexcept : _ref(other._ref), _env(std::move(other._env)) { other._ref = LUA_NOREF; }

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
  if (this != &other) {
    // Must come before _env is replaced: the number means something only in the registry it came
    // from.
    if (_env && _ref != LUA_NOREF) _env->QueueRelease(_ref);
    _env = std::move(other._env);
    _ref = other._ref;
    other._ref = LUA_NOREF;
  }
  return *this;
}

LuaRef::~LuaRef() {
  if (_env && _ref != LUA_NOREF) _env->QueueRelease(_ref);
}

std::vector<LuaValue> LuaFunction::Call(const std::vector<LuaValue>& args) const {
  return CallForResults(*_env, RegistryValue{_ref}, args);
}

std::vector<LuaValue> CallForResults(LuaHandleHost& host, RegistryValue function, const std::vector<LuaValue>& args) {
  lua_State* state = host.State();
  const StackGuard guard(state);
  const CallHandler handler = PrepareCall(host);
  const int base = lua_gettop(state);
  PushCallOf(state, handler, function, args);
  FinishCall(state, handler, static_cast<int>(args.size()), LUA_MULTRET);
  std::vector<LuaValue> results;
  // With base 5 and three results, this reads slots 6 to 8 in order; without results the vector
  // stays empty. Strings are copied and handles take references, so the slots can be cleared
  // afterwards.
  for (int index = base + 1; index <= lua_gettop(state); ++index) results.push_back(ToLuaValue(state, index));
  lua_settop(state, base);
  DropHandler(state, handler);
  return results;
}

TableReference CallForTable(LuaHandleHost& host, RegistryValue function, const std::vector<LuaValue>& args) {
  lua_State* state = host.State();
  const StackGuard guard(state);
  const CallHandler handler = PrepareCall(host);
  PushCallOf(state, handler, function, args);
  FinishCall(state, handler, static_cast<int>(args.size()), 1);
  TableReference table;
  // Asking for one result makes Lua supply nil when the function returns nothing, so there is
  // always one value to take off. luaL_ref pops the table as it stores it. TableReference has no
  // destructor: the slot stays taken until Release.
  if (lua_istable(state, -1))
    table._ref = luaL_ref(state, LUA_REGISTRYINDEX);
  else
    lua_pop(state, 1);
  DropHandler(state, handler);
  return table;
}

LuaValue LuaTable::Get(std::string_view key) const {
  lua_State* state = _env->State();
  const StackGuard guard(state);
  PushField(key);
  LuaValue value = ToLuaValue(state, -1);
  lua_pop(state, 1);
  return value;
}

void LuaTable::PushField(std::string_view key) const {
  lua_State* state = _env->State();
  // The one extra value is the field, left for the caller to pop.
  const StackGuard guard(state, 1);
  const CallHandler handler = PrepareCall(*_env);
  lua_pushcfunction(state, &GetField);
  Push(state);
  lua_pushlstring(state, key.data(), key.size());
  FinishCall(state, handler, 2, 1);
  DropHandler(state, handler);
}

void LuaTable::PushCallableField(std::string_view key) const {
  lua_State* state = _env->State();
  PushField(key);
  try {
    CheckCallableField(state, key);
  } catch (...) {
    // CheckCallableField leaves the rejected value in place, so it is removed here before the
    // error goes on.
    lua_pop(state, 1);
    throw;
  }
}

void CheckCallableField(lua_State* state, std::string_view key) {
  // Anything with a __call metamethod can be called as well.
  if (lua_isnil(state, -1) || lua_isfunction(state, -1)) return;
  const bool callable = luaL_getmetafield(state, -1, "__call") != LUA_TNIL;
  // luaL_getmetafield pushes nothing when the metafield is missing, so only a found one is popped.
  if (callable) lua_pop(state, 1);
  if (!callable) throw LuaException("The field '" + std::string(key) + "' is not a function");
}

std::optional<LuaFunction> LuaTable::GetFunction(std::string_view key) const {
  lua_State* state = _env->State();
  const StackGuard guard(state);
  PushCallableField(key);
  std::optional<LuaFunction> function;
  if (!lua_isnil(state, -1)) function.emplace(state, -1);
  lua_pop(state, 1);
  return function;
}

void LuaTable::Set(std::string_view key, const LuaValue& value) const { SetField(*_env, {_ref}, key, value); }

LuaValue ToLuaValue(lua_State* state, int index) {
  switch (lua_type(state, index)) {
    case LUA_TNIL:
    case LUA_TNONE: return {};
    case LUA_TBOOLEAN: return LuaValue(std::in_place_type<bool>, lua_toboolean(state, index) != 0);
    case LUA_TNUMBER:
      // Keeps Lua's number subtypes apart: 3 becomes an std::int64_t and 3.0 a double.
      if (lua_isinteger(state, index)) return LuaValue(std::in_place_type<std::int64_t>, lua_tointeger(state, index));
      return LuaValue(std::in_place_type<double>, lua_tonumber(state, index));
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(state, index, &length);
      // The explicit length keeps zero bytes inside the string.
      return LuaValue(std::in_place_type<std::string>, text, length);
    }
    case LUA_TTABLE: return LuaTable(state, index);
    case LUA_TFUNCTION: return LuaFunction(state, index);
    case LUA_TUSERDATA:
      // Userdata that is no host object is kept as a plain LuaRef, as threads are.
      if (auto object = AsHostObject(state, index)) return *object;
      [[fallthrough]];
    default: return LuaRef(state, index);
  }
}

LuaTable TableReference::Handle(LuaHandleHost& host) const {
  if (_ref == LUA_NOREF) return {};
  lua_State* state = host.State();
  Value().Push(state);
  // The handle takes a reference of its own, so it and this TableReference are released
  // independently.
  LuaTable table(state, -1);
  lua_pop(state, 1);
  return table;
}

void PushLuaValue(lua_State* state, const LuaValue& value) {
  // Exactly one value is pushed whatever the kind, nil included; callers pass FinishCall an
  // argument count that relies on it.
  const StackGuard guard(state, 1);
  std::visit(
      [state](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          lua_pushnil(state);
        else if constexpr (std::is_same_v<T, LuaRef>) {
          // Only a plain LuaRef comes here, since the type test is exact; LuaTable and LuaFunction
          // go through their own LuaStack.
          if (held)
            held.Push(state);
          else
            lua_pushnil(state);
        } else
          LuaStack<T>::Push(state, held);
      },
      static_cast<const LuaValue::variant&>(value));
}

}  // namespace luabridge
