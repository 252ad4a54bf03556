// How long the runner takes from its start to the end of the first frame that ran the game's Lua
// Update, against the stand-alone Lua interpreter requiring the same modules from the same files
// and calling root's Update once: both as processes, their runs interleaved, each writing to
// /dev/null. Measured on the sample game and on a copy of it with a hundred times as many modules,
// which also tells what one more module costs each side.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double Target = 1.5;
constexpr int ModuleFactor = 100;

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

std::vector<std::string> ModulesOf(const fs::path& sources) {
  std::vector<std::string> modules;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (entry.path().extension() != ".lua") continue;
    std::string module = fs::relative(entry.path(), sources).replace_extension().string();
    std::replace(module.begin(), module.end(), '/', '.');
    modules.push_back(module);
  }
  std::sort(modules.begin(), modules.end());
  return modules;
}

// A chunk that requires every module of the game's sources, main first, as its start does, and
// calls root's Update once as its first Lua frame does; the host values that Update reads are
// given.
std::string RequireEveryModule(const fs::path& sources) {
  std::string chunk =
      "host = { Time = { time = 0 }, Game = {} } package.path = '" + (sources / "?.lua").string() + "' require('main')";
  for (const auto& module : ModulesOf(sources))
    if (module != "main") chunk += " require('" + module + "')";
  return chunk + " local root = require('root') root.Update(root.new())";
}

// A module the size and shape of the sample's: a class with a constructor, an Update and a few
// helpers.
std::string GeneratedModule(int number) {
  const std::string name = "Generated" + std::to_string(number);
  return "-- A generated module: it keeps a counter and a list.\n"
         "local " +
         name + " = {}\n" + name + ".__index = " + name +
         "\n\n"
         "local Step = " +
         std::to_string(number % 7 + 1) +
         "\n\n"
         "function " +
         name +
         ".new(start)\n"
         "  return setmetatable({ count = start or 0, items = {} }, " +
         name +
         ")\n"
         "end\n\n"
         "function " +
         name +
         ":Add(item)\n"
         "  self.items[#self.items + 1] = item\n"
         "  return #self.items\n"
         "end\n\n"
         "function " +
         name +
         ":Total()\n"
         "  local total = 0\n"
         "  for _, item in ipairs(self.items) do\n"
         "    total = total + item\n"
         "  end\n"
         "  return total\n"
         "end\n\n"
         "function " +
         name +
         ":Update()\n"
         "  self.count = self.count + Step\n"
         "  if self.count > 100 then\n"
         "    self.count = 0\n"
         "    print(\"" +
         name +
         ": wrapped\")\n"
         "  end\n"
         "end\n\n"
         "return " +
         name + "\n";
}

// A copy of the sample game whose main requires generated modules until the game has a hundred
// times as many, packed as the game ships.
fs::path ManyModulesCopy(const fs::path& content, const fs::path& copy) {
  fs::remove_all(copy);
  fs::copy(content, copy, fs::copy_options::recursive);
  const fs::path sources = copy / "Game/LuaFiles";
  const int sampleCount = static_cast<int>(ModulesOf(sources).size());
  fs::create_directories(sources / "generated");
  std::ofstream main(sources / "main.lua", std::ios::app);
  for (int number = 1; number <= sampleCount * (ModuleFactor - 1); ++number) {
    std::ofstream(sources / "generated" / ("m" + std::to_string(number) + ".lua")) << GeneratedModule(number);
    main << "require(\"generated.m" << number << "\")\n";
  }
  main.close();
  RunSeconds({GAMEHOST_RUNNER, "pack", "--content", copy.string()});
  return copy;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct BootTimes {
  std::size_t Modules;
  double Host, Lua;
};

BootTimes MeasureBoot(const fs::path& content, const fs::path& data, int runs) {
  const std::vector<std::string> host{GAMEHOST_RUNNER, "--until-lua-frame", "--content", content.string(),
                                      "--data",        data.string()};
  const std::vector<std::string> lua{"lua5.4", "-e", RequireEveryModule(content / "Game/LuaFiles")};
  RunSeconds(host);  // the first run fills the data folder and the file cache
  RunSeconds(lua);
  std::vector<double> hostSeconds, luaSeconds;
  for (int run = 0; run < runs; ++run) {
    hostSeconds.push_back(RunSeconds(host));
    luaSeconds.push_back(RunSeconds(lua));
  }
  return {ModulesOf(content / "Game/LuaFiles").size(), Median(hostSeconds), Median(luaSeconds)};
}

void PrintRatio(const std::string& what, double ratio) {
  std::printf("%s = %.3f (target <= %.2f) %s\n", what.c_str(), ratio, Target, ratio <= Target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 41;
  const fs::path content = GAMEHOST_SAMPLE_CONTENT;
  const fs::path scratch = fs::temp_directory_path() / ("gamehost-bench-boot-" + std::to_string(getpid()));
  std::vector<BootTimes> times;
  try {
    times.push_back(MeasureBoot(content, scratch / "data", runs));
    times.push_back(MeasureBoot(ManyModulesCopy(content, scratch / "many"), scratch / "many-data", runs));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_boot: %s\n", error.what());
    fs::remove_all(scratch);
    return 1;
  }
  fs::remove_all(scratch);

  std::printf("median of %d runs each, interleaved\n", runs);
  for (const auto& boot : times) {
    std::printf("%5zu modules: gamehost --until-lua-frame %7.2f ms, lua5.4 requiring them %7.2f ms\n", boot.Modules,
                boot.Host * 1000, boot.Lua * 1000);
    PrintRatio(
        "gamehost to the first Lua frame / lua5.4 requiring the same " + std::to_string(boot.Modules) + " modules",
        boot.Host / boot.Lua);
  }
  const double added = static_cast<double>(times[1].Modules - times[0].Modules);
  std::printf("each further module: gamehost %.1f us, lua5.4 %.1f us\n", (times[1].Host - times[0].Host) / added * 1e6,
              (times[1].Lua - times[0].Lua) / added * 1e6);
  return 0;
}
