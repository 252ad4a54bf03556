/*
 * ChangeTarget sets the goal for each axis and opens the hole, then Update eases the two axes
 * independently, each with its own velocity. Velocities and current offsets carry over from one
 * target to the next.
 */
#include "GuideRectController.h"

#include <algorithm>

#include "Damping.h"
#include "platform/engine/Engine.h"

namespace host {
namespace {

constexpr std::string_view SliderX = "_SliderX";
constexpr std::string_view SliderY = "_SliderY";
constexpr std::string_view Center = "_Center";

}  // namespace

void GuideRectController::ChangeTarget(engine::RectTransform& target) {
  TakeTarget(target);
  const engine::Vector2 bottomLeft = CanvasPos(_corners[0]);
  // Corner 0 to corner 3 is the width and corner 0 to corner 1 the height, so a 200 by 80 target
  // gives offsets of 100 and 40.
  _targetOffsetX = Distance(bottomLeft, CanvasPos(_corners[3])) * 0.5f;
  _targetOffsetY = Distance(bottomLeft, CanvasPos(_corners[1])) * 0.5f;
  const engine::Vector2 centre = CornersCentre();
  // Fetched again for each target, so a material replaced on the image since set-up is the one
  // that gets the values.
  _material = ImageMaterial();
  _material->SetVector(Center, {centre.X, centre.Y, 0, 0});
  if (CanvasCorners()) {
    // Bottom-left and top-right decide the width, top-left and bottom-right the height.
    for (std::size_t i = 0; i < _corners.size(); ++i) {
      // Full corner distances are used: with canvas corners at (±400, ±300) around a centre at the
      // origin, both offsets open to 500.
      const float distance = Distance(CanvasPos(_corners[i]), centre);
      float& offset = i % 2 == 0 ? _currentOffsetX : _currentOffsetY;
      offset = std::max(distance, offset);
    }
  }
  _material->SetFloat(SliderX, _currentOffsetX);
  _material->SetFloat(SliderY, _currentOffsetY);
}

void GuideRectController::Update() {
  if (!_setUp) return;
  const float deltaTime = engine::Engine::Get().Time.DeltaTime;
  const float x = SmoothDamp(_currentOffsetX, _targetOffsetX, _shrinkVelocityX, _shrinkTime, deltaTime);
  const float y = SmoothDamp(_currentOffsetY, _targetOffsetY, _shrinkVelocityY, _shrinkTime, deltaTime);
  // Each axis is tested alone, so one that has settled is no longer written while the other still
  // moves.
  if (!NearlyEqual(x, _currentOffsetX)) {
    _currentOffsetX = x;
    _material->SetFloat(SliderX, x);
  }
  if (!NearlyEqual(y, _currentOffsetY)) {
    _currentOffsetY = y;
    _material->SetFloat(SliderY, y);
  }
}

}  // namespace host
