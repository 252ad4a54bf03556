#pragma once
// The line that gamehost update keeps at the bottom of a terminal while it downloads: files,
// bytes, rate and time left, redrawn in place a few times a second and taken away whenever the log
// may write a line of its own.
#include <chrono>
#include <cstdio>

#include "update/UpdateCheck.h"

class UpdateProgressLine : public host::UpdateCheck::Watcher {
 public:
  explicit UpdateProgressLine(std::FILE* terminal);

  void BeforeFrame() override;
  void AfterFrame(const host::UpdateCheck::Progress& progress) override;

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* _terminal;
  Clock::time_point _start = Clock::now();
  Clock::time_point _lastDrawn{};
  bool _shown = false;
};
