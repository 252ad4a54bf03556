#pragma once
// The system between start-up and the Lua game. Its start routine sends StartPlay; beside that it
// owns the content-update machinery: the version file on the update server, the download of every
// bundle the server's signed bundle list names into the writable data folder (staged beside the
// installed bundles and switched in once whole, see BundleStaging.h), and the first-run copy of
// the packaged bundles there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ver.h"
#include "core/GameSystem.h"
#include "platform/engine/Task.h"
#include "platform/storage/AtomicFile.h"

namespace net {
class HttpRequest;
}

namespace host {

class HotUpdateSystem : public GameSystem {
  ENGINE_TYPE_NAME(HotUpdateSystem)
 public:
  // Starts the start routine, whose first step sends StartPlay before this returns.
  // Before that, rolls back a content version whose start failed last time (see ContentTrial.h),
  // then puts the installed version's bundles in front of the built-in assets they replace.
  void Initialize() override;
  // A run that ends well before the trial's frame neither passes nor fails it: the next start
  // tries again.
  void Release() override;

  static std::string GetI();
  static std::string GetA();
  static std::string GetPA();
  static std::string GetSA();

  // How far the bundle download in progress is: files handled, failed ones included, and bytes of
  // the listed files in place or received.
  struct DownloadProgress {
    std::size_t FilesDone = 0;
    std::size_t FilesListed = 0;
    std::uint64_t BytesDone = 0;
    std::uint64_t BytesListed = 0;
  };
  DownloadProgress Progress() const;

 private:
  // The content owner's check of a published server folder drives the private routines.
  friend class UpdateCheck;
  friend struct HotUpdateSystemPeer;  // tests

  // What the last bundle download got to: how many files its list named, how many of them are in
  // place, verified, and where they came from; why the others, or the list itself, could not be
  // had; and whether the new files were switched in.
  struct DownloadReport {
    std::size_t Listed = 0;
    std::size_t Written = 0;
    std::size_t Downloaded = 0;
    std::size_t Reused = 0;   // installed already, or staged by an earlier try
    std::size_t Resumed = 0;  // where an earlier try was cut off
    std::vector<std::string> Failures;
    std::string ListError;
    bool Switched = false;
  };

  engine::Task StartUpdate();
  engine::Task PassTrial();
  engine::Task LoadRemoteVersion();
  engine::Task LoadRemoteABFiles();
  void CopyFiles();
  void UpdateError();
  Ver LoadVersion(std::string_view strContent);

  static std::string GetIA();
  static std::string RomoteVersionPath();
  static std::string LocalVersionPath();

  std::optional<Ver> RemoteVar;
  std::optional<Ver> localVer;
  DownloadReport _lastDownload;
  DownloadProgress _progress;
  bool _onTrial = false;
  bool _trialRunning = false;  // the Lua main ran, the trial's frame is still to come
  // The transfer being waited for, and the bytes kept from an earlier try in front of its body.
  std::shared_ptr<const net::HttpRequest> _awaited;
  std::uint64_t _awaitedOffset = 0;
  // Puts each staged bundle on disk before the switch; tests watch the order through it.
  storage::AtomicFileBatch::Sync _syncBundle = storage::SyncFile;
};

}  // namespace host
