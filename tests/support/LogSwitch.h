#pragma once
// Turns the log facade off for one scope, so a test can tell lines written through the facade
// from lines written straight to the engine log.
#include "log/Log.h"

namespace host {
class LogSwitchForTests {
 public:
  static void Set(bool enable) { Log::_enable = enable; }
};
}  // namespace host

class FacadeSilenced {
 public:
  FacadeSilenced() { host::LogSwitchForTests::Set(false); }
  ~FacadeSilenced() { host::LogSwitchForTests::Set(true); }
  FacadeSilenced(const FacadeSilenced&) = delete;
  FacadeSilenced& operator=(const FacadeSilenced&) = delete;
};
