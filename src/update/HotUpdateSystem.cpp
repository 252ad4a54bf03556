#include "HotUpdateSystem.h"

#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "HotUpdateSettings.h"
#include "IOHelper.h"
#include "VersionFile.h"
#include "core/Events.h"
#include "core/Incident.h"
#include "log/Log.h"
#include "platform/bundles/BundleList.h"
#include "platform/bundles/Digest.h"
#include "platform/bundles/PackagedFolderFlag.h"
#include "platform/bundles/PlatformFolder.h"
#include "platform/engine/Engine.h"
#include "platform/net/Http.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* VersionFileName = "version.txt";
constexpr const char* ManifestSuffix = ".manifest";
// The version file is a short XML list of versions, a few KiB.
constexpr std::size_t VersionFileLimit = std::size_t{64} << 10;
// The bundle list names every asset of the game, some tens of bytes each: room for a hundred
// thousand.
constexpr std::size_t BundleListLimit = std::size_t{4} << 20;
// The list is asked for before anything else of the download, so however long a server says it
// is, or without a length, it arrives within about a minute: the allowance and at most 32 s.
constexpr std::uint64_t BundleListFloorBytesPerSecond = std::uint64_t{128} << 10;
// Requests in flight while a downloaded file is checked and written: the connection stays busy
// with the next file meanwhile, and no more than this many bodies are held at once.
constexpr std::size_t RequestsAhead = 2;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// As the file system joins paths; addresses are joined the same way.
std::string Join(const std::string& first, const std::string& second) {
  if (!second.empty() && IsSeparator(second.front())) return second;
  if (first.empty() || IsSeparator(first.back())) return first + second;
  return first + "/" + second;
}

// The writable data folder holds what the host itself put there. A symbolic link below it was not
// made by the host and may point anywhere, so emptying or filling the bundle folder never follows
// one: each link on the way, the bundle folder's own included, is replaced by a real folder. The
// link's target is left as it was.
void ReplaceLinksOnTheWay(const fs::path& dataFolder, const fs::path& below) {
  fs::path path = dataFolder;
  for (const fs::path& part : below.lexically_normal()) {
    if (part.empty()) continue;
    path /= part;
    if (!fs::is_symlink(fs::symlink_status(path))) continue;
    fs::remove(path);
    Log::LogWarning("The symbolic link " + path.string() + " was replaced by a folder");
  }
}

void RecreateBundleFolder() {
  ReplaceLinksOnTheWay(engine::Engine::Get().Application.PersistentDataPath, HotUpdateSystem::GetA());
  const std::string folder = HotUpdateSystem::GetPA();
  fs::remove_all(folder);
  fs::create_directories(folder);
}

std::shared_ptr<net::HttpRequest> Get(const std::string& url, std::size_t limit,
                                      std::uint64_t floorBytesPerSecond = net::HttpOptions{}.FloorBytesPerSecond) {
  net::HttpOptions options;
  options.MaxBodyBytes = limit;
  options.FloorBytesPerSecond = floorBytesPerSecond;
  return engine::Engine::Get().Http.Get(url, options);
}

// Every file of the download list but the list itself must be recorded in the signed list, so
// that each download can be checked before it is written.
std::vector<std::string> DownloadList(const bundles::ResourceTable& table) {
  std::vector<std::string> list{bundles::BundleList::FileName, "Android", std::string("Android") + ManifestSuffix};
  for (const auto& group : table.Groups) {
    list.push_back(group.Key);
    list.push_back(group.Key + ManifestSuffix);
  }
  list.emplace_back(VersionFileName);
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!table.FindFile(list[i]))
      throw bundles::BundleListError("The bundle list records no size and digest for " + list[i]);
  return list;
}

// Why a downloaded body may not be written, or nothing when it matches what the list records.
std::string Mismatch(const std::string& entry, const std::string& body, const std::string& verifiedList,
                     const bundles::ResourceTable& table, const std::string& url) {
  if (entry == bundles::BundleList::FileName) {
    if (body == verifiedList) return {};
    return "The second copy of " + entry + " differs from the verified one (GET " + url + ")";
  }
  const bundles::FileRecord& record = *table.FindFile(entry);
  if (body.size() != record.Size)
    return entry + " has " + std::to_string(body.size()) + " bytes where the bundle list records " +
           std::to_string(record.Size) + " (GET " + url + ")";
  if (bundles::Sha256(body) != record.Sha256)
    return "The SHA-256 digest of " + entry + " differs from the bundle list's (GET " + url + ")";
  return {};
}

}  // namespace

void HotUpdateSystem::Initialize() {
  GameSystem::Initialize();
  StartTask(StartUpdate());
}

engine::Task HotUpdateSystem::StartUpdate() {
  Incident::SendEvent(StartPlay{});
  co_await engine::NextFrame{};
}

