// How long the runner takes to start the sample game and step one frame, against the stand-alone
// Lua interpreter requiring the same modules (every module of its sources) from the same files: both as processes,
// their runs interleaved, each writing to /dev/null. The medians and their ratio are printed with the target.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double Target = 2.0;

// Runs the program to its end with its output thrown away; its wall-clock seconds.
double RunSeconds(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto started = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + command.front() + ": is it installed?");
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command.front() + " failed");
  return seconds;
}

// A chunk that requires every module of the sample game's sources, main first, as its first frame
// does.
std::string RequireEveryModule(const fs::path& sources) {
  std::string chunk = "package.path = '" + (sources / "?.lua").string() + "' require('main')";
  std::vector<std::string> modules;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (entry.path().extension() != ".lua") continue;
    std::string module = fs::relative(entry.path(), sources).replace_extension().string();
    std::replace(module.begin(), module.end(), '/', '.');
    if (module != "main") modules.push_back(module);
  }
  std::sort(modules.begin(), modules.end());
  for (const auto& module : modules) chunk += " require('" + module + "')";
  return chunk;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 41;
  const fs::path content = GAMEHOST_SAMPLE_CONTENT;
  const fs::path data = fs::temp_directory_path() / ("gamehost-bench-boot-" + std::to_string(getpid()));
  const std::string requiring = RequireEveryModule(content / "Game/LuaFiles");
  const std::vector<std::string> host{GAMEHOST_RUNNER,  "--frames", "1",          "--content",
                                      content.string(), "--data",   data.string()};
  const std::vector<std::string> lua{"lua5.4", "-e", requiring};
  const std::vector<std::string> emptyLua{"lua5.4", "-e", ""};

  std::vector<double> hostSeconds, luaSeconds, emptySeconds;
  try {
    RunSeconds(host);  // the first run fills the data folder and the file cache
    for (int run = 0; run < runs; ++run) {
      hostSeconds.push_back(RunSeconds(host));
      luaSeconds.push_back(RunSeconds(lua));
      emptySeconds.push_back(RunSeconds(emptyLua));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_boot: %s\n", error.what());
    fs::remove_all(data);
    return 1;
  }
  fs::remove_all(data);

  const double hostMedian = Median(hostSeconds), luaMedian = Median(luaSeconds), emptyMedian = Median(emptySeconds);
  std::printf("median of %d runs each, interleaved\n", runs);
  std::printf("gamehost --frames 1                        %7.2f ms\n", hostMedian * 1000);
  std::printf("lua5.4 requiring the same modules          %7.2f ms\n", luaMedian * 1000);
  std::printf("lua5.4 -e ''                               %7.2f ms\n", emptyMedian * 1000);
  const double ratio = hostMedian / luaMedian;
  std::printf("gamehost --frames 1 / lua5.4 requiring the same modules = %.3f (target <= %.2f) %s\n", ratio, Target,
              ratio <= Target ? "met" : "MISSED");
  return 0;
}
