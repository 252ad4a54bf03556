#pragma once
// Local placement of a scene object. UI objects carry a RectTransform, which adds the rectangle.
#include "Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  virtual ~Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return _owner; }
  Transform* Parent() const;

  Vector3 LocalPosition = Vector3::Zero();
  Quaternion LocalRotation = Quaternion::Identity();
  Vector3 LocalScale = Vector3::One();

  // World placement, through the placements of the parents. Scales combine per axis: a rotated
  // parent with an uneven scale would shear, which this engine does not model.
  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 LossyScale() const;

  void LocalReset() {
    LocalPosition = Vector3::Zero();
    LocalRotation = Quaternion::Identity();
    LocalScale = Vector3::One();
  }

 private:
  SceneObject& _owner;
};

class RectTransform : public Transform {
 public:
  using Transform::Transform;

  Vector2 AnchorMin{0.5f, 0.5f};
  Vector2 AnchorMax{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};
  Vector2 SizeDelta{100, 100};
  Vector2 AnchoredPosition{0, 0};

  // The anchored position with the local depth as its z.
  Vector3 AnchoredPosition3D() const { return {AnchoredPosition.X, AnchoredPosition.Y, LocalPosition.Z}; }
  void SetAnchoredPosition3D(const Vector3& position) {
    AnchoredPosition = {position.X, position.Y};
    LocalPosition.Z = position.Z;
  }
};

}  // namespace engine
