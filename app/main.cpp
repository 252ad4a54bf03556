// gamehost: the engine's player, and the commands of the people who make the game: `gamehost pack`
// packages the game's Lua sources into its resource store, as the packaged game loads them, and
// publishes the content for the update server; `gamehost keygen` makes the key that signs what is
// published; `gamehost update` downloads from an update server as the host does; `gamehost lua-api`
// writes the editor definitions of the Lua API; `gamehost compare` tells whether two snapshots differ; `gamehost test`
// runs the game's Lua tests.
#include <cstdio>
#include <exception>
#include <type_traits>

#include "Commands.h"
#include "RunnerOptions.h"
#include "platform/engine/EngineLog.h"

namespace {

template <class Options>
void SayWhichContent(const Options& options) {
  if constexpr (std::is_base_of_v<ContentOptions, Options>)
    if (!options.ContentNote.empty()) std::fprintf(stderr, "%s\n", options.ContentNote.c_str());
}

template <class Options>
int RunCommand(int (*command)(const Options&), const Options& options) {
  SayWhichContent(options);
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
  if (const auto* compare = std::get_if<CompareOptions>(&parsed)) return RunCommand(Compare, *compare);
  if (const auto* test = std::get_if<TestOptions>(&parsed)) return RunCommand(RunTests, *test);
  if (const auto* newGame = std::get_if<NewGameOptions>(&parsed)) return RunCommand(NewGame, *newGame);
  const auto& run = std::get<RunnerOptions>(parsed);
  SayWhichContent(run);
  try {
    return RunGame(run);
  } catch (const std::exception& error) {
    engine::EngineLog::Error(error.what());
    return 1;
  }
}
