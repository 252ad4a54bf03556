#include "LuaClass.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace luabridge {
namespace {

// The metatable field that marks a class metatable and holds its ClassInfo.
const char ProxyKey = 0;

// The class of the proxy at index; none when the value is not a proxy.
const ClassInfo* ProxyClass(lua_State* state, int index);

// A finalizer that runs later, in this collection or when the environment closes, may still reach
// the proxy, so it stays a valid proxy of a destroyed object: reaching it is the usual Lua error.
// The development environment's debug library reaches the metamethod itself, which then may be
// given any value: only a proxy is emptied.
int CollectProxy(lua_State* state) {
  if (ProxyClass(state, 1)) static_cast<Proxy*>(lua_touserdata(state, 1))->Life = {};
  return 0;
}

bool IsClassMetatable(lua_State* state, int index) {
  if (!lua_istable(state, index)) return false;
  const bool marked = lua_rawgetp(state, index, &ProxyKey) != LUA_TNIL;
  lua_pop(state, 1);
  return marked;
}

// debug.setmetatable, which the development environment keeps: a class metatable marks its value
// as a proxy, so it never goes onto another value, and a proxy keeps its own.
int GuardedSetMetatable(lua_State* state) {
  const int type = lua_type(state, 2);
  luaL_argexpected(state, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
  if (IsClassMetatable(state, 2)) return luaL_argerror(state, 2, "a host class's metatable stays on its objects");
  if (lua_getmetatable(state, 1)) {
    if (IsClassMetatable(state, -1)) return luaL_argerror(state, 1, "a host object keeps its metatable");
    lua_pop(state, 1);
  }
  lua_settop(state, 2);
  lua_setmetatable(state, 1);
  return 1;
}

// debug.setupvalue, which the development environment keeps: the upvalues of a host function are
// the class and metatable it trusts, so only a Lua function's are written. The interpreter's own
// is upvalue 1.
int GuardedSetUpvalue(lua_State* state) {
  if (lua_iscfunction(state, 1)) return luaL_argerror(state, 1, "a host function keeps its upvalues");
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, 1);
  return 1;
}

// __tostring of a class's proxies: the class is upvalue 1. The object's id tells objects apart
// without telling a script where the host keeps them.
int ProxyText(lua_State* state) {
  const auto* info = static_cast<const ClassInfo*>(lua_touserdata(state, lua_upvalueindex(1)));
  const Proxy* proxy = ToProxy(state, 1, info);
  if (!proxy) return luaL_typeerror(state, 1, info->Name.c_str());
  if (!proxy->Life.Alive())
    lua_pushfstring(state, "%s (destroyed)", info->Name.c_str());
  else
    lua_pushfstring(state, "%s: %I", info->Name.c_str(), static_cast<lua_Integer>(proxy->Life.Id()));
  return 1;
}

const ClassInfo* ProxyClass(lua_State* state, int index) {
  if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index)) return nullptr;
  lua_rawgetp(state, -1, &ProxyKey);
  const auto* found = static_cast<const ClassInfo*>(lua_touserdata(state, -1));
  lua_pop(state, 2);
  return found && !found->IsValue ? found : nullptr;
}

