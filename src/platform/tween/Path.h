#pragma once
// A path through points, straight between them or a Catmull-Rom curve, walked by the fraction of
// its length, so that a tween along it moves at an even speed.
#include <vector>

#include "TweenEnums.h"
#include "platform/engine/Math.h"

namespace tween {

class Path {
 public:
  // Raises std::invalid_argument for fewer than two points.
  void Build(const std::vector<engine::Vector3>& points, PathType type);
  // The point at a fraction of the length; fractions past either end go on along the end
  // segments, for eases that overshoot.
  engine::Vector3 PointAt(float fraction) const;
  float Length() const { return _length; }

 private:
  engine::Vector3 SegmentPoint(std::size_t segment, float t) const;

  PathType _type = PathType::Linear;
  std::vector<engine::Vector3> _points;
  // Where each sample lies along the path and its place (segment + t): a curve is measured by
  // samples, and so walked.
  struct Sample {
    float Distance;
    float Place;
  };
  std::vector<Sample> _samples;
  float _length = 0;
};

// The rotation that looks along a direction, as the path mode turns it; Ignore gives none.
bool LookAlong(PathMode mode, const engine::Vector3& direction, engine::Quaternion& rotation);

}  // namespace tween
