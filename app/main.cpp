// gamehost: the engine's player. Loads the game's content, enters its first scene and steps
// frames at a fixed rate of game time, as fast as the machine allows. `gamehost pack` packages the
// game's Lua sources into its resource store, as the packaged game loads them, and publishes the
// content for the update server; `gamehost keygen` makes the key that signs what is published;
// `gamehost update` downloads from an update server as the host does; `gamehost lua-api` writes
// the editor definitions of the Lua API. --snapshot writes what the screen shows as PNG.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

#include "RunnerOptions.h"
#include "SnapshotSchedule.h"
#include "app/Composition.h"
#include "lua/LuaBindings.h"
#include "lua/LuaSettings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/luabridge/Definitions.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/storage/AtomicFile.h"
#include "update/ContentPublisher.h"
#include "update/HotUpdateSettings.h"
#include "update/HotUpdateSystem.h"
#include "update/LuaSourcePacker.h"
#include "update/UpdateCheck.h"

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

engine::EngineSettings SettingsFor(const std::filesystem::path& content, const std::filesystem::path& data,
                                   engine::RuntimePlatform platform) {
  std::filesystem::create_directories(data);
  engine::EngineSettings settings;
  settings.ContentPath = content;
  settings.PersistentDataPath = data;
  settings.Platform = platform;
  return settings;
}

int Run(const RunnerOptions& options) {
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
  return options.FailOn && worst.AtLeast(*options.FailOn) ? FailedRunStatus : 0;
}

int Pack(const PackOptions& options) {
  const auto packed = host::LuaSourcePacker::Pack(options.Content);
  std::printf("packed %d Lua %s into %s\n", packed.FileCount, packed.FileCount == 1 ? "file" : "files",
              packed.Folder.string().c_str());
  if (!options.Publish) return 0;
  const auto published = host::ContentPublisher::Publish(options.Content, *options.Publish, options.Key);
  std::string platforms;
  for (const auto& platform : published.Platforms) platforms += (platforms.empty() ? "" : ", ") + platform;
  std::printf("published %zu files for each of %s into %s\n", published.FilesPerPlatform, platforms.c_str(),
              (published.Folder / "AssetBundles").string().c_str());
  return 0;
}

int Keygen(const KeygenOptions& options) {
  const std::string publicKey = host::ContentPublisher::GenerateKey(options.Content, options.Key);
  std::printf("wrote the private key to %s; the content's bundle lists are verified with the public key %s\n",
              options.Key.string().c_str(), publicKey.c_str());
  return 0;
}

// The version check and the bundle download, run as the host runs them, on the engine alone:
// no scene, so no game starts.
int Update(const UpdateOptions& options) {
  engine::Engine engine(SettingsFor(options.Content, options.Data, options.Platform));
  host::ComposeHost();
  if (options.Server) host::HotUpdateSettings::Current().ServerAddress = *options.Server;
  auto& system = engine::SceneObject::Create("HotUpdate").AddComponent<host::HotUpdateSystem>();
  const auto result = host::UpdateCheck::Run(system, 1.0f / 60.0f);
  if (result.Version)
    std::printf("update: the server's version is %d (%s)\n", result.Version->Number, result.Version->Explain.c_str());
  if (!result.ListError.empty())
    std::printf("update: the bundle list could not be downloaded: %s\n", result.ListError.c_str());
  std::printf("update: %zu of %zu files downloaded and verified into %s\n", result.Written, result.Listed,
              host::HotUpdateSystem::GetPA().c_str());
  return result.Complete() ? 0 : 1;
}

// Written from the bindings' own records: the definitions name exactly what Lua reaches.
int LuaApi(const LuaApiOptions& options) {
  const auto env = host::CreateBoundEnvironment();
  storage::WriteFileAtomically(options.Out, luabridge::WriteDefinitions(env->Classes()));
  std::printf("wrote the definitions of %zu Lua classes to %s\n", env->Classes().InOrder().size(),
              options.Out.string().c_str());
  return 0;
}

template <class Options>
int RunCommand(int (*command)(const Options&), const Options& options) {
  try {
    return command(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gamehost: %s\n", error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseRunnerOptions(argc, argv);
  if (const auto* exit = std::get_if<RunnerExit>(&parsed)) {
    std::fprintf(exit->Status == 0 ? stdout : stderr, "%s\n", exit->Message.c_str());
    return exit->Status;
  }
  if (const auto* pack = std::get_if<PackOptions>(&parsed)) return RunCommand(Pack, *pack);
  if (const auto* keygen = std::get_if<KeygenOptions>(&parsed)) return RunCommand(Keygen, *keygen);
  if (const auto* update = std::get_if<UpdateOptions>(&parsed)) return RunCommand(Update, *update);
  if (const auto* luaApi = std::get_if<LuaApiOptions>(&parsed)) return RunCommand(LuaApi, *luaApi);
  try {
    return Run(std::get<RunnerOptions>(parsed));
  } catch (const std::exception& error) {
    engine::EngineLog::Error(error.what());
    return 1;
  }
}
