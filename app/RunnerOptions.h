#pragma once
// The runner's command line: running the game, or its pack command.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/Engine.h"

struct RunnerOptions {
  std::filesystem::path Content;
  std::string Scene;  // empty: the first scene of the build list
  std::optional<std::int64_t> Frames;
  float Fps = 60;
  engine::ScreenInfo Screen;
  engine::RuntimePlatform Platform = engine::RuntimePlatform::Android;
  std::string Language = "en";
  bool Dev = false;
  std::filesystem::path Data;
  std::optional<std::uint32_t> Seed;
  std::string AppVersion = "1.0";
};

// gamehost pack: packages the content's Lua sources into its resource store.
struct PackOptions {
  std::filesystem::path Content;
};

struct RunnerExit {
  int Status;
  std::string Message;  // one line for standard error, or none for --help
};

// The options of the command asked for, or how the runner must exit instead (bad options, a
// missing content folder).
std::variant<RunnerOptions, PackOptions, RunnerExit> ParseRunnerOptions(int argc, char** argv);
