/*
 * Keeps keys sorted by time with no two at the same time, which the binary search and the division
 * by the span in Evaluate depend on.
 */
#include "Curve.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // Keys may come in any order; of two at one time, the later in the list wins.
  for (const auto& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // With equal times the second key replaces the first, leaving a constant valueEnd.
  const float slope = timeEnd == timeStart ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().Time) return _keys.front().Value;
  if (time >= _keys.back().Time) return _keys.back().Value;
  // Time is now strictly between the first and last keys, so next has a key before it and is not
  // the end.
  const auto next =
      std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& key) { return t < key.Time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.Time - a.Time;
  const float t = (time - a.Time) / span;
  const float t2 = t * t, t3 = t2 * t;
  // Tangents are slopes per unit of time, hence the factor span. From (0, 0) to (2, 4) with slopes
  // 2, time 1 gives 0.5 + 2 - 0.5 = 2.
  return (2 * t3 - 3 * t2 + 1) * a.Value + (t3 - 2 * t2 + t) * span * a.OutTangent + (-2 * t3 + 3 * t2) * b.Value +
         (t3 - t2) * span * b.InTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto place =
      std::lower_bound(_keys.begin(), _keys.end(), key.Time, [](const Keyframe& k, float t) { return k.Time < t; });
  if (place != _keys.end() && place->Time == key.Time) {
    *place = key;
    return static_cast<int>(place - _keys.begin());
  }
  return static_cast<int>(_keys.insert(place, key) - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length())
    throw std::out_of_range("The curve has no key " + std::to_string(index) + "; it has " + std::to_string(Length()));
  _keys.erase(_keys.begin() + index);
}

}  // namespace engine
