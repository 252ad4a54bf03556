/*
 * Takes the local rotation's Euler angles once in Start, then advances the stored y by the frame
 * time in each Update and rebuilds the rotation from the stored angles.
 */
#include "Rotate.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneObject.h"

namespace host {
namespace {

constexpr float DegreesPerSecond = 100.0f;

}  // namespace

void Rotate::ReadFields(engine::FieldReader& fields) { fields.Read("angle", angle); }

void Rotate::Start() { angle = GetTransform().LocalRotation.EulerAngles(); }

void Rotate::Update() {
  angle.Y += engine::Engine::Get().Time.DeltaTime * DegreesPerSecond;
  GetTransform().LocalRotation = engine::Quaternion::Euler(angle);
}

}  // namespace host