// A table whose values Lua may collect.
int NewWeakValuedTable(lua_State* state) {
  lua_newtable(state);
  lua_createtable(state, 0, 1);
  lua_pushliteral(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
  return luaL_ref(state, LUA_REGISTRYINDEX);
}

// Pushes the value of the property named by argument 2 of argument 1, read through its getter in
// the table at getters, or nil for no such property.
int ReadProperty(lua_State* state, int getters) {
  lua_pushvalue(state, 2);
  if (lua_gettable(state, getters) == LUA_TNIL) return 1;
  lua_pushvalue(state, 1);
  lua_call(state, 1, 1);
  return 1;
}

// __index of a class with properties: methods first, then property getters.
int IndexWithProperties(lua_State* state) {
  lua_pushvalue(state, 2);
  if (lua_gettable(state, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(state, 1);
  return ReadProperty(state, lua_upvalueindex(2));
}

// Writes argument 3 to the property named by argument 2 of argument 1 through its setter in the
// table at setters; a member without one is an error naming info's class.
int WriteProperty(lua_State* state, int setters, int info) {
  lua_pushvalue(state, 2);
  if (lua_gettable(state, setters) == LUA_TNIL) {
    const auto* named = static_cast<const ClassInfo*>(lua_touserdata(state, info));
    return luaL_error(state, "%s has no writable member '%s'", named->Name.c_str(), luaL_tolstring(state, 2, nullptr));
  }
  lua_pushvalue(state, 1);
  lua_pushvalue(state, 3);
  lua_call(state, 2, 0);
  return 0;
}

int NewIndex(lua_State* state) { return WriteProperty(state, lua_upvalueindex(1), lua_upvalueindex(2)); }

int StaticIndex(lua_State* state) {
  lua_pushvalue(state, 2);
  if (lua_gettable(state, lua_upvalueindex(1)) == LUA_TNIL) return 1;
  lua_call(state, 0, 1);
  return 1;
}

int StaticNewIndex(lua_State* state) {
  lua_pushvalue(state, 2);
  if (lua_gettable(state, lua_upvalueindex(1)) == LUA_TNIL) {
    const auto* info = static_cast<const ClassInfo*>(lua_touserdata(state, lua_upvalueindex(2)));
    return luaL_error(state, "%s has no writable static member '%s'", info->Name.c_str(),
                      luaL_tolstring(state, 2, nullptr));
  }
  lua_pushvalue(state, 3);
  lua_call(state, 1, 0);
  return 0;
}

// Whether the value at index 1 has the metatable at the upvalue index, its class's. A metamethod
// that the development environment's debug library reaches may be given any value.
bool IsOwnValue(lua_State* state, int metatable) {
  if (lua_type(state, 1) != LUA_TUSERDATA || !lua_getmetatable(state, 1)) return false;
  const bool own = lua_rawequal(state, -1, metatable);
  lua_pop(state, 1);
  return own;
}

int RaiseNotOwnValue(lua_State* state, int metatable) {
  lua_getfield(state, metatable, "__name");
  return luaL_typeerror(state, 1, lua_tostring(state, -1));
}

// __index of a value class: upvalue 1 maps a field to its offset in the value and a method to its
// function, upvalue 2 maps a property to its getter, upvalue 3 is the class's metatable.
int ValueIndex(lua_State* state) {
  lua_pushvalue(state, 2);
  switch (lua_rawget(state, lua_upvalueindex(1))) {
    case LUA_TNUMBER: {
      if (!IsOwnValue(state, lua_upvalueindex(3))) [[unlikely]]
        return RaiseNotOwnValue(state, lua_upvalueindex(3));
      float field = 0;
      const auto* value = static_cast<const char*>(lua_touserdata(state, 1));
      std::memcpy(&field, value + lua_tointeger(state, -1), sizeof field);
      lua_pushnumber(state, field);
      return 1;
    }
    case LUA_TNIL: break;
    default: return 1;
  }
  lua_pop(state, 1);
  return ReadProperty(state, lua_upvalueindex(2));
}

// __newindex of a value class: fields are written in place, properties through their setters;
// upvalue 4 is the class's metatable.
int ValueNewIndex(lua_State* state) {
  const auto* info = static_cast<const ClassInfo*>(lua_touserdata(state, lua_upvalueindex(3)));
  lua_pushvalue(state, 2);
  if (lua_rawget(state, lua_upvalueindex(1)) == LUA_TNUMBER) {
    if (!IsOwnValue(state, lua_upvalueindex(4))) return RaiseNotOwnValue(state, lua_upvalueindex(4));
    int isNumber = 0;
    const auto field = static_cast<float>(lua_tonumberx(state, 3, &isNumber));
    if (!isNumber)
      return luaL_error(state, "%s.%s: number expected, got %s", info->Name.c_str(), lua_tostring(state, 2),
                        luaL_typename(state, 3));
    std::memcpy(static_cast<char*>(lua_touserdata(state, 1)) + lua_tointeger(state, -1), &field, sizeof field);
    return 0;
  }
  lua_pop(state, 1);
  return WriteProperty(state, lua_upvalueindex(2), lua_upvalueindex(3));
}

int ValueText(lua_State* state) {
  lua_getfield(state, lua_upvalueindex(1), "__name");
  return 1;
}

// A new table with room for size keys, whose missing keys are looked up in the base's table of
// the same role.
int NewChainedTable(lua_State* state, int baseTable, int size) {
  lua_createtable(state, 0, size);
  if (baseTable != LUA_NOREF) {
    lua_createtable(state, 0, 1);
    lua_rawgeti(state, LUA_REGISTRYINDEX, baseTable);
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
  }
  return luaL_ref(state, LUA_REGISTRYINDEX);
}

void SetClosure(lua_State* state, int table, const char* field, lua_CFunction function, int upvalue,
                const ClassInfo& info) {
  lua_rawgeti(state, LUA_REGISTRYINDEX, table);
  lua_rawgeti(state, LUA_REGISTRYINDEX, upvalue);
  lua_pushlightuserdata(state, const_cast<ClassInfo*>(&info));
  lua_pushcclosure(state, function, 2);
  lua_setfield(state, -2, field);
  lua_pop(state, 1);
}

// __index of a class with properties (it or a base has some): methods first, then getters.
void SetPropertyLookup(lua_State* state, const ClassInfo& info) {
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Metatable);
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Methods);
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Getters);
  lua_pushcclosure(state, &IndexWithProperties, 2);
  lua_setfield(state, -2, "__index");
  lua_pop(state, 1);
}

