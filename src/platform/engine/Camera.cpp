/*
 * Maps between pixels and world units around the screen's centre, with one scale for both axes
 * taken from the height alone.
 */
#include "Camera.h"

#include "Fields.h"
#include "Transform.h"

namespace engine {

// At size 5 and 1000 pixels of height, a pixel is 10 / 1000 = 0.01 units.
float Camera::WorldUnitsPerPixel(const ScreenInfo& info) const {
  return info.Height > 0 ? 2 * OrthographicSize / static_cast<float>(info.Height) : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(const Vector2& screen, const ScreenInfo& info) const {
  const Vector3 centre = GetTransform().PlacedPosition();
  const float unit = WorldUnitsPerPixel(info);
  return {centre.X + (screen.X - static_cast<float>(info.Width) / 2) * unit,
          centre.Y + (screen.Y - static_cast<float>(info.Height) / 2) * unit, 0};
}

Vector2 Camera::WorldToScreenPoint(const Vector3& world, const ScreenInfo& info) const {
  const Vector3 centre = GetTransform().PlacedPosition();
  const float unit = WorldUnitsPerPixel(info);
  // Without a scale there is nothing to divide by, so every world point lands on the screen's
  // centre.
  if (unit == 0) return {static_cast<float>(info.Width) / 2, static_cast<float>(info.Height) / 2};
  return {(world.X - centre.X) / unit + static_cast<float>(info.Width) / 2,
          (world.Y - centre.Y) / unit + static_cast<float>(info.Height) / 2};
}

void Camera::ReadFields(FieldReader& fields) {
  fields.Read("orthographicSize", OrthographicSize);
  // Written as a negation so that NaN fails too.
  if (!(OrthographicSize > 0)) fields.Fail("orthographicSize", "a size above 0 expected");
}

}  // namespace engine
