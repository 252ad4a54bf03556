/*
 * Advances a damped spring by one time step and compares floats with a relative tolerance.
 */
#include "Damping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite for a zero or negative smoothTime.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) with a polynomial.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  float output = target + (change + temp) * k;
  // Equal signs mean the target was passed: from 10 towards 4, an output of 3.9 makes both sides
  // false, so it becomes 4.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

bool NearlyEqual(float a, float b) {
  return std::fabs(a - b) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace host