// A value class's metatable: found by its tag's address, fields read in place, the destroy
// function (none for a trivial type) run when Lua collects a value.
void SetValueLayout(lua_State* state, const ClassInfo& info) {
  const StackGuard guard(state);
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Metatable);
  lua_pushvalue(state, -1);
  lua_rawsetp(state, LUA_REGISTRYINDEX, info.ValueTag);
  if (info.ValueDestroy)
    lua_pushcfunction(state, info.ValueDestroy);
  else
    lua_pushnil(state);
  lua_setfield(state, -2, "__gc");
  lua_pushvalue(state, -1);
  lua_pushcclosure(state, &ValueText, 1);
  lua_setfield(state, -2, "__tostring");
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Methods);
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Getters);
  lua_pushvalue(state, -3);
  lua_pushcclosure(state, &ValueIndex, 3);
  lua_setfield(state, -2, "__index");
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Methods);
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Setters);
  lua_pushlightuserdata(state, const_cast<ClassInfo*>(&info));
  lua_pushvalue(state, -4);
  lua_pushcclosure(state, &ValueNewIndex, 4);
  lua_setfield(state, -2, "__newindex");
  lua_pop(state, 1);
}

void Run(lua_State* state, const ClassInfo& info, const ClassInfo::PendingStep& step) {
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.*step.Table);
  lua_pushstring(state, step.Name.c_str());
  if (step.Custom) {
    step.Custom(state, info);
  } else {
    lua_rawgeti(state, LUA_REGISTRYINDEX, info.Metatable);
    lua_pushlightuserdata(state, const_cast<ClassInfo*>(&info));
    lua_pushcclosure(state, step.Function, 2);
  }
  lua_rawset(state, -3);  // the class table's own __newindex guards against scripts only
  lua_pop(state, 1);
}

