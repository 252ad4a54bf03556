#pragma once
// The tweening library's enumerations. Every value has a meaning: an option the library cannot
// carry out is refused where it is set, never taken and then ignored.
#include <cstdint>

namespace tween {

// Which new tweens play as soon as they are created; the others wait for Play.
enum class AutoPlay : std::int32_t { None = 0, AutoPlaySequences = 1, AutoPlayTweeners = 2, All = 3 };

// The one axis a vector tween animates; the others keep what the target holds.
enum class AxisConstraint : std::int32_t { None = 0, X = 1, Y = 2, Z = 3, W = 4 };

enum class Ease : std::int32_t {
  Unset = 0,  // the global default ease
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr Ease LastEase = Ease::InOutBounce;

// What the library writes to the engine log: warnings and errors, everything (info lines for
// tweens killed on their own), or errors alone.
enum class LogBehaviour : std::int32_t { Default = 0, Verbose = 1, ErrorsOnly = 2 };

// Restart jumps back to the start at each loop; Yoyo runs every other loop backwards;
// Incremental adds the whole change again at each loop.
enum class LoopType : std::int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// How a path tween turns its transform along the path: not at all, to look along it in space,
// about the up axis (a top-down 2D game) or about the depth axis (a side-scrolling 2D game).
enum class PathMode : std::int32_t { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

// Straight segments between the waypoints, or a Catmull-Rom curve through them.
enum class PathType : std::int32_t { Linear = 0, CatmullRom = 1 };

// Fast takes the shortest way to the end rotation; FastBeyond360 turns through the Euler angles
// as given, whole turns included; WorldAxisAdd and LocalAxisAdd turn by the given angles about
// the world's or the object's own axes, on top of where it stands.
enum class RotateMode : std::int32_t { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

// The characters that stand in for the text not yet revealed by a text tween: none (the old
// text shows through), any letter or digit, capitals, small letters, digits, or the caller's own.
enum class ScrambleMode : std::int32_t { None = 0, All = 1, Uppercase = 2, Lowercase = 3, Numerals = 4, Custom = 5 };

// A value tween, a sequence, or a call after a delay.
enum class TweenType : std::int32_t { Tweener = 0, Sequence = 1, Callback = 2 };

// The frame phase that steps a tween: Update, after every Update, the physics step, or only
// when the game calls Tweening::ManualUpdate.
enum class UpdateType : std::int32_t { Normal = 0, Late = 1, Fixed = 2, Manual = 3 };
inline constexpr int UpdateTypeCount = 4;

}  // namespace tween
