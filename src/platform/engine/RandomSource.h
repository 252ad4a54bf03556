#pragma once
// The shared random source. Seeded, it repeats its draws exactly, which tests and replays use.
#include <cmath>
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  void Seed(std::uint32_t seed) { _generator.seed(seed); }
  // A float in [0, 1).
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_generator); }
  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(_generator);
  }
  // A float between min and max, both ends included.
  float Range(float min, float max) {
    constexpr std::uint32_t Steps = 1u << 24;  // as many as a float has significant bits
    const auto step = std::uniform_int_distribution<std::uint32_t>(0, Steps)(_generator);
    return std::lerp(min, max, static_cast<float>(step) / Steps);
  }

 private:
  std::mt19937 _generator{std::random_device{}()};
};

}  // namespace engine