// __index of the host table: a class's table is made when a script first names it.
int BuildOnFirstRead(lua_State* state) {
  auto& classes = *static_cast<ClassRegistry*>(lua_touserdata(state, lua_upvalueindex(1)));
  if (lua_type(state, 2) != LUA_TSTRING) return 0;
  const ClassInfo* info = classes.FindByName(lua_tostring(state, 2));
  if (!info || info->Built) return 0;
  classes.Build(state, *info);
  lua_settop(state, 2);
  lua_rawget(state, 1);
  return 1;
}

}  // namespace

ClassRegistry::ClassRegistry(lua_State* state)
    : _objectProxies(NewWeakValuedTable(state)), _transformProxies(NewWeakValuedTable(state)) {
  if (lua_getglobal(state, "debug") == LUA_TTABLE) {
    lua_pushcfunction(state, &GuardedSetMetatable);
    lua_setfield(state, -2, "setmetatable");
    if (lua_getfield(state, -1, "setupvalue") == LUA_TFUNCTION) {
      lua_pushcclosure(state, &GuardedSetUpvalue, 1);
      lua_setfield(state, -2, "setupvalue");
    } else {
      lua_pop(state, 1);
    }
  }
  lua_pop(state, 1);
  lua_getglobal(state, "host");
  lua_createtable(state, 0, 1);
  lua_pushlightuserdata(state, this);
  lua_pushcclosure(state, &BuildOnFirstRead, 1);
  lua_setfield(state, -2, "__index");
  lua_setmetatable(state, -2);
  lua_pop(state, 1);
}

ClassInfo& ClassRegistry::Add(lua_State* state, const std::type_info& type, std::string name, const ClassInfo* base) {
  _foundByAddress.clear();
  auto& slot = _classes[std::type_index(type)];
  if (slot) throw std::logic_error("The class " + name + " is bound twice");
  slot = std::make_unique<ClassInfo>();
  ClassInfo& info = *slot;
  _order.push_back(&info);
  info.Name = std::move(name);
  info.Type = &type;
  info.Base = base;
  _byName.emplace(info.Name, &info);
  if (base && base->HasProperties) UsePropertyLookup(state, info);
  return info;
}

