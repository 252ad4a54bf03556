#pragma once
// The frame loop's game clock, which the engine advances at the start of every frame.
#include <cstdint>

namespace engine {

struct GameClock {
  double Time = 0;               // seconds of game time since start, scaled by TimeScale
  float DeltaTime = 0;           // game time of the current frame
  float UnscaledDeltaTime = 0;   // the frame's length, whatever the time scale
  float FixedDeltaTime = 0.02f;  // the physics step
  float TimeScale = 1;
  std::int64_t FrameCount = 0;
};

}  // namespace engine
