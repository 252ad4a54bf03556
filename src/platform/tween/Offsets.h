#pragma once
// The offsets of punches and shakes: the points a value passes through about where it stands,
// evenly spread over the tween, the first and last at no offset.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/RandomSource.h"

namespace tween {

// Raise std::invalid_argument for settings a punch or a shake cannot take.
void CheckPunch(int vibrato, float elasticity);
void CheckShake(int vibrato, float randomness);

// A punch swings out along the punch and back, vibrato times, each swing smaller than the last;
// elasticity (0 to 1) is how far the swings back go past the start. Raises std::invalid_argument
// for a vibrato below 1 or an elasticity outside [0, 1].
void PunchOffsets(const engine::Vector3& punch, int vibrato, float elasticity, std::vector<engine::Vector3>& points);

// A shake jumps to vibrato points within strength: each one roughly opposite the one before, in
// the XY plane, turned by up to randomness degrees (0 to 180) at random; depth alternates in
// sign. With fadeOut each point is smaller than the last. Raises std::invalid_argument for a
// vibrato below 1 or a randomness outside [0, 180].
void ShakeOffsets(const engine::Vector3& strength, int vibrato, float randomness, bool fadeOut,
                  engine::RandomSource& random, std::vector<engine::Vector3>& points);

}  // namespace tween
