/*
 * Turns the command line into one RunnerCommand: the options of a run, those of another command,
 * or an exit status with its text. The Add functions register options with the parser and return
 * closures that check the parsed values afterwards. ParseRunnerOptions parses once, asks the
 * commands whether one was chosen, and otherwise completes the run's options group by group. The
 * closures hold pointers into the parser and some hold references to the options, so they are to
 * run after the parse and while both are alive. A failed check gives status 2 and a message.
 */
#include "RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "advert/MediationAdvert.h"
#include "lua/LuaSettings.h"
#include "platform/render/PictureComparison.h"

namespace {

// Rates a game runs at lie between a slide show and far beyond any display. Below the lowest, a
// frame spans so much game time that a recording's frame needs more memory than there is; above
// the highest, frame times are too small for the game clock to tell apart.
constexpr int MinimumFps = 1;
constexpr int MaximumFps = 100000;
// Beyond the sides of any phone or tablet screen (the largest are some 3000 pixels) and small
// enough that a snapshot of a square screen, 256 MiB of pixels, can be drawn.
constexpr int MaximumScreenSide = 8192;

// An empty variable counts as an unset one. With XDG_DATA_HOME unset and HOME at /home/user the
// result is /home/user/.local/share/gamehost. The folder is only named here, not created.
std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gamehost";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/gamehost";
  return std::filesystem::temp_directory_path() / "gamehost";
}

// Writes to the screen only when both sides are valid, so a refused text leaves it as it was. The
// density is not touched.
bool ParseScreen(const std::string& text, engine::ScreenInfo& screen) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    // stoi stops at the first character that is no digit, so the used lengths show whether a whole
    // side was read: in "1080px2400" the width text is "1080p", 5 characters of which 4 are used,
    // and the text is refused.
    std::size_t usedWidth = 0, usedHeight = 0;
    const int width = std::stoi(text.substr(0, x), &usedWidth);
    const int height = std::stoi(text.substr(x + 1), &usedHeight);
    if (usedWidth != x || usedHeight != text.size() - x - 1) return false;
    if (width < 1 || height < 1 || width > MaximumScreenSide || height > MaximumScreenSide) return false;
    screen.Width = width;
    screen.Height = height;
    return true;
  } catch (const std::exception&) {
    // stoi throws when a side has no number, as in "x2400", or when the number does not fit an
    // int.
    return false;
  }
}

// "N,M,...": frame numbers from 1.
bool ParseFrames(const std::string& text, std::set<std::int64_t>& frames) {
  // Refuses the whole text at the first bad item. Frames read before it are already in the set by
  // then, so the caller must not go on with them after false.
  std::size_t start = 0;
  // The comparison includes the end so that an empty last item is seen: after "1,5," start equals
  // the size, 4, and the empty item is refused. An empty text is refused the same way. After a
  // good last item start is one past the size, and the loop ends.
  while (start <= text.size()) {
    // Without a further comma find returns npos, which min turns into the end of the text.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    // Allowing digits alone keeps out the signs and spaces that stoll would accept. Eighteen
    // digits always fit into 64 bits, so stoll cannot throw.
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 18) return false;
    const std::int64_t frame = std::stoll(item);
    if (frame < 1) return false;
    // The set sorts the frames and drops repeats: "5,1,5" leaves 1 and 5.
    frames.insert(frame);
    start = comma + 1;
  }
  return true;
}

std::optional<RunnerExit> CheckContent(const std::filesystem::path& content) {
  std::error_code missing;
  // With the error code a path that cannot be examined counts as having no Game folder, instead of
  // throwing.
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
  // The content's own script is optional, and without it the run has none. A file named by the
  // user skips this test, so that a wrong path is reported as an error by the load below.
  if (!file && !std::filesystem::exists(chosen, missing)) return std::nullopt;
  try {
    script = ads::AdScript::Load(chosen, host::MediationAdvert::KnownUnitIds());
    return std::nullopt;
  } catch (const std::exception& error) {
    return RunnerExit{2, std::string("gamehost: bad ad script: ") + error.what()};
  }
}