void ClassRegistry::Build(lua_State* state, const ClassInfo& built) {
  if (built.Built) return;
  if (built.Base) Build(state, *built.Base);
  const StackGuard guard(state);
  // The tables are the host's, made when a script first reaches the class: they count against
  // no script's memory limit, as they would not have had they been made with the environment, and
  // the limit never refuses them halfway.
  const struct OutsideTheLimit {
    LuaEnv& Env;
    std::size_t Limit, InUse;
    explicit OutsideTheLimit(LuaEnv& env) : Env(env), Limit(env.MemoryLimit()), InUse(env.MemoryInUse()) {
      Env.SetMemoryLimit(0);
    }
    ~OutsideTheLimit() {
      if (Limit != 0) Env.SetMemoryLimit(Limit + (Env.MemoryInUse() - std::min(InUse, Env.MemoryInUse())));
    }
  } outsideTheLimit(LuaEnv::Of(state));
  ClassInfo& info = *_classes.at(std::type_index(*built.Type));
  const ClassInfo* base = info.Base;
  info.Built = true;
  const auto keysOf = [&info](int ClassInfo::*table) {
    return static_cast<int>(std::count_if(info.Pending.begin(), info.Pending.end(),
                                          [table](const ClassInfo::PendingStep& step) { return step.Table == table; }));
  };
  info.Methods = NewChainedTable(state, base ? base->Methods : LUA_NOREF, keysOf(&ClassInfo::Methods));
  info.Getters = NewChainedTable(state, base ? base->Getters : LUA_NOREF, keysOf(&ClassInfo::Getters));
  info.Setters = NewChainedTable(state, base ? base->Setters : LUA_NOREF, keysOf(&ClassInfo::Setters));
  info.StaticGetters = NewChainedTable(state, LUA_NOREF, keysOf(&ClassInfo::StaticGetters));
  info.StaticSetters = NewChainedTable(state, LUA_NOREF, keysOf(&ClassInfo::StaticSetters));

  constexpr int MetamethodsOfEveryClass = 6;
  lua_createtable(state, 0, MetamethodsOfEveryClass + keysOf(&ClassInfo::Metatable));
  lua_pushlightuserdata(state, &info);
  lua_rawsetp(state, -2, &ProxyKey);
  lua_pushstring(state, info.Name.c_str());
  lua_setfield(state, -2, "__name");  // the type name in the interpreter's argument errors
  lua_pushstring(state, info.Name.c_str());
  lua_setfield(state, -2, "__metatable");  // scripts see the name, never the metatable itself
  lua_pushcfunction(state, &CollectProxy);
  lua_setfield(state, -2, "__gc");
  lua_pushlightuserdata(state, &info);
  lua_pushcclosure(state, &ProxyText, 1);
  lua_setfield(state, -2, "__tostring");
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.Methods);
  lua_setfield(state, -2, "__index");
  info.Metatable = luaL_ref(state, LUA_REGISTRYINDEX);
  SetClosure(state, info.Metatable, "__newindex", &NewIndex, info.Setters, info);

  lua_createtable(state, 0, keysOf(&ClassInfo::ClassTable));
  lua_createtable(state, 0, 2);
  lua_setmetatable(state, -2);
  info.ClassTable = luaL_ref(state, LUA_REGISTRYINDEX);
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.ClassTable);
  lua_getmetatable(state, -1);
  const int classMetatable = luaL_ref(state, LUA_REGISTRYINDEX);
  lua_pop(state, 1);
  SetClosure(state, classMetatable, "__index", &StaticIndex, info.StaticGetters, info);
  SetClosure(state, classMetatable, "__newindex", &StaticNewIndex, info.StaticSetters, info);
  luaL_unref(state, LUA_REGISTRYINDEX, classMetatable);

  if (info.IsValue)
    SetValueLayout(state, info);
  else if (info.HasProperties)
    SetPropertyLookup(state, info);
  for (const auto& step : info.Pending) Run(state, info, step);
  std::vector<ClassInfo::PendingStep>().swap(info.Pending);

  lua_getglobal(state, "host");
  lua_pushstring(state, info.Name.c_str());
  lua_rawgeti(state, LUA_REGISTRYINDEX, info.ClassTable);
  lua_rawset(state, -3);
  lua_pop(state, 1);
}

void ClassRegistry::WhenBuilt(lua_State* state, ClassInfo& info, ClassInfo::PendingStep step) {
  if (info.Built)
    Run(state, info, step);
  else
    info.Pending.push_back(std::move(step));
}

const ClassInfo* ClassRegistry::FindByName(std::string_view name) const {
  const auto found = _byName.find(name);
  return found == _byName.end() ? nullptr : found->second;
}

void ClassRegistry::UsePropertyLookup(lua_State* state, ClassInfo& info) {
  if (info.HasProperties || info.IsValue) return;  // a value class's __index looks up properties already
  info.HasProperties = true;
  if (info.Built) SetPropertyLookup(state, info);
  // A class extended after others derived from it: they must look properties up too.
  for (const ClassInfo* other : _order)
    if (other->Base && other->IsA(info)) UsePropertyLookup(state, *_classes.at(std::type_index(*other->Type)));
}

void ClassRegistry::UseValueLayout(lua_State* state, ClassInfo& info, const void* tag, lua_CFunction destroy) {
  info.IsValue = true;
  info.ValueTag = tag;
  info.ValueDestroy = destroy;
  if (info.Built) SetValueLayout(state, info);
}

