// The game's run: loads the content, enters its first scene and steps frames at a fixed rate of
// game time, as fast as the machine allows, or in real time in a window with --window; --snapshot
// writes what the screen shows as PNG.
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "Commands.h"
#include "ContentWatch.h"
#include "ErrorScreen.h"
#include "LiveReload.h"
#include "SnapshotSchedule.h"
#include "WindowPlay.h"
#include "app/Composition.h"
#include "lua/LuaMono.h"
#include "lua/LuaSettings.h"
#include "lua/LuaSystem.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Scenes.h"
#include "platform/window/Window.h"
#include "update/LuaSourcePacker.h"

namespace {

// Without --frames the game runs until it quits or for this many seconds at its frame rate.
constexpr double DefaultRunSeconds = 10.0;
// The exit status of a run that logged a line at the level of --fail-on or worse.
constexpr int FailedRunStatus = 3;
// The exit status of a run whose snapshots differ from their golden files.
constexpr int GoldenMismatchStatus = 4;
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

// The packaged game plays the packed copies of its Lua sources; an edited source that was not
// packed again would run stale code without a word. It is not packed here: a run plays what would
// ship, and leaves the content folder as it found it.
void WarnOfUnpackedSources(const std::filesystem::path& content) {
  if (const auto unpacked = host::LuaSourcePacker::FirstUnpacked(content))
    engine::EngineLog::Warning("Game/LuaFiles/" + unpacked->generic_string() +
                               " is newer than its packed copy: this run plays the Lua sources as last packed; "
                               "run gamehost pack, or play the sources with --dev");
}

// Holds each frame to its length on the wall clock, for a game a person watches; a length of 0
// runs frames as fast as the machine allows.
class FramePacer {
 public:
  explicit FramePacer(float frameSeconds)
      : _frame(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<float>(frameSeconds))),
        _next(std::chrono::steady_clock::now() + _frame) {}
  void Wait() {
    if (_frame.count() == 0) return;
    std::this_thread::sleep_until(_next);
    // A frame that ran a little late is made up by the next ones, so that the game keeps to the
    // wall clock (and a window's sound to the sound device); after a stall the game carries on
    // from now instead of hurrying through the frames it missed.
    const auto now = std::chrono::steady_clock::now();
    _next = (now - _next > MaximumLag * _frame ? now : _next) + _frame;
  }

 private:
  static constexpr int MaximumLag = 3;  // frames

  std::chrono::steady_clock::duration _frame;
  std::chrono::steady_clock::time_point _next;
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

  engine::EngineLog::SetFormat(options.LogFormat);
  const WorstLevelSeen worst;
  std::optional<ErrorScreen> errors;
  if (options.Window || options.SnapshotErrors) errors.emplace();
  engine::Engine engine(settings);
  if (options.Seed) engine.Random.Seed(*options.Seed);
  if (options.AdScript) ads::AdNetwork::Start(*options.AdScript);
  if (!options.AudioOut.empty()) engine.Audio.RecordTo(options.AudioOut);
  host::ComposeHost();
  if (!options.Dev) WarnOfUnpackedSources(options.Content);
  if (options.LuaBudget) host::LuaSettings::Current().BudgetMilliseconds = *options.LuaBudget;
  if (options.LuaMemory) host::LuaSettings::Current().MemoryLimitMegabytes = *options.LuaMemory;
  // A script's os.exit ends the game as its quit does, so that the end below (the last snapshots,
  // the recording, the exit status) still runs.
  host::LuaSystem::Env().RedirectExit([&engine](int status) {
    // An exit status outside a byte would reach the shell as another number.
    if (status < 0 || status > 255)
      throw std::invalid_argument("os.exit: the exit status must be 0 to 255, got " + std::to_string(status));
    engine.Quit(status);
  });
  std::string scene = options.Scene;
  if (scene.empty()) {
    const auto buildList = engine.Scenes.BuildList();
    if (buildList.empty()) throw std::runtime_error("The build lists no scene");
    scene = buildList.front();
  }
  engine.Scenes.LoadScene(scene);

  const float frameTime = 1.0f / options.Fps;
  // Counted in frames, not on the game clock, which a paused game stops. A watched game runs
  // until it quits, a window until the player closes it.
  const bool watched = options.Watch || options.Window;
  const auto defaultFrames =
      watched ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(DefaultRunSeconds * options.Fps);
  std::optional<ContentWatch> watch;
  if (options.Watch) watch.emplace(options.Content);
  FramePacer pacer(watched ? frameTime : 0);
  std::optional<engine::PointerScript> input = options.Input;
  std::optional<SnapshotSchedule> snapshots;
  if (!options.Snapshot.empty())
    snapshots.emplace(options.Snapshot, options.SnapshotFrames, options.SnapshotGolden,
                      options.SnapshotErrors ? &*errors : nullptr);
  std::optional<WindowPlay> play;
  if (desktop) play.emplace(std::move(desktop), engine, *errors);
  for (std::int64_t frame = 0; frame < options.Frames.value_or(defaultFrames); ++frame) {
    if (play && !play->TakeInput()) break;
    if (input)
      for (const auto& event : input->TakeDue(engine.Time.FrameCount + 1, engine.Time.Time)) engine.Pointer.Feed(event);
    engine.Step(frameTime);
    if (snapshots) snapshots->AfterFrame(engine.Time.FrameCount);
    if (watch && LiveReload::Apply(watch->Take()) == LiveReload::Outcome::StartAgain)
      LiveReload::StartAgain(options.CommandLine, engine.Scenes.ActiveScene());
    if (play) play->ShowFrame();
    pacer.Wait();
    if (engine.QuitRequested() || (options.UntilLuaFrame && host::LuaMono::UpdatesCalled() > 0)) break;
  }
  play.reset();
  if (snapshots) {
    snapshots->AtEnd(engine.Time.FrameCount);
    for (const std::string& error : snapshots->Errors()) std::fprintf(stderr, "gamehost: %s\n", error.c_str());
    for (const std::string& mismatch : snapshots->Mismatches())
      std::fprintf(stderr, "gamehost: %s\n", mismatch.c_str());
    if (!snapshots->Errors().empty()) return 1;
    if (!snapshots->Mismatches().empty()) return GoldenMismatchStatus;
  }
  if (engine.ExitStatus() != 0) return engine.ExitStatus();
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
