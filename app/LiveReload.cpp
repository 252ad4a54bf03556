#include "LiveReload.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "lua/LuaSystem.h"
#include "platform/engine/EngineLog.h"

namespace {

// A Lua string literal of any bytes a file name may hold.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || byte < 0x20 || byte >= 0x7f) {
      char escape[5];  // three digits, so that a digit after it is not read into it
      std::snprintf(escape, sizeof escape, "\\%03u", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string ModuleList(const std::vector<std::string>& modules) {
  std::string chunk = "HotfixModules = {";
  for (const std::string& module : modules) chunk += Quoted(module) + ",";
  return chunk + "}";
}

}  // namespace

void LiveReload::Apply(const ContentWatch::Changes& changes) {
  for (const auto& file : changes.Removed)
    engine::EngineLog::Warning("live reload: " + file.generic_string() +
                               " was removed or renamed; what the game loaded of it stays as it was");
  for (const auto& file : changes.Assets)
    engine::EngineLog::Warning("live reload: " + file.generic_string() +
                               " changed; scenes, templates and data assets are read again on the next run");
  if (changes.LuaModules.empty() || !host::LuaSystem::LuaEnv()) return;
  try {
    host::LuaSystem::Env().DoString(ModuleList(changes.LuaModules), "chunk");
    host::LuaSystem::HotReload();
  } catch (const std::exception& error) {
    engine::EngineLog::Exception(std::string("live reload: ") + error.what());
  }
}
