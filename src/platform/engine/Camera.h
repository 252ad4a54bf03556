#pragma once
// An orthographic camera looking down the z axis, centred on its object's world position. It
// renders nothing; it maps screen points to world points and back for a canvas that is drawn
// through it and for pointer raycasts seen by it.
#include "Application.h"
#include "Component.h"
#include "Math.h"

namespace engine {

class Camera : public Behaviour {
  ENGINE_TYPE_NAME(Camera)
 public:
  float OrthographicSize = 5;  // half the height of the view, in world units

  // Screen points are pixels from the lower-left corner; the world point lies at z = 0.
  Vector3 ScreenToWorldPoint(const Vector2& screen, const ScreenInfo& info) const;
  Vector2 WorldToScreenPoint(const Vector3& world, const ScreenInfo& info) const;

  void ReadFields(FieldReader& fields) override;

 private:
  float WorldUnitsPerPixel(const ScreenInfo& info) const;
};

}  // namespace engine
