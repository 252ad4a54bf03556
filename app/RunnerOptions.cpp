/*
 * Turns the command line into a single RunnerCommand: the options of a plain run, those of one
 * subcommand, or the status and message to exit with. CLI11 fills local variables and option
 * structs while parsing, then the subcommand given is looked up and returned first, so the range
 * checks and script loading further down apply to a plain run alone. Text that needs converting,
 * and values whose absence matters, pass through locals before they reach the result. Bad input
 * becomes a RunnerExit with status 2; printing is left to the caller.
 */
#include "RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "advert/MediationAdvert.h"

namespace {

// Far beyond any display; it keeps frame counts and frame times finite.
constexpr int MaximumFps = 100000;

// A variable that is set but empty counts as unset, so the search moves on to the next place. With
// only HOME=/home/u the result is /home/u/.local/share/gamehost. The folder is just named here,
// not created.
std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gamehost";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/gamehost";
  return std::filesystem::temp_directory_path() / "gamehost";
}

// Both numbers must use up their whole side of the first 'x', because stoi stops quietly at the
// first character it can't read. In "1080x2400" x is 4, so the width must use 4 characters and the
// height 9 - 4 - 1 = 4; "1080x2400px" uses 4 of 6 and is refused. Zero passes, and screen is
// changed only when both sides are good.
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
    // stoi throws when a side has no number, as in "x2400", and when the number doesn't fit an
    // int.
    return false;
  }
}

// "N,M,...": frame numbers from 1.
bool ParseFrames(const std::string& text, std::set<std::int64_t>& frames) {
  std::size_t start = 0;
  // The end itself is included so that a trailing comma is noticed: after "3," start is 2, equal
  // to the size, and the empty item found there is refused.
  while (start <= text.size()) {
    // The last item has no comma after it, and min turns npos into the text's length. For "3,10"
    // the items end at 1 and 4, then start becomes 5 and the loop ends.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    // Digits alone rule out signs and blanks, and 18 of them always fit an int64, so stoll below
    // can't throw.
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 18) return false;
    const std::int64_t frame = std::stoll(item);
    if (frame < 1) return false;
    // Duplicates merge in the set: "5,5" asks for one frame, and its snapshot then goes to the
    // plain file name.
    frames.insert(frame);
    start = comma + 1;
  }
  return true;
}

// Returns nothing when the content is usable. The error_code overload makes a folder that can't be
// examined count as absent instead of throwing.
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
  // Only the content's own script may be absent, which leaves script empty. A file named with
  // --ads goes straight to Load, whose exceptions become exit status 2.
  if (!file && !std::filesystem::exists(chosen, missing)) return std::nullopt;
  try {
    script = ads::AdScript::Load(chosen, host::MediationAdvert::KnownUnitIds());
    return std::nullopt;
  } catch (const std::exception& error) {
    return RunnerExit{2, std::string("gamehost: bad ad script: ") + error.what()};
  }
}

// The keys must match the names accepted in AddPlatformOption: callers look them up with at(),
// which throws for a name that is missing here.
const std::map<std::string, engine::RuntimePlatform>& Platforms() {
  static const std::map<std::string, engine::RuntimePlatform> platforms{
      {"android", engine::RuntimePlatform::Android},       {"ios", engine::RuntimePlatform::IPhonePlayer},
      {"windows", engine::RuntimePlatform::WindowsPlayer}, {"osx", engine::RuntimePlatform::OSXPlayer},
      {"linux", engine::RuntimePlatform::LinuxPlayer},     {"webgl", engine::RuntimePlatform::WebGLPlayer},
      {"editor", engine::RuntimePlatform::Editor}};
  return platforms;
}

// Shared by the plain run and the update command. CLI11 keeps a reference to platform, so the
// string must outlive the parse, and it must already hold its default, which capture_default_str
// copies into the help text.
void AddPlatformOption(CLI::App& command, std::string& platform) {
  command.add_option("--platform", platform, "android, ios, windows, osx, linux, webgl or editor")
      ->check(CLI::IsMember({"android", "ios", "windows", "osx", "linux", "webgl", "editor"}))
      ->capture_default_str();
}

}  // namespace

