#pragma once
// The UI canvas and the canvas scaler. Nothing is drawn; the scaler keeps the settings that decide
// how the canvas would fit the screen, which is what host code sets and reads.
#include "Component.h"
#include "Math.h"

namespace engine {

class Canvas : public Behaviour {
  ENGINE_TYPE_NAME(Canvas)
};

class CanvasScaler : public Behaviour {
  ENGINE_TYPE_NAME(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

  ScaleMode UiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 ReferenceResolution{800, 600};
  float MatchWidthOrHeight = 0;  // 0 matches the width, 1 the height

  void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
