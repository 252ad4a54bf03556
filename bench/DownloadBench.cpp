// The bundle download against the curl command-line tool, on two sets of files from a loopback
// server: 40 files of 1 MiB, and 8 files of 24 MiB. The host's download task fetches, checks the
// size and SHA-256 of, and writes every file; the reference is one curl process fetching the same
// list over one connection and writing every file, and `curl --parallel` is shown beside it. The
// sides alternate, several runs each; the medians and their ratios are printed with the target.
#include <spawn.h>
#include <sys/wait.h>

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

constexpr std::size_t ListBytes = std::size_t{1} << 20;
constexpr int Repetitions = 7;
constexpr double Target = 1.05;

// A download list of 4 + 2 x Groups files of FileBytes each.
struct FileSet {
  const char* Name;
  int Groups;
  std::size_t FileBytes;
};
constexpr FileSet Sets[] = {
    {"40 files of 1 MiB", 18, std::size_t{1} << 20},
    {"8 files of 24 MiB", 2, std::size_t{24} << 20},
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
  for (std::size_t asset = 0, listBytes = 0; listBytes < ListBytes; ++asset) {
    table.Groups.front().Assets.push_back("Text/levels/level-" + std::to_string(1'000'000 + asset));
    listBytes += 4 + table.Groups.front().Assets.back().size();
  }
  WriteFile(folder / bundles::BundleList::FileName, bundles::BundleList::Write(table, key));
  names.insert(names.begin(), bundles::BundleList::FileName);
  return names;
}

// Each side starts from an empty folder, as curl's does: removing the files of the run before is
// the file system's work, which the task's own emptying of its folder would otherwise time.
double HostDownloadSeconds(host::HotUpdateSystem& system) {
  fs::remove_all(host::HotUpdateSystem::GetPA());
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

// Times every side on one set; false when the task did not write every file.
bool MeasureSet(const fs::path& root, const FileSet& set) {
  const auto key = bundles::PrivateKey::Generate();
  const auto names = PublishFolder(root / "server/AssetBundles/Android", key, set);
  LoopbackFileServer server(root / "server");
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
  std::vector<double> hostSeconds, curlSeconds, parallelSeconds;
  for (int run = 0; run < Repetitions; ++run) {
    hostSeconds.push_back(HostDownloadSeconds(system));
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
  return true;
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("gamehost-bench-download-" + std::to_string(getpid()));
  bool complete = true;
  for (const FileSet& set : Sets) {
    fs::remove_all(root);
    complete = MeasureSet(root, set) && complete;
  }
  fs::remove_all(root);
  return complete ? 0 : 1;
}
