#pragma once
// Stand-ins for the engine's renderers and lights. Nothing is drawn and nothing is lit: each
// component holds the settings scripts set and reports them back, and a renderer tells whether it
// would be drawn. Left out: meshes, materials on renderers, bounds, culling, light baking and
// shadows, blend-shape meshes (a skinned renderer keeps the weights only).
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
