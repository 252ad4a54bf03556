#pragma once
// Value tweens: each drives one value of its target through a getter and a setter, from the
// value the getter reads when the tween starts (or a given one) to an end value (or by an
// amount), as its ease says. The typed tweeners for floats, vectors and colours share one
// template; rotations, texts, paths and punches or shakes have their own ways of moving.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Path.h"
#include "Tween.h"
#include "platform/engine/Color.h"
#include "platform/engine/Math.h"

namespace tween {

class Tweener : public Tween {
 public:
  Tweener& SetRelative(bool relative) override;

 protected:
  Tweener() : Tween(TweenType::Tweener) {}
  bool ApplyAt(int loopIndex, float position, bool callbacks) override;
  // Writes the value at an eased fraction, with the whole change added increments times more.
  virtual void Apply(float eased, int increments) = 0;
};

// The component an axis constraint keeps, by value type.
template <class T>
inline constexpr int AxisCount = 0;
template <>
inline constexpr int AxisCount<engine::Vector2> = 2;
template <>
inline constexpr int AxisCount<engine::Vector3> = 3;
template <>
inline constexpr int AxisCount<engine::Vector4> = 4;

// Its start, change and setter live in the step its manager keeps for it (RunningSteps.h).
template <class T>
class ValueTweener final : public Tweener {
 public:
  using Getter = std::function<T()>;
  using Setter = ValueSetter<T>;

  // A getter may be empty when the start is given with From: a virtual tween has nothing to read.
  void Setup(Getter getter, Setter setter, T end, float duration);
  // Starts from this value instead of the one the getter reads.
  ValueTweener& From(T start);
  // Animates one axis alone; the others keep what the getter reads at each step.
  ValueTweener& SetAxisConstraint(AxisConstraint axis);

 protected:
  void Capture() override;
  void Apply(float eased, int increments) override;
  float SpeedDistance() const override;
  void Reset() override;
  bool WritesWithoutReading() const override { return _axis == AxisConstraint::None; }

 private:
  ValueStep<T>& Step() const { return static_cast<ValueStep<T>&>(*_step); }

  AxisConstraint _axis = AxisConstraint::None;
  Getter _getter;
  std::optional<T> _from;
  T _end{};
};

using FloatTweener = ValueTweener<float>;
using Vector2Tweener = ValueTweener<engine::Vector2>;
using Vector3Tweener = ValueTweener<engine::Vector3>;
using Vector4Tweener = ValueTweener<engine::Vector4>;
using ColorTweener = ValueTweener<engine::Color>;

// A tween that reads and writes its value through a getter and a setter, both required.
template <class V>
class AccessTweener : public Tweener {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

 protected:
  // Raises std::invalid_argument when either is missing.
  void TakeAccess(Getter getter, Setter setter);
  void Reset() override;

  Getter _getter;
  Setter _setter;
};

// Turns a rotation as its rotate mode says; the end value is Euler angles in degrees.
class RotationTweener final : public AccessTweener<engine::Quaternion> {
 public:
  void Setup(Getter getter, Setter setter, engine::Vector3 endAngles, float duration, RotateMode mode);

 protected:
  void Capture() override;
  void Apply(float eased, int increments) override;
  float SpeedDistance() const override;
  void Reset() override;

 private:
  engine::Vector3 _end;
  RotateMode _mode = RotateMode::Fast;
  engine::Quaternion _startRotation;
  engine::Vector3 _startAngles;
  engine::Vector3 _change;
};

// Reveals an end text character by character; the places not yet revealed show the old text's
// characters (as far as the new text reaches), or scrambled characters drawn from the manager's
// random source.
class TextTweener final : public AccessTweener<std::string> {
 public:
  void Setup(Getter getter, Setter setter, std::string end, float duration);
  bool TakesIncrementalLoops() const override { return false; }
  // Raises std::invalid_argument for the custom mode without characters.
  TextTweener& SetScramble(ScrambleMode mode, std::string customCharacters = {});

 protected:
  void Capture() override;
  void Apply(float eased, int increments) override;
  float SpeedDistance() const override;
  void Reset() override;

 private:
  std::string _end;
  std::vector<std::string> _startCharacters;
  std::vector<std::string> _endCharacters;
  ScrambleMode _scramble = ScrambleMode::None;
  std::vector<std::string> _scrambleCharacters;
  std::string _text;  // kept, so that a step reuses its storage
};

// Moves a position along a path that starts where the position stands and runs through the
// waypoints; turns the rotation along it when the path mode says so.
class PathTweener final : public AccessTweener<engine::Vector3> {
 public:
  using RotationSetter = std::function<void(engine::Quaternion)>;
  void Setup(Getter getter, Setter setter, std::vector<engine::Vector3> waypoints, float duration, PathType type,
             PathMode mode, RotationSetter turn);

 protected:
  void Capture() override;
  void Apply(float eased, int increments) override;
  float SpeedDistance() const override;
  void Reset() override;

 private:
  RotationSetter _turn;
  std::vector<engine::Vector3> _waypoints;
  PathType _type = PathType::Linear;
  PathMode _mode = PathMode::Ignore;
  Path _path;
};

// Shakes or punches a vector about where it stands: the offsets (Offsets.h) are worked out when
// the tween starts, and the tween ends where it began.
class OffsetTweener final : public AccessTweener<engine::Vector3> {
 public:
  using Offsets = std::function<void(std::vector<engine::Vector3>&)>;
  // offsets fills the points the value passes through, evenly spread over the tween, first and
  // last at no offset.
  void Setup(Getter getter, Setter setter, Offsets offsets, float duration);
  bool TakesIncrementalLoops() const override { return false; }
  // It moves about where the value stands already.
  Tweener& SetRelative(bool relative) override;

 protected:
  void Capture() override;
  void Apply(float eased, int increments) override;
  float SpeedDistance() const override;
  void Reset() override;

 private:
  Offsets _offsets;
  engine::Vector3 _start;
  std::vector<engine::Vector3> _points;
};

// A call after a delay: a tween of no length.
class CallbackTween final : public Tween {
 public:
  CallbackTween() : Tween(TweenType::Callback) {}

 protected:
  bool ApplyAt(int, float, bool) override { return true; }
};

}  // namespace tween
