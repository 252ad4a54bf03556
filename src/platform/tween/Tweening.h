#pragma once
// The tweening library: tweens that drive floats, vectors, colours, rotations, texts and paths
// through getters and setters over time, eased, looped and called back; sequences of them; the
// runtime component that steps them from the engine's frame loop; and shortcuts on the engine's
// transforms, UI rectangles, graphics and text labels (Shortcuts.h). This is the entry point.
//
// What it leaves out: no tweening of materials, lights, cameras, audio or physics bodies; no
// paths with per-waypoint speeds, closed paths or cubic Bezier control points; no tweens
// played backwards (PlayBackwards, flipping), no snapping to whole numbers, no rich-text tags
// kept whole by text tweens, no "from" tweens that swap start and end; no capacity settings and no
// recycling switch: storage is always reused. Nothing is drawn: a tween only writes values.
#include <optional>
#include <string>

#include "Sequence.h"
#include "Tween.h"
#include "TweenManager.h"
#include "TweenParams.h"
#include "Tweener.h"

namespace tween {

class TweenRuntime;

class Tweening {
 public:
  // The manager of the runtime component, which is made on first use. Needs the engine.
  static TweenManager& Manager();
  static TweenSettings& Settings() { return Manager().Settings; }

  template <class V>
  static ValueTweener<V>& To(typename ValueTweener<V>::Getter getter, typename ValueTweener<V>::Setter setter, V end,
                             float duration) {
    return Manager().To<V>(std::move(getter), std::move(setter), end, duration);
  }
  static Sequence& NewSequence() { return Manager().NewSequence(); }
  // Steps the tweens of the manual update type.
  static void ManualUpdate(float deltaTime, float unscaledDeltaTime);

 private:
  friend class TweenRuntime;
  static void Adopt(TweenRuntime& runtime);
  static void Forget(TweenRuntime& runtime);
};

// Registers the runtime component's type name, so that a scene can place it.
void RegisterTweenTypes();

}  // namespace tween
