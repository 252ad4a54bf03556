#pragma once
// Animation curves: keyframes with tangents, evaluated as cubic Hermite segments between them.
// Outside its keys a curve holds its first or last value; there are no wrap modes.
#include <vector>

namespace engine {

struct Keyframe {
  float Time = 0;
  float Value = 0;
  float InTangent = 0;   // slope arriving at the key
  float OutTangent = 0;  // slope leaving it
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // Inserts the key in time order and returns its index; a key at the same time is replaced.
  int AddKey(const Keyframe& key);
  // Raises std::out_of_range for an index that is not a key.
  void RemoveKey(int index);
  const std::vector<Keyframe>& Keys() const { return _keys; }
  int Length() const { return static_cast<int>(_keys.size()); }
  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> _keys;  // in time order
};

}  // namespace engine