const ClassInfo* ClassRegistry::Find(const std::type_info& type) const {
  if (const auto known = _foundByAddress.find(&type); known != _foundByAddress.end()) return known->second;
  const auto found = _classes.find(std::type_index(type));
  const ClassInfo* info = found == _classes.end() ? nullptr : found->second.get();
  _foundByAddress.emplace(&type, info);
  return info;
}

const ClassInfo& ClassRegistry::Get(const std::type_info& type) const {
  const ClassInfo* info = Find(type);
  if (!info) throw std::logic_error(std::string("No Lua binding for the type ") + type.name());
  return *info;
}

void ClassRegistry::Push(lua_State* state, const HostObject& object) {
  const StackGuard guard(state, 1);
  if (!object.Alive()) {
    lua_pushnil(state);
    return;
  }
  const ClassInfo* info = Find(*object.DynamicType);
  if (!info) info = &Get(*object.StaticType);
  Build(state, *info);
  // An object is found by the slot of its life, which no other live object shares, and a transform
  // by its scene object's: mostly dense numbers, which Lua keeps in a table's array part.
  lua_rawgeti(state, LUA_REGISTRYINDEX, info->TransformRoot ? _transformProxies : _objectProxies);
  const auto key = static_cast<lua_Integer>(object.Life.Slot());
  if (lua_rawgeti(state, -1, key) == LUA_TUSERDATA &&
      static_cast<const Proxy*>(lua_touserdata(state, -1))->Life == object.Life) {
    lua_remove(state, -2);
    return;
  }
  lua_pop(state, 1);
  new (lua_newuserdatauv(state, sizeof(Proxy), 0)) Proxy{object.Root, object.Life};
  lua_rawgeti(state, LUA_REGISTRYINDEX, info->Metatable);
  lua_setmetatable(state, -2);
  lua_pushvalue(state, -1);
  lua_rawseti(state, -3, key);
  lua_remove(state, -2);
}

Proxy* ToProxy(lua_State* state, int index, const ClassInfo* info) {
  const ClassInfo* found = ProxyClass(state, index);
  if (!found || (info && !found->IsA(*info))) return nullptr;
  return static_cast<Proxy*>(lua_touserdata(state, index));
}

int RaiseBadSelf(lua_State* state, bool destroyed) {
  if (destroyed) return luaL_argerror(state, 1, "the object has been destroyed");
  return luaL_typeerror(state, 1, UpvalueClass(state).Name.c_str());
}

bool BuildValueClass(lua_State* state, const std::type_info& type) {
  ClassRegistry& classes = LuaEnv::Of(state).Classes();
  const ClassInfo* info = classes.Find(type);
  if (!info || info->Built) return false;
  classes.Build(state, *info);
  return true;
}

const char* ValueClassName(lua_State* state, const std::type_info& type) {
  const ClassInfo* info = LuaEnv::Of(state).Classes().Find(type);
  return info ? info->Name.c_str() : "userdata";
}

std::string BoundTypeName(const ClassRegistry& classes, const std::type_info& type) {
  const ClassInfo* info = classes.Find(type);
  return info ? "host." + info->Name : "any";
}

void PushHostObject(lua_State* state, const HostObject& object) { LuaEnv::Of(state).Classes().Push(state, object); }

void* ToHostObject(lua_State* state, int index, const std::type_info& type) {
  const ClassInfo& info = LuaEnv::Of(state).Classes().Get(type);
  const Proxy* proxy = ToProxy(state, index, &info);
  if (!proxy) throw ArgError{index, info.Name.c_str()};
  if (!proxy->Life.Alive()) throw ArgError{index, "the object has been destroyed", false};
  return proxy->Root;
}

std::optional<HostObject> AsHostObject(lua_State* state, int index) {
  const ClassInfo* found = ProxyClass(state, index);
  if (!found) return std::nullopt;
  const auto* proxy = static_cast<const Proxy*>(lua_touserdata(state, index));
  return HostObject{proxy->Root, found->Type, found->Type, proxy->Life};
}

}  // namespace luabridge
