/*
 * Starts the game anew for each call, steps it until its Lua is up, loads one test file, and then
 * lists its tests or runs one of them. StartedGame owns the engine, so both functions declare it
 * before the Lua values and the session that depend on it. Listing lets errors through to the
 * caller, while running a test turns them into the outcome's message.
 */
#include "LuaTestRun.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Commands.h"
#include "LuaTestApi.h"
#include "app/Composition.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"

namespace {

// Sixty steps make one second of game time.
constexpr float FrameTime = 1.0f / 60.0f;
// The loading scene and the start sequence take a few dozen frames; far more means the game's
// Lua never starts.
constexpr int StartFrames = 1200;

// The game started, its Lua running: the root's Lua system has run main and bound the root.
bool LuaHasStarted(const engine::Engine& engine) {
  const auto* system = engine.FindObjectOfType<host::LuaSystem>();
  return system && system->Owner().GetComponent<host::LuaMono>() != nullptr;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

class StartedGame {
 public:
  explicit StartedGame(const LuaTestSetup& setup) {
    engine::EngineSettings settings = SettingsFor(setup.Content, setup.Data, engine::RuntimePlatform::Android);
    settings.IsEditor = true;
    _engine = std::make_unique<engine::Engine>(settings);
    host::ComposeHost();
    const auto buildList = _engine->Scenes.BuildList();
    if (buildList.empty()) throw std::runtime_error("The build lists no scene");
    _engine->Scenes.LoadScene(buildList.front());
    // The check comes before the step, so the error is thrown after exactly 1200 steps, or 20
    // seconds of game time.
    for (int frame = 0; !LuaHasStarted(*_engine); ++frame) {
      if (frame == StartFrames)
        throw std::runtime_error("the game's Lua did not start within " + std::to_string(StartFrames) + " frames");
      _engine->Step(FrameTime);
    }
    // Comes after the loop, so host.Test is not there yet while the game's Lua starts.
    BindLuaTestApi(host::LuaSystem::Env());
  }

  // The table the test file returns.
  luabridge::LuaValue LoadTests(const LuaTestSetup& setup, const std::filesystem::path& file) const {
    // The "@" tells Lua that the chunk name is a file, so errors read as path and line.
    auto results = host::LuaSystem::Env().DoString(ReadText(setup.Content / file), "@" + file.generic_string());
    // A file that returns nothing gives an empty value, which LuaTestNames and RunLuaTest then
    // report in their own words.
    return results.empty() ? luabridge::LuaValue() : results.front();
  }

 private:
  std::unique_ptr<engine::Engine> _engine;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::vector<std::string> ListLuaTests(const LuaTestSetup& setup, const std::filesystem::path& file) {
  const StartedGame game(setup);
  return LuaTestNames(host::LuaSystem::Env(), game.LoadTests(setup, file));
}

LuaTestOutcome RunLuaTest(const LuaTestSetup& setup, const std::filesystem::path& file, const std::string& name) {
  // Declared outside the try block so that it records the start as well and outlives the game.
  const engine::LogCapture log;
  LuaTestOutcome outcome;
  try {
    const StartedGame game(setup);
    const luabridge::LuaValue tests = game.LoadTests(setup, file);
    const LuaTestSession session(FrameTime, setup.FrameLimit, log);
    const auto* table = tests.TryGet<luabridge::LuaTable>();
    const auto test = table ? table->GetFunction(name) : std::nullopt;
    if (!test) throw std::runtime_error("the file no longer has the test \"" + name + "\"");
    // A Lua error leaves by exception, so Passed is set only when the test returns.
    test->Action();
    outcome.Passed = true;
  } catch (const std::exception& error) {
    outcome.Message = error.what();
  }
  // The game is gone by now, so lines logged while it shut down are included, after a failure too.
  outcome.Log = Joined(log.Lines());
  return outcome;
}
