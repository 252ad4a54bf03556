#pragma once
// Editor definitions of everything bound: a Lua file in the annotation format of the common Lua
// language server (---@class, ---@field, ---@param, ---@return), written from the binder's own
// records, so it names exactly what Lua can reach. The file is valid Lua that only builds empty
// tables and functions.
#include <string>

namespace luabridge {

class ClassRegistry;

std::string WriteDefinitions(const ClassRegistry& classes);

}  // namespace luabridge