// The keys have to match the names that AddPlatformOption accepts: a name accepted there but
// absent here would make the at() calls throw.
const std::map<std::string, engine::RuntimePlatform>& Platforms() {
  static const std::map<std::string, engine::RuntimePlatform> platforms{
      {"android", engine::RuntimePlatform::Android},       {"ios", engine::RuntimePlatform::IPhonePlayer},
      {"windows", engine::RuntimePlatform::WindowsPlayer}, {"osx", engine::RuntimePlatform::OSXPlayer},
      {"linux", engine::RuntimePlatform::LinuxPlayer},     {"webgl", engine::RuntimePlatform::WebGLPlayer},
      {"editor", engine::RuntimePlatform::Editor}};
  return platforms;
}

// The parser keeps a reference to the string, so it has to outlive the parse; the callers hold it
// in shared storage. Its value at this moment is the default that the help shows.
void AddPlatformOption(CLI::App& command, std::string& platform) {
  command.add_option("--platform", platform, "android, ios, windows, osx, linux, webgl or editor")
      ->check(CLI::IsMember({"android", "ios", "windows", "osx", "linux", "webgl", "editor"}))
      ->capture_default_str();
}

// What a group of the run's options does once the command line is parsed: checks what it was
// given and completes the run's options with it, or says how the runner exits instead. It holds
// what the options are parsed into before they are checked.
using Completion = std::function<std::optional<RunnerExit>()>;

// --content DIR, and for the run also DIR alone; without either, the default folder.
Completion AddContentOption(CLI::App& command, ContentOptions& options, bool positional) {
  struct Parsed {
    std::filesystem::path option;
    std::filesystem::path positional;
  };
  // Shared, because the parser writes into it after this function has returned and the closure
  // reads it later still. The other Add functions keep their parsed values the same way.
  auto parsed = std::make_shared<Parsed>();
  auto* contentOption = command.add_option("--content", parsed->option,
                                           "the game's content folder (default: ./content, else the sample game)");
  // Stays null for a command that takes no DIR, so the closure tests the pointer before the
  // option.
  CLI::Option* positionalOption = nullptr;
  if (positional)
    positionalOption = command.add_option("DIR", parsed->positional, "the game's content folder, as --content");
  return [&options, parsed, contentOption, positionalOption]() -> std::optional<RunnerExit> {
    // An option converts to true when the command line gave it, which also holds for one given
    // with its default value.
    const bool byPosition = positionalOption && *positionalOption;
    if (*contentOption && byPosition)
      return RunnerExit{2, "gamehost: the content folder is given twice, as DIR and as --content"};
    // An explicit folder is used as given, even when it turns out to have no game; the default is
    // looked up only when neither form was used.
    ContentFolder folder = *contentOption ? GivenContent(parsed->option)
                           : byPosition   ? GivenContent(parsed->positional)
                                          : DefaultContent();
    options.Content = std::move(folder.Path);
    options.ContentNote = std::move(folder.Note);
    // Runs for the default folder as well, so a run without any content ends here with a message.
    return CheckContent(options.Content);
  };
}

Completion AddGameOptions(CLI::App& app, RunnerOptions& options) {
  // The --scene option needs no check of its own, so the content's completion serves for the whole
  // group.
  Completion content = AddContentOption(app, options, true);
  app.add_option("--scene", options.Scene, "the scene to start with (default: the first of the build)");
  return content;
}

Completion AddTimingOptions(CLI::App& app, RunnerOptions& options) {
  // Parsed aside so that options.Frames is set only when the option was given, which keeps
  // --frames 0 apart from no --frames.
  auto frames = std::make_shared<std::int64_t>(0);
  auto* framesOption = app.add_option("--frames", *frames, "stop after this many frames");
  app.add_flag("--until-lua-frame", options.UntilLuaFrame,
               "stop after the first frame in which the game's Lua Update ran (or at --frames)");
  app.add_option("--fps", options.Fps, "frames per second of game time")->capture_default_str();
  return [&options, frames, framesOption]() -> std::optional<RunnerExit> {
    if (*frames < 0) return RunnerExit{2, "gamehost: --frames: expected 0 or more, got " + std::to_string(*frames)};
    // Written as a negated range so that NaN is refused too: every comparison with it is false.
    if (!(options.Fps >= MinimumFps && options.Fps <= MaximumFps))
      return RunnerExit{2, "gamehost: --fps: expected a number from " + std::to_string(MinimumFps) + " to " +
                               std::to_string(MaximumFps)};
    if (*framesOption) options.Frames = *frames;
    return std::nullopt;
  };
}

