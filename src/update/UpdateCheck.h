#pragma once
// The content owner's check of a published update-server folder before release: runs the version
// check and then the bundle download of a HotUpdateSystem, stepping the engine's frames until
// both have ended, and tells whether every file of the bundle list arrived verified.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "HotUpdateSystem.h"
#include "platform/engine/Task.h"

namespace host {

class UpdateCheck {
 public:
  struct Result {
    std::optional<Ver> Version;         // none when the version file could not be read
    std::size_t Listed = 0;             // files the bundle list names, itself included; 0 without a usable list
    std::size_t Written = 0;            // of those, the ones verified and in place
    std::size_t Downloaded = 0;         // of those, fetched whole
    std::size_t Reused = 0;             // taken from the installed bundles or an earlier try
    std::size_t Resumed = 0;            // fetched from where an earlier try was cut off
    std::vector<std::string> Failures;  // why each of the others is missing
    std::string ListError;              // why the bundle list could not be downloaded, if it could not
    bool Switched = false;              // the new files replaced the installed ones

    bool Complete() const { return Listed > 0 && Written == Listed; }
  };

  using Progress = HotUpdateSystem::DownloadProgress;
  // Shown the download's progress between frames, and told before each frame, in which the log
  // may write, so that a line it keeps on a terminal can make way.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void BeforeFrame() = 0;
    virtual void AfterFrame(const Progress& progress) = 0;
  };

  // Steps frames of the given length; waits on the network between frames instead of spinning.
  static Result Run(HotUpdateSystem& system, float frameTime, Watcher* watcher = nullptr);
};

}  // namespace host
