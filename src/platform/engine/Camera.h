#pragma once
// An orthographic camera looking down the z axis, centred on its object's world position. It
// maps screen points to world points and back for a canvas that is drawn through it and for
// pointer raycasts seen by it, and the renderer draws the world through it: its background
// colour over the whole screen, then the world renderers on the layers it sees. Cameras are drawn
// in scene order, before every canvas. Left out: perspective, the camera's own rotation,
// viewports other than the whole screen, clear flags other than a solid colour.
#include <cstdint>
#include <vector>

#include "Application.h"
#include "Color.h"
#include "Component.h"
#include "Math.h"

namespace engine {

class SceneObject;

class Camera : public Behaviour {
  ENGINE_TYPE_NAME(Camera)
 public:
  float OrthographicSize = 5;  // half the height of the view, in world units
  Color BackgroundColor{0, 0, 0, 1};
  // One bit per object layer; authored as the list of layer names it sees, every layer unless told.
  std::uint32_t CullingMask = ~std::uint32_t{0};

  // Screen points are pixels from the lower-left corner; the world point lies at z = 0.
  Vector3 ScreenToWorldPoint(const Vector2& screen, const ScreenInfo& info) const;
  Vector2 WorldToScreenPoint(const Vector3& world, const ScreenInfo& info) const;
  // World units per screen pixel; 0 on a screen of no height.
  float WorldUnitsPerPixel(const ScreenInfo& info) const;
  bool Sees(const SceneObject& object) const;

  // The active and enabled cameras, first drawn first.
  static std::vector<Camera*> InDrawOrder();

  void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
