// The game's run: loads the content, enters its first scene and steps frames at a fixed rate of
// game time, as fast as the machine allows; --snapshot writes what the screen shows as PNG.
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Commands.h"
#include "SnapshotSchedule.h"
#include "app/Composition.h"
#include "lua/LuaSettings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Scenes.h"

namespace {

// Without --frames the game runs until it quits or for this many seconds at its frame rate.
constexpr double DefaultRunSeconds = 10.0;
// The exit status of a run that logged a line at the level of --fail-on or worse.
constexpr int FailedRunStatus = 3;

// Keeps the worst level logged while it lives.
class WorstLevelSeen {
 public:
  WorstLevelSeen()
      : _listener(engine::EngineLog::AddListener([this](const engine::LogEntry& entry) {
          if (!_worst || entry.Level > *_worst) _worst = entry.Level;
        })) {}
  ~WorstLevelSeen() { engine::EngineLog::RemoveListener(_listener); }
  WorstLevelSeen(const WorstLevelSeen&) = delete;
  WorstLevelSeen& operator=(const WorstLevelSeen&) = delete;
  bool AtLeast(engine::LogLevel level) const { return _worst && *_worst >= level; }

 private:
  std::optional<engine::LogLevel> _worst;
  int _listener;
};

}  // namespace

int RunGame(const RunnerOptions& options) {
  engine::EngineSettings settings = SettingsFor(options.Content, options.Data, options.Platform);
  settings.Screen = options.Screen;
  settings.IsEditor = options.Dev;
  settings.Language = options.Language;
  settings.Version = options.AppVersion;

  const WorstLevelSeen worst;
  engine::Engine engine(settings);
  if (options.Seed) engine.Random.Seed(*options.Seed);
  if (options.AdScript) ads::AdNetwork::Start(*options.AdScript);
  if (!options.AudioOut.empty()) engine.Audio.RecordTo(options.AudioOut);
  host::ComposeHost();
  if (options.LuaBudget) host::LuaSettings::Current().InstructionBudget = *options.LuaBudget;
  if (options.LuaMemory) host::LuaSettings::Current().MemoryLimitMegabytes = *options.LuaMemory;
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
  std::optional<engine::PointerScript> input = options.Input;
  std::optional<SnapshotSchedule> snapshots;
  if (!options.Snapshot.empty()) snapshots.emplace(options.Snapshot, options.SnapshotFrames);
  for (std::int64_t frame = 0; frame < options.Frames.value_or(defaultFrames); ++frame) {
    if (input)
      for (const auto& event : input->TakeDue(engine.Time.FrameCount + 1, engine.Time.Time)) engine.Pointer.Feed(event);
    engine.Step(frameTime);
    if (snapshots) snapshots->AfterFrame(engine.Time.FrameCount);
    if (engine.QuitRequested()) break;
  }
  if (snapshots) {
    snapshots->AtEnd(engine.Time.FrameCount);
    for (const std::string& error : snapshots->Errors()) std::fprintf(stderr, "gamehost: %s\n", error.c_str());
    if (!snapshots->Errors().empty()) return 1;
  }
  if (options.FailOn && worst.AtLeast(*options.FailOn)) return FailedRunStatus;
  return engine.QuitRequested() ? engine.QuitStatus() : 0;
}

engine::EngineSettings SettingsFor(const std::filesystem::path& content, const std::filesystem::path& data,
                                   engine::RuntimePlatform platform) {
  std::filesystem::create_directories(data);
  engine::EngineSettings settings;
  settings.ContentPath = content;
  settings.PersistentDataPath = data;
  settings.Platform = platform;
  return settings;
}
