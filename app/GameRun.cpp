// The game's run: loads the content, enters its first scene and steps frames at a fixed rate of
// game time, as fast as the machine allows, or in real time in a window with --window; --snapshot
// writes what the screen shows as PNG.
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include "Commands.h"
#include "ErrorScreen.h"
#include "FramePacer.h"
#include "SnapshotSchedule.h"
#include "WindowPlay.h"
#include "app/Composition.h"
#include "lua/LuaSettings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Scenes.h"
#include "platform/window/Window.h"

namespace {

// Without --frames the game runs until it quits or for this many seconds at its frame rate.
constexpr double DefaultRunSeconds = 10.0;
// The exit status of a run that logged a line at the level of --fail-on or worse.
constexpr int FailedRunStatus = 3;
// The exit status of a run asked for a window where none can be opened, as of a bad start.
constexpr int NoWindowStatus = 2;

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

  // Before anything starts, so that a run without a display says only that.
  std::unique_ptr<window::Window> desktop;
  if (options.Window) try {
      desktop = window::OpenDesktopWindow({options.Screen.Width, options.Screen.Height}, "gamehost");
    } catch (const window::NoDisplay& error) {
      std::fprintf(stderr, "gamehost: --window: %s\n", error.what());
      return NoWindowStatus;
    }

  const WorstLevelSeen worst;
  std::optional<ErrorScreen> errors;
  if (options.Window || options.SnapshotErrors) errors.emplace();
  engine::Engine engine(settings);
  if (options.Seed) engine.Random.Seed(*options.Seed);
  if (options.AdScript) ads::AdNetwork::Start(*options.AdScript);
  if (!options.AudioOut.empty()) engine.Audio.RecordTo(options.AudioOut);
  host::ComposeHost();
  if (options.LuaBudget) host::LuaSettings::Current().InstructionBudget = *options.LuaBudget;
  std::string scene = options.Scene;
  if (scene.empty()) {
    const auto buildList = engine.Scenes.BuildList();
    if (buildList.empty()) throw std::runtime_error("The build lists no scene");
    scene = buildList.front();
  }
  engine.Scenes.LoadScene(scene);

  const float frameTime = 1.0f / options.Fps;
  // Counted in frames, not on the game clock, which a paused game stops.
  // A window runs until the player closes it.
  const auto defaultFrames = options.Window ? std::numeric_limits<std::int64_t>::max()
                                            : static_cast<std::int64_t>(DefaultRunSeconds * options.Fps);
  std::optional<engine::PointerScript> input = options.Input;
  std::optional<SnapshotSchedule> snapshots;
  if (!options.Snapshot.empty())
    snapshots.emplace(options.Snapshot, options.SnapshotFrames, options.SnapshotErrors ? &*errors : nullptr);
  std::optional<WindowPlay> play;
  std::optional<FramePacer> pacer;
  if (desktop) {
    play.emplace(std::move(desktop), engine, *errors);
    pacer.emplace(options.Fps);
  }
  for (std::int64_t frame = 0; frame < options.Frames.value_or(defaultFrames); ++frame) {
    if (play && !play->TakeInput()) break;
    if (input)
      for (const auto& event : input->TakeDue(engine.Time.FrameCount + 1, engine.Time.Time)) engine.Pointer.Feed(event);
    engine.Step(frameTime);
    if (snapshots) snapshots->AfterFrame(engine.Time.FrameCount);
    if (play) {
      play->ShowFrame();
      pacer->WaitForNextFrame();
    }
    if (engine.QuitRequested()) break;
  }
  play.reset();
  if (snapshots) {
    snapshots->AtEnd(engine.Time.FrameCount);
    for (const std::string& error : snapshots->Errors()) std::fprintf(stderr, "gamehost: %s\n", error.c_str());
    if (!snapshots->Errors().empty()) return 1;
  }
  return options.FailOn && worst.AtLeast(*options.FailOn) ? FailedRunStatus : 0;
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