RunnerCommand ParseRunnerOptions(int argc, char** argv) {
  RunnerOptions options;
  options.Content = GAMEHOST_SAMPLE_CONTENT;
  options.Data = DefaultDataFolder();
  std::string screen = "1080x2400";
  std::string platform = "android";
  std::int64_t frames = 0;
  std::uint32_t seed = 0;

  CLI::App app{"gamehost: runs the Lua game headless, frame by frame"};
  app.add_option("--content", options.Content, "the game's content folder")->capture_default_str();
  app.add_option("--scene", options.Scene, "the scene to start with (default: the first of the build)");
  // The option handle is kept because the value can't tell "--frames 0" from no --frames at all.
  // The same goes for the other handles tested after the parse.
  auto* framesOption = app.add_option("--frames", frames, "stop after this many frames");
  app.add_option("--fps", options.Fps, "frames per second of game time")->capture_default_str();
  app.add_option("--screen", screen, "screen size in pixels, WxH")->capture_default_str();
  app.add_option("--dpi", options.Screen.Dpi, "screen density; 0 when unknown")

      ->capture_default_str();
  AddPlatformOption(app, platform);
  app.add_option("--language", options.Language, "the device language tag")->capture_default_str();
  app.add_flag("--dev", options.Dev, "run as in the development environment");
  app.add_option("--data", options.Data, "the writable data folder");
  auto* seedOption = app.add_option("--seed", seed, "seed of the shared random source");
  app.add_option("--app-version", options.AppVersion, "the application version text")->capture_default_str();
  std::string input;
  auto* inputOption = app.add_option("--input", input, "a script of pointer events to play (docs/input.md)");
  std::int64_t luaBudget = 0;
  auto* luaBudgetOption = app.add_option(
      "--lua-budget", luaBudget, "instructions one call into Lua may run; 0: no limit (default: the content's)");
  std::string failOn;
  auto* failOnOption =
      app.add_option("--fail-on", failOn, "exit with status 3 when a line of this level or worse is logged")
          ->check(CLI::IsMember({"warning", "error", "exception"}));
  std::filesystem::path adScript;
  auto* adsOption = app.add_option("--ads", adScript, "the ad script that the simulated ad network plays");
  app.add_option("--audio-out", options.AudioOut, "mix the sound of the run into this WAV file");
  auto* snapshotOption =
      app.add_option("--snapshot", options.Snapshot, "write the screen as PNG into this file after the last frame");
  std::string snapshotAt;
  app.add_option("--snapshot-at", snapshotAt, "frames N,M,... to write instead; several go to FILE-<frame>.png")
      ->needs(snapshotOption);

  PackOptions pack{GAMEHOST_SAMPLE_CONTENT, {}, {}};
  std::filesystem::path publish;
  auto* packCommand = app.add_subcommand("pack", "package the Lua sources into the resource store as text assets");
  packCommand->add_option("--content", pack.Content, "the game's content folder")->capture_default_str();
  auto* publishOption =
      packCommand->add_option("--publish", publish, "also make the update server's folder here, signed with --key");
  auto* packKeyOption = packCommand->add_option("--key", pack.Key, "the private key file that signs the bundle lists");
  // Each option needs the other, so publishing without a key, or a key without publishing, fails
  // in the parse.
  publishOption->needs(packKeyOption);
  packKeyOption->needs(publishOption);

  KeygenOptions keygen{GAMEHOST_SAMPLE_CONTENT, {}};
  auto* keygenCommand =
      app.add_subcommand("keygen", "make a key pair for signing bundle lists; the content gets the public key");
  keygenCommand->add_option("--content", keygen.Content, "the game's content folder")->capture_default_str();
  keygenCommand->add_option("--key", keygen.Key, "the new private key file, outside the content folder")->required();

  UpdateOptions update{GAMEHOST_SAMPLE_CONTENT, DefaultDataFolder(), engine::RuntimePlatform::Android, {}};
  std::string updatePlatform = "android";
  auto* updateCommand =
      app.add_subcommand("update", "download the published bundles from the update server into the data folder");
  updateCommand->add_option("--content", update.Content, "the game's content folder")->capture_default_str();
  updateCommand->add_option("--data", update.Data, "the writable data folder");
  AddPlatformOption(*updateCommand, updatePlatform);
  std::string server;
  auto* serverOption =
      updateCommand->add_option("--server", server, "the server's base address (default: the content's setting)");
  LuaApiOptions luaApi;
  auto* luaApiCommand =
      app.add_subcommand("lua-api", "write the Lua language server's definitions of every class bound for Lua");
  luaApiCommand->add_option("--out", luaApi.Out, "the definitions file to write")->required();
  // No subcommand means a plain run; two are a parse error.
  app.require_subcommand(0, 1);

  // CallForHelp derives from ParseError, so it has to be caught first, or --help would end as an
  // error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return RunnerExit{0, app.help()};
  } catch (const CLI::ParseError& error) {
    return RunnerExit{2, std::string("gamehost: ") + error.what()};
  }
  if (*packCommand) {
    if (auto exit = CheckContent(pack.Content)) return *exit;
    if (*publishOption) pack.Publish = publish;
    return pack;
  }
  if (*keygenCommand) {
    if (auto exit = CheckContent(keygen.Content)) return *exit;
    return keygen;
  }
  if (*updateCommand) {
    if (auto exit = CheckContent(update.Content)) return *exit;
    update.Platform = Platforms().at(updatePlatform);
    if (*serverOption) update.Server = server;
    return update;
  }
  // This command reads no game content, so it returns without a CheckContent.
  if (*luaApiCommand) return luaApi;
  if (frames < 0) return RunnerExit{2, "gamehost: --frames: expected 0 or more, got " + std::to_string(frames)};
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The run
  // divides by this number, hence no zero.
  if (!(options.Fps > 0 && options.Fps <= MaximumFps))
    return RunnerExit{2, "gamehost: --fps: expected a number above 0, at most " + std::to_string(MaximumFps)};
  if (!(options.Screen.Dpi >= 0 && std::isfinite(options.Screen.Dpi)))
    return RunnerExit{2, "gamehost: --dpi: expected 0 or more"};
  if (!ParseScreen(screen, options.Screen))
    return RunnerExit{2, "gamehost: --screen: expected WIDTHxHEIGHT in pixels, got \"" + screen + "\""};
  if (auto exit = CheckContent(options.Content)) return *exit;
  if (auto exit = ReadAdScript(options.Content, *adsOption ? std::optional(adScript) : std::nullopt, options.AdScript))
    return *exit;
  // A bare "run.wav" has an empty parent path, which is no directory; making it absolute first
  // gives the current folder.
  if (!options.AudioOut.empty() &&
      !std::filesystem::is_directory(std::filesystem::absolute(options.AudioOut).parent_path()))
    return RunnerExit{2, "gamehost: --audio-out: no folder to write \"" + options.AudioOut.string() + "\" in"};
  if (!snapshotAt.empty() && !ParseFrames(snapshotAt, options.SnapshotFrames))
    return RunnerExit{
        2, "gamehost: --snapshot-at: expected frame numbers from 1 separated by commas, got \"" + snapshotAt + "\""};
  options.Platform = Platforms().at(platform);
  if (*framesOption) options.Frames = frames;
  if (*seedOption) options.Seed = seed;
  // Loaded while still parsing options, so a bad script ends with status 2 before an engine
  // exists.
  if (*inputOption) {
    try {
      options.Input = engine::PointerScript::Load(input);
    } catch (const engine::PointerScriptError& error) {
      return RunnerExit{2, std::string("gamehost: --input: ") + error.what()};
    }
  }
  // Zero is kept as a value of its own, no limit, while an absent option leaves the optional empty
  // and the content's setting in force.
  if (*luaBudgetOption) {
    if (luaBudget < 0)
      return RunnerExit{2, "gamehost: --lua-budget: expected 0 or more, got " + std::to_string(luaBudget)};
    options.LuaBudget = luaBudget;
  }
  if (*failOnOption) {
    static const std::map<std::string, engine::LogLevel> levels{{"warning", engine::LogLevel::Warning},
                                                                {"error", engine::LogLevel::Error},
                                                                {"exception", engine::LogLevel::Exception}};
    options.FailOn = levels.at(failOn);
  }
  return options;
}
