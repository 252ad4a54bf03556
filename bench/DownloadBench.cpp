// The bundle download against the curl command-line tool, on three sets of files from a loopback
// server running in a process of its own: 40 files of 1 MiB, 8 files of 24 MiB and 1,000 files of
// 4 KiB. The host's download task fetches, checks the size and SHA-256 of, stages and switches in
// every file; the reference is one curl process fetching the same list over one connection and
// writing every file, and `curl --parallel` is shown beside it. On the 1,000 small files, an
// update of the unchanged installation is also held against the full download. The sides
// alternate, several runs each; the medians and their ratios are printed with the targets.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "platform/bundles/BundleList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Http.h"
#include "support/LogSwitch.h"
#include "support/LoopbackFileServer.h"
#include "update/HotUpdateSystem.h"
#include "update/UpdateCheck.h"

extern char** environ;

namespace host {

// Runs only the download task, not the version check that the content owner's check adds.
struct HotUpdateSystemPeer {
  static engine::Task LoadRemoteABFiles(HotUpdateSystem& system) { return system.LoadRemoteABFiles(); }
};

}  // namespace host

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Repetitions = 7;
constexpr double Target = 1.05;
constexpr double UnchangedTarget = 0.05;

// A download list of 4 + 2 x Groups files of FileBytes each, and the list padded to ListBytes
// with asset names (0: as long as its records make it).
struct FileSet {
  const char* Name;
  int Groups;
  std::size_t FileBytes;
  std::size_t ListBytes;
  bool TimeUnchangedUpdate;
};
constexpr FileSet Sets[] = {
    {"40 files of 1 MiB", 18, std::size_t{1} << 20, std::size_t{1} << 20, false},
    {"8 files of 24 MiB", 2, std::size_t{24} << 20, std::size_t{1} << 20, false},
    {"1000 files of 4 KiB", 498, std::size_t{4} << 10, 0, true},
};

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The server folder: every file of the download list random bytes, and the signed list naming the
// groups, its first group given enough asset names to make it 1 MiB. The task checks sizes and
// digests, not what the bundles hold.
std::vector<std::string> PublishFolder(const fs::path& folder, const bundles::PrivateKey& key, const FileSet& set) {
  fs::create_directories(folder);
  std::mt19937_64 random(42);
  bundles::ResourceTable table;
  std::vector<std::string> names{"Android", "Android.manifest"};
  for (int group = 0; group < set.Groups; ++group) {
    const std::string keyName = "group" + std::to_string(group);
    table.Groups.push_back({keyName, {"Text/" + keyName}});
    names.push_back(keyName);
    names.push_back(keyName + ".manifest");
  }
  names.emplace_back("version.txt");
  for (const auto& name : names) {
    std::string bytes(set.FileBytes, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    WriteFile(folder / name, bytes);
    table.Files.push_back({name, bytes.size(), bundles::Sha256(bytes)});
  }
  // Each asset name costs its length and a 4-byte length in the list.
  for (std::size_t asset = 0, listBytes = 0; listBytes < set.ListBytes; ++asset) {
    table.Groups.front().Assets.push_back("Text/levels/level-" + std::to_string(1'000'000 + asset));
    listBytes += 4 + table.Groups.front().Assets.back().size();
  }
  WriteFile(folder / bundles::BundleList::FileName, bundles::BundleList::Write(table, key));
  names.insert(names.begin(), bundles::BundleList::FileName);
  return names;
}

// A full download starts from an empty data folder, as curl's does: removing the files of the run
// before is the file system's work. An update of an unchanged installation starts from the
// folder a full download left.
double HostDownloadSeconds(host::HotUpdateSystem& system, bool unchanged) {
  if (!unchanged) fs::remove_all(engine::Engine::Get().Application.PersistentDataPath / "AssetBundles");
  const auto started = Clock::now();
  const auto task = system.StartTask(host::HotUpdateSystemPeer::LoadRemoteABFiles(system));
  auto& engine = engine::Engine::Get();
  // As the content owner's check steps the frames.
  while (task.Running()) {
    engine.Step(1.0f / 60);
    if (task.Running() && engine.Http.Pending() > 0) engine.Http.WaitForCompletion(std::chrono::milliseconds(100));
  }
  return std::chrono::duration<double>(Clock::now() - started).count();
}

void RunCurl(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start curl: is it installed?");
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
}

// One curl process for the whole list, each address followed by the file it is written to.
double CurlDownloadSeconds(const std::string& folderUrl, const std::vector<std::string>& names, const fs::path& into,
                           bool parallel) {
  fs::remove_all(into);
  fs::create_directories(into);
  std::vector<std::string> arguments{"curl", "--silent", "--show-error", "--fail"};
  // No more connections than the loopback server has threads: one more would wait for an idle
  // connection to time out.
  if (parallel) arguments.insert(arguments.end(), {"--parallel", "--parallel-max", "8", "--no-progress-meter"});
  for (const auto& name : names) {
    arguments.push_back(folderUrl + name);
    arguments.emplace_back("--output");
    arguments.push_back((into / name).string());
  }
  const auto started = Clock::now();
  RunCurl(std::move(arguments));
  return std::chrono::duration<double>(Clock::now() - started).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void WriteSettings(const fs::path& content, const std::string& serverUrl, const bundles::PrivateKey& key) {
  fs::create_directories(content / "Game/Resources");
  fs::create_directories(content / "Game/Scenes");
  WriteFile(content / "Game/Resources/HotUpdateSettings.asset.json",
            R"({"type": "HotUpdateSettings", "fields": {"ServerAddress": ")" + serverUrl +
                R"(", "BundleListPublicKey": ")" + key.Public().ToHex() + R"("}})");
}

