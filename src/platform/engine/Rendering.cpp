/*
 * Fills renderers and lights from authored fields and keeps the blend-shape weights of skinned
 * renderers. The derived renderers call Renderer::ReadFields first, so the sorting fields are read
 * for them as well. The weights sit in a vector that grows only when one is set.
 */
#include "Rendering.h"

#include <stdexcept>
#include <string>

#include "AssetFields.h"
#include "Fields.h"

namespace engine {
namespace {

// Must run before the index is used: the callers cast it to std::size_t, which would turn a
// negative one into a huge number.
void CheckBlendShape(int index) {
  if (index < 0 || index >= SkinnedMeshRenderer::MaxBlendShapes)
    throw std::out_of_range("No blend shape " + std::to_string(index) + ": a renderer has at most " +
                            std::to_string(SkinnedMeshRenderer::MaxBlendShapes));
}

}  // namespace

void Renderer::ReadFields(FieldReader& fields) {
  fields.Read("sortingOrder", SortingOrder);
  fields.Read("sortingLayerName", SortingLayerName);
}

void SpriteRenderer::ReadFields(FieldReader& fields) {
  Renderer::ReadFields(fields);
  ReadAsset(fields, "sprite", Sprite);
  fields.Read("color", Color);
  fields.Read("flipX", FlipX);
  fields.Read("flipY", FlipY);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  CheckBlendShape(index);
  return static_cast<std::size_t>(index) < _blendShapeWeights.size() ? _blendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  CheckBlendShape(index);
  // Setting index 5 on an empty vector makes six entries, the first five of them 0, so shapes not
  // yet set still read as 0.
  if (static_cast<std::size_t>(index) >= _blendShapeWeights.size()) _blendShapeWeights.resize(index + 1, 0.0f);
  _blendShapeWeights[index] = weight;
}

void SkinnedMeshRenderer::ReadFields(FieldReader& fields) {
  Renderer::ReadFields(fields);
  fields.Read("updateWhenOffscreen", UpdateWhenOffscreen);
}

void Light::ReadFields(FieldReader& fields) {
  fields.ReadEnum("type", Type,
                  {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
  fields.Read("color", Color);
  fields.Read("intensity", Intensity);
  fields.Read("range", Range);
  fields.Read("spotAngle", SpotAngle);
}

}  // namespace engine
