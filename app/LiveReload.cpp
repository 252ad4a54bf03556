/*
 * Acts on what the content watch found: removed files only get a warning, a changed asset asks the
 * caller to start the run again, and changed Lua modules are reloaded in the running environment.
 * StartAgain does the restart by replacing the process with a fresh run of the same executable.
 */
#include "LiveReload.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "lua/LuaSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Scenes.h"

namespace {

// A Lua string literal of any bytes a file name may hold.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || byte < 0x20 || byte >= 0x7f) {
      // A backslash, three digits and the closing zero fill the five chars, as a byte is at most
      // 255. A line end followed by 1 becomes \0101, which Lua reads as byte 10 and then the
      // digit.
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
  // Lua allows the comma after the last item, so one module gives HotfixModules = {"game.Hero",}.
  for (const std::string& module : modules) chunk += Quoted(module) + ",";
  return chunk + "}";
}

}  // namespace

LiveReload::Outcome LiveReload::Apply(const ContentWatch::Changes& changes) {
  for (const auto& file : changes.Removed)
    engine::EngineLog::Warning("live reload: " + file.generic_string() +
                               " was removed or renamed; what the game loaded of it stays as it was");
  if (!changes.Assets.empty()) {
    engine::EngineLog::Info("live reload: " + changes.Assets.front().generic_string() +
                            " changed; the run starts again in the scene " +
                            engine::Engine::Get().Scenes.ActiveScene());
    // Changed modules in the same batch need no reload here, as the new process starts its Lua
    // environment afresh.
    return Outcome::StartAgain;
  }
  if (changes.LuaModules.empty() || !host::LuaSystem::LuaEnv()) return Outcome::RunOn;
  try {
    host::LuaSystem::Env().DoString(ModuleList(changes.LuaModules), "chunk");
    host::LuaSystem::HotReload();
  } catch (const std::exception& error) {
    // A Lua error in an edited source is logged and the game runs on, so the next save can try
    // again.
    engine::EngineLog::Exception(std::string("live reload: ") + error.what());
  }
  return Outcome::RunOn;
}

void LiveReload::StartAgain(const std::vector<std::string>& commandLine, const std::string& scene) {
  std::vector<std::string> arguments;
  for (std::size_t index = 0; index < commandLine.size(); ++index) {
    // Both spellings of the option are dropped, so that repeated restarts do not pile up scenes.
    if (commandLine[index] == "--scene") {
      ++index;  // and its value
      continue;
    }
    if (!commandLine[index].starts_with("--scene=")) arguments.push_back(commandLine[index]);
  }
  arguments.push_back("--scene");
  arguments.push_back(scene);
  std::vector<char*> argv;
  // Pointers are taken only once the list is complete, because growing it could move the strings.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // execv discards whatever is still in the stdio buffers. It returns only on failure, and then
  // the present run continues.
  std::fflush(stdout);
  std::fflush(stderr);
  execv("/proc/self/exe", argv.data());
  engine::EngineLog::Exception(std::string("live reload: cannot start the run again: ") + std::strerror(errno));
}