Completion AddDeviceOptions(CLI::App& app, RunnerOptions& options) {
  struct Parsed {
    // These defaults pass through the same checks as text from the command line, and the size
    // overwrites the one that options.Screen starts with.
    std::string screen = "1080x2400";
    std::string platform = "android";
  };
  auto parsed = std::make_shared<Parsed>();
  app.add_option("--screen", parsed->screen, "screen size in pixels, WxH")->capture_default_str();
  app.add_option("--dpi", options.Screen.Dpi, "screen density; 0 when unknown")->capture_default_str();
  AddPlatformOption(app, parsed->platform);
  app.add_option("--language", options.Language, "the device language tag")->capture_default_str();
  return [&options, parsed]() -> std::optional<RunnerExit> {
    // NaN already fails the first comparison; isfinite is there for infinity, which would pass it.
    if (!(options.Screen.Dpi >= 0 && std::isfinite(options.Screen.Dpi)))
      return RunnerExit{2, "gamehost: --dpi: expected 0 or more"};
    if (!ParseScreen(parsed->screen, options.Screen))
      return RunnerExit{2, "gamehost: --screen: expected WIDTHxHEIGHT in pixels, each from 1 to " +
                               std::to_string(MaximumScreenSide) + ", got \"" + parsed->screen + "\""};
    // Cannot throw, as the parser has refused names outside the list.
    options.Platform = Platforms().at(parsed->platform);
    return std::nullopt;
  };
}

