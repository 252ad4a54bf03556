/*
 * ChangeTarget measures the target and widens the hole, then Update eases the radius down and
 * writes it to the material.
 */
#include "GuideCircleController.h"

#include <algorithm>

#include "Damping.h"
#include "platform/engine/Engine.h"

namespace host {

void GuideCircleController::ChangeTarget(engine::RectTransform& target) {
  TakeTarget(target);
  // Corners 0 and 2 are opposite, so a 60 by 80 target gives 100 / 2 = 50.
  _radius = Distance(CanvasPos(_corners[0]), CanvasPos(_corners[2])) * 0.5f;
  const engine::Vector2 centre = CornersCentre();
  _material->SetVector(Center, {centre.X, centre.Y, 0, 0});
  // This overwrites the target's corners, so radius and centre are taken first. The maximum keeps
  // a hole that is already wider.
  if (CanvasCorners())
    for (const auto& corner : _corners) _currentRadius = std::max(Distance(CanvasPos(corner), centre), _currentRadius);
  _material->SetFloat(Slider, _currentRadius);
}

void GuideCircleController::Update() {
  if (!_setUp) return;
  const float radius =
      SmoothDamp(_currentRadius, _radius, _shrinkVelocity, _shrinkTime, engine::Engine::Get().Time.DeltaTime);
  if (NearlyEqual(radius, _currentRadius)) return;
  _currentRadius = radius;
  _material->SetFloat(Slider, radius);
}

}  // namespace host
