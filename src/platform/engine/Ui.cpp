/*
 * Works out the size and place of UI rectangles and converts points between screen, world and
 * rectangle space. Layout is computed anew on each call: a rectangle asks its parent for the
 * parent's rectangle, and so on up to the top-level canvas, whose size comes from the screen and
 * its scale factor. ToParent and FromParent mirror each other, so a change to the arithmetic of
 * one needs the opposite change in the other.
 */
#include "Ui.h"

#include <algorithm>
#include <cmath>

#include "ActiveComponents.h"
#include "Camera.h"
#include "Engine.h"
#include "Fields.h"
#include "SceneObject.h"
#include "Transform.h"

namespace engine {
namespace {

constexpr float UnitsPerInch = 96;

// Null both for an object without a canvas and for one whose canvas lies below another, so a
// nested canvas is laid out by its anchors like an ordinary rectangle.
const Canvas* RootCanvasOf(const Transform& transform) {
  const auto* canvas = transform.Owner().GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

void CollectRootCanvases(SceneObject& object, std::vector<Canvas*>& canvases) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
    // The walk stops at this canvas, since canvases below it are drawn as part of it and would
    // otherwise appear twice.
    canvases.push_back(canvas);
    return;
  }
  for (const auto& child : object.Children()) CollectRootCanvases(*child, canvases);
}

Vector2 ScreenSize() {
  const ScreenInfo& screen = Engine::Get().Screen;
  return {static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
}

}  // namespace

float CanvasScaler::FactorFor(const ScreenInfo& screen) const {
  float factor = ScaleFactor;
  if (UiScaleMode == ScaleMode::ScaleWithScreenSize) {
    const float logWidth = std::log2(static_cast<float>(screen.Width) / ReferenceResolution.X);
    const float logHeight = std::log2(static_cast<float>(screen.Height) / ReferenceResolution.Y);
    // With a reference of 800 x 600 and a screen of 1600 x 600 the logarithms are 1 and 0: a match
    // of 0 gives 2, a match of 1 gives 1, and 0.5 gives about 1.41.
    factor = std::exp2(logWidth + (logHeight - logWidth) * MatchWidthOrHeight);
  } else if (UiScaleMode == ScaleMode::ConstantPhysicalSize) {
    factor = (screen.Dpi > 0 ? screen.Dpi : UnitsPerInch) / UnitsPerInch;
  }
  // GetRect and FromParent divide by this factor, so zero, negative, infinite and NaN results must
  // not leave here. A screen width of 0 has a logarithm of minus infinity, which ends as NaN with
  // a match of 0.
  return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

void CanvasScaler::ReadFields(FieldReader& fields) {
  fields.ReadEnum("uiScaleMode", UiScaleMode,
                  {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                   {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                   {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
  fields.Read("scaleFactor", ScaleFactor);
  fields.Read("referenceResolution", ReferenceResolution);
  fields.Read("matchWidthOrHeight", MatchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself; a disabled canvas above counts too.
  for (const SceneObject* above = Owner().Parent(); above; above = above->Parent())
    if (above->GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::ScaleFactor() const {
  const auto* scaler = Owner().GetComponent<CanvasScaler>();
  return scaler ? scaler->FactorFor(Engine::Get().Screen) : 1.0f;
}

Camera* Canvas::WorldCamera() const { return Owner().GetComponent<Camera>(); }

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> canvases;
  for (const auto& root : Engine::Get().Roots()) CollectRootCanvases(*root, canvases);
  // The sort must be stable: canvases with orders 1, 0, 1 come out as the 0 first, then both 1s as
  // the hierarchy walk met them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
  return canvases;
}

std::vector<Behaviour*> Canvas::DrawnBehaviours() const {
  std::vector<Behaviour*> behaviours;
  CollectActiveAndEnabled(Owner(), behaviours);
  return behaviours;
}

void Canvas::ReadFields(FieldReader& fields) { fields.Read("sortingOrder", SortingOrder); }

Vector2 UiSpace::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  return camera ? camera->WorldToScreenPoint(world, Engine::Get().Screen) : Vector2{world.X, world.Y};
}

Vector3 UiSpace::ScreenToWorldPoint(const Camera* camera, const Vector2& screen) {
  return camera ? camera->ScreenToWorldPoint(screen, Engine::Get().Screen) : Vector3{screen.X, screen.Y, 0};
}

bool UiSpace::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, const Camera* camera,
                                                 Vector2& local) {
  Vector3 point;
  // The result is written only on success. It is measured from the pivot, as GetRect is, so the
  // two can be compared directly.
  if (!rect.InverseTransformPoint(ScreenToWorldPoint(camera, screen), point)) return false;
  local = {point.X, point.Y};
  return true;
}

bool UiSpace::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

Rect RectTransform::GetRect() const {
  Vector2 size;
  if (const Canvas* canvas = RootCanvasOf(*this)) {
    const float factor = canvas->ScaleFactor();
    const Vector2 screen = ScreenSize();
    // Anchors and size delta play no part here: a screen of 1600 x 1200 with a factor of 2 is 800
    // x 600 units.
    size = {screen.X / factor, screen.Y / factor};
  } else {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    // Without a rectangle as parent the area is empty, which leaves the size delta as the whole
    // size.
    const Rect area = parent ? parent->GetRect() : Rect{};
    // In a parent 800 wide, anchors from 0 to 1 with a size delta of -20 give a width of 780;
    // equal anchors give the size delta alone.
    size = {area.Width * (AnchorMax.X - AnchorMin.X) + SizeDelta.X,
            area.Height * (AnchorMax.Y - AnchorMin.Y) + SizeDelta.Y};
  }
  // The pivot is the origin, so a width of 100 with a pivot of 0.5 starts at -50.
  return {-Pivot.X * size.X, -Pivot.Y * size.Y, size.X, size.Y};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  const Rect area = GetRect();
  const float left = area.X, right = area.X + area.Width, bottom = area.Y, top = area.Y + area.Height;
  corners[0] = TransformPoint({left, bottom, 0});
  corners[1] = TransformPoint({left, top, 0});
  corners[2] = TransformPoint({right, top, 0});
  corners[3] = TransformPoint({right, bottom, 0});
}

bool RectTransform::LaidOverScreen() const { return RootCanvasOf(*this) != nullptr; }

Vector2 RectTransform::PivotInParent() const {
  const auto* parent = dynamic_cast<const RectTransform*>(Parent());
  const Rect area = parent ? parent->GetRect() : Rect{};
  const float anchorX = AnchorMin.X + (AnchorMax.X - AnchorMin.X) * Pivot.X;
  const float anchorY = AnchorMin.Y + (AnchorMax.Y - AnchorMin.Y) * Pivot.Y;
  // A parent 800 wide with a centred pivot starts at -400; an anchor of 0.5 adds 400, so an
  // anchored position of 30 puts the pivot at 30.
  return {area.X + area.Width * anchorX + AnchoredPosition.X, area.Y + area.Height * anchorY + AnchoredPosition.Y};
}

Vector3 RectTransform::ToParent(const Vector3& local) const {
  if (const Canvas* canvas = RootCanvasOf(*this)) {
    // The canvas's lower-left corner is the screen's; its units are the scaler's factor of pixels.
    const float factor = canvas->ScaleFactor();
    const Vector2 screen = ScreenSize();
    const Vector3 world = UiSpace::ScreenToWorldPoint(
        canvas->WorldCamera(), {local.X * factor + Pivot.X * screen.X, local.Y * factor + Pivot.Y * screen.Y});
    // Depth is the scaled local one, not the depth of the point the camera conversion returned.
    return {world.X, world.Y, local.Z * factor};
  }
  const Vector2 pivot = PivotInParent();
  // Only the z of LocalPosition counts; x and y come from the anchors and the anchored position.
  return {local.X * LocalScale.X + pivot.X, local.Y * LocalScale.Y + pivot.Y, local.Z * LocalScale.Z + LocalPosition.Z};
}

bool RectTransform::FromParent(const Vector3& parent, Vector3& local) const {
  if (const Canvas* canvas = RootCanvasOf(*this)) {
    const float factor = canvas->ScaleFactor();
    const Vector2 screen = ScreenSize();
    const Vector2 point = UiSpace::WorldToScreenPoint(canvas->WorldCamera(), parent);
    local = {(point.X - Pivot.X * screen.X) / factor, (point.Y - Pivot.Y * screen.Y) / factor, parent.Z / factor};
  } else {
    const Vector2 pivot = PivotInParent();
    local = {(parent.X - pivot.X) / LocalScale.X, (parent.Y - pivot.Y) / LocalScale.Y,
             (parent.Z - LocalPosition.Z) / LocalScale.Z};
  }
  // A scale of 0 makes the divisions above infinite or NaN, which is caught here afterwards; local
  // has then been overwritten although the result is false.
  return std::isfinite(local.X) && std::isfinite(local.Y) && std::isfinite(local.Z);
}

}  // namespace engine
