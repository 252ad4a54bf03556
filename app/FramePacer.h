#pragma once
// Frames in real time at the run's rate, for a run that is watched: each frame waits for its
// moment on the steady clock. A run that falls behind (a slow frame, a stopped process) carries
// on from now instead of hurrying through the frames it missed.
#include <chrono>
#include <thread>

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond)
      : _period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))),
        _next(Clock::now()) {}

  void WaitForNextFrame() {
    _next += _period;
    const auto now = Clock::now();
    if (now > _next + MaximumLag * _period) _next = now;
    std::this_thread::sleep_until(_next);
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int MaximumLag = 3;  // frames

  Clock::duration _period;
  Clock::time_point _next;
};
