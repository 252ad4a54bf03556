/*
 * Turns a one-call request to animate an engine object into a configured tween. Each shortcut
 * supplies a getter and a setter for what it animates and goes, directly or through ValueOf,
 * OffsetOf or PathOf, to Make, which creates the tween, sets it up and attaches the target. The
 * getters and setters hold plain pointers or references and keep nothing alive, so the life token
 * in the target is what tells that the object is gone. The shortcuts take no start value
 * themselves; they only hand the getter on.
 */
#include "Shortcuts.h"

#include "Offsets.h"
#include "Tweening.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiGraphics.h"

namespace tween {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Makes the tween, sets it up and gives it its target; a refused setup leaves no tween behind.
template <class T, class Setup>
T& Make(TweenTarget target, Setup setup) {
  TweenManager& manager = Tweening::Manager();
  T& tween = manager.Create<T>();
  // This lambda refers to the parameters of Make and moves out of target, so it has to run once,
  // before Make returns. If setup throws, the target is never attached.
  manager.Setup(tween, [&] {
    setup(tween);
    tween.SetTarget(std::move(target));
  });
  return tween;
}

// Callers name V explicitly: it cannot be deduced from a lambda, and once it is given the lambda
// converts to std::function. V also picks the tweener, so float gives a ValueTweener<float>.
template <class V, class Setter>
ValueTweener<V>& ValueOf(TweenTarget target, std::function<V()> getter, Setter setter, V end, float duration) {
  return Make<ValueTweener<V>>(std::move(target),
                               [&](ValueTweener<V>& tween) { tween.Setup(std::move(getter), setter, end, duration); });
}

// The offsets are a function that fills a list of points, not the list itself, so punches and
// shakes differ only in the function they pass here.
OffsetTweener& OffsetOf(Transform& transform, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                        OffsetTweener::Offsets offsets, float duration) {
  return Make<OffsetTweener>(TweenTarget::Of(transform), [&](OffsetTweener& tween) {
    tween.Setup(std::move(getter), std::move(setter), std::move(offsets), duration);
  });
}

OffsetTweener::Offsets Punch(Vector3 punch, int vibrato, float elasticity) {
  CheckPunch(vibrato, elasticity);  // when the tween is made, not once it starts
  // Captures by value, because the function outlives the parameters of this call.
  return [=](std::vector<Vector3>& points) { PunchOffsets(punch, vibrato, elasticity, points); };
}

OffsetTweener::Offsets Shake(Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  CheckShake(vibrato, randomness);
  // The manager's Random is looked up when this function runs, not when the shortcut is called;
  // the other arguments are copied now.
  return [=](std::vector<Vector3>& points) {
    ShakeOffsets(strength, vibrato, randomness, fadeOut, Tweening::Manager().Random, points);
  };
}

// The local rotation read and written as Euler angles, for punches and shakes of it.
std::function<Vector3()> LocalAngles(Transform& t) {
  // Capturing a reference parameter by reference refers to the transform itself, not to the
  // parameter, so the function stays valid after this return for as long as the transform lives.
  // The helpers below rely on the same rule.
  return [&t] { return t.LocalRotation.EulerAngles(); };
}
std::function<void(Vector3)> SetLocalAngles(Transform& t) {
  // Each write rebuilds the whole rotation from three angles, so a rotation set elsewhere in the
  // meantime is overwritten on all axes.
  return [&t](Vector3 angles) { t.LocalRotation = Quaternion::Euler(angles); };
}
std::function<Vector3()> LocalPosition(Transform& t) {
  return [&t] { return t.LocalPosition; };
}
std::function<void(Vector3)> SetLocalPosition(Transform& t) {
  return [&t](Vector3 position) { t.LocalPosition = position; };
}
std::function<Vector3()> LocalScale(Transform& t) {
  return [&t] { return t.LocalScale; };
}
std::function<void(Vector3)> SetLocalScale(Transform& t) {
  return [&t](Vector3 scale) { t.LocalScale = scale; };
}

// Serves both path shortcuts. The local flag picks all three accessors together, so the position
// and the rotation are always handled in the same space.
PathTweener& PathOf(Transform& transform, bool local, std::vector<Vector3> waypoints, float duration, PathType type,
                    PathMode mode) {
  return Make<PathTweener>(TweenTarget::Of(transform), [&](PathTweener& tween) {
    // The accessors outlive this call, so they copy this pointer; only the outer lambda may refer
    // to locals.
    Transform* t = &transform;
    // The lambda is wrapped in the named type because both branches of the conditional need a
    // common type; the setter and the turn below do the same.
    PathTweener::Getter getter = local ? LocalPosition(transform) : PathTweener::Getter([t] { return t->Position(); });
    PathTweener::Setter setter =
        local ? SetLocalPosition(transform) : PathTweener::Setter([t](Vector3 p) { t->SetPosition(p); });
    PathTweener::RotationSetter turn = local ? PathTweener::RotationSetter([t](Quaternion r) { t->LocalRotation = r; })
                                             : PathTweener::RotationSetter([t](Quaternion r) { t->SetRotation(r); });
    tween.Setup(std::move(getter), std::move(setter), std::move(waypoints), duration, type, mode, std::move(turn));
  });
}

}  // namespace

