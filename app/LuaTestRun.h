#pragma once
// One start of the game for a Lua test, in the process that runs it: the engine over the content
// as the development run starts it (the Lua sources from Game/LuaFiles), stepped until the game's
// Lua has started, with host.Test bound; then a test file is loaded and listed, or one of its
// tests run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

struct LuaTestSetup {
  std::filesystem::path Content;
  std::filesystem::path Data;  // a writable folder of this start's own
  std::int64_t FrameLimit = 0;
};

struct LuaTestOutcome {
  bool Passed = false;
  std::string Message;  // why it failed, with the Lua traceback
  std::string Log;      // the log lines of the run, one a line
};

// The file's path is relative to the content folder, as failures name it.
std::vector<std::string> ListLuaTests(const LuaTestSetup& setup, const std::filesystem::path& file);
LuaTestOutcome RunLuaTest(const LuaTestSetup& setup, const std::filesystem::path& file, const std::string& name);
