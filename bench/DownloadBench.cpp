// The bundle download against the curl command-line tool: 40 files of 1 MiB each from a loopback
// server, first through the host's download task, then with one curl process per file, one after
// another as the task fetches them. Both write every file to disk. Each side runs several times,
// alternating; the medians and their ratio are printed with the target.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

constexpr std::size_t FileBytes = std::size_t{1} << 20;
constexpr int GroupCount = 18;  // 4 + 2 x 18 = 40 files in the download list
constexpr int Repetitions = 7;
constexpr double Target = 1.15;

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The server folder: every file of the download list 1 MiB of random bytes, and the signed list
// naming 18 groups, its first group given enough asset names to make it 1 MiB as well. The task
// checks sizes and digests, not what the bundles hold.
std::vector<std::string> PublishFolder(const fs::path& folder, const bundles::PrivateKey& key) {
  fs::create_directories(folder);
  std::mt19937_64 random(42);
  bundles::ResourceTable table;
  std::vector<std::string> names{"Android", "Android.manifest"};
  for (int group = 0; group < GroupCount; ++group) {
    const std::string keyName = "group" + std::to_string(group);
    table.Groups.push_back({keyName, {"Text/" + keyName}});
    names.push_back(keyName);
    names.push_back(keyName + ".manifest");
  }
  names.emplace_back("version.txt");
  for (const auto& name : names) {
    std::string bytes(FileBytes, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    WriteFile(folder / name, bytes);
    table.Files.push_back({name, bytes.size(), bundles::Sha256(bytes)});
  }
  // Each asset name costs its length and a 4-byte length in the list.
  for (std::size_t asset = 0, listBytes = 0; listBytes < FileBytes; ++asset) {
    table.Groups.front().Assets.push_back("Text/levels/level-" + std::to_string(1'000'000 + asset));
    listBytes += 4 + table.Groups.front().Assets.back().size();
  }
  WriteFile(folder / bundles::BundleList::FileName, bundles::BundleList::Write(table, key));
  names.insert(names.begin(), bundles::BundleList::FileName);
  return names;
}

double HostDownloadSeconds(host::HotUpdateSystem& system) {
  const auto started = Clock::now();
  host::UpdateCheck::StepUntilEnded(system.StartTask(host::HotUpdateSystemPeer::LoadRemoteABFiles(system)), 1.0f / 60);
  return std::chrono::duration<double>(Clock::now() - started).count();
}

void RunCurl(const std::string& url, const fs::path& output) {
  const std::string outputText = output.string();
  std::vector<std::string> arguments{"curl", "--silent", "--show-error", "--fail", "--output", outputText, url};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start curl: is it installed?");
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed on " + url);
}

double CurlDownloadSeconds(const std::string& folderUrl, const std::vector<std::string>& names, const fs::path& into) {
  fs::remove_all(into);
  fs::create_directories(into);
  const auto started = Clock::now();
  for (const auto& name : names) RunCurl(folderUrl + name, into / name);
  return std::chrono::duration<double>(Clock::now() - started).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("gamehost-bench-download-" + std::to_string(getpid()));
  fs::remove_all(root);
  const auto key = bundles::PrivateKey::Generate();
  const auto names = PublishFolder(root / "server/AssetBundles/Android", key);
  LoopbackFileServer server(root / "server");

  fs::create_directories(root / "content/Game/Resources");
  fs::create_directories(root / "content/Game/Scenes");
  WriteFile(root / "content/Game/Resources/HotUpdateSettings.asset.json",
            R"({"type": "HotUpdateSettings", "fields": {"ServerAddress": ")" + server.BaseUrl() +
                R"(", "BundleListPublicKey": ")" + key.Public().ToHex() + R"("}})");
  engine::EngineSettings settings;
  settings.ContentPath = root / "content";
  settings.PersistentDataPath = root / "persistent";
  engine::Engine engine(settings);
  host::ComposeHost();
  // The task's log lines would measure the terminal; curl prints nothing either.
  FacadeSilenced silenced;
  auto& system = engine::SceneObject::Create("Updates").AddComponent<host::HotUpdateSystem>();

  std::vector<double> hostSeconds, curlSeconds;
  for (int run = 0; run < Repetitions; ++run) {
    hostSeconds.push_back(HostDownloadSeconds(system));
    curlSeconds.push_back(CurlDownloadSeconds(server.BaseUrl() + "AssetBundles/Android/", names, root / "curl"));
  }
  const std::size_t written = std::distance(fs::directory_iterator(host::HotUpdateSystem::GetPA()), {});
  fs::remove_all(root);
  if (written != names.size()) {
    std::fprintf(stderr, "the download task wrote %zu of %zu files\n", written, names.size());
    return 1;
  }

  const double host = Median(hostSeconds), curl = Median(curlSeconds);
  std::printf("%zu files of 1 MiB each, median of %d runs each\n", names.size(), Repetitions);
  std::printf("LoadRemoteABFiles           %8.1f ms\n", host * 1000);
  std::printf("curl, one process per file  %8.1f ms\n", curl * 1000);
  std::printf("ratio LoadRemoteABFiles / curl = %.3f (target <= %.2f)\n", host / curl, Target);
  return 0;
}
