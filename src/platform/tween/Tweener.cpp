/*
 * Each tweener here turns an eased fraction into a value and hands it to a setter. Setup stores
 * the accessors and the end, Capture reads where the value stands and works out the change, and
 * Apply writes the value for a fraction and a count of loop increments. Apply and SpeedDistance
 * both work from what Capture left behind, so Capture has to run before them. ApplyAt leads each
 * step to Apply, and Reset drops closures and options that must not carry over into another use.
 */
#include "Tweener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "TweenManager.h"

namespace tween {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

float Magnitude(float value) { return std::fabs(value); }
float Magnitude(const Vector2& value) { return value.Magnitude(); }
float Magnitude(const Vector3& value) { return value.Magnitude(); }
float Magnitude(const Vector4& value) { return value.Magnitude(); }
// Alpha counts like the other channels: going from transparent black to opaque black is a distance
// of 1.
float Magnitude(const Color& value) { return Vector4{value.R, value.G, value.B, value.A}.Magnitude(); }

template <class V>
float& Axis(V& value, AxisConstraint axis) {
  switch (axis) {
    case AxisConstraint::X: return value.X;
    case AxisConstraint::Y: return value.Y;
    case AxisConstraint::Z:
      if constexpr (AxisCount<V> >= 3) return value.Z;
      break;
    case AxisConstraint::W:
      if constexpr (AxisCount<V> >= 4) return value.W;
      break;
    case AxisConstraint::None: break;
  }
  throw std::invalid_argument("Not an axis of this value");
}

// The text as its characters, each one UTF-8 sequence, so that a reveal never splits one.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A lead byte of 0xC3 means two bytes and 0xE4 three. A stray continuation byte (0x80 to 0xBF)
    // counts as one character, so the loop moves on whatever the bytes are.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - i);
    characters.emplace_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

std::string_view ScrambleSet(ScrambleMode mode) {
  switch (mode) {
    case ScrambleMode::All: return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    case ScrambleMode::Uppercase: return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case ScrambleMode::Lowercase: return "abcdefghijklmnopqrstuvwxyz";
    case ScrambleMode::Numerals: return "0123456789";
    case ScrambleMode::None:
    case ScrambleMode::Custom: return {};
  }
  throw std::invalid_argument("Not a scramble mode");
}

}  // namespace

// Capture works the flag into the change or the end points, so it has to be settled before the
// tween starts.
Tweener& Tweener::SetRelative(bool relative) {
  RefuseOnceStarted("whether it is relative");
  Tween::SetRelativeFlag(relative);
  return *this;
}

bool Tweener::ApplyAt(int loopIndex, float position, bool) {
  if (!TargetAlive()) return false;
  Apply(EasedAt(loopIndex, position), Increments(loopIndex));
  return true;
}

// Only the setter is checked here; an empty getter is reported by Capture, and only if From gave
// no start.
template <class T>
void ValueTweener<T>::Setup(Getter getter, Setter setter, T end, float duration) {
  if (!setter) throw std::invalid_argument("A tween needs a setter");
  _getter = std::move(getter);
  Step().Setter = std::move(setter);
  _end = end;
  SetDuration(duration);
  Resync();
}

template <class T>
ValueTweener<T>& ValueTweener<T>::From(T start) {
  RefuseOnceStarted("where it starts");
  _from = start;
  return *this;
}

template <class T>
ValueTweener<T>& ValueTweener<T>::SetAxisConstraint(AxisConstraint axis) {
  if (axis != AxisConstraint::None) {
    if (!_getter) throw std::invalid_argument("An axis constraint needs a getter for the other axes");
    // The probe is thrown away: calling Axis on it makes an axis this type lacks fail here, before
    // _axis changes, instead of at the first step.
    T probe{};
    if constexpr (AxisCount<T> == 0)
      throw std::invalid_argument("Only a vector tween can be constrained to an axis");
    else
      Axis(probe, axis);
  }
  _axis = axis;
  Resync();
  return *this;
}

template <class T>
void ValueTweener<T>::Capture() {
  ValueStep<T>& step = Step();
  if (_from) {
    step.Start = *_from;
  } else {
    if (!_getter) throw std::logic_error("A tween without a getter must be given its start value");
    step.Start = _getter();
  }
  // With a start of 2 and an end of 5, a relative tween changes by 5 and an absolute one by 3.
  step.Change = (Relative() ? step.Start + _end : _end) - step.Start;
}

template <class T>
void ValueTweener<T>::Apply(float eased, int increments) {
  T value = Step().ValueAt(eased, static_cast<float>(increments));
  // The condition reads as AxisCount<T> > 0, which leaves the block out for floats and colours,
  // where Axis would not compile.
  if constexpr (AxisCount < T >> 0) {
    if (_axis != AxisConstraint::None) {
      // Reading afresh at each step lets other code move the other axes while this one is
      // animated.
      T current = _getter();
      Axis(current, _axis) = Axis(value, _axis);
      value = current;
    }
  }
  Step().Setter(value);
}

