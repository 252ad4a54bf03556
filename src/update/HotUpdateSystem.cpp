#include "HotUpdateSystem.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "BundleStaging.h"
#include "ContentTrial.h"
#include "HotUpdateSettings.h"
#include "IOHelper.h"
#include "VersionFile.h"
#include "core/Events.h"
#include "core/Incident.h"
#include "log/Log.h"
#include "platform/bundles/BundleFolder.h"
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

net::HttpOptions RequestOptions(std::size_t limit, std::uint64_t rangeFrom = 0) {
  net::HttpOptions options;
  options.MaxBodyBytes = limit;
  options.RangeFrom = rangeFrom;
  options.UserAgent = std::string("gamehost/") + GAMEHOST_VERSION;
  if (const std::string& caFile = HotUpdateSettings::Current().CaFile; !caFile.empty())
    options.CaFile = engine::Engine::Get().Application.DataPath / caFile;
  return options;
}

std::shared_ptr<net::HttpRequest> Get(const std::string& url, std::size_t limit, std::uint64_t rangeFrom = 0) {
  return engine::Engine::Get().Http.Get(url, RequestOptions(limit, rangeFrom));
}

std::vector<std::string> DownloadList(const bundles::ResourceTable& table) {
  std::vector<std::string> list{bundles::BundleList::FileName, "Android", std::string("Android") + ManifestSuffix};
  for (const auto& group : table.Groups) {
    list.push_back(group.Key);
    list.push_back(group.Key + ManifestSuffix);
  }
  list.emplace_back(VersionFileName);
  return list;
}

// The size and digest each entry must have, so that each download can be checked before it is
// written: every file but the list itself must be recorded in the signed list, and the list's
// second copy must be the verified one. Looked up through an index: a list of a thousand files
// would otherwise cost a million comparisons of names.
std::vector<bundles::FileRecord> Records(const std::vector<std::string>& list, const bundles::ResourceTable& table,
                                         const std::string& verifiedList) {
  std::unordered_map<std::string_view, const bundles::FileRecord*> recorded;
  for (const auto& file : table.Files) recorded.emplace(file.Name, &file);
  std::vector<bundles::FileRecord> records{{list.front(), verifiedList.size(), bundles::Sha256(verifiedList)}};
  for (std::size_t i = 1; i < list.size(); ++i) {
    const auto found = recorded.find(list[i]);
    if (found == recorded.end())
      throw bundles::BundleListError("The bundle list records no size and digest for " + list[i]);
    records.push_back(*found->second);
  }
  return records;
}

// Why a downloaded body may not be written, or nothing when it matches what the list records.
std::string Mismatch(const bundles::FileRecord& record, const std::string& body, const std::string& url) {
  if (record.Name == bundles::BundleList::FileName) {
    if (body.size() == record.Size && bundles::Sha256(body) == record.Sha256) return {};
    return "The second copy of " + record.Name + " differs from the verified one (GET " + url + ")";
  }
  if (body.size() != record.Size)
    return record.Name + " has " + std::to_string(body.size()) + " bytes where the bundle list records " +
           std::to_string(record.Size) + " (GET " + url + ")";
  if (bundles::Sha256(body) != record.Sha256)
    return "The SHA-256 digest of " + record.Name + " differs from the bundle list's (GET " + url + ")";
  return {};
}

// What became of an entry's request: its whole body, or why there is none.
struct Received {
  std::string Body;
  std::string Error;
  bool Resumed = false;
};

// The entry's whole body from a finished request, or why there is none. A request that asked for
// the rest after partialBytes kept from an earlier try gets the kept bytes put in front; bytes
// that arrive before a transfer is cut off are kept for the next try.
Received Receive(const net::HttpRequest& request, const BundleStaging& staging, const std::string& entry,
                 std::uint64_t partialBytes) {
  const bool continued = partialBytes > 0 && request.ResponseCode() == 206;
  std::string body = continued ? staging.Partial(entry) + request.Bytes() : request.Bytes();
  if (!request.Failed()) return {std::move(body), {}, continued};
  const bool cutOff = request.GetResult() == net::HttpRequest::Result::ConnectionError &&
                      (request.ResponseCode() == 200 || continued) && body.size() > partialBytes;
  if (cutOff) staging.KeepPartial(entry, body);
  return {{}, request.Error(), continued};
}

}  // namespace

void HotUpdateSystem::Initialize() {
  GameSystem::Initialize();
  _onTrial = !engine::Engine::Get().Application.PersistentDataPath.empty() && ContentTrial(GetPA()).Begin();
  // After any rollback, so that the game plays the version that stays; before StartPlay, so that
  // the Lua game reads it from its main on.
  bundles::OverlayActiveBundles(engine::Engine::Get().Resources);
  StartTask(StartUpdate());
}

void HotUpdateSystem::Release() {
  if (_trialRunning) ContentTrial(GetPA()).Retry();
}

engine::Task HotUpdateSystem::StartUpdate() {
  // A Lua main that fails raises here, and the trial is never passed.
  Incident::SendEvent(StartPlay{});
  if (_onTrial) StartTask(PassTrial());
  co_await engine::NextFrame{};
}

