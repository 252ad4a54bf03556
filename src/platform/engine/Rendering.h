#pragma once
// The engine's renderers and lights. A sprite renderer is drawn by the render layer through each
// camera that sees its object's layer; the others are stand-ins that hold the settings scripts
// set and report them back, and nothing is lit. Renderers are drawn by their sorting layer's place
// in the project's list, then by their order in it, then in scene order. Left out: meshes,
// materials on renderers, bounds, light baking and shadows, blend-shape meshes (a skinned
// renderer keeps the weights only), sprite pivots other than the centre, tiling and slicing.
#include <memory>
#include <string>
#include <vector>

#include "Color.h"
#include "Component.h"

namespace engine {

class Renderer : public Behaviour {
  ENGINE_TYPE_NAME(Renderer)
 public:
  int SortingOrder = 0;
  std::string SortingLayerName = "Default";

  // Enabled on an active object: what would be drawn.
  bool IsVisible() const { return IsActiveAndEnabled(); }
  void ReadFields(FieldReader& fields) override;
};

class Sprite;

// A sprite drawn in the world at its object's position, rotation and scale, centred there, at
// PixelsPerUnit of its pixels to a world unit, multiplied by its colour.
class SpriteRenderer : public Renderer {
  ENGINE_TYPE_NAME(SpriteRenderer)
 public:
  static constexpr float PixelsPerUnit = 100;

  std::shared_ptr<engine::Sprite> Sprite;  // none: nothing is drawn
  engine::Color Color{1, 1, 1, 1};
  bool FlipX = false;  // mirrored left to right, about its centre
  bool FlipY = false;

  void ReadFields(FieldReader& fields) override;
};

class SkinnedMeshRenderer : public Renderer {
  ENGINE_TYPE_NAME(SkinnedMeshRenderer)
 public:
  bool UpdateWhenOffscreen = false;

  static constexpr int MaxBlendShapes = 256;

  // 0 for a blend shape never set; raises std::out_of_range for an index outside 0 to
  // MaxBlendShapes - 1.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);
  void ReadFields(FieldReader& fields) override;

 private:
  std::vector<float> _blendShapeWeights;
};

class Light : public Behaviour {
  ENGINE_TYPE_NAME(Light)
 public:
  enum class LightType { Spot = 0, Directional = 1, Point = 2 };

  LightType Type = LightType::Point;
  engine::Color Color{1, 1, 1, 1};
  float Intensity = 1;
  float Range = 10;
  float SpotAngle = 30;  // degrees, for spot lights

  void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
