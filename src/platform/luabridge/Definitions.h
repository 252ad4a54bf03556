#pragma once
// Editor definitions of everything bound: a Lua file in the annotation format of the common Lua
// language server (---@class, ---@field, ---@param, ---@return), written from the binder's own
// records, so it names exactly what Lua can reach. The file is valid Lua that only builds empty
// tables and functions.
#include <string>
#include <vector>

namespace luabridge {

class ClassRegistry;

// A table that scripts make and the host reads or calls: a global table the host calls into, or
// the base class of the Lua classes the host binds to its objects. The types are written as the
// definitions write them.
struct ScriptTable {
  struct Field {
    std::string Name;
    std::string Type;
    bool Optional = false;  // the host does without it
  };
  std::string Type;
  std::string Global;  // the global variable that holds it; none for a base class
  std::vector<Field> Fields;
};

std::string WriteDefinitions(const ClassRegistry& classes, const std::vector<ScriptTable>& scriptTables);

}  // namespace luabridge