Completion AddEnvironmentOptions(CLI::App& app, RunnerOptions& options) {
  // The option is kept for --watch below, which the parser refuses without --dev.
  auto* devOption = app.add_flag("--dev", options.Dev, "run as in the development environment");
  app.add_flag("--watch", options.Watch,
               "with --dev: load changed Lua modules again while the game runs, in real time until it quits")
      ->needs(devOption);
  app.add_option("--data", options.Data, "the writable data folder");
  // Zero is a seed like any other, so options.Seed is filled by whether the option was given and
  // not by its value.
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
    std::int64_t luaMemory = 0;
    std::string failOn;
  };
  // The values are checked in the closure, and an option that was not given leaves its field in
  // the options alone.
  auto parsed = std::make_shared<Parsed>();
  auto* inputOption = app.add_option("--input", parsed->input, "a script of pointer events to play (docs/input.md)");
  auto* luaBudgetOption =
      app.add_option("--lua-budget", parsed->luaBudget,
                     "milliseconds of processor time one call into Lua may run; 0: no limit (default: the content's)");
  auto* luaMemoryOption = app.add_option("--lua-memory", parsed->luaMemory,
                                         "MiB of memory Lua may take; 0: no limit (default: the content's)");
  auto* failOnOption =
      app.add_option("--fail-on", parsed->failOn, "exit with status 3 when a line of this level or worse is logged")
          ->check(CLI::IsMember({"warning", "error", "exception"}));
  return [&options, parsed, inputOption, luaBudgetOption, luaMemoryOption,
          failOnOption]() -> std::optional<RunnerExit> {
    if (*inputOption) {
      // Loaded before the game starts, so a bad script costs no run. Only a PointerScriptError
      // becomes a message here; other exceptions pass through.
      try {
        options.Input = engine::PointerScript::Load(parsed->input);
      } catch (const engine::PointerScriptError& error) {
        return RunnerExit{2, std::string("gamehost: --input: ") + error.what()};
      }
    }
    // Left unset without the option, so the content's own limit applies. A given 0 is stored and
    // means no limit, which is why the value alone cannot decide.
    if (*luaBudgetOption) {
      if (parsed->luaBudget < 0)
        return RunnerExit{2, "gamehost: --lua-budget: expected 0 or more, got " + std::to_string(parsed->luaBudget)};
      options.LuaBudget = parsed->luaBudget;
    }
    if (*luaMemoryOption) {
      // Unlike the time budget this has an upper bound, the one that LuaSettings sets.
      if (parsed->luaMemory < 0 || parsed->luaMemory > host::LuaSettings::MaxMemoryLimitMegabytes)
        return RunnerExit{2, "gamehost: --lua-memory: expected 0 to " +
                                 std::to_string(host::LuaSettings::MaxMemoryLimitMegabytes) + " MiB, got " +
                                 std::to_string(parsed->luaMemory)};
      options.LuaMemory = parsed->luaMemory;
    }
    if (*failOnOption) {
      // The keys repeat the words the parser accepts above, so at() finds each of them.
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
  // Reads options.Content when it is called, not when it is made, so the content's completion has
  // to have run before it.
  return [&options, adScript, adsOption] {
    return ReadAdScript(options.Content, *adsOption ? std::optional(*adScript) : std::nullopt, options.AdScript);
  };
}

Completion AddOutputOptions(CLI::App& app, RunnerOptions& options) {
  // The transformer replaces the word by its enum value during the parse. The default is given as
  // text so that the help shows "plain".
  app.add_option("--log-format", options.LogFormat, "plain lines, or json: one object per log entry")
      ->transform(CLI::CheckedTransformer(std::map<std::string, engine::LogFormat>{{"plain", engine::LogFormat::Plain},
                                                                                   {"json", engine::LogFormat::Json}}))
      ->default_str("plain");
  app.add_option("--audio-out", options.AudioOut, "mix the sound of the run into this WAV file");
  auto* snapshotOption =
      app.add_option("--snapshot", options.Snapshot, "write the screen as PNG into this file after the last frame");
  // Kept as text, since the list is read by ParseFrames and not by the parser.
  auto snapshotAt = std::make_shared<std::string>();
  app.add_option("--snapshot-at", *snapshotAt, "frames N,M,... to write instead; several go to FILE-<frame>.png")
      ->needs(snapshotOption);
  app.add_option("--snapshot-golden", options.SnapshotGolden,
                 "compare each snapshot with the file of its name in this folder; exit with status 4 when one differs")
      ->needs(snapshotOption);
  app.add_flag("--snapshot-errors", options.SnapshotErrors, "draw the last error over the snapshots")
      ->needs(snapshotOption);
  app.add_flag("--window", options.Window, "show the game in a desktop window, in real time");
  return [&options, snapshotAt]() -> std::optional<RunnerExit> {
    // The folder of expected pictures has to exist beforehand. An empty path means that the option
    // was not used.
    if (!options.SnapshotGolden.empty() && !std::filesystem::is_directory(options.SnapshotGolden))
      return RunnerExit{2, "gamehost: --snapshot-golden: no folder \"" + options.SnapshotGolden.string() + "\""};
    // A bare name such as out.wav has an empty parent path, so it is made absolute first; its
    // parent is then the current folder.
    if (!options.AudioOut.empty() &&
        !std::filesystem::is_directory(std::filesystem::absolute(options.AudioOut).parent_path()))
      return RunnerExit{2, "gamehost: --audio-out: no folder to write \"" + options.AudioOut.string() + "\" in"};
    // A file that does not exist yet is fine, as is an option left empty, because an empty path
    // does not exist. What is refused is a path taken by something else, such as a folder, where
    // writing would fail after the run.
    for (const auto& [option, file] : {std::pair{"--audio-out", &options.AudioOut}, {"--snapshot", &options.Snapshot}})
      if (std::error_code absent;
          std::filesystem::exists(*file, absent) && !std::filesystem::is_regular_file(*file, absent))
        return RunnerExit{2, std::string("gamehost: ") + option + ": \"" + file->string() + "\" is not a regular file"};
    if (!snapshotAt->empty() && !ParseFrames(*snapshotAt, options.SnapshotFrames))
      return RunnerExit{
          2, "gamehost: --snapshot-at: expected frame numbers from 1 separated by commas, got \"" + *snapshotAt + "\""};
    return std::nullopt;
  };
}

// A command of the runner other than the run: its options once parsed, when the command line
// chose it.
using ChosenCommand = std::function<std::optional<RunnerCommand>()>;

// The closure first asks whether the command was chosen, so a command that was not chosen does not
// complain about its content. The other commands' closures start the same way.
ChosenCommand AddPackCommand(CLI::App& app, const char* name) {
  struct Parsed {
    PackOptions pack;
    std::filesystem::path publish;
  };
  auto parsed = std::make_shared<Parsed>();
  auto* command = app.add_subcommand(name, "package the Lua sources into the resource store as text assets");
  // Without DIR: the folder can be given by --content alone.
  Completion content = AddContentOption(*command, parsed->pack, false);
  auto* publishOption =
      command->add_option("--publish", parsed->publish, "also make the update server's folder here, signed with --key");
  auto* keyOption = command->add_option("--key", parsed->pack.Key, "the private key file that signs the bundle lists");
  // The two options require each other, so the command has both or neither.
  publishOption->needs(keyOption);
  keyOption->needs(publishOption);
  return [command, publishOption, parsed, content]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = content()) return *exit;
    // Publish stays unset without the option, which is what makes Pack stop after packing.
    if (*publishOption) parsed->pack.Publish = parsed->publish;
    return parsed->pack;
  };
}

