#pragma once
// Spins its own object about the vertical axis at 100 degrees per second of game time, keeping the
// x and z angles it had on its first frame. The angles are those of the local rotation: the
// headless engine keeps no world space. Scenes and templates carry it; host code never adds it.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace host {

class Rotate : public engine::Behaviour {
  ENGINE_TYPE_NAME(Rotate)
 public:
  // The Euler angles, in degrees, applied to the transform every frame; y grows without wrapping.
  engine::Vector3 angle;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace host
