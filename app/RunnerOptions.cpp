#include "RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "advert/MediationAdvert.h"

namespace {

// Far beyond any display; it keeps frame counts and frame times finite.
constexpr int MaximumFps = 100000;

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gamehost";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/gamehost";
  return std::filesystem::temp_directory_path() / "gamehost";
}

bool ParseScreen(const std::string& text, engine::ScreenInfo& screen) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t usedWidth = 0, usedHeight = 0;
    const int width = std::stoi(text.substr(0, x), &usedWidth);
    const int height = std::stoi(text.substr(x + 1), &usedHeight);
    if (usedWidth != x || usedHeight != text.size() - x - 1 || width < 0 || height < 0) return false;
    screen.Width = width;
    screen.Height = height;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// "N,M,...": frame numbers from 1.
bool ParseFrames(const std::string& text, std::set<std::int64_t>& frames) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 18) return false;
    const std::int64_t frame = std::stoll(item);
    if (frame < 1) return false;
    frames.insert(frame);
    start = comma + 1;
  }
  return true;
}

std::optional<RunnerExit> CheckContent(const std::filesystem::path& content) {
  std::error_code missing;
  if (std::filesystem::is_directory(content / "Game", missing)) return std::nullopt;
  return RunnerExit{2, "gamehost: no game content in \"" + content.string() + "\" (it needs a Game folder)"};
}

// The content's own ad script, when it carries one.
constexpr const char* ContentAdScript = "Game/AdScript.json";

// The ad script of the run, read whole before anything starts, so a bad one is never half used.
std::optional<RunnerExit> ReadAdScript(const std::filesystem::path& content,
                                       const std::optional<std::filesystem::path>& file,
                                       std::optional<ads::AdScript>& script) {
  std::error_code missing;
  const std::filesystem::path chosen = file ? *file : content / ContentAdScript;
  if (!file && !std::filesystem::exists(chosen, missing)) return std::nullopt;
  try {
    script = ads::AdScript::Load(chosen, host::MediationAdvert::KnownUnitIds());
    return std::nullopt;
  } catch (const std::exception& error) {
    return RunnerExit{2, std::string("gamehost: bad ad script: ") + error.what()};
  }
}

const std::map<std::string, engine::RuntimePlatform>& Platforms() {
  static const std::map<std::string, engine::RuntimePlatform> platforms{
      {"android", engine::RuntimePlatform::Android},       {"ios", engine::RuntimePlatform::IPhonePlayer},
      {"windows", engine::RuntimePlatform::WindowsPlayer}, {"osx", engine::RuntimePlatform::OSXPlayer},
      {"linux", engine::RuntimePlatform::LinuxPlayer},     {"webgl", engine::RuntimePlatform::WebGLPlayer},
      {"editor", engine::RuntimePlatform::Editor}};
  return platforms;
}

void AddPlatformOption(CLI::App& command, std::string& platform) {
  command.add_option("--platform", platform, "android, ios, windows, osx, linux, webgl or editor")
      ->check(CLI::IsMember({"android", "ios", "windows", "osx", "linux", "webgl", "editor"}))
      ->capture_default_str();
}

// What a group of the run's options does once the command line is parsed: checks what it was
// given and completes the run's options with it, or says how the runner exits instead. It holds
// what the options are parsed into before they are checked.
using Completion = std::function<std::optional<RunnerExit>()>;

Completion AddGameOptions(CLI::App& app, RunnerOptions& options) {
  app.add_option("--content", options.Content, "the game's content folder")->capture_default_str();
  app.add_option("--scene", options.Scene, "the scene to start with (default: the first of the build)");
  return [&options] { return CheckContent(options.Content); };
}

Completion AddTimingOptions(CLI::App& app, RunnerOptions& options) {
  auto frames = std::make_shared<std::int64_t>(0);
  auto* framesOption = app.add_option("--frames", *frames, "stop after this many frames");
  app.add_option("--fps", options.Fps, "frames per second of game time")->capture_default_str();
  return [&options, frames, framesOption]() -> std::optional<RunnerExit> {
    if (*frames < 0) return RunnerExit{2, "gamehost: --frames: expected 0 or more, got " + std::to_string(*frames)};
    if (!(options.Fps > 0 && options.Fps <= MaximumFps))
      return RunnerExit{2, "gamehost: --fps: expected a number above 0, at most " + std::to_string(MaximumFps)};
    if (*framesOption) options.Frames = *frames;
    return std::nullopt;
  };
}