template <class T>
float ValueTweener<T>::SpeedDistance() const {
  return Magnitude(Step().Change);
}

// The start and the axis must go because Setup sets neither: a reused tween would begin from the
// old From value.
template <class T>
void ValueTweener<T>::Reset() {
  Tweener::Reset();
  _getter = nullptr;
  _from.reset();
  _axis = AxisConstraint::None;
}

// The template bodies are in this source file, so a further value type needs its own line here or
// its users will not link.
template class ValueTweener<float>;
template class ValueTweener<Vector2>;
template class ValueTweener<Vector3>;
template class ValueTweener<Vector4>;
template class ValueTweener<Color>;

template <class V>
void AccessTweener<V>::TakeAccess(Getter getter, Setter setter) {
  if (!getter || !setter) throw std::invalid_argument("A tween of this kind needs a getter and a setter");
  _getter = std::move(getter);
  _setter = std::move(setter);
}

template <class V>
void AccessTweener<V>::Reset() {
  Tweener::Reset();
  _getter = nullptr;
  _setter = nullptr;
}

template class AccessTweener<Quaternion>;
template class AccessTweener<std::string>;
template class AccessTweener<Vector3>;

void RotationTweener::Setup(Getter getter, Setter setter, Vector3 endAngles, float duration, RotateMode mode) {
  // The check takes Fast and LocalAxisAdd as the first and last modes, so a mode declared outside
  // them would be refused.
  if (mode < RotateMode::Fast || mode > RotateMode::LocalAxisAdd) throw std::invalid_argument("Not a rotate mode");
  TakeAccess(std::move(getter), std::move(setter));
  _end = endAngles;
  _mode = mode;
  SetDuration(duration);
}

void RotationTweener::Capture() {
  _startRotation = _getter();
  _startAngles = _startRotation.EulerAngles();
  // In the adding modes the end is itself the turn, so the relative flag makes no difference.
  const bool adds = _mode == RotateMode::WorldAxisAdd || _mode == RotateMode::LocalAxisAdd;
  if (adds) {
    _change = _end;
  } else {
    const Vector3 end = Relative() ? _startAngles + _end : _end;
    _change = end - _startAngles;
    // Fast takes the shorter way round on each axis: from 350 to 10 degrees it turns by 20, where
    // FastBeyond360 turns by -340.
    if (_mode == RotateMode::Fast)
      _change = {engine::Mathf::DeltaAngle(_startAngles.X, end.X), engine::Mathf::DeltaAngle(_startAngles.Y, end.Y),
                 engine::Mathf::DeltaAngle(_startAngles.Z, end.Z)};
  }
}

void RotationTweener::Apply(float eased, int increments) {
  // A change of 90 degrees at fraction 0.5 with two increments gives a turn of 225.
  const Vector3 turn = _change * (eased + static_cast<float>(increments));
  switch (_mode) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360: _setter(Quaternion::Euler(_startAngles + turn)); break;
    // The order of the factors decides the axes: with the turn on the left it goes about fixed
    // axes, on the right about those the start rotation has already turned.
    case RotateMode::WorldAxisAdd: _setter(Quaternion::Euler(turn) * _startRotation); break;
    case RotateMode::LocalAxisAdd: _setter(_startRotation * Quaternion::Euler(turn)); break;
  }
}

float RotationTweener::SpeedDistance() const { return _change.Magnitude(); }

void RotationTweener::Reset() {
  AccessTweener::Reset();
  _mode = RotateMode::Fast;
}

void TextTweener::Setup(Getter getter, Setter setter, std::string end, float duration) {
  TakeAccess(std::move(getter), std::move(setter));
  _end = std::move(end);
  SetDuration(duration);
}

// The mode is stored last, so a refused call leaves the previous scramble in force. The set is
// split into characters once, so that each draw takes a whole one.
TextTweener& TextTweener::SetScramble(ScrambleMode mode, std::string customCharacters) {
  if (mode == ScrambleMode::Custom) {
    if (customCharacters.empty()) throw std::invalid_argument("The custom scramble mode needs its characters");
    _scrambleCharacters = Characters(customCharacters);
  } else {
    if (!customCharacters.empty())
      throw std::invalid_argument("Scramble characters are given only with the custom scramble mode");
    _scrambleCharacters = Characters(ScrambleSet(mode));
  }
  _scramble = mode;
  return *this;
}

void TextTweener::Capture() {
  const std::string start = _getter();
  _startCharacters = Characters(start);
  // A relative text appends: "ab" with the end "cd" becomes "abcd", so the first half of the
  // reveal shows no difference.
  _endCharacters = Characters(Relative() ? start + _end : _end);
}

