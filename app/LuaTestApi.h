#pragma once
// What a Lua gameplay test holds of the running game, reached from Lua as host.Test: it steps
// frames up to the test's frame limit, taps the screen, reads the log lines written since the
// game started, and asserts. One session at a time, alive while its test runs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Math.h"
#include "platform/luabridge/Definitions.h"
#include "platform/luabridge/LuaEnv.h"

namespace engine {
class SceneObject;
}

class LuaTestSession {
 public:
  // The log is the one kept since the game started.
  LuaTestSession(float frameTime, std::int64_t frameLimit, const engine::LogCapture& log);
  ~LuaTestSession();
  LuaTestSession(const LuaTestSession&) = delete;
  LuaTestSession& operator=(const LuaTestSession&) = delete;

  static LuaTestSession& Current();

  // Steps up to this many frames; false when the test's frame limit stopped it short.
  bool Step(std::int64_t frames);
  // A touch down and up at the screen point, carried out in the next frame.
  void TapAt(const engine::Vector2& screenPoint);
  // The screen point at the centre of the object's rectangle, as the canvas above it draws it.
  static engine::Vector2 CentreOnScreen(const engine::SceneObject& object);
  std::vector<std::string> LogLines() const;  // "[level] text", as printed
  std::int64_t FrameLimit() const { return _frameLimit; }

 private:
  float _frameTime;
  std::int64_t _frameLimit;
  std::int64_t _framesStepped = 0;
  const engine::LogCapture& _log;
};

// host.Test in the environment: the session's members as host.TestDriver, and the helpers written
// in Lua over them.
void BindLuaTestApi(luabridge::LuaEnv& env);

// The names of a test file's tests: the keys of the functions in the table it returns, sorted.
// Raises the Lua error "the file returns no table of test functions" when it returned none.
std::vector<std::string> LuaTestNames(luabridge::LuaEnv& env, const luabridge::LuaValue& tests);

// host.Test for the editor definitions, which gamehost lua-api writes with the rest.
luabridge::ScriptTable LuaTestDefinitions(const luabridge::ClassRegistry& classes);
