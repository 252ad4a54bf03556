// gamehost: the engine's player. Loads the game's content, enters its first scene and steps
// frames at a fixed rate of game time, as fast as the machine allows.
#include <cstdio>
#include <exception>

#include "RunnerOptions.h"
#include "core/HostTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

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

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseRunnerOptions(argc, argv);
  if (const auto* exit = std::get_if<RunnerExit>(&parsed)) {
    std::fprintf(exit->Status == 0 ? stdout : stderr, "%s\n", exit->Message.c_str());
    return exit->Status;
  }
  try {
    return Run(std::get<RunnerOptions>(parsed));
  } catch (const std::exception& error) {
    engine::EngineLog::Error(error.what());
    return 1;
  }
}
