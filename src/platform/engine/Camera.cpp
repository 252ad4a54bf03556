/*
 * Converts points between screen and world and picks the cameras to draw. Both conversions share
 * one scale, world units per pixel, and the transform's placed position as centre, so on a screen
 * with height they undo each other in x and y. Authored fields set the view size and the layer
 * mask that Sees tests.
 */
#include "Camera.h"

#include "ActiveComponents.h"
#include "Engine.h"
#include "Fields.h"
#include "Layers.h"
#include "SceneObject.h"
#include "Transform.h"

namespace engine {

float Camera::WorldUnitsPerPixel(const ScreenInfo& info) const {
  // Height alone sets the scale: size 5 on 1000 pixels gives 10 / 1000 = 0.01 units per pixel.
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
  // A scale of 0 cannot divide, so every world point lands on the screen's centre.
  if (unit == 0) return {static_cast<float>(info.Width) / 2, static_cast<float>(info.Height) / 2};
  return {(world.X - centre.X) / unit + static_cast<float>(info.Width) / 2,
          (world.Y - centre.Y) / unit + static_cast<float>(info.Height) / 2};
}

bool Camera::Sees(const SceneObject& object) const { return (CullingMask >> object.Layer() & 1) != 0; }

std::vector<Camera*> Camera::InDrawOrder() {
  std::vector<Camera*> cameras;
  for (const auto& root : Engine::Get().Roots()) CollectActiveAndEnabled(*root, cameras);
  return cameras;
}

void Camera::ReadFields(FieldReader& fields) {
  fields.Read("orthographicSize", OrthographicSize);
  // Written as a negation so that NaN fails too.
  if (!(OrthographicSize > 0)) fields.Fail("orthographicSize", "a size above 0 expected");
  fields.Read("backgroundColor", BackgroundColor);
  // An absent field keeps the current mask, while an empty list clears it and the camera sees no
  // layer.
  if (!fields.Has("cullingMask")) return;
  std::vector<std::string> layers;
  fields.Read("cullingMask", layers);
  CullingMask = 0;
  for (const std::string& name : layers) {
    const int layer = Engine::Get().Layers.NameToLayer(name);
    if (layer < 0) fields.Fail("cullingMask", "no layer \"" + name + "\"");
    CullingMask |= std::uint32_t{1} << layer;
  }
}

}  // namespace engine
