#pragma once
// Tweens of the engine's own values, made in one call: the tween's target is the object it
// animates, so killing by target finds it, and it stops by itself once the object is destroyed.
// Positions, rotations and scales of transforms (world or local), punches and shakes of them,
// paths; anchored positions and sizes of UI rectangles; colours and fades of graphics; texts of
// text labels.
#include <string>
#include <vector>

#include "Tweener.h"
#include "platform/engine/Color.h"
#include "platform/engine/Math.h"

namespace engine {
class Graphic;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace tween {

inline constexpr int DefaultVibrato = 10;
inline constexpr float DefaultElasticity = 1;
inline constexpr float DefaultRandomness = 90;

struct Shortcuts {
  static Vector3Tweener& Move(engine::Transform& transform, engine::Vector3 end, float duration);
  static Vector3Tweener& LocalMove(engine::Transform& transform, engine::Vector3 end, float duration);
  static RotationTweener& Rotate(engine::Transform& transform, engine::Vector3 end, float duration, RotateMode mode);
  static RotationTweener& LocalRotate(engine::Transform& transform, engine::Vector3 end, float duration,
                                      RotateMode mode);
  static Vector3Tweener& Scale(engine::Transform& transform, engine::Vector3 end, float duration);
  // Punches and shakes move the local position, rotation (as Euler angles) or scale.
  static OffsetTweener& PunchPosition(engine::Transform& transform, engine::Vector3 punch, float duration, int vibrato,
                                      float elasticity);
  static OffsetTweener& PunchRotation(engine::Transform& transform, engine::Vector3 punch, float duration, int vibrato,
                                      float elasticity);
  static OffsetTweener& PunchScale(engine::Transform& transform, engine::Vector3 punch, float duration, int vibrato,
                                   float elasticity);
  static OffsetTweener& ShakePosition(engine::Transform& transform, float duration, engine::Vector3 strength,
                                      int vibrato, float randomness, bool fadeOut);
  static OffsetTweener& ShakeRotation(engine::Transform& transform, float duration, engine::Vector3 strength,
                                      int vibrato, float randomness, bool fadeOut);
  static OffsetTweener& ShakeScale(engine::Transform& transform, float duration, engine::Vector3 strength, int vibrato,
                                   float randomness, bool fadeOut);
  // Along the waypoints from where the transform stands, turning its rotation as the mode says.
  static PathTweener& Path(engine::Transform& transform, std::vector<engine::Vector3> waypoints, float duration,
                           PathType type, PathMode mode);
  static PathTweener& LocalPath(engine::Transform& transform, std::vector<engine::Vector3> waypoints, float duration,
                                PathType type, PathMode mode);

  static Vector2Tweener& AnchorPos(engine::RectTransform& rect, engine::Vector2 end, float duration);
  static Vector2Tweener& SizeDelta(engine::RectTransform& rect, engine::Vector2 end, float duration);

  static ColorTweener& Color(engine::Graphic& graphic, engine::Color end, float duration);
  static FloatTweener& Fade(engine::Graphic& graphic, float alpha, float duration);

  static TextTweener& Text(engine::Text& text, std::string end, float duration, ScrambleMode scramble,
                           std::string scrambleCharacters);
};

}  // namespace tween
