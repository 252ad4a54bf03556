#include "FunctionSet.h"

#include "LuaEnv.h"

namespace luabridge {

FunctionSetShare::FunctionSetShare(FunctionSet* set) : _set(set) {
  if (_set) ++_set->_shares;
}

FunctionSetShare::~FunctionSetShare() {
  if (_set && --_set->_shares == 0) delete _set;
}

FunctionSet* FunctionSet::Remembered(LuaEnv& env, std::size_t identity, Names names) {
  auto& sets = env.FunctionSets();
  const auto found = sets.find({identity, names.data()});
  return found == sets.end() ? nullptr : found->second;
}

FunctionSetShare FunctionSet::LastRead(const LuaTable& table, Names names) {
  if (FunctionSet* remembered = Remembered(LuaEnv::Of(table.Host()->State()), table.IdentityHash(), names))
    return FunctionSetShare(remembered);
  return Remember(std::unique_ptr<FunctionSet>(new FunctionSet(table, names)));
}

FunctionSetShare FunctionSet::LastReadOfChunk(LuaEnv& env, const std::string& chunk, const std::string& chunkName,
                                              Names names) {
  FunctionSetShare set;
  env.DoCachedString(chunk, chunkName, [&env, &set, names](int first, int count) {
    lua_State* state = env.State();
    if (count == 0 || !lua_istable(state, first)) return;
    FunctionSet* remembered = Remembered(env, LuaTable::IdentityHashAt(state, first), names);
    set = remembered ? FunctionSetShare(remembered)
                     : Remember(std::unique_ptr<FunctionSet>(new FunctionSet(LuaTable(state, first), names)));
  });
  return set;
}

FunctionSet::FunctionSet(LuaTable table, Names names)
    : _table(std::move(table)), _names(names), _refs(names.size(), LUA_NOREF) {}

FunctionSet::~FunctionSet() {
  // The set's table handle keeps the environment alive until here.
  auto& sets = LuaEnv::Of(Host().State()).FunctionSets();
  if (const auto found = sets.find(KeyInEnvironment()); found != sets.end() && found->second == this) sets.erase(found);
  for (const int ref : _refs)
    if (ref != LUA_NOREF) Host().QueueRelease(ref);
}

FunctionSetShare FunctionSet::Remember(std::unique_ptr<FunctionSet> set) {
  FunctionSetShare share(set.release());
  LuaEnv::Of(share->Host().State()).FunctionSets()[share->KeyInEnvironment()] = share._set;
  return share;
}

std::unique_ptr<FunctionSet> FunctionSet::Copy() const {
  std::unique_ptr<FunctionSet> copy(new FunctionSet(_table, _names));
  lua_State* state = Host().State();
  for (std::size_t slot = 0; slot < _refs.size(); ++slot) {
    if (!Has(slot)) continue;
    Function(slot).Push(state);
    copy->_refs[slot] = luaL_ref(state, LUA_REGISTRYINDEX);
  }
  return copy;
}

void FunctionSet::HoldTop(std::size_t slot) {
  lua_State* state = Host().State();
  if (Has(slot)) Host().QueueRelease(_refs[slot]);
  if (lua_isnil(state, -1)) {
    lua_pop(state, 1);
    _refs[slot] = LUA_NOREF;
  } else {
    _refs[slot] = luaL_ref(state, LUA_REGISTRYINDEX);
  }
}

bool FunctionSetReader::SameAsCurrent(lua_State* state, std::size_t slot) const {
  const FunctionSet& current = Current();
  if (!current.Has(slot)) return lua_isnil(state, -1);
  current.Function(slot).Push(state);
  const bool same = lua_rawequal(state, -1, -2);
  lua_pop(state, 1);
  return same;
}

namespace {

// A Lua function that returns the fields of its argument under names, in order, as ordinary reads,
// metamethods included: in Lua, each read costs what it costs a script.
std::string ReaderSource(FunctionSet::Names names) {
  std::string reads;
  for (const char* name : names) reads += (reads.empty() ? "t." : ", t.") + LuaName(name);
  return "return function(t) return " + reads + " end";
}

}  // namespace

void FunctionSetReader::Read(std::size_t first, std::size_t end) {
  LuaHandleHost& host = _last->Host();
  lua_State* state = host.State();
  const StackGuard guard(state);
  const int base = lua_gettop(state);
  // One call into Lua reads the whole range.
  const CallHandler handler = PrepareCall(host);
  const FunctionSet::Names names = _last->_names.subspan(first, end - first);
  try {
    LuaEnv::Of(state).PushCompiled(
        {names.data(), names.size()}, [names] { return ReaderSource(names); }, "=(fields read)");
  } catch (...) {
    lua_settop(state, base);
    throw;
  }
  _last->Table().Push(state);
  if (lua_pcall(state, 1, static_cast<int>(names.size()), handler.Index) != LUA_OK) ThrowCallError(state, handler);
  const int fields = lua_gettop(state) - static_cast<int>(names.size());
  try {
    for (std::size_t slot = first; slot < end; ++slot) {
      const int field = fields + 1 + static_cast<int>(slot - first);
      // Most callbacks are ones the class lacks and lacked before.
      if (lua_isnil(state, field) && !Current().Has(slot)) continue;
      lua_pushvalue(state, field);
      CheckCallableField(state, names[slot - first]);
      if (SameAsCurrent(state, slot)) {
        lua_pop(state, 1);
        continue;
      }
      if (!_own) _own = _last->Copy();
      _own->HoldTop(slot);
    }
  } catch (...) {
    lua_settop(state, base);
    throw;
  }
  lua_settop(state, base);
}

FunctionSetShare FunctionSetReader::Finish() { return _own ? FunctionSet::Remember(std::move(_own)) : _last; }

}  // namespace luabridge
