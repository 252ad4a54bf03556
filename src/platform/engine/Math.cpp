#include "Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

float NormalizedDegrees(double radians) {
  double degrees = std::fmod(radians / RadiansPerDegree, 360.0);
  if (degrees < 0) degrees += 360.0;
  const auto narrowed = static_cast<float>(degrees);
  return narrowed >= 360.0f ? 0.0f : narrowed;  // just below 360 may round up to it
}

}  // namespace

Quaternion Quaternion::Euler(const Vector3& degrees) {
  const double halfX = degrees.X * RadiansPerDegree / 2, halfY = degrees.Y * RadiansPerDegree / 2,
               halfZ = degrees.Z * RadiansPerDegree / 2;
  const double cx = std::cos(halfX), sx = std::sin(halfX);
  const double cy = std::cos(halfY), sy = std::sin(halfY);
  const double cz = std::cos(halfZ), sz = std::sin(halfZ);
  // The product of the turns about y, x and z, in that order.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
  const double x = X, y = Y, z = Z, w = W;
  const double scale = 2.0 / (x * x + y * y + z * z + w * w);
  // The rotation matrix entries that the three angles can be read from.
  const double m00 = 1 - scale * (y * y + z * z), m02 = scale * (x * z + y * w);
  const double m10 = scale * (x * y + z * w), m11 = 1 - scale * (x * x + z * z);
  const double m12 = scale * (y * z - x * w);
  const double m20 = scale * (x * z - y * w), m22 = 1 - scale * (x * x + y * y);

  const double pitch = std::asin(std::clamp(-m12, -1.0, 1.0));
  // Looking straight up or down, y and z turn about the same axis: z is taken as 0.
  if (std::abs(m12) > 0.9999999) return {NormalizedDegrees(pitch), NormalizedDegrees(std::atan2(-m20, m00)), 0.0f};
  return {NormalizedDegrees(pitch), NormalizedDegrees(std::atan2(m02, m22)), NormalizedDegrees(std::atan2(m10, m11))};
}

}  // namespace engine
