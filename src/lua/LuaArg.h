#pragma once
// One typed constructor argument of a Lua class, as authored on a LuaMono.
#include <cstdint>
#include <string>

namespace host {

enum class ArgTypes : std::int32_t {
  Float = 0,
  Int = 1,
  Boolean = 2,
  String = 3,
  SceneObject = 4,
  LuaTable = 5,
  LuaFunction = 6,
};

struct LuaArg {
  ArgTypes ArgType = ArgTypes::Float;
  std::string ArgValue;
};

}  // namespace host
