/*
 * Keeps a table's functions as registry references in numbered slots and shares one set among the
 * holders that read the same functions. A holder starts from the set last read, lets a
 * FunctionSetReader compare the table's present fields with it, and takes the set that Finish
 * returns. The reader never alters the shared set: the first difference makes a private copy,
 * which Finish then puts into the environment's map. That map holds plain pointers, so the shares
 * alone keep a set alive, and its destructor removes its own entry.
 */
#include "FunctionSet.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "LuaEnv.h"

namespace luabridge {

FunctionSetShare::FunctionSetShare(FunctionSet* set) : _set(set) {
  // The count is a plain int, so shares of a set must not be made or dropped on several threads at
  // once.
  if (_set) ++_set->_shares;
}

FunctionSetShare::~FunctionSetShare() {
  if (_set && --_set->_shares == 0) delete _set;
}

FunctionSet* FunctionSet::Remembered(LuaEnv& env, std::size_t identity, Names names) {
  auto& sets = env.FunctionSets();
  // Names are compared by the address of their array, not by content: two arrays with equal names
  // lead to two sets. The pointer returned is not counted, so the caller must take a share of it
  // at once.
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
  struct Reading {
    LuaEnv& Env;
    Names SlotNames;
    FunctionSetShare Set;
  } reading{env, names, {}};
  // A visitor of one pointer, which the call's function holds without allocating.
  env.DoCachedString(chunk, chunkName, [&reading](int first, int count) {
    lua_State* state = reading.Env.State();
    if (count == 0 || !lua_istable(state, first)) return;
    FunctionSet* remembered = Remembered(reading.Env, LuaTable::IdentityHashAt(state, first), reading.SlotNames);
    reading.Set =
        remembered ? FunctionSetShare(remembered)
                   : Remember(std::unique_ptr<FunctionSet>(new FunctionSet(LuaTable(state, first), reading.SlotNames)));
  });
  // Reading is a local struct, so its member would be copied without the move.
  return std::move(reading.Set);
}

FunctionSet::FunctionSet(LuaTable table, Names names)
    : _table(std::move(table)), _names(names), _refs(names.size(), LUA_NOREF) {}

FunctionSet::~FunctionSet() {
  // The set's table handle keeps the environment alive until here.
  auto& sets = LuaEnv::Of(Host().State()).FunctionSets();
  // The entry may belong to a newer set by now. If A was replaced by B under the same key, the end
  // of A must leave B's entry in place.
  if (const auto found = sets.find(KeyInEnvironment()); found != sets.end() && found->second == this) sets.erase(found);
  for (const int ref : _refs)
    if (ref != LUA_NOREF) Host().QueueRelease(ref);
}

FunctionSetShare FunctionSet::Remember(std::unique_ptr<FunctionSet> set) {
  // The share takes ownership first, so the set is deleted if the map insertion throws. An older
  // set under this key loses its entry but lives on with its holders.
  FunctionSetShare share(set.release());
  LuaEnv::Of(share->Host().State()).FunctionSets()[share->KeyInEnvironment()] = share._set;
  return share;
}

std::unique_ptr<FunctionSet> FunctionSet::Copy() const {
  std::unique_ptr<FunctionSet> copy(new FunctionSet(_table, _names));
  lua_State* state = Host().State();
  for (std::size_t slot = 0; slot < _refs.size(); ++slot) {
    if (!Has(slot)) continue;
    // Each set releases its own references, so the copy cannot take over the numbers; it registers
    // every function again.
    Function(slot).Push(state);
    copy->_refs[slot] = luaL_ref(state, LUA_REGISTRYINDEX);
  }
  return copy;
}

void FunctionSet::HoldTop(std::size_t slot) {
  lua_State* state = Host().State();
  if (Has(slot)) Host().QueueRelease(_refs[slot]);
  // luaL_ref would turn nil into LUA_REFNIL, which differs from LUA_NOREF, and Has would then
  // report a function in an empty slot.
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
  // Raw equality runs no metamethod. A closure created anew from the same source may therefore
  // count as a different function.
  const bool same = lua_rawequal(state, -1, -2);
  lua_pop(state, 1);
  return same;
}

namespace {

// The name itself, checked to be one that Lua code can spell after a dot.
std::string LuaName(const char* name) {
  const std::string_view text = name;
  const bool spelled = !text.empty() && !std::isdigit(static_cast<unsigned char>(text.front())) &&
                       std::all_of(text.begin(), text.end(),
                                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
  if (!spelled) throw std::logic_error("Not a name Lua code can spell: " + std::string(text));
  return std::string(text);
}

// The fields of t under names, in order, as ordinary reads, metamethods included: in Lua, each
// read costs what it costs a script.
std::string Reads(FunctionSet::Names names) {
  std::string reads;
  for (const char* name : names) reads += (reads.empty() ? "t." : ", t.") + LuaName(name);
  return reads;
}

// A function of t that returns its fields under names.
std::string ReaderSource(FunctionSet::Names names, FunctionSet::Names) {
  return "return function(t) return " + Reads(names) + " end";
}

// A function of t, target and a value for each of fieldNames, which writes the values into
// target's fields and then reads t's fields under names: the first alone when it is not nil.
std::string WriterReaderSource(FunctionSet::Names fieldNames, FunctionSet::Names names) {
  std::string parameters = "t, target";
  std::string writes;
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    const std::string value = "v" + std::to_string(i + 1);
    // Values arrive as parameters and never enter the source, so one compiled function serves
    // every write with the same two lists of names.
    parameters += ", " + value;
    writes += " target." + LuaName(fieldNames[i]) + " = " + value;
  }
  const std::string first = LuaName(names.front());
  // The explicit nil in the source keeps later results aligned with their slots. Names A and B
  // with one field x give "target.x = v1 local first = t.A if first ~= nil then return first end
  // return nil, t.B". The range must hold at least one name.
  const std::string rest = names.size() > 1 ? ", " + Reads(names.subspan(1)) : "";
  return "return function(" + parameters + ")" + writes + " local first = t." + first +
         " if first ~= nil then return first end return nil" + rest + " end";
}

}  // namespace

void FunctionSetReader::Read(std::size_t first, std::size_t end) {
  // One call into Lua reads the whole range.
  CallReading(first, end, [this](lua_State* state, FunctionSet::Names names) {
    LuaEnv::Of(state).PushCompiled({&ReaderSource, names}, "=(fields read)");
    _last->Table().Push(state);
    return 1;
  });
}

bool FunctionSetReader::WriteThenRead(RegistryValue target, FunctionSet::Names fieldNames,
                                      std::span<const LuaValue> values, std::size_t first, std::size_t end) {
  if (fieldNames.size() != values.size()) throw std::logic_error("A value for each field name is written");
  CallReading(first, end, [&](lua_State* state, FunctionSet::Names names) {
    // A host object's push needs a few free slots of its own while it runs.
    constexpr int pushRoom = 4;
    // The 3 stands for the function, t and target; ten values thus ask for 17 slots.
    if (!lua_checkstack(state, static_cast<int>(values.size()) + 3 + pushRoom))
      throw LuaException("Too many fields for one write: " + std::to_string(values.size()));
    LuaEnv::Of(state).PushCompiled({&WriterReaderSource, fieldNames, names}, "=(fields written and read)");
    _last->Table().Push(state);
    target.Push(state);
    for (const auto& value : values) PushLuaValue(state, value);
    return 2 + static_cast<int>(values.size());
  });
  return Current().Has(first);
}

// Results are matched to slots by position, and the handler must be in place before pushCall
// pushes the function above it.
template <class PushCall>
void FunctionSetReader::CallReading(std::size_t first, std::size_t end, const PushCall& pushCall) {
  LuaHandleHost& host = _last->Host();
  lua_State* state = host.State();
  const StackGuard guard(state);
  const int base = lua_gettop(state);
  const CallHandler handler = PrepareCall(host);
  int count = 0;
  try {
    count = pushCall(state, _last->_names.subspan(first, end - first));
  } catch (...) {
    // A throw may leave the handler and some of the arguments on the stack.
    lua_settop(state, base);
    throw;
  }
  if (lua_pcall(state, count, LUA_MULTRET, handler.Index) != LUA_OK) ThrowCallError(state, handler);
  // With base 4 and a pushed handler at 5, the first result is at index 6; at top level nothing is
  // pushed and it is at 5.
  const int fields = base + (handler.Pushed ? 1 : 0);
  // An early stop returns one value. For slots 3 to 7 read is then 1, and slots 4 to 7 stay as
  // they were.
  const std::size_t read = std::min(end - first, static_cast<std::size_t>(lua_gettop(state) - fields));
  const FunctionSet::Names names = _last->_names.subspan(first, read);
  try {
    for (std::size_t slot = first; slot < first + read; ++slot) {
      const int field = fields + 1 + static_cast<int>(slot - first);
      // Most callbacks are ones the class lacks and lacked before.
      if (lua_isnil(state, field) && !Current().Has(slot)) continue;
      // The comparison and HoldTop work on the top of the stack, and HoldTop pops it; a copy
      // leaves the results at their indices.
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

// Call this last: it empties _own, after which Current would show the old set again.
FunctionSetShare FunctionSetReader::Finish() { return _own ? FunctionSet::Remember(std::move(_own)) : _last; }

}  // namespace luabridge
