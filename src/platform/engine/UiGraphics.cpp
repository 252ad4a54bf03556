/*
 * Reads the authored fields of images, texts and sliders, and keeps a slider's value inside its
 * range. Images and texts read the fields shared by graphics first, then their own, while a slider
 * passes what it read through SetRange and SetValue.
 */
#include "UiGraphics.h"

#include <algorithm>
#include <stdexcept>

#include "AssetFields.h"

namespace engine {

void Graphic::ReadFields(FieldReader& fields) {
  fields.Read("color", Tint);
  fields.Read("raycastTarget", RaycastTarget);
}

void Image::ReadFields(FieldReader& fields) {
  Graphic::ReadFields(fields);
  ReadAsset(fields, "sprite", SourceImage);
  std::shared_ptr<Material> authored;
  ReadAsset(fields, "material", authored);
  if (authored) ImageMaterial = authored->Copy();
}

void Text::ReadFields(FieldReader& fields) {
  Graphic::ReadFields(fields);
  fields.Read("text", Content);
  fields.Read("fontSize", FontSize);
  fields.ReadEnum("alignment", Alignment,
                  {{"UpperLeft", Anchor::UpperLeft},
                   {"UpperCenter", Anchor::UpperCenter},
                   {"UpperRight", Anchor::UpperRight},
                   {"MiddleLeft", Anchor::MiddleLeft},
                   {"MiddleCenter", Anchor::MiddleCenter},
                   {"MiddleRight", Anchor::MiddleRight},
                   {"LowerLeft", Anchor::LowerLeft},
                   {"LowerCenter", Anchor::LowerCenter},
                   {"LowerRight", Anchor::LowerRight}});
  ReadAsset(fields, "font", TextFont);
}

// std::clamp needs a minimum not above the maximum, which SetRange ensures.
void Slider::SetValue(float value) { _value = std::clamp(value, _minValue, _maxValue); }

void Slider::SetRange(float minValue, float maxValue) {
  // Written as a negation so that a NaN bound is refused too; equal bounds are accepted.
  if (!(minValue <= maxValue)) throw std::invalid_argument("A slider's minimum must not lie above its maximum");
  _minValue = minValue;
  _maxValue = maxValue;
  // The old value may lie outside the new range: 0.8 becomes 2 when the range changes to 2 to 5.
  SetValue(_value);
}

void Slider::ReadFields(FieldReader& fields) {
  fields.Read("fillColor", FillColor);
  // Read into locals because the value must meet the new range, not the old: 7 in a range of 5 to
  // 10 would be cut to 1 by the default range.
  float minValue = _minValue, maxValue = _maxValue, value = _value;
  fields.Read("minValue", minValue);
  fields.Read("maxValue", maxValue);
  fields.Read("value", value);
  if (!(minValue <= maxValue)) fields.Fail("maxValue", "a maximum not below the minimum expected");
  SetRange(minValue, maxValue);
  SetValue(value);
}

}  // namespace engine