// KeygenOptions serves as the parse target itself, since its fields need no conversion; the
// closure returns a copy.
ChosenCommand AddKeygenCommand(CLI::App& app, const char* name) {
  auto keygen = std::make_shared<KeygenOptions>();
  auto* command = app.add_subcommand(name, "make a key pair for signing bundle lists; the content gets the public key");
  Completion content = AddContentOption(*command, *keygen, false);
  // Being required applies only when this command is chosen, so a run is not asked for a key.
  command->add_option("--key", keygen->Key, "the new private key file, outside the content folder")->required();
  return [command, keygen, content]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = content()) return *exit;
    return *keygen;
  };
}

ChosenCommand AddUpdateCommand(CLI::App& app, const char* name) {
  struct Parsed {
    // The values go by position, so a change to the order of UpdateOptions' members has to be
    // followed here. The data folder starts as the default one, and --data overwrites it.
    UpdateOptions update{{}, DefaultDataFolder(), engine::RuntimePlatform::Android, {}, {}};
    std::string platform = "android";
    std::string server;
    std::filesystem::path caFile;
  };
  auto parsed = std::make_shared<Parsed>();
  auto* command =
      app.add_subcommand(name, "download the published bundles from the update server into the data folder");
  Completion content = AddContentOption(*command, parsed->update, false);
  command->add_option("--data", parsed->update.Data, "the writable data folder");
  AddPlatformOption(*command, parsed->platform);
  auto* serverOption =
      command->add_option("--server", parsed->server, "the server's base address (default: the content's setting)");
  auto* caFileOption = command->add_option(
      "--ca-file", parsed->caFile, "the certificate authorities (PEM) to trust (default: the content's setting)");
  return [command, serverOption, caFileOption, parsed, content]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = content()) return *exit;
    parsed->update.Platform = Platforms().at(parsed->platform);
    // Without the option the field stays unset, which leaves the choice to the content's setting.
    if (*serverOption) parsed->update.Server = parsed->server;
    if (*caFileOption) {
      std::error_code missing;
      if (!std::filesystem::is_regular_file(parsed->caFile, missing))
        return RunnerExit{2, "gamehost: --ca-file: no file \"" + parsed->caFile.string() + "\""};
      // Made absolute so that the path still means the same file should the working folder change.
      parsed->update.CaFile = std::filesystem::absolute(parsed->caFile);
    }
    return parsed->update;
  };
}

