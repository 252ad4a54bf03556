#pragma once
// The content owner's check of a published update-server folder before release: runs the version
// check and then the bundle download of a HotUpdateSystem, stepping the engine's frames until
// both have ended, and tells whether every file of the bundle list arrived verified.
#include <cstddef>
#include <optional>
#include <string>

#include "HotUpdateSystem.h"
#include "platform/engine/Task.h"

namespace host {

class UpdateCheck {
 public:
  struct Result {
    std::optional<Ver> Version;  // none when the version file could not be read
    std::size_t Listed = 0;      // files the bundle list names, itself included; 0 without a usable list
    std::size_t Written = 0;     // of those, the ones downloaded, verified and written
    std::string ListError;       // why the bundle list could not be downloaded, if it could not

    bool Complete() const { return Listed > 0 && Written == Listed; }
  };

  // Steps frames of the given length; waits on the network between frames instead of spinning.
  static Result Run(HotUpdateSystem& system, float frameTime);
  // Steps frames the same way until the task has ended.
  static void StepUntilEnded(const engine::TaskHandle& task, float frameTime);
};

}  // namespace host