Completion AddDeviceOptions(CLI::App& app, RunnerOptions& options) {
  struct Parsed {
    std::string screen = "1080x2400";
    std::string platform = "android";
  };
  auto parsed = std::make_shared<Parsed>();
  app.add_option("--screen", parsed->screen, "screen size in pixels, WxH")->capture_default_str();
  app.add_option("--dpi", options.Screen.Dpi, "screen density; 0 when unknown")->capture_default_str();
  AddPlatformOption(app, parsed->platform);
  app.add_option("--language", options.Language, "the device language tag")->capture_default_str();
  return [&options, parsed]() -> std::optional<RunnerExit> {
    if (!(options.Screen.Dpi >= 0 && std::isfinite(options.Screen.Dpi)))
      return RunnerExit{2, "gamehost: --dpi: expected 0 or more"};
    if (!ParseScreen(parsed->screen, options.Screen))
      return RunnerExit{2, "gamehost: --screen: expected WIDTHxHEIGHT in pixels, got \"" + parsed->screen + "\""};
    options.Platform = Platforms().at(parsed->platform);
    return std::nullopt;
  };
}

Completion AddEnvironmentOptions(CLI::App& app, RunnerOptions& options) {
  app.add_flag("--dev", options.Dev, "run as in the development environment");
  app.add_option("--data", options.Data, "the writable data folder");
  auto seed = std::make_shared<std::uint32_t>(0);
  auto* seedOption = app.add_option("--seed", *seed, "seed of the shared random source");
  app.add_option("--app-version", options.AppVersion, "the application version text")->capture_default_str();
  return [&options, seed, seedOption]() -> std::optional<RunnerExit> {
    if (*seedOption) options.Seed = *seed;
    return std::nullopt;
  };
}

Completion AddScriptOptions(CLI::App& app, RunnerOptions& options) {
  struct Parsed {
    std::string input;
    std::int64_t luaBudget = 0;
    std::string failOn;
  };
  auto parsed = std::make_shared<Parsed>();
  auto* inputOption = app.add_option("--input", parsed->input, "a script of pointer events to play (docs/input.md)");
  auto* luaBudgetOption =
      app.add_option("--lua-budget", parsed->luaBudget,
                     "instructions one call into Lua may run; 0: no limit (default: the content's)");
  auto* failOnOption =
      app.add_option("--fail-on", parsed->failOn, "exit with status 3 when a line of this level or worse is logged")
          ->check(CLI::IsMember({"warning", "error", "exception"}));
  return [&options, parsed, inputOption, luaBudgetOption, failOnOption]() -> std::optional<RunnerExit> {
    if (*inputOption) {
      try {
        options.Input = engine::PointerScript::Load(parsed->input);
      } catch (const engine::PointerScriptError& error) {
        return RunnerExit{2, std::string("gamehost: --input: ") + error.what()};
      }
    }
    if (*luaBudgetOption) {
      if (parsed->luaBudget < 0)
        return RunnerExit{2, "gamehost: --lua-budget: expected 0 or more, got " + std::to_string(parsed->luaBudget)};
      options.LuaBudget = parsed->luaBudget;
    }
    if (*failOnOption) {
      static const std::map<std::string, engine::LogLevel> levels{{"warning", engine::LogLevel::Warning},
                                                                  {"error", engine::LogLevel::Error},
                                                                  {"exception", engine::LogLevel::Exception}};
      options.FailOn = levels.at(parsed->failOn);
    }
    return std::nullopt;
  };
}

Completion AddAdOptions(CLI::App& app, RunnerOptions& options) {
  auto adScript = std::make_shared<std::filesystem::path>();
  auto* adsOption = app.add_option("--ads", *adScript, "the ad script that the simulated ad network plays");
  return [&options, adScript, adsOption] {
    return ReadAdScript(options.Content, *adsOption ? std::optional(*adScript) : std::nullopt, options.AdScript);
  };
}

Completion AddOutputOptions(CLI::App& app, RunnerOptions& options) {
  app.add_option("--audio-out", options.AudioOut, "mix the sound of the run into this WAV file");
  auto* snapshotOption =
      app.add_option("--snapshot", options.Snapshot, "write the screen as PNG into this file after the last frame");
  auto snapshotAt = std::make_shared<std::string>();
  app.add_option("--snapshot-at", *snapshotAt, "frames N,M,... to write instead; several go to FILE-<frame>.png")
      ->needs(snapshotOption);
  app.add_flag("--snapshot-errors", options.SnapshotErrors, "draw the last error over the snapshots")
      ->needs(snapshotOption);
  app.add_flag("--window", options.Window, "show the game in a desktop window, in real time");
  return [&options, snapshotAt]() -> std::optional<RunnerExit> {
    if (!options.AudioOut.empty() &&
        !std::filesystem::is_directory(std::filesystem::absolute(options.AudioOut).parent_path()))
      return RunnerExit{2, "gamehost: --audio-out: no folder to write \"" + options.AudioOut.string() + "\" in"};
    if (!snapshotAt->empty() && !ParseFrames(*snapshotAt, options.SnapshotFrames))
      return RunnerExit{
          2, "gamehost: --snapshot-at: expected frame numbers from 1 separated by commas, got \"" + *snapshotAt + "\""};
    return std::nullopt;
  };
}