void TextTweener::Apply(float eased, int) {
  const auto count = static_cast<long>(_endCharacters.size());
  // The clamp is for eases that overshoot 0 or 1. Revealing "hello" over "abc" at 0.5 gives
  // floor(2.5) = 2 characters, and the text written is "hec".
  const long revealed = std::clamp(std::lround(std::floor(eased * static_cast<float>(count))), 0L, count);
  _text.clear();
  for (long i = 0; i < revealed; ++i) _text += _endCharacters[i];
  if (_scramble == ScrambleMode::None) {
    // The old text shows through where the new one has characters yet to come.
    const std::size_t shown = std::min(_startCharacters.size(), _endCharacters.size());
    for (auto i = static_cast<std::size_t>(revealed); i < shown; ++i) _text += _startCharacters[i];
  } else {
    const int choices = static_cast<int>(_scrambleCharacters.size());
    // Each hidden place is drawn anew at every step, so the scramble keeps changing. The upper
    // bound has to be exclusive, as choices is one past the last index.
    for (long i = revealed; i < count; ++i) _text += _scrambleCharacters[Manager().Random.Range(0, choices)];
  }
  _setter(_text);
}

float TextTweener::SpeedDistance() const { return static_cast<float>(_endCharacters.size()); }

void TextTweener::Reset() {
  AccessTweener::Reset();
  _scramble = ScrambleMode::None;
  _scrambleCharacters.clear();
}

void PathTweener::Setup(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration, PathType type,
                        PathMode mode, RotationSetter turn) {
  if (waypoints.empty()) throw std::invalid_argument("A path needs at least one waypoint");
  if (type != PathType::Linear && type != PathType::CatmullRom) throw std::invalid_argument("Not a path type");
  if (mode < PathMode::Ignore || mode > PathMode::Sidescroller2D) throw std::invalid_argument("Not a path mode");
  // Apply calls _turn whenever LookAlong gives a rotation, so it may be empty only with Ignore.
  if (mode != PathMode::Ignore && !turn) throw std::invalid_argument("A path mode that turns needs a rotation to turn");
  TakeAccess(std::move(getter), std::move(setter));
  _turn = std::move(turn);
  _waypoints = std::move(waypoints);
  _type = type;
  _mode = mode;
  SetDuration(duration);
}

void PathTweener::Capture() {
  const Vector3 start = _getter();
  std::vector<Vector3> points{start};
  // Relative waypoints are offsets from the start, not from one another: from x = 1, waypoints at
  // 2 and 3 become 3 and 4.
  for (const Vector3& waypoint : _waypoints) points.push_back(Relative() ? start + waypoint : waypoint);
  _path.Build(points, _type);
}

void PathTweener::Apply(float eased, int increments) {
  // Each increment shifts the path by its end minus its start: if that is 4 along x, two
  // increments add 8.
  const Vector3 whole = _path.PointAt(1) - _path.PointAt(0);
  const Vector3 position = _path.PointAt(eased) + whole * static_cast<float>(increments);
  _setter(position);
  // Looks a little ahead along the path, or behind at its very end.
  constexpr float Ahead = 0.01f;
  // At 0.995 the point ahead would lie past 1, so the direction runs from 0.985 to 0.995. Both
  // branches point forward, and the increments' shift would cancel out of the difference.
  const Vector3 direction = eased + Ahead <= 1 ? _path.PointAt(eased + Ahead) - _path.PointAt(eased)
                                               : _path.PointAt(eased) - _path.PointAt(eased - Ahead);
  Quaternion rotation;
  if (LookAlong(_mode, direction, rotation)) _turn(rotation);
}

float PathTweener::SpeedDistance() const { return _path.Length(); }

void PathTweener::Reset() {
  AccessTweener::Reset();
  _turn = nullptr;
  _waypoints.clear();
  _mode = PathMode::Ignore;
}

void OffsetTweener::Setup(Getter getter, Setter setter, Offsets offsets, float duration) {
  TakeAccess(std::move(getter), std::move(setter));
  _offsets = std::move(offsets);
  SetDuration(duration);
}

// Refuses false as well as true.
Tweener& OffsetTweener::SetRelative(bool) {
  throw std::invalid_argument("A punch or shake moves about where the value stands: it is relative already");
}

void OffsetTweener::Capture() {
  _start = _getter();
  // Must leave at least two points: Apply subtracts 1 and 2 from the unsigned size.
  _offsets(_points);
}

void OffsetTweener::Apply(float eased, int) {
  const float spans = static_cast<float>(_points.size() - 1);
  const float place = std::clamp(eased, 0.0f, 1.0f) * spans;
  // With five points, 0.6 gives place 2.4: point 2 and 0.4 of the way to point 3. At 1 the cap
  // keeps low at 3 with t = 1, so low + 1 stays inside the list.
  const auto low = std::min(static_cast<std::size_t>(place), _points.size() - 2);
  const float t = place - static_cast<float>(low);
  _setter(_start + _points[low] + (_points[low + 1] - _points[low]) * t);
}

// Adds up the way travelled between the points, since the net movement is nothing when both ends
// are at no offset.
float OffsetTweener::SpeedDistance() const {
  float distance = 0;
  for (std::size_t i = 1; i < _points.size(); ++i) distance += Vector3::Distance(_points[i - 1], _points[i]);
  return distance;
}

void OffsetTweener::Reset() {
  AccessTweener::Reset();
  _offsets = nullptr;
}

}  // namespace tween