// Takes no content folder: the definitions come from the host's bindings, not from a game.
ChosenCommand AddLuaApiCommand(CLI::App& app, const char* name) {
  auto luaApi = std::make_shared<LuaApiOptions>();
  auto* command = app.add_subcommand(name, "write the Lua language server's definitions of every class bound for Lua");
  command->add_option("--out", luaApi->Out, "the definitions file to write")->required();
  return [command, luaApi]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    return *luaApi;
  };
}

// A name goes into JSON and Lua strings of the new game, whose escapes agree but for control characters.
bool IsGameName(const std::string& name) {
  // The characters are taken as unsigned because the bytes of a non-ASCII letter may be negative
  // as plain char and would then count as below 0x20. The two bytes of "é", 0xC3 and 0xA9, pass; a
  // tab, 0x09, does not.
  return !name.empty() && std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Checks the folder before anything is written, because NewGame overwrites files without asking.
ChosenCommand AddNewGameCommand(CLI::App& app, const char* name) {
  auto newGame = std::make_shared<NewGameOptions>();
  auto* command = app.add_subcommand(name, "write the smallest game that runs into a new or empty folder");
  command->add_option("DIR", newGame->Folder, "the folder of the new game")->required();
  auto* nameOption = command->add_option("--name", newGame->Name, "the game's name (default: the folder's name)");
  return [command, nameOption, newGame]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    std::error_code unreadable;
    const bool exists = std::filesystem::exists(newGame->Folder, unreadable);
    // An ordinary file is refused as well as a folder with something in it. A folder that cannot
    // be read counts as not empty, since is_empty returns false on an error.
    if (exists && !(std::filesystem::is_directory(newGame->Folder, unreadable) &&
                    std::filesystem::is_empty(newGame->Folder, unreadable)))
      return RunnerExit{2, "gamehost: new: \"" + newGame->Folder.string() +
                               "\" exists and is not an empty folder; the new game goes into a new or empty one"};
    if (!*nameOption) {
      // "new ." or "new mygame/" names the game after the folder itself.
      std::filesystem::path folder = std::filesystem::absolute(newGame->Folder).lexically_normal();
      // A path that ends in a separator has no file name: /work/mygame/ becomes /work/mygame,
      // whose name is mygame.
      if (!folder.has_filename()) folder = folder.parent_path();
      // The root folder has no name even then, so the game is called "game".
      newGame->Name = folder.filename().empty() ? "game" : folder.filename().string();
    }
    // Comes after the default is filled in, so a name taken from the folder is checked too.
    if (!IsGameName(newGame->Name))
      return RunnerExit{2, "gamehost: new: --name: expected a name without control characters"};
    return *newGame;
  };
}

ChosenCommand AddCompareCommand(CLI::App& app, const char* name) {
  auto compare = std::make_shared<CompareOptions>();
  // Set before the option is added, since capture_default_str records the value it finds at that
  // moment.
  compare->Tolerance = render::DefaultTolerance;
  auto* command = app.add_subcommand(name, "count the pixels in which two PNG files differ");
  command->add_option("actual", compare->Actual, "the picture to check")->required();
  command->add_option("expected", compare->Expected, "the picture it should be")->required();
  // Colour channels have 8 bits, so 255 lets any two pixels pass and 0 demands equal ones.
  command->add_option("--tolerance", compare->Tolerance, "how far a colour channel may differ, 0 to 255")
      ->check(CLI::Range(0, 255))
      ->capture_default_str();
  command->add_option("--diff", compare->Difference, "write a picture of where they differ");
  return [command, compare]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    return *compare;
  };
}

