// The game's run: loads the content, enters its first scene and steps frames at a fixed rate of
// game time, as fast as the machine allows; --snapshot writes what the screen shows as PNG.
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "Commands.h"
#include "ContentWatch.h"
#include "LiveReload.h"
#include "SnapshotSchedule.h"
#include "app/Composition.h"
#include "lua/LuaMono.h"
#include "lua/LuaSettings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Scenes.h"
#include "update/LuaSourcePacker.h"

namespace {

// Without --frames the game runs until it quits or for this many seconds at its frame rate.
constexpr double DefaultRunSeconds = 10.0;
// The exit status of a run that logged a line at the level of --fail-on or worse.
constexpr int FailedRunStatus = 3;
// The exit status of a run whose snapshots differ from their golden files.
constexpr int GoldenMismatchStatus = 4;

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
    // A frame that ran late is not made up for by a burst of short ones.
    _next = std::max(_next, std::chrono::steady_clock::now()) + _frame;
  }

 private:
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

  engine::EngineLog::SetFormat(options.LogFormat);
  const WorstLevelSeen worst;
  engine::Engine engine(settings);
  if (options.Seed) engine.Random.Seed(*options.Seed);
  if (options.AdScript) ads::AdNetwork::Start(*options.AdScript);
  if (!options.AudioOut.empty()) engine.Audio.RecordTo(options.AudioOut);
  host::ComposeHost();
  if (!options.Dev) WarnOfUnpackedSources(options.Content);
  if (options.LuaBudget) host::LuaSettings::Current().BudgetMilliseconds = *options.LuaBudget;
  if (options.LuaMemory) host::LuaSettings::Current().MemoryLimitMegabytes = *options.LuaMemory;
  std::string scene = options.Scene;
  if (scene.empty()) {
    const auto buildList = engine.Scenes.BuildList();
    if (buildList.empty()) throw std::runtime_error("The build lists no scene");
    scene = buildList.front();
  }
  engine.Scenes.LoadScene(scene);

  const float frameTime = 1.0f / options.Fps;
  // Counted in frames, not on the game clock, which a paused game stops. A watched game runs
  // until it quits.
  const auto defaultFrames = options.Watch ? std::numeric_limits<std::int64_t>::max()
                                           : static_cast<std::int64_t>(DefaultRunSeconds * options.Fps);
  std::optional<ContentWatch> watch;
  if (options.Watch) watch.emplace(options.Content);
  FramePacer pacer(options.Watch ? frameTime : 0);
  std::optional<engine::PointerScript> input = options.Input;
  std::optional<SnapshotSchedule> snapshots;
  if (!options.Snapshot.empty()) snapshots.emplace(options.Snapshot, options.SnapshotFrames, options.SnapshotGolden);
  for (std::int64_t frame = 0; frame < options.Frames.value_or(defaultFrames); ++frame) {
    if (input)
      for (const auto& event : input->TakeDue(engine.Time.FrameCount + 1, engine.Time.Time)) engine.Pointer.Feed(event);
    engine.Step(frameTime);
    if (snapshots) snapshots->AfterFrame(engine.Time.FrameCount);
    if (watch && LiveReload::Apply(watch->Take()) == LiveReload::Outcome::StartAgain)
      LiveReload::StartAgain(options.CommandLine, engine.Scenes.ActiveScene());
    pacer.Wait();
    if (engine.QuitRequested() || (options.UntilLuaFrame && host::LuaMono::UpdatesCalled() > 0)) break;
  }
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