void PrintRatio(const std::string& set, const char* side, double ratio) {
  std::printf("LoadRemoteABFiles / %s, %s = %.3f (target <= %.2f) %s\n", side, set.c_str(), ratio, Target,
              ratio <= Target ? "met" : "MISSED");
}

// The loopback server, in a process of its own so that it takes no core and no memory bandwidth
// from the client's: this program again, told to serve a folder.
class ServerProcess {
 public:
  explicit ServerProcess(const fs::path& folder) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("no pipe for the server process");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string self = fs::read_symlink("/proc/self/exe").string(), serve = "--serve", where = folder.string();
    char* argv[] = {self.data(), serve.data(), where.data(), nullptr};
    const int spawned = posix_spawn(&_pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    char port[16] = {};
    const ssize_t read = spawned == 0 ? ::read(pipe[0], port, sizeof port - 1) : -1;
    ::close(pipe[0]);
    if (read <= 0) throw std::runtime_error("the server process did not start");
    _baseUrl = "http://127.0.0.1:" + std::string(port, static_cast<std::size_t>(read)) + "/";
  }
  ~ServerProcess() {
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
  }
  const std::string& BaseUrl() const { return _baseUrl; }

 private:
  pid_t _pid = 0;
  std::string _baseUrl;
};

int Serve(const fs::path& folder) {
  LoopbackFileServer server(folder);
  std::printf("%d", server.Port());
  std::fflush(stdout);
  ::pause();  // until the benchmark ends it
  return 0;
}

// Times every side on one set; false when the task did not write every file.
bool MeasureSet(const fs::path& root, const FileSet& set) {
  const auto key = bundles::PrivateKey::Generate();
  const auto names = PublishFolder(root / "server/AssetBundles/Android", key, set);
  ServerProcess server(root / "server");
  WriteSettings(root / "content", server.BaseUrl(), key);
  engine::EngineSettings settings;
  settings.ContentPath = root / "content";
  settings.PersistentDataPath = root / "persistent";
  engine::Engine engine(settings);
  host::ComposeHost();
  // The task's log lines would measure the terminal; curl prints nothing either.
  FacadeSilenced silenced;
  auto& system = engine::SceneObject::Create("Updates").AddComponent<host::HotUpdateSystem>();

  const std::string folderUrl = server.BaseUrl() + "AssetBundles/Android/";
  std::vector<double> hostSeconds, curlSeconds, parallelSeconds, unchangedSeconds;
  for (int run = 0; run < Repetitions; ++run) {
    hostSeconds.push_back(HostDownloadSeconds(system, false));
    if (set.TimeUnchangedUpdate) unchangedSeconds.push_back(HostDownloadSeconds(system, true));
    curlSeconds.push_back(CurlDownloadSeconds(folderUrl, names, root / "curl", false));
    parallelSeconds.push_back(CurlDownloadSeconds(folderUrl, names, root / "curl", true));
  }
  const std::size_t written = std::distance(fs::directory_iterator(host::HotUpdateSystem::GetPA()), {});
  if (written != names.size()) {
    std::fprintf(stderr, "the download task wrote %zu of %zu files\n", written, names.size());
    return false;
  }

  const double host = Median(hostSeconds), curl = Median(curlSeconds), parallel = Median(parallelSeconds);
  std::printf("%s and the list, median of %d runs each\n", set.Name, Repetitions);
  std::printf("  LoadRemoteABFiles                        %8.1f ms\n", host * 1000);
  std::printf("  curl, one process, one connection        %8.1f ms\n", curl * 1000);
  std::printf("  curl --parallel, one process             %8.1f ms\n", parallel * 1000);
  PrintRatio(set.Name, "one curl process", host / curl);
  std::printf("LoadRemoteABFiles / curl --parallel, %s = %.3f\n", set.Name, host / parallel);
  if (set.TimeUnchangedUpdate) {
    const double unchanged = Median(unchangedSeconds);
    std::printf("  LoadRemoteABFiles, installation unchanged %7.1f ms\n", unchanged * 1000);
    const double ratio = unchanged / host;
    std::printf("LoadRemoteABFiles unchanged / full, %s = %.3f (target <= %.2f) %s\n", set.Name, ratio, UnchangedTarget,
                ratio <= UnchangedTarget ? "met" : "MISSED");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--serve") return Serve(argv[2]);
  const fs::path root = fs::temp_directory_path() / ("gamehost-bench-download-" + std::to_string(getpid()));
  bool complete = true;
  for (const FileSet& set : Sets) {
    fs::remove_all(root);
    complete = MeasureSet(root, set) && complete;
  }
  fs::remove_all(root);
  return complete ? 0 : 1;
}
