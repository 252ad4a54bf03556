// gamehost: the engine's player. Loads the game's content, enters its first scene and steps
// frames at a fixed rate of game time, as fast as the machine allows.
#include <cstdio>
#include <exception>

#include "RunnerOptions.h"
#include "core/HostTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace {

// Without --frames the game runs until it quits or for this much game time.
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
  const auto buildList = engine.Scenes.BuildList();
  if (options.Scene.empty() && buildList.empty()) throw std::runtime_error("The build lists no scene");
  engine.Scenes.LoadScene(options.Scene.empty() ? buildList.front() : options.Scene);

  const float frameTime = 1.0f / options.Fps;
  for (std::int64_t frame = 0;; ++frame) {
    if (options.Frames ? frame >= *options.Frames : engine.Time.Time >= DefaultRunSeconds) break;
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
