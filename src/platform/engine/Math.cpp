/*
 * Does the vector, quaternion, box and scalar arithmetic that is too long to sit inline. Angles
 * enter and leave in degrees, and the rotation code turns them into radians and works in double
 * before narrowing to float. The vector interpolations and Slerp share one clamp of t, and the
 * axis rotation relies on Normalized giving exactly zero for a vector too short to have a
 * direction.
 */
#include "Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

float NormalizedDegrees(double radians) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 in the next step.
  double degrees = std::fmod(radians / RadiansPerDegree, 360.0);
  if (degrees < 0) degrees += 360.0;
  const auto narrowed = static_cast<float>(degrees);
  return narrowed >= 360.0f ? 0.0f : narrowed;  // just below 360 may round up to it
}

}  // namespace

// Half angles appear because a unit quaternion holds the sine and cosine of half its turn: (0, 90,
// 0) gives about (0, 0.7071, 0, 0.7071).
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
  // Dividing by the squared length lets a quaternion that has drifted from unit length still give
  // the right angles.
  const double scale = 2.0 / (x * x + y * y + z * z + w * w);
  // The rotation matrix entries that the three angles can be read from.
  const double m00 = 1 - scale * (y * y + z * z), m02 = scale * (x * z + y * w);
  const double m10 = scale * (x * y + z * w), m11 = 1 - scale * (x * x + z * z);
  const double m12 = scale * (y * z - x * w);
  const double m20 = scale * (x * z - y * w), m22 = 1 - scale * (x * x + y * y);

  // Rounding can carry m12 slightly beyond 1 in size, where asin would return NaN.
  const double pitch = std::asin(std::clamp(-m12, -1.0, 1.0));
  // Looking straight up or down, y and z turn about the same axis: z is taken as 0.
  if (std::abs(m12) > 0.9999999) return {NormalizedDegrees(pitch), NormalizedDegrees(std::atan2(-m20, m00)), 0.0f};
  return {NormalizedDegrees(pitch), NormalizedDegrees(std::atan2(m02, m22)), NormalizedDegrees(std::atan2(m10, m11))};
}

}  // namespace engine

namespace engine {
namespace {

float Clamped01(float t) { return Mathf::Clamp01(t); }

}  // namespace

Vector2 Vector2::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5f ? *this / length : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamped01(t); }

Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5f ? *this / length : Vector3{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamped01(t); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 towards = target - current;
  const float distance = towards.Magnitude();
  // The test for zero matters when maxDistanceDelta is negative: the first test then fails even at
  // the target, and the division below would be 0 / 0.
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + towards / distance * maxDistanceDelta;
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Clamped01(t); }

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y, a.W * b.Y + a.Y * b.W + a.Z * b.X - a.X * b.Z,
          a.W * b.Z + a.Z * b.W + a.X * b.Y - a.Y * b.X, a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z};
}

Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  // v' = v + 2w (q x v) + 2 q x (q x v), for the vector part q of a unit quaternion.
  const Vector3 q{rotation.X, rotation.Y, rotation.Z};
  const Vector3 twice = Vector3::Cross(q, point) * 2.0f;
  return point + twice * rotation.W + Vector3::Cross(q, twice);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = axis.Normalized();
  // Normalized returns exactly zero for an axis shorter than about 1e-5, so this comparison
  // catches it and no turn is made.
  if (unit == Vector3{}) return Identity();
  const double half = degrees * RadiansPerDegree / 2;
  const auto s = static_cast<float>(std::sin(half));
  return {unit.X * s, unit.Y * s, unit.Z * s, static_cast<float>(std::cos(half))};
}

// Negating the vector part reverses the turn; dividing by the squared length makes the result a
// true inverse for non-unit input too.
Quaternion Quaternion::Inverse(const Quaternion& rotation) {
  const float norm = Dot(rotation, rotation);
  if (norm == 0) return Identity();
  return {-rotation.X / norm, -rotation.Y / norm, -rotation.Z / norm, rotation.W / norm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle between them, so acos is doubled, and turns below about 0.16 degrees read as 0.
  const double dot = std::min(std::abs(static_cast<double>(Dot(a, b))), 1.0);
  return dot > 0.999999 ? 0.0f : static_cast<float>(2.0 * std::acos(dot) / RadiansPerDegree);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamped01(t);
  Quaternion to = b;
  double cosine = Dot(a, b);
  if (cosine < 0) {  // the shorter way round
    to = {-b.X, -b.Y, -b.Z, -b.W};
    cosine = -cosine;
  }
  double fromWeight = 1 - t, toWeight = t;
  // Nearly equal rotations keep the linear weights, since the sine to divide by approaches 0.
  if (cosine < 0.9995) {
    const double angle = std::acos(cosine), sine = std::sin(angle);
    fromWeight = std::sin((1 - t) * angle) / sine;
    toWeight = std::sin(t * angle) / sine;
  }
  const auto mix = [&](float x, float y) { return static_cast<float>(x * fromWeight + y * toWeight); };
  Quaternion mixed{mix(a.X, to.X), mix(a.Y, to.Y), mix(a.Z, to.Z), mix(a.W, to.W)};
  // A linear blend of unit quaternions comes out shorter than 1, so the result is scaled back to
  // unit length.
  const float norm = std::sqrt(Dot(mixed, mixed));
  return {mixed.X / norm, mixed.Y / norm, mixed.Z / norm, mixed.W / norm};
}

bool Bounds::Contains(Vector3 point) const {
  const Vector3 low = Min(), high = Max();
  return point.X >= low.X && point.X <= high.X && point.Y >= low.Y && point.Y <= high.Y && point.Z >= low.Z &&
         point.Z <= high.Z;
}

// Boxes overlap only if their ranges overlap on all three axes; boxes that merely touch count as
// intersecting.
bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 low = Min(), high = Max(), otherLow = other.Min(), otherHigh = other.Max();
  return low.X <= otherHigh.X && high.X >= otherLow.X && low.Y <= otherHigh.Y && high.Y >= otherLow.Y &&
         low.Z <= otherHigh.Z && high.Z >= otherLow.Z;
}

// Works on the corners and then rebuilds centre and half size: x from 0 to 2 with a point at 4
// gives centre 2, extent 2.
void Bounds::Encapsulate(Vector3 point) {
  const Vector3 low = Min(), high = Max();
  const Vector3 newLow{std::min(low.X, point.X), std::min(low.Y, point.Y), std::min(low.Z, point.Z)};
  const Vector3 newHigh{std::max(high.X, point.X), std::max(high.Y, point.Y), std::max(high.Z, point.Z)};
  Center = (newLow + newHigh) * 0.5f;
  Extents = (newHigh - newLow) * 0.5f;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance scales with the larger value, but has a tiny floor so that two zeros pass the
  // strict comparison.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * 1.17549435e-38f);
}

// floor rounds towards negative infinity, so negative values wrap upwards: Repeat(-30, 360) is -30
// + 360 = 330. The clamp catches rounding just outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // Folds the doubled range back on itself: for t = 5 and length 3, 3 - |5 - 3| = 1.
  return length - std::abs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // 3t² - 2t³ is flat at both ends: 0.25 becomes 0.15625, and 0.5 stays 0.5.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1 - t);
}

float Mathf::DeltaAngle(float current, float target) {
  // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20.
  // Exactly 180 stays positive.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

}  // namespace engine