// A command of the runner other than the run: its options once parsed, when the command line
// chose it.
using ChosenCommand = std::function<std::optional<RunnerCommand>()>;

ChosenCommand AddPackCommand(CLI::App& app) {
  struct Parsed {
    PackOptions pack{GAMEHOST_SAMPLE_CONTENT, {}, {}};
    std::filesystem::path publish;
  };
  auto parsed = std::make_shared<Parsed>();
  auto* command = app.add_subcommand("pack", "package the Lua sources into the resource store as text assets");
  command->add_option("--content", parsed->pack.Content, "the game's content folder")->capture_default_str();
  auto* publishOption =
      command->add_option("--publish", parsed->publish, "also make the update server's folder here, signed with --key");
  auto* keyOption = command->add_option("--key", parsed->pack.Key, "the private key file that signs the bundle lists");
  publishOption->needs(keyOption);
  keyOption->needs(publishOption);
  return [command, publishOption, parsed]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = CheckContent(parsed->pack.Content)) return *exit;
    if (*publishOption) parsed->pack.Publish = parsed->publish;
    return parsed->pack;
  };
}

ChosenCommand AddKeygenCommand(CLI::App& app) {
  auto keygen = std::make_shared<KeygenOptions>(KeygenOptions{GAMEHOST_SAMPLE_CONTENT, {}});
  auto* command =
      app.add_subcommand("keygen", "make a key pair for signing bundle lists; the content gets the public key");
  command->add_option("--content", keygen->Content, "the game's content folder")->capture_default_str();
  command->add_option("--key", keygen->Key, "the new private key file, outside the content folder")->required();
  return [command, keygen]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = CheckContent(keygen->Content)) return *exit;
    return *keygen;
  };
}

ChosenCommand AddUpdateCommand(CLI::App& app) {
  struct Parsed {
    UpdateOptions update{GAMEHOST_SAMPLE_CONTENT, DefaultDataFolder(), engine::RuntimePlatform::Android, {}};
    std::string platform = "android";
    std::string server;
  };
  auto parsed = std::make_shared<Parsed>();
  auto* command =
      app.add_subcommand("update", "download the published bundles from the update server into the data folder");
  command->add_option("--content", parsed->update.Content, "the game's content folder")->capture_default_str();
  command->add_option("--data", parsed->update.Data, "the writable data folder");
  AddPlatformOption(*command, parsed->platform);
  auto* serverOption =
      command->add_option("--server", parsed->server, "the server's base address (default: the content's setting)");
  return [command, serverOption, parsed]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = CheckContent(parsed->update.Content)) return *exit;
    parsed->update.Platform = Platforms().at(parsed->platform);
    if (*serverOption) parsed->update.Server = parsed->server;
    return parsed->update;
  };
}

ChosenCommand AddLuaApiCommand(CLI::App& app) {
  auto luaApi = std::make_shared<LuaApiOptions>();
  auto* command =
      app.add_subcommand("lua-api", "write the Lua language server's definitions of every class bound for Lua");
  command->add_option("--out", luaApi->Out, "the definitions file to write")->required();
  return [command, luaApi]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    return *luaApi;
  };
}

}  // namespace

RunnerCommand ParseRunnerOptions(int argc, char** argv) {
  RunnerOptions options;
  options.Content = GAMEHOST_SAMPLE_CONTENT;
  options.Data = DefaultDataFolder();

  CLI::App app{"gamehost: runs the Lua game headless, frame by frame"};
  const Completion game = AddGameOptions(app, options);
  const Completion timing = AddTimingOptions(app, options);
  const Completion device = AddDeviceOptions(app, options);
  const Completion environment = AddEnvironmentOptions(app, options);
  const Completion script = AddScriptOptions(app, options);
  const Completion ads = AddAdOptions(app, options);
  const Completion output = AddOutputOptions(app, options);
  const ChosenCommand commands[] = {AddPackCommand(app), AddKeygenCommand(app), AddUpdateCommand(app),
                                    AddLuaApiCommand(app)};
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return RunnerExit{0, app.help()};
  } catch (const CLI::ParseError& error) {
    return RunnerExit{2, std::string("gamehost: ") + error.what()};
  }
  for (const ChosenCommand& command : commands)
    if (auto chosen = command()) return *chosen;
  // In this order, so that of several bad options the same one is named; the ad script is read
  // from the content only once the content is known to be there.
  for (const Completion* completion : {&timing, &device, &game, &ads, &output, &script, &environment})
    if (auto exit = (*completion)()) return *exit;
  return options;
}
