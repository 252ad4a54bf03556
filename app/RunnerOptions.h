#pragma once
// The runner's command line: running the game, or its pack command.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads/AdScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PointerScript.h"

// The game's content folder of a command, and how it was chosen when the command line named none.
struct ContentOptions {
  std::filesystem::path Content;
  std::string ContentNote;  // one line for standard error before the command runs; empty: say nothing
};

struct RunnerOptions : ContentOptions {
  std::string Scene;  // empty: the first scene of the build list
  std::optional<std::int64_t> Frames;
  bool UntilLuaFrame = false;  // --until-lua-frame: stop after the first frame that ran a Lua Update
  float Fps = 60;
  engine::ScreenInfo Screen;
  engine::RuntimePlatform Platform = engine::RuntimePlatform::Android;
  std::string Language = "en";
  bool Dev = false;
  bool Watch = false;                    // --watch, with --dev: live reload, frames paced to the clock
  std::vector<std::string> CommandLine;  // as given, for a watched run that starts again
  std::filesystem::path Data;
  std::optional<std::uint32_t> Seed;
  std::string AppVersion = "1.0";
  std::optional<engine::PointerScript> Input;  // --input: pointer events fed as the frames run
  std::optional<std::int64_t> LuaBudget;       // none: the content's setting; 0: no budget
  std::optional<std::int64_t> LuaMemory;       // in MiB; none: the content's setting; 0: no limit
  // The run exits with status 3 after its last frame when a line of this level or worse was logged.
  std::optional<engine::LogLevel> FailOn;
  std::optional<ads::AdScript> AdScript;  // --ads, else the content's Game/AdScript.json, else none
  engine::LogFormat LogFormat = engine::LogFormat::Plain;
  std::filesystem::path AudioOut;         // empty: the run is not recorded
  std::filesystem::path Snapshot;         // empty: no snapshot is written
  std::set<std::int64_t> SnapshotFrames;  // --snapshot-at; none: the last frame
  bool SnapshotErrors = false;            // the last error drawn over the snapshots, as a window shows it
  bool Window = false;                    // shown in a desktop window, in real time
  std::filesystem::path SnapshotGolden;   // empty: snapshots are not compared
};

// gamehost pack: packages the content's Lua sources into its resource store; with a publish
// folder and a key, also makes the update server's folder from the content.
struct PackOptions : ContentOptions {
  std::optional<std::filesystem::path> Publish;
  std::filesystem::path Key;
};

// gamehost keygen: makes the content owner's key pair for signing bundle lists.
struct KeygenOptions : ContentOptions {
  std::filesystem::path Key;
};

// gamehost update: checks a published update server by downloading from it as the host does.
struct UpdateOptions : ContentOptions {
  std::filesystem::path Data;
  engine::RuntimePlatform Platform = engine::RuntimePlatform::Android;
  std::optional<std::string> Server;            // none: the content's setting
  std::optional<std::filesystem::path> CaFile;  // none: the content's setting
};

// gamehost lua-api: writes the editor definitions of everything bound for Lua.
struct LuaApiOptions {
  std::filesystem::path Out;
};

// gamehost new: writes the smallest game that runs into a new or empty folder.
struct NewGameOptions {
  std::filesystem::path Folder;
  std::string Name;  // default: the folder's name
};

// gamehost compare: two PNG files, pixel by pixel.
struct CompareOptions {
  std::filesystem::path Actual;
  std::filesystem::path Expected;
  int Tolerance = 0;
  std::filesystem::path Difference;  // empty: no difference picture is written
};

// gamehost test: the content's Lua gameplay tests.
struct TestOptions : ContentOptions {
  std::filesystem::path JUnit;     // empty: no report file
  std::int64_t FrameLimit = 3600;  // frames one test may step
};

struct RunnerExit {
  int Status;
  std::string Message;  // one line for standard error, or none for --help
};

// The options of the command asked for, or how the runner must exit instead (bad options, a
// missing content folder).
using RunnerCommand = std::variant<RunnerOptions, PackOptions, KeygenOptions, UpdateOptions, LuaApiOptions,
                                   NewGameOptions, CompareOptions, TestOptions, RunnerExit>;
RunnerCommand ParseRunnerOptions(int argc, char** argv);