engine::Task HotUpdateSystem::LoadRemoteVersion() {
  const auto request = Get(RomoteVersionPath(), VersionFileLimit);
  auto done = [&] { return request->IsDone(); };
  co_await engine::WaitUntil{done};
  if (request->Failed()) {
    Log::LogParas({request->Error()});
    co_return;
  }
  RemoteVar = LoadVersion(request->Text());
}

engine::Task HotUpdateSystem::LoadRemoteABFiles() {
  _lastDownload = {};
  RecreateBundleFolder();
  const std::string listUrl = Join(GetIA(), net::UrlPathSegment(bundles::BundleList::FileName));
  Log::LogParas({listUrl});
  const auto listRequest = Get(listUrl, BundleListLimit, BundleListFloorBytesPerSecond);
  auto listDone = [&] { return listRequest->IsDone(); };
  co_await engine::WaitUntil{listDone};
  if (listRequest->Failed()) {
    _lastDownload.ListError = listRequest->Error();
    co_return;
  }

  const std::string& verifiedList = listRequest->Bytes();
  const auto key = bundles::PublicKey::FromHex(HotUpdateSettings::Current().BundleListPublicKey);
  const bundles::ResourceTable table = bundles::BundleList::Read(verifiedList, key);
  const std::vector<std::string> list = DownloadList(table);
  _lastDownload.Listed = list.size();

  // The folder was emptied above, so a crash of the machine during the download loses only this
  // download however its bundles are written: they wait for the disk once, together, when the
  // version file that ends the list is committed after them, staged Alone. A version file in the
  // folder thus means that every bundle written before it is whole.
  storage::AtomicFileBatch downloaded(_syncBundle);
  std::deque<std::shared_ptr<net::HttpRequest>> requests;
  std::size_t requested = 0;
  for (const std::string& entry : list) {
    for (; requested < list.size() && requests.size() < RequestsAhead; ++requested) {
      const std::string& next = list[requested];
      const std::size_t limit = next == list.front() ? verifiedList.size() : table.FindFile(next)->Size;
      requests.push_back(Get(Join(GetIA(), net::UrlPathSegment(next)), limit));
    }
    const auto request = std::move(requests.front());
    requests.pop_front();
    const std::string& url = request->Url();
    auto done = [&] { return request->IsDone(); };
    co_await engine::WaitUntil{done};
    if (request->Failed()) {
      Log::LogParas({request->Error()});
      continue;
    }
    const std::string& body = request->Bytes();
    const std::string localPath = Join(GetPA(), entry);
    // The digest is checked on a thread of its own while the bytes go to disk beside their file: a
    // large file would otherwise wait for the one and then the other, and the last file's wait is
    // the end of the download. Only checked bytes replace the file.
    auto mismatch = std::async(std::launch::async, [&] { return Mismatch(entry, body, verifiedList, table, url); });
    const auto durability =
        &entry == &list.back() ? storage::StagedFile::Durability::Alone : storage::StagedFile::Durability::Batched;
    storage::StagedFile staged(localPath, body, durability);
    if (const std::string text = mismatch.get(); !text.empty()) {
      Log::LogParas({text});
      continue;
    }
    Log::LogParas({"abNameList:" + std::to_string(list.size()) + ":" + localPath});
    IOHelper::CommitFile(downloaded, staged);
    ++_lastDownload.Written;
  }
  // Without a version file, for a download that is reported done.
  downloaded.MakeDurable();
}

void HotUpdateSystem::CopyFiles() {
  if (!bundles::PackagedFolderFlag::Get()) return;
  RecreateBundleFolder();
  IOHelper::DirectoryCopy2(GetSA(), GetPA(), true, true);
  bundles::PackagedFolderFlag::Set(false);
}

void HotUpdateSystem::UpdateError() { Log::LogParas({"UpdateError"}); }

Ver HotUpdateSystem::LoadVersion(std::string_view strContent) { return VersionFile::Parse(strContent); }

std::string HotUpdateSystem::GetI() { return CheckServerAddress(HotUpdateSettings::Current().ServerAddress); }

std::string HotUpdateSystem::GetA() { return "AssetBundles/" + bundles::RunningPlatformFolder(); }

std::string HotUpdateSystem::GetIA() { return Join(GetI(), GetA()); }

std::string HotUpdateSystem::GetPA() {
  return Join(engine::Engine::Get().Application.PersistentDataPath.string(), GetA());
}

std::string HotUpdateSystem::GetSA() {
  return Join(engine::Engine::Get().Application.StreamingAssetsPath.string(), GetA());
}

std::string HotUpdateSystem::RomoteVersionPath() { return Join(GetIA(), VersionFileName); }

std::string HotUpdateSystem::LocalVersionPath() { return Join(GetPA(), VersionFileName); }

}  // namespace host
