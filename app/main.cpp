// gamehost: the engine's player. Loads the game's content, enters its first scene and steps
// frames at a fixed rate of game time, as fast as the machine allows. `gamehost pack` packages the
// game's Lua sources into its resource store, as the packaged game loads them.
#include <cstdio>
#include <exception>

#include "RunnerOptions.h"
#include "core/HostTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "update/LuaSourcePacker.h"

namespace {

// Without --frames the game runs until it quits or for this many seconds at its frame rate.
constexpr double DefaultRunSeconds = 10.0;

int Run(const RunnerOptions& options) {
  std::filesystem::create_directories(options.Data);
  engine::EngineSettings settings;
  settings.ContentPath = options.Content;
  settings.PersistentDataPath = options.Data;
  settings.Screen = options.Screen;
  settings.Platform = options.Platform;
  settings.IsEditor = options.Dev;
  settings.Language = options.Language;
  settings.Version = options.AppVersion;

  engine::Engine engine(settings);
  if (options.Seed) engine.Random.Seed(*options.Seed);
  host::RegisterHostTypes();
  std::string scene = options.Scene;
  if (scene.empty()) {
    const auto buildList = engine.Scenes.BuildList();
    if (buildList.empty()) throw std::runtime_error("The build lists no scene");
    scene = buildList.front();
  }
  engine.Scenes.LoadScene(scene);

  const float frameTime = 1.0f / options.Fps;
  // Counted in frames, not on the game clock, which a paused game stops.
  const auto defaultFrames = static_cast<std::int64_t>(DefaultRunSeconds * options.Fps);
  for (std::int64_t frame = 0; frame < options.Frames.value_or(defaultFrames); ++frame) {
    engine.Step(frameTime);
    if (engine.QuitRequested()) break;
  }
  return 0;
}

int Pack(const PackOptions& options) {
  const auto packed = host::LuaSourcePacker::Pack(options.Content);
  std::printf("packed %d Lua %s into %s\n", packed.FileCount, packed.FileCount == 1 ? "file" : "files",
              packed.Folder.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseRunnerOptions(argc, argv);
  if (const auto* exit = std::get_if<RunnerExit>(&parsed)) {
    std::fprintf(exit->Status == 0 ? stdout : stderr, "%s\n", exit->Message.c_str());
    return exit->Status;
  }
  if (const auto* pack = std::get_if<PackOptions>(&parsed)) {
    try {
      return Pack(*pack);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "gamehost: %s\n", error.what());
      return 1;
    }
  }
  try {
    return Run(std::get<RunnerOptions>(parsed));
  } catch (const std::exception& error) {
    engine::EngineLog::Error(error.what());
    return 1;
  }
}
