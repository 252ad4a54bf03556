#pragma once
// The UI canvas, its scaler and the conversions between screen points and UI rectangles.
// Nothing is drawn: a top-level canvas is laid over the screen (or over the view of the camera
// on its own object), and its scaler's factor decides how many pixels a canvas unit covers.
// Left out: world-space canvases, nested canvases that sort on their own, pixel snapping, and
// the scaler's expand and shrink modes.
#include <vector>

#include "Application.h"
#include "Component.h"
#include "Math.h"

namespace engine {

class Camera;
class RectTransform;

class CanvasScaler : public Behaviour {
  ENGINE_TYPE_NAME(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

  ScaleMode UiScaleMode = ScaleMode::ConstantPixelSize;
  float ScaleFactor = 1;  // ConstantPixelSize: pixels per canvas unit
  Vector2 ReferenceResolution{800, 600};
  float MatchWidthOrHeight = 0;  // 0 matches the width, 1 the height

  // Pixels per canvas unit on this screen. ScaleWithScreenSize blends the width's and the
  // height's ratios to the reference resolution in log space, so that a match of 0.5 halves
  // the difference in proportion rather than in pixels. ConstantPhysicalSize keeps 96 units an
  // inch (a density of 0 counts as 96). A factor that comes out unusable (a reference size of
  // 0, a factor of 0) is 1.
  float FactorFor(const ScreenInfo& screen) const;

  void ReadFields(FieldReader& fields) override;
};

class Canvas : public Behaviour {
  ENGINE_TYPE_NAME(Canvas)
 public:
  int SortingOrder = 0;  // among top-level canvases, a higher order is drawn later, on top

  // No canvas above it: it is laid over the screen and drawn in its own place in the order.
  bool IsRootCanvas() const;
  // The scaler's factor for the engine's screen, 1 without a scaler.
  float ScaleFactor() const;
  // The camera on the canvas's own object; none for a canvas drawn over the screen.
  Camera* WorldCamera() const;

  // The active and enabled top-level canvases, first drawn first: by sorting order, then in
  // scene order. Raycasts walk them the other way round.
  static std::vector<Canvas*> InDrawOrder();
  // The enabled behaviours on this canvas's active objects, first drawn first: in hierarchy
  // order, each object's in component order. A canvas below this one is drawn as part of it.
  std::vector<Behaviour*> DrawnBehaviours() const;

  void ReadFields(FieldReader& fields) override;
};

// Screen points are pixels from the screen's lower-left corner. A camera of none means a canvas
// drawn over the screen, where world and screen points coincide.
class UiSpace {
 public:
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
  static Vector3 ScreenToWorldPoint(const Camera* camera, const Vector2& screen);
  // False when the rectangle's space cannot be entered (a scale of 0 on the way).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, const Camera* camera,
                                                 Vector2& local);
  // Edges count as inside.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const Camera* camera);
};

}  // namespace engine
