/*
 * Measures a path once and then finds points on it by distance. Build cuts each segment into steps
 * and records, for the end of each step, the distance so far and the place as segment + t. PointAt
 * turns a fraction into a distance, finds the step around it and hands the interpolated place to
 * SegmentPoint, which Build measured with as well. Until Build has run, PointAt gives a zero
 * point. LookAlong stands apart and turns a direction into a rotation.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tween {
namespace {

// Samples per curved segment: enough that walking by them keeps the speed within a few percent.
constexpr int CurveSamples = 16;

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the way between them.
engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                           const engine::Vector3& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

}  // namespace

void Path::Build(const std::vector<engine::Vector3>& points, PathType type) {
  if (points.size() < 2) throw std::invalid_argument("A path needs at least one waypoint beside its start");
  if (type != PathType::Linear && type != PathType::CatmullRom) throw std::invalid_argument("Not a path type");
  _type = type;
  _points = points;
  _samples.clear();
  // A straight segment needs one sample, as its distance grows evenly with t.
  const int perSegment = type == PathType::Linear ? 1 : CurveSamples;
  const std::size_t segments = points.size() - 1;
  _samples.reserve(segments * perSegment + 1);
  _samples.push_back({0, 0});
  float distance = 0;
  engine::Vector3 previous = points.front();
  for (std::size_t segment = 0; segment < segments; ++segment)
    for (int step = 1; step <= perSegment; ++step) {
      const float t = static_cast<float>(step) / perSegment;
      const engine::Vector3 point = SegmentPoint(segment, t);
      distance += engine::Vector3::Distance(previous, point);
      previous = point;
      _samples.push_back({distance, static_cast<float>(segment) + t});
    }
  _length = distance;
}

engine::Vector3 Path::SegmentPoint(std::size_t segment, float t) const {
  const engine::Vector3& a = _points[segment];
  const engine::Vector3& b = _points[segment + 1];
  if (_type == PathType::Linear) return a + (b - a) * t;
  // The ends are extended by mirroring their neighbours, so the curve starts and ends along its
  // first and last segments.
  const engine::Vector3 before = segment > 0 ? _points[segment - 1] : a * 2.0f - b;
  const engine::Vector3 after = segment + 2 < _points.size() ? _points[segment + 2] : b * 2.0f - a;
  return CatmullRom(before, a, b, after, t);
}

engine::Vector3 Path::PointAt(float fraction) const {
  if (_samples.size() < 2) return _points.empty() ? engine::Vector3{} : _points.front();
  const float wanted = fraction * _length;
  // The sample span that holds the distance; the first or last one beyond the ends.
  auto upper = std::upper_bound(_samples.begin() + 1, _samples.end() - 1, wanted,
                                [](float distance, const Sample& sample) { return distance < sample.Distance; });
  // The search leaves out the first and the last sample, so upper has a neighbour before it and is
  // never past the end.
  const Sample& high = *upper;
  const Sample& low = *(upper - 1);
  const float span = high.Distance - low.Distance;
  // Waypoints that coincide give an empty span, which must not be divided by.
  const float along = span > 0 ? (wanted - low.Distance) / span : 0;
  const float place = low.Place + (high.Place - low.Place) * along;
  const std::size_t segments = _points.size() - 1;
  // With straight segments of length 3 and 1, a fraction of 1.25 wants distance 5: along is 2,
  // place is 3, and the clamp keeps segment 1 with t = 2, one unit past the end.
  const auto segment = static_cast<std::size_t>(std::clamp(std::floor(place), 0.0f, static_cast<float>(segments - 1)));
  return SegmentPoint(segment, place - static_cast<float>(segment));
}

bool LookAlong(PathMode mode, const engine::Vector3& direction, engine::Quaternion& rotation) {
  // A direction of no length has no angle; rotation is then left as it was.
  if (direction.SqrMagnitude() <= 0) return false;
  const float degrees = engine::Mathf::Rad2Deg;
  switch (mode) {
    case PathMode::Ignore: return false;
    case PathMode::Full3D: {
      const float yaw = std::atan2(direction.X, direction.Z) * degrees;
      const float flat = std::sqrt(direction.X * direction.X + direction.Z * direction.Z);
      // Climbing gives a negative pitch: (0, 1, 1) turns to pitch -45 and yaw 0.
      const float pitch = -std::atan2(direction.Y, flat) * degrees;
      rotation = engine::Quaternion::Euler({pitch, yaw, 0});
      return true;
    }
    case PathMode::TopDown2D:
      rotation = engine::Quaternion::Euler({0, std::atan2(direction.X, direction.Z) * degrees, 0});
      return true;
    case PathMode::Sidescroller2D:
      rotation = engine::Quaternion::Euler({0, 0, std::atan2(direction.Y, direction.X) * degrees});
      return true;
  }
  throw std::invalid_argument("Not a path mode");
}

}  // namespace tween