// Works on the world position through Position and SetPosition, whereas LocalMove reads and writes
// the LocalPosition field directly.
Vector3Tweener& Shortcuts::Move(Transform& transform, Vector3 end, float duration) {
  Transform* t = &transform;
  return ValueOf<Vector3>(
      TweenTarget::Of(transform), [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration);
}

Vector3Tweener& Shortcuts::LocalMove(Transform& transform, Vector3 end, float duration) {
  return ValueOf<Vector3>(TweenTarget::Of(transform), LocalPosition(transform), SetLocalPosition(transform), end,
                          duration);
}

// The end is handed on as a Vector3 together with the mode, although the getter and setter deal in
// quaternions; no conversion happens here.
RotationTweener& Shortcuts::Rotate(Transform& transform, Vector3 end, float duration, RotateMode mode) {
  Transform* t = &transform;
  return Make<RotationTweener>(TweenTarget::Of(transform), [&](RotationTweener& tween) {
    tween.Setup([t] { return t->Rotation(); }, [t](Quaternion r) { t->SetRotation(r); }, end, duration, mode);
  });
}

RotationTweener& Shortcuts::LocalRotate(Transform& transform, Vector3 end, float duration, RotateMode mode) {
  Transform* t = &transform;
  return Make<RotationTweener>(TweenTarget::Of(transform), [&](RotationTweener& tween) {
    tween.Setup([t] { return t->LocalRotation; }, [t](Quaternion r) { t->LocalRotation = r; }, end, duration, mode);
  });
}

Vector3Tweener& Shortcuts::Scale(Transform& transform, Vector3 end, float duration) {
  return ValueOf<Vector3>(TweenTarget::Of(transform), LocalScale(transform), SetLocalScale(transform), end, duration);
}

// Punch is evaluated as an argument, so its check of vibrato and elasticity runs before OffsetOf
// creates any tween. The other punches and the shakes keep this order too.
OffsetTweener& Shortcuts::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                                        float elasticity) {
  return OffsetOf(transform, LocalPosition(transform), SetLocalPosition(transform), Punch(punch, vibrato, elasticity),
                  duration);
}
OffsetTweener& Shortcuts::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato,
                                        float elasticity) {
  return OffsetOf(transform, LocalAngles(transform), SetLocalAngles(transform), Punch(punch, vibrato, elasticity),
                  duration);
}
OffsetTweener& Shortcuts::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                                     float elasticity) {
  return OffsetOf(transform, LocalScale(transform), SetLocalScale(transform), Punch(punch, vibrato, elasticity),
                  duration);
}

OffsetTweener& Shortcuts::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                                        float randomness, bool fadeOut) {
  return OffsetOf(transform, LocalPosition(transform), SetLocalPosition(transform),
                  Shake(strength, vibrato, randomness, fadeOut), duration);
}
OffsetTweener& Shortcuts::ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                                        float randomness, bool fadeOut) {
  return OffsetOf(transform, LocalAngles(transform), SetLocalAngles(transform),
                  Shake(strength, vibrato, randomness, fadeOut), duration);
}
OffsetTweener& Shortcuts::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato,
                                     float randomness, bool fadeOut) {
  return OffsetOf(transform, LocalScale(transform), SetLocalScale(transform),
                  Shake(strength, vibrato, randomness, fadeOut), duration);
}

// The waypoints are compared with and written to the world position here, and to the local
// position in LocalPath, so the caller must give them in the matching space.
PathTweener& Shortcuts::Path(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type,
                             PathMode mode) {
  return PathOf(transform, false, std::move(waypoints), duration, type, mode);
}
PathTweener& Shortcuts::LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type,
                                  PathMode mode) {
  return PathOf(transform, true, std::move(waypoints), duration, type, mode);
}

Vector2Tweener& Shortcuts::AnchorPos(engine::RectTransform& rect, engine::Vector2 end, float duration) {
  engine::RectTransform* r = &rect;
  return ValueOf<engine::Vector2>(
      TweenTarget::Of(rect), [r] { return r->AnchoredPosition; }, [r](engine::Vector2 p) { r->AnchoredPosition = p; },
      end, duration);
}

Vector2Tweener& Shortcuts::SizeDelta(engine::RectTransform& rect, engine::Vector2 end, float duration) {
  engine::RectTransform* r = &rect;
  return ValueOf<engine::Vector2>(
      TweenTarget::Of(rect), [r] { return r->SizeDelta; }, [r](engine::Vector2 size) { r->SizeDelta = size; }, end,
      duration);
}

// Writes the whole tint, alpha included. A Fade running on the same graphic writes that alpha too,
// so whichever tween is stepped last decides it.
ColorTweener& Shortcuts::Color(engine::Graphic& graphic, engine::Color end, float duration) {
  engine::Graphic* g = &graphic;
  return ValueOf<engine::Color>(
      TweenTarget::Of(graphic), [g] { return g->Tint; }, [g](engine::Color c) { g->Tint = c; }, end, duration);
}

// Touches only the alpha and leaves the other parts of the tint as they are. It has the same
// target as a Color tween of this graphic, so killing by target finds both.
FloatTweener& Shortcuts::Fade(engine::Graphic& graphic, float alpha, float duration) {
  engine::Graphic* g = &graphic;
  return ValueOf<float>(
      TweenTarget::Of(graphic), [g] { return g->Tint.A; }, [g](float a) { g->Tint.A = a; }, alpha, duration);
}

TextTweener& Shortcuts::Text(engine::Text& text, std::string end, float duration, ScrambleMode scramble,
                             std::string scrambleCharacters) {
  engine::Text* label = &text;
  return Make<TextTweener>(TweenTarget::Of(text), [&](TextTweener& tween) {
    tween.Setup([label] { return label->Content; },
                [label](std::string content) { label->Content = std::move(content); }, std::move(end), duration);
    // Part of the setup lambda, so a scramble that is refused is handled like any other failed
    // setup.
    tween.SetScramble(scramble, std::move(scrambleCharacters));
  });
}

}  // namespace tween