engine::Task HotUpdateSystem::PassTrial() {
  _trialRunning = true;
  for (int frame = 0; frame < HotUpdateSettings::Current().TrialFrames; ++frame) co_await engine::NextFrame{};
  _trialRunning = false;
  ContentTrial(GetPA()).Pass();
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
  _progress = {};
  ReplaceLinksOnTheWay(engine::Engine::Get().Application.PersistentDataPath, GetA());
  const std::string listUrl = Join(GetIA(), net::UrlPathSegment(bundles::BundleList::FileName));
  Log::LogParas({listUrl});
  net::HttpOptions listOptions = RequestOptions(BundleListLimit);
  listOptions.FloorBytesPerSecond = BundleListFloorBytesPerSecond;
  const auto listRequest = engine::Engine::Get().Http.Get(listUrl, listOptions);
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
  const std::vector<bundles::FileRecord> records = Records(list, table, verifiedList);
  _lastDownload.Listed = list.size();
  _progress = {0, list.size(), 0, 0};
  for (const auto& record : records) _progress.BytesListed += record.Size;

  const BundleStaging staging(GetPA());
  const std::vector<BundleStaging::Found> found = staging.FindAll(list, records);
  const bool upToDate = std::all_of(found.begin(), found.end(), [](const BundleStaging::Found& each) {
    return each.From == BundleStaging::Source::Installed;
  });
  if (upToDate) {
    staging.Discard();
  } else {
    staging.Prepare(list);
  }

  // Requests for the entries found nowhere go out ahead of the one being written; the staged
  // files wait for the disk once, together, before the switch.
  storage::AtomicFileBatch batch(_syncBundle);
  std::deque<std::shared_ptr<net::HttpRequest>> requests;
  std::size_t requested = 0;
  const auto needsRequest = [&](std::size_t i) {
    return found[i].From == BundleStaging::Source::Partial || found[i].From == BundleStaging::Source::Nowhere;
  };
  const auto request = [&](std::size_t i, std::uint64_t from) {
    return Get(Join(GetIA(), net::UrlPathSegment(list[i])), records[i].Size, from);
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& entry = list[i];
    const std::string localPath = Join(GetPA(), entry);
    if (!needsRequest(i)) {
      if (found[i].From == BundleStaging::Source::Installed && !upToDate) staging.TakeInstalled(entry, batch);
      Log::LogParas({"abNameList:" + std::to_string(list.size()) + ":" + localPath});
      Log::LogParas({"create success"});
      ++_lastDownload.Written;
      ++_lastDownload.Reused;
      ++_progress.FilesDone;
      _progress.BytesDone += records[i].Size;
      continue;
    }
    for (; requested < list.size() && requests.size() < RequestsAhead; ++requested)
      if (needsRequest(requested)) requests.push_back(request(requested, found[requested].PartialBytes));
    auto current = std::move(requests.front());
    requests.pop_front();
    _awaited = current;
    _awaitedOffset = found[i].PartialBytes;
    auto done = [&] { return current->IsDone(); };
    co_await engine::WaitUntil{done};
    Received received = Receive(*current, staging, entry, found[i].PartialBytes);
    std::string mismatch = received.Error.empty() ? Mismatch(records[i], received.Body, current->Url()) : "";
    if (!mismatch.empty() && received.Resumed) {
      // The bytes kept from the cut-off try were not the file's: it is fetched whole again.
      staging.DropPartial(entry);
      current = request(i, 0);
      _awaited = current;
      _awaitedOffset = 0;
      co_await engine::WaitUntil{done};
      received = Receive(*current, staging, entry, 0);
      mismatch = received.Error.empty() ? Mismatch(records[i], received.Body, current->Url()) : "";
    }
    _awaited.reset();
    ++_progress.FilesDone;
    if (const std::string& failure = received.Error.empty() ? mismatch : received.Error; !failure.empty()) {
      Log::LogParas({failure});
      _lastDownload.Failures.push_back(failure);
      continue;
    }
    storage::StagedFile staged(staging.Folder() / entry, received.Body, storage::StagedFile::Durability::Batched);
    Log::LogParas({"abNameList:" + std::to_string(list.size()) + ":" + localPath});
    IOHelper::CommitFile(batch, staged);
    staging.DropPartial(entry);
    _progress.BytesDone += records[i].Size;
    ++_lastDownload.Written;
    ++(received.Resumed ? _lastDownload.Resumed : _lastDownload.Downloaded);
  }
  batch.MakeDurable();
  if (_lastDownload.Written < _lastDownload.Listed) co_return;
  if (!upToDate) {
    const ContentTrial trial(GetPA());
    const bool keepInstalled = !trial.OnTrial() || !fs::exists(trial.Previous());
    trial.Arm(bundles::ToHex(records.front().Sha256));
    staging.SwitchIn(keepInstalled ? std::optional(trial.Previous()) : std::nullopt);
    _lastDownload.Switched = true;
  }
  // The writable folder holds the server's whole version, newer than the packaged bundles: the
  // loaders take it from the next start on, and the first-run copy would only overwrite it.
  bundles::PackagedFolderFlag::Set(false);
}

HotUpdateSystem::DownloadProgress HotUpdateSystem::Progress() const {
  DownloadProgress progress = _progress;
  if (_awaited) progress.BytesDone += _awaitedOffset + _awaited->BytesReceived();
  return progress;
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