ChosenCommand AddTestCommand(CLI::App& app, const char* name) {
  auto test = std::make_shared<TestOptions>();
  auto* command = app.add_subcommand(name, "run the content's Lua tests, Game/Tests/**/*_test.lua");
  // Accepts DIR as the run does, so "gamehost test ." works.
  Completion content = AddContentOption(*command, *test, true);
  command->add_option("--junit", test->JUnit, "also write the results to this file as JUnit XML");
  // Zero is refused here: with it a test could not step a single frame.
  command->add_option("--frame-limit", test->FrameLimit, "frames one test may step before it fails")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  return [command, test, content]() -> std::optional<RunnerCommand> {
    if (!*command) return std::nullopt;
    if (auto exit = content()) return *exit;
    // Checked before the tests run, so that a long run does not end without a place for its
    // results.
    if (!test->JUnit.empty() && !std::filesystem::is_directory(std::filesystem::absolute(test->JUnit).parent_path()))
      return RunnerExit{2, "gamehost: --junit: no folder to write \"" + test->JUnit.string() + "\" in"};
    return *test;
  };
}

// The runner's commands other than the run, each with the name that chooses it.
constexpr std::pair<const char*, ChosenCommand (*)(CLI::App&, const char*)> Commands[] = {
    {"pack", &AddPackCommand},      {"keygen", &AddKeygenCommand}, {"update", &AddUpdateCommand},
    {"lua-api", &AddLuaApiCommand}, {"new", &AddNewGameCommand},   {"compare", &AddCompareCommand},
    {"test", &AddTestCommand}};

// Whether an argument could choose a command or ask for the help, which lists them. A run's
// command line names none, and its parse is spared making every command's options.
bool MayNameACommand(int argc, char** argv) {
  // Starts behind the program's own name. The match is by text alone, so in "--scene pack" the
  // scene's name also counts; that merely adds the commands' options, and the parse decides what
  // was meant.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-h" || argument == "--help") return true;
    for (const auto& [name, add] : Commands)
      if (argument == name) return true;
  }
  return false;
}

}  // namespace

// Checks of values and files come after the parse, so a mistake in the form of the command line is
// reported before any of them.
RunnerCommand ParseRunnerOptions(int argc, char** argv) {
  RunnerOptions options;
  // Set before the options are added, so --data replaces it when given.
  options.Data = DefaultDataFolder();
  // Kept whole, with the program's name first, as starting the process again from it needs.
  options.CommandLine.assign(argv, argv + argc);

  CLI::App app{"gamehost: runs the Lua game headless, frame by frame"};
  app.set_version_flag("--version", "gamehost " GAMEHOST_VERSION);
  // Adding an option group and completing it are separate steps: the groups are added in the order
  // the help lists them and completed in another order below.
  const Completion game = AddGameOptions(app, options);
  const Completion timing = AddTimingOptions(app, options);
  const Completion device = AddDeviceOptions(app, options);
  const Completion environment = AddEnvironmentOptions(app, options);
  const Completion script = AddScriptOptions(app, options);
  const Completion ads = AddAdOptions(app, options);
  const Completion output = AddOutputOptions(app, options);
  std::vector<ChosenCommand> commands;
  // For a plain run the list stays empty, and the loop over it after the parse does nothing.
  if (MayNameACommand(argc, argv))
    for (const auto& [name, add] : Commands) commands.push_back(add(app, name));
  // No command means the run; two at once are refused by the parser.
  app.require_subcommand(0, 1);

  try {
    // The calls for help and version are themselves ParseErrors, so their handlers have to come
    // first; otherwise --help would end with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return RunnerExit{0, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return RunnerExit{0, version.what()};
  } catch (const CLI::ParseError& error) {
    return RunnerExit{2, std::string("gamehost: ") + error.what()};
  }
  // At most one command was chosen, so at most one closure returns a value, be it the options or
  // an exit. The run's own completions are then skipped, and a command does not fail for the lack
  // of a run's content.
  for (const ChosenCommand& command : commands)
    if (auto chosen = command()) return *chosen;
  // In this order, so that of several bad options the same one is named; the ad script is read
  // from the content only once the content is known to be there.
  for (const Completion* completion : {&timing, &device, &game, &ads, &output, &script, &environment})
    if (auto exit = (*completion)()) return *exit;
  // Reached when every group has been completed without an exit, so the options have passed all
  // their checks.
  return options;
}
