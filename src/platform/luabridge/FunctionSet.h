#pragma once
// The functions a table holds under a list of names, such as a Lua class's callbacks. Each holder
// reads them for itself, since the table may have changed since another did, yet the holders
// that read the same functions from the same table share one set: a thousand components of one
// class hold one reference per function between them, not one each, and call functions that lie
// together in the registry. The environment knows the set of each table and list of names that
// was read last; a reading that finds other functions makes a set of its own, which is then the
// one the next reading compares with.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "LuaValue.h"

namespace luabridge {

class FunctionSet;
class LuaEnv;

// A holder's share of a function set, which lives while any holder has one: a single pointer,
// for holders that are many.
class FunctionSetShare {
 public:
  FunctionSetShare() = default;
  FunctionSetShare(const FunctionSetShare& other) : FunctionSetShare(other._set) {}
  FunctionSetShare(FunctionSetShare&& other) noexcept : _set(std::exchange(other._set, nullptr)) {}
  FunctionSetShare& operator=(FunctionSetShare other) noexcept {
    std::swap(_set, other._set);
    return *this;
  }
  ~FunctionSetShare();

  explicit operator bool() const { return _set != nullptr; }
  const FunctionSet* operator->() const { return _set; }
  const FunctionSet& operator*() const { return *_set; }
  friend bool operator==(const FunctionSetShare& a, const FunctionSetShare& b) { return a._set == b._set; }

 private:
  friend class FunctionSet;
  friend class FunctionSetReader;
  explicit FunctionSetShare(FunctionSet* set);

  FunctionSet* _set = nullptr;
};

class FunctionSet {
 public:
  using Names = std::span<const char* const>;

  // The set last read from table under names (which must outlive it); an empty one, never read,
  // when there is none.
  static FunctionSetShare LastRead(const LuaTable& table, Names names);
  // The same for the table that the cached chunk returns first (LuaEnv::DoCachedString), for
  // which no handle is made when its set exists; none when the chunk returns no table.
  static FunctionSetShare LastReadOfChunk(LuaEnv& env, const std::string& chunk, const std::string& chunkName,
                                          Names names);

  ~FunctionSet();
  FunctionSet(const FunctionSet&) = delete;
  FunctionSet& operator=(const FunctionSet&) = delete;

  const LuaTable& Table() const { return _table; }
  LuaHandleHost& Host() const { return *_table.Host(); }
  bool Has(std::size_t slot) const { return _refs[slot] != LUA_NOREF; }
  // Valid while the set is held.
  RegistryValue Function(std::size_t slot) const { return {_refs[slot]}; }

  // As LuaFunction::Action and CallForTable; the slot must be filled.
  template <class... Args>
  [[gnu::always_inline]] void Action(std::size_t slot, const Args&... args) const {
    CallForAction(Host(), Function(slot), args...);
  }
  TableReference CallForTable(std::size_t slot, const std::vector<LuaValue>& args) const {
    return luabridge::CallForTable(Host(), Function(slot), args);
  }

 private:
  friend class FunctionSetShare;
  friend class FunctionSetReader;
  using Key = std::pair<std::size_t, const void*>;  // the table's identity and the names

  FunctionSet(LuaTable table, Names names);

  Key KeyInEnvironment() const { return {_table.IdentityHash(), _names.data()}; }
  // The set last read from the table of that identity under names; none.
  static FunctionSet* Remembered(LuaEnv& env, std::size_t identity, Names names);
  // Makes the new set the one last read from its table under its names; its first share.
  static FunctionSetShare Remember(std::unique_ptr<FunctionSet> set);
  // The same functions, by references of its own.
  std::unique_ptr<FunctionSet> Copy() const;
  // Holds the function (or nil) at the top of the stack in the slot, and pops it.
  void HoldTop(std::size_t slot);

  LuaTable _table;
  Names _names;
  std::vector<int> _refs;
  mutable int _shares = 0;
};

// One holder's reading: the fields read in slot ranges, so that a holder may call a function it
// has read before it reads the others, each read as LuaTable::GetFunction reads it.
class FunctionSetReader {
 public:
  explicit FunctionSetReader(FunctionSetShare last) : _last(std::move(last)) {}

  // Reads the fields of slots first to end - 1, in order.
  void Read(std::size_t first, std::size_t end);
  // Writes the values into the fields of target under fieldNames (which outlive the environment),
  // then reads as Read does, all in one call into Lua; but when slot first holds a function, the
  // reading stops after it, for a holder that calls that function before it reads on. Returns
  // whether it stopped there.
  bool WriteThenRead(RegistryValue target, FunctionSet::Names fieldNames, std::span<const LuaValue> values,
                     std::size_t first, std::size_t end);
  // The functions read so far, the others as last read.
  const FunctionSet& Current() const { return _own ? *_own : *_last; }
  // The set last read when every field held the same function, else the new one, which
  // becomes the set last read.
  FunctionSetShare Finish();

 private:
  bool SameAsCurrent(lua_State* state, std::size_t slot) const;
  // Calls the reading function that pushCall pushes with its arguments (it returns their count)
  // and takes the fields it returns, from slot first on: as many as it returns, up to end.
  template <class PushCall>
  void CallReading(std::size_t first, std::size_t end, const PushCall& pushCall);

  FunctionSetShare _last;
  std::unique_ptr<FunctionSet> _own;  // made at the first field that differs
};

}  // namespace luabridge
