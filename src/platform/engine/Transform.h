#pragma once
// Local placement of a scene object. UI objects carry a RectTransform, which adds the rectangle.
// World placement (Position, Rotation, LossyScale) follows positions, rotations and scales up the
// parent chain, and a sprite renderer is drawn by it. The point conversions that UI rectangles and
// cameras use leave rotations out, since no UI element is drawn turned.
#include <array>

#include "BlockPool.h"
#include "Math.h"

namespace engine {

class SceneObject;

class Transform : public Pooled<SceneObject> {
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

  // Where the object stands by the local positions and scales of it and its parents alone, with
  // no UI layout: the place of a camera, also one on a canvas.
  Vector3 PlacedPosition() const;
  // A point of this object's space in world space, and back; a scale of 0 gives no way back.
  Vector3 TransformPoint(const Vector3& local) const;
  bool InverseTransformPoint(const Vector3& world, Vector3& local) const;

 protected:
  // One step between this object's space and its parent's (the world for a top-level object).
  virtual Vector3 ToParent(const Vector3& local) const;
  virtual bool FromParent(const Vector3& parent, Vector3& local) const;
  // Placed straight in world space whatever its parent: a top-level canvas.
  virtual bool LaidOverScreen() const { return false; }

 private:
  SceneObject& _owner;
};

// A rectangle in its object's space: X and Y are its lower-left corner.
struct Rect {
  float X = 0, Y = 0, Width = 0, Height = 0;
  bool Contains(const Vector2& point) const {
    return point.X >= X && point.X <= X + Width && point.Y >= Y && point.Y <= Y + Height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The pivot sits at the anchor point (the anchors' corners blended by the pivot, in the parent's
// rectangle) moved by the anchored position; the size is the anchors' span of the parent plus
// the size delta. A top-level canvas is laid over the screen instead, scaled by its scaler.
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

  // The rectangle around the pivot, in this object's space.
  Rect GetRect() const;
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;

 protected:
  Vector3 ToParent(const Vector3& local) const override;
  bool FromParent(const Vector3& parent, Vector3& local) const override;
  bool LaidOverScreen() const override;

 private:
  Vector2 PivotInParent() const;
};

}  // namespace engine
