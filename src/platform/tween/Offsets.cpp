/*
 * Lists the offsets a punch or a shake passes through, after checking its settings. Both lists
 * overwrite points and hold vibrato + 2 entries: zero, one per swing or jump, and zero again.
 */
#include "Offsets.h"

#include <cmath>
#include <stdexcept>

namespace tween {
namespace {

void CheckVibrato(int vibrato) {
  if (vibrato < 1) throw std::invalid_argument("A punch or shake needs a vibrato of at least 1");
}

}  // namespace

void CheckPunch(int vibrato, float elasticity) {
  CheckVibrato(vibrato);
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (!(elasticity >= 0 && elasticity <= 1)) throw std::invalid_argument("A punch's elasticity lies in [0, 1]");
}

void CheckShake(int vibrato, float randomness) {
  CheckVibrato(vibrato);
  if (!(randomness >= 0 && randomness <= 180))
    throw std::invalid_argument("A shake's randomness lies in [0, 180] degrees");
}

void PunchOffsets(const engine::Vector3& punch, int vibrato, float elasticity, std::vector<engine::Vector3>& points) {
  CheckPunch(vibrato, elasticity);
  points.clear();
  points.push_back({});
  for (int swing = 0; swing < vibrato; ++swing) {
    // With vibrato 4 the sizes are 1, 0.75, 0.5 and 0.25; an elasticity of 0.5 makes the factors
    // 1, -0.375, 0.5 and -0.125.
    const float size = 1 - static_cast<float>(swing) / static_cast<float>(vibrato);
    const float side = swing % 2 == 0 ? 1.0f : -elasticity;
    points.push_back(punch * (size * side));
  }
  points.push_back({});
}

void ShakeOffsets(const engine::Vector3& strength, int vibrato, float randomness, bool fadeOut,
                  engine::RandomSource& random, std::vector<engine::Vector3>& points) {
  CheckShake(vibrato, randomness);
  points.clear();
  points.push_back({});
  float angle = random.Range(0.0f, 360.0f);
  for (int jump = 0; jump < vibrato; ++jump) {
    // The angle is carried from jump to jump, so a randomness of 0 keeps the jumps on one line
    // through the start.
    if (jump > 0) angle += 180 + random.Range(-randomness, randomness);
    const float size = fadeOut ? 1 - static_cast<float>(jump) / static_cast<float>(vibrato) : 1;
    const float radians = angle * engine::Mathf::Deg2Rad;
    const float depth = jump % 2 == 0 ? 1.0f : -1.0f;
    points.push_back(
        engine::Vector3{strength.X * std::cos(radians), strength.Y * std::sin(radians), strength.Z * depth} * size);
  }
  points.push_back({});
}

}  // namespace tween
